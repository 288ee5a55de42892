# References of least_squares_fit_test.cpp: R's lm with tol = 1e-12. The
# test's expected numbers are exact least squares on the stored doubles (the
# normal equations solved in rational arithmetic); lm agrees with them where
# its own rounding allows (near copies: about 1e-7 of the SEs at delta 1e-8).
speed <- cars$speed; dist <- cars$dist
show <- function(f) print(summary(f)$coefficients, digits = 15)
# A constant column of any value: the intercept model, coef(1) = intercept / c.
f <- lm(dist ~ speed, tol = 1e-12); show(f)
cat("SSE", format(sum(resid(f)^2), digits = 15), "R-sq", format(summary(f)$r.squared, digits = 15), "\n")
for (c in c(2, 0.001, 1000, -3)) show(lm(dist ~ 0 + I(rep(c, 50)) + speed, tol = 1e-12))
# A first column that varies (1 on rows 1-5, 2 on rows 6-10): the fit as given.
y <- dist[1:10]; x1 <- c(rep(1, 5), rep(2, 5)); x <- speed[1:10]
g <- lm(y ~ 0 + x1 + x, tol = 1e-12); show(g)
cat("SSE", format(sum(resid(g)^2), digits = 15), "SST about the mean", sum((y - mean(y))^2), "\n")
print(resid(g), digits = 15)
# Near copies: x2 = x1 -+ delta (odd rows minus).
for (offset in c(0, 1000)) for (delta in 10^-(5:10)) {
  x1 <- speed + offset; x2 <- x1 + ifelse(seq_along(x1) %% 2 == 1, -delta, delta)
  h <- lm(dist ~ x1 + x2, tol = 1e-12)
  cat("offset", offset, "delta", delta, "SE", format(summary(h)$coefficients[, 2], digits = 12),
      "p(1)", format(summary(h)$coefficients[1, 4], digits = 10), "SSE", format(sum(resid(h)^2), digits = 12), "\n")
}
# One row of leverage near 1: x = 2 sin(0.7 i), y = 1 + 2x + 0.1 sin(0.37 i^2),
# i = 1..300, and the row x = 10^k, y = 1 + 2 10^k.
i <- 1:300; x <- 2 * sin(0.7 * i); y <- (1 + 2 * x) + 0.1 * sin(0.37 * i * i)
for (k in 6:12) {
  b <- 10^k; h <- lm(c(y, 1 + 2 * b) ~ c(x, b), tol = 1e-12)
  cat("k", k, "SSE", format(sum(resid(h)^2), digits = 12), "SE",
      format(summary(h)$coefficients[, 2], digits = 12), "\n")
}
