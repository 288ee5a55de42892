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

# Beyond the tables: the constants from their definitions.
# d2(n) = E[range of n standard normal values], d3(n) = its standard deviation,
# both from the range's distribution; c4 from the gamma-function ratio.
d2x <- function(n) {
  f <- function(x) -expm1(n * pnorm(x, log.p = TRUE)) -
    exp(n * pnorm(x, lower.tail = FALSE, log.p = TRUE))
  2 * integrate(f, 0, 40, rel.tol = 1e-12, subdivisions = 1000)$value
}
range_density <- function(r, n) {
  g <- function(x, rr) {
    inner <- pnorm(x + rr) - pnorm(x)
    ifelse(inner > 0, exp(log(n) + log(n - 1) + dnorm(x, log = TRUE) + dnorm(x + rr, log = TRUE) +
                          (n - 2) * log(pmax(inner, 1e-300))), 0)
  }
  # The integrand peaks at x = -r/2: integrate on either side of it.
  half <- function(rr, a, b) integrate(g, a, b, rr = rr, rel.tol = 1e-12, subdivisions = 1000)$value
  sapply(r, function(rr) half(rr, -rr / 2 - 10, -rr / 2) + half(rr, -rr / 2, -rr / 2 + 10))
}
d3x <- function(n) {
  m <- d2x(n)
  sqrt(integrate(function(r) (r - m)^2 * range_density(r, n), 0, m + 14, rel.tol = 1e-11,
                 subdivisions = 1000)$value)
}
for (n in c(2, 3, 25, 26, 50, 51, 100, 1000))
  cat(sprintf("n = %d: d2 %.12f d3 %.12f\n", n, d2x(n), d3x(n)))
# d4(n) = the median of that range: the root of P(R <= w) = 1/2, where
# P(R <= w) = n * integral phi(x) (Phi(x + w) - Phi(x))^(n - 1) dx.
range_below <- function(w, n) {
  f <- function(x) {
    inner <- pnorm(x + w) - pnorm(x)
    ifelse(inner > 0, exp(log(n) + dnorm(x, log = TRUE) + (n - 1) * log(pmax(inner, 1e-300))), 0)
  }
  e <- -sqrt(2 * log(n))
  integrate(f, -40, e, rel.tol = 1e-13, subdivisions = 1000)$value +
    integrate(f, e, 40, rel.tol = 1e-13, subdivisions = 1000)$value
}
d4x <- function(n) uniroot(function(w) range_below(w, n) - 0.5, c(0.1, 12), tol = 1e-14)$root
for (n in c(51, 60, 100, 1000)) cat(sprintf("d4(%d) = %.12f\n", n, d4x(n)))
# Gamma(n/2) / Gamma((n-1)/2) = Gamma(1/2) / B((n-1)/2, 1/2); lbeta keeps the
# ratio accurate for large n, where a difference of lgamma values does not.
c4x <- function(n) sqrt(2 / (n - 1)) * sqrt(pi) / exp(lbeta((n - 1) / 2, 0.5))
cat("c4(101, 1000, 5140, 1e6):", sprintf("%.15f", c4x(c(101, 1000, 5140, 1e6))), "\n")

# c4 takes the approximation outside the table wherever it stays below 1 (up
# to n = 5,140), the gamma ratio only beyond; d3 the cubic from 26 to 50.
cat("c4 by the approximation, n = 100.4, 1000, 5140:",
    sprintf("%.15f", 1.00005 - 0.257014 / c(100.4, 1000, 5140)), "\n")
cat("largest n with the approximation below 1:", max(which(1.00005 - 0.257014 / (1:6000) < 1)), "\n")
cat("c4 by the gamma ratio, n = 5141, 1e4:", sprintf("%.15f", c4x(c(5141, 1e4))), "\n")
cat("d3(40) by the cubic:", sprintf("%.15g", d3(40)), "\n")
# An R chart of subgroups of 40 whose sigma is Rbar: centre d2(40) sigma,
# limits d2 sigma -+ 3 d3 sigma.

# c5 beyond the table: sqrt(1 - c4^2) with the exact c4 at the size itself
# (n rounded half to even). 1 - c4^2 = -expm1(log c4^2) with log c4^2 from
# lbeta, without forming c4 (accurate to about 1e-9 up to n = 1e5); beyond,
# from c4's expansion 1 - 1/(4n) - 7/(32n^2) - ..., 1 - c4^2 =
# 1/(2(n-1)) - 1/(8(n-1)^2) + O(n^-3).
c5x <- function(n) sqrt(-expm1(log(2 / (n - 1)) + log(pi) - 2 * lbeta((n - 1) / 2, 0.5)))
c5big <- function(n) sqrt(1 / (2 * (n - 1)) - 1 / (8 * (n - 1)^2))
cat("c5 exact, n = 100 (table row 0.070976), 101, 150, 500, 1000, 1e4, 1e5:",
    sprintf("%.15g", c5x(c(100, 101, 150, 500, 1000, 1e4, 1e5))), "\n")
cat("c5 by the expansion, n = 1e6, 1e8, 1e12:", sprintf("%.15g", c5big(c(1e6, 1e8, 1e12))), "\n")
