# Reference numbers for chart_calls_test.cpp.
options(digits = 17)
# Capability: the overall standard deviation, sd / c4(N), with c4 by
# 1.00005 - 0.257014 / N up to N = 5,140 and the gamma ratio beyond.
c4x <- function(n) sqrt(2 / (n - 1)) * sqrt(pi) / exp(lbeta((n - 1) / 2, 0.5))
for (N in c(101, 1000, 5000, 6000)) {
  y <- (1:N) %% 7
  c4 <- if (N <= 5140) 1.00005 - 0.257014 / N else c4x(N)
  cat(sprintf("N = %d: overall SD %.17g (exact c4 would give %.17g)\n", N, sd(y) / c4, sd(y) / c4x(N)))
}
# R chart of two subgroups of 40 (1..40 and 2, 4, .., 80), sigma from Rbar:
# centre d2 sigma = Rbar, limits Rbar -+ 3 d3(40) sigma with the cubic's d3.
d3 <- function(n) 0.80818 - 0.0051871 * n + 5.098e-05 * n^2 - 1.9e-07 * n^3
rbar <- (39 + 78) / 2
sigma <- rbar / 4.322
cat(sprintf("R chart: centre %.17g LCL %.17g UCL %.17g\n", rbar, rbar - 3 * d3(40) * sigma,
            rbar + 3 * d3(40) * sigma))
# S chart of two subgroups of n (1..n mod 7 and 3(1..n) mod 11), sigma from
# Sbar (equal sizes: the mean SD over c4(n)), centre c4(n) sigma, limits -+ 3
# c5(n) sigma with c5 from the exact c4 of the size; the limits c5(100) gave
# in brackets.
c5x <- function(n) sqrt(-expm1(log(2 / (n - 1)) + log(pi) - 2 * lbeta((n - 1) / 2, 0.5)))
for (n in c(150, 1000, 1e5)) {
  i <- 1:n
  s <- c(sd(i %% 7), sd((3 * i) %% 11))
  c4 <- if (n <= 5140) 1.00005 - 0.257014 / n else c4x(n)
  sigma <- mean(s) / c4
  cat(sprintf("S chart, n = %d: centre %.17g LCL %.17g UCL %.17g (c5(100): %.6g to %.6g)\n", n,
              c4 * sigma, (c4 - 3 * c5x(n)) * sigma, (c4 + 3 * c5x(n)) * sigma,
              (c4 - 3 * 0.070976) * sigma, (c4 + 3 * 0.070976) * sigma))
}
