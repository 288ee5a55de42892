# Reference numbers for normality_test.cpp: the Anderson-Darling statistic as
# the exact piecewise integral of (F_n(u) - u)^2 / (u (1 - u)) with the last
# empirical level (n - 0.1)/n and the top probability 1 - 1e-12, its
# D'Agostino-Stephens p-value, and the normal scores of the probability plot.
ad <- function(x) {
  x <- sort(x); n <- length(x); m <- mean(x); s <- sd(x)
  u <- c(0, pnorm(x, m, s), 0.999999999999)
  l1u <- c(0, pnorm(x, m, s, lower.tail = FALSE, log.p = TRUE), log(1 - 0.999999999999))
  lu <- c(NA, pnorm(x, m, s, log.p = TRUE), log(0.999999999999))
  p <- c(0, (1:(n - 1)) / n, (n - 0.1) / n)
  t1 <- t2 <- t3 <- numeric(n + 1)
  for (i in 1:(n + 1)) {
    a <- i; b <- i + 1; pp <- p[i]
    t1[i] <- -(u[b] - u[a]) - l1u[b] + l1u[a]
    t2[i] <- 2 * pp * (l1u[b] - l1u[a])
    t3[i] <- if (i >= 2) pp^2 * (lu[b] - l1u[b] - lu[a] + l1u[a]) else 0
  }
  a2 <- n * (sum(t1) + sum(t2) + sum(t3))
  as <- a2 * (1 + 0.75 / n + 2.25 / n^2)
  pv <- if (as > 13) 0 else if (as > 0.6) exp(1.2937 - 5.709 * as + 0.0186 * as^2) else
    if (as > 0.34) exp(0.9177 - 4.279 * as - 1.38 * as^2) else
    if (as > 0.2) 1 - exp(-8.318 + 42.796 * as - 59.938 * as^2) else
    1 - exp(-13.436 + 101.14 * as - 223.73 * as^2)
  c(mean = m, sd = s, n = n, A2 = a2, Astar = as, p = pv)
}
options(digits = 15)
print(ad(c(2, 4, 4, 4, 5, 5, 7, 9)))
print(ad(c(1.2, 3.4, 2.2, 5.9, 4.4, 3.1, 2.8, 3.9, 4.0, 2.5, 3.3, 6.8)))
# 99 values near 0 and one far outlier: the upper tail of the outlier
# underflows 1 - u, so its logarithm comes from the tail probability.
x <- c((1:99) / 1000, 1e6)
print(ad(x))
# Normal scores of the plot for n = 2 and the fitted scores of 1..5.
print(qnorm(c(1 - 0.5^(1/2), 0.5^(1/2))))
y <- c(3, 1, 4, 1.5, 9, 2.6)
n <- length(y); r <- 1:n
q <- c(1 - 0.5^(1/n), (r[2:(n-1)] - 0.3175) / (n + 0.365), 0.5^(1/n))
print(qnorm(q))
print((sort(y) - mean(y)) / sd(y))
# One data set in each range of the p-value approximation.
print(ad(round(qnorm(ppoints(20)), 3)))                 # A* <= 0.2
print(ad(c(1:12, 18)))                                # 0.2 < A* <= 0.34
print(ad(c(1, 1, 1, 1, 2, 2, 3, 5, 8, 13, 21)))         # 0.6 < A* <= 13
# A value about 44.7 standard deviations out: even the tail probability
# underflows, so its logarithm comes from the far-tail expansion.
print(ad(c(rep(0, 1999), -1)))
print(ad(c(rep(0, 1999), 1)))
# Fitted-line scores of the outlier data: the standardised values.
x <- c((1:99) / 1000, 1e6)
print(((sort(x) - mean(x)) / sd(x))[c(1, 100)])
