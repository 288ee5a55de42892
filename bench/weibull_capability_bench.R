# The peer timing of bench/weibull_capability_bench.cpp: survreg's Weibull fit
# on the same measurements.
library(survival)
measurements <- function(n) {
  i <- 1:n
  u <- (((i * 7919) %% n) + 0.5) / n
  40 * sqrt(-log(1 - u))
}
for (n in c(1e3, 1e5)) {
  y <- measurements(n)
  reps <- if (n < 1e4) 50 else 5
  t <- system.time(for (r in 1:reps) f <- survreg(Surv(y) ~ 1, dist = "weibull"))[["elapsed"]]
  cat(sprintf("n = %g: survreg %.4f s per fit (shape %.6f, scale %.6f)\n", n, t / reps,
              1 / f$scale, exp(coef(f))))
}
