# Reference numbers for t_power_tails_test.cpp (and the saturated cases of
# pass_test.cpp): the noncentral t integrated over its normal part, in double,
# to about 1e-15 of each tail. T = (Z + d) / sqrt(V / df) with V chi-square on
# df: for t > 0, T > t exactly where Z + d > 0 and V < df ((Z + d) / t)^2.
# (R's pt with ncp sums the series and uses a normal approximation beyond
# ncp 37.62, so it is not the reference here.)
pieces <- function(f, d) {
  edges <- seq(-d, max(-d, 0) + 40, by = 0.25)
  sum(sapply(seq_len(length(edges) - 1), function(i)
    integrate(f, edges[i], edges[i + 1], rel.tol = 2e-14, abs.tol = 0,
              stop.on.error = FALSE)$value))
}
upper <- function(t, df, d)  # P(T > t), t > 0
  pieces(function(z) dnorm(z) * pchisq(df * ((z + d) / t)^2, df), d)
lower <- function(t, df, d)  # P(T <= t), t > 0
  pnorm(-d) + pieces(function(z) dnorm(z) * pchisq(df * ((z + d) / t)^2, df, lower.tail = FALSE), d)

# The power at the central t's critical value, alpha 0.05, sigma 1.
power <- function(type, df, d, alpha = 0.05) {
  if (type == "Greater than") return(upper(qt(1 - alpha, df), df, d))
  if (type == "Less than") return(upper(qt(1 - alpha, df), df, -d))
  tc <- qt(1 - alpha / 2, df)
  upper(tc, df, d) + upper(tc, df, -d)
}
one <- function(type, n, diff) power(type, n - 1, sqrt(n) * diff)
two <- function(type, n, diff) power(type, 2 * n - 2, diff / sqrt(2 / n))

cat("-- powers: samples, TestType, n, d, power\n")
rows <- list(
  list(1, "Greater than", 120, 0.5), list(1, "Greater than", 115, 0.5),
  list(1, "Greater than", 55, 1.2), list(1, "Greater than", 10, 3),
  list(1, "Greater than", 2, 28), list(1, "Greater than", 400, 0.36),
  list(1, "Less than", 124, -0.5), list(1, "Less than", 60, -1.1),
  list(1, "Less than", 1000, -0.21), list(1, "Less than", 3, -23),
  list(1, "Not equals", 120, 0.5), list(1, "Not equals", 55, -1.2),
  list(1, "Not equals", 200, 0.55), list(1, "Not equals", 2, -28),  # the series: not in the test
  list(1, "Not equals", 40, 0.3),
  list(2, "Greater than", 50, 1.2), list(2, "Greater than", 10, 4),
  list(2, "Greater than", 200, 0.55), list(2, "Greater than", 3, 0.8),
  list(2, "Less than", 55, -1.2), list(2, "Less than", 2, -28),
  list(2, "Less than", 10, -3), list(2, "Greater than", 2, 40), list(1, "Greater than", 4, 20),
  list(2, "Not equals", 3, -30), list(1, "Less than", 2, -20),
  list(2, "Not equals", 50, 1.2), list(2, "Not equals", 54, -1.2),
  list(2, "Not equals", 10, 4), list(2, "Not equals", 400, 0.36),
  list(2, "Not equals", 1000, -0.21))
for (r in rows) {
  p <- if (r[[1]] == 1) one(r[[2]], r[[3]], r[[4]]) else two(r[[2]], r[[3]], r[[4]])
  cat(sprintf("{%d, \"%s\", %d, %g, %.17g},\n", r[[1]], r[[2]], r[[3]], r[[4]], min(p, 1)))
}

cat("-- P(T <= t) where the series' beta complements saturate\n")
cat(sprintf("%.17g\n", c(lower(1.6577589, 119, 5.4772256), upper(1.6577589, 119, -5.4772256),
                         lower(1, 30, 5), lower(0.5, 10, 5), lower(2, 5, 12),
                         lower(1, 100, -5), upper(1, 100, -5))))
cat("-- upper tails where both complements vanish (t 100, df 10, delta 0.5 and -0.5; t 20, df 100, delta 10)\n")
cat(sprintf("%.17g\n", c(upper(100, 10, 0.5), upper(100, 10, -0.5), upper(20, 100, 10))))

cat("-- sample sizes: the first size whose power reaches the target\n")
size <- function(s, type, d, target) {
  pw <- function(n) if (s == 1) one(type, n, d) else two(type, n, d)
  n <- 2
  while (pw(n) < target) n <- n + 1
  cat(sprintf("{%d, \"%s\", %g, %.12g, %d},  // %.17g at n - 1, %.17g at n\n", s, type, d, target,
              n, pw(n - 1), pw(n)))
}
size(1, "Greater than", 0.5, 0.99995)
size(2, "Not equals", 1.2, 0.99999)
