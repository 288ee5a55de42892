# Reference values for the control-chart constants test.
m <- 2:100
c4 <- round(sqrt(2 / (m - 1)) * exp(lgamma(m / 2) - lgamma((m - 1) / 2)), 6)
c5 <- round(sqrt(1 - c4^2), 6)
cat("c4(2, 3, 5, 10, 25, 100):", sprintf("%.6f", c4[c(2, 3, 5, 10, 25, 100) - 1]), "\n")
cat("c5(2, 3, 4, 10, 100):", sprintf("%.6f", c5[c(2, 3, 4, 10, 100) - 1]), "\n")
cat("c4 beyond the table, n = 1, 101:", sprintf("%.15g", 1.00005 - 0.257014 / c(1, 101)), "\n")
d3 <- function(n) 0.80818 - 0.0051871 * n + 5.098e-05 * n^2 - 1.9e-07 * n^3
d4 <- function(n) 2.88606 + 0.051313 * n - 0.00049243 * n^2 + 1.88e-06 * n^3
cat("d3(26, 50):", sprintf("%.15g", d3(c(26, 50))), "\n")
cat("d4(26, 50):", sprintf("%.15g", d4(c(26, 50))), "\n")
