# The peer timing of bench/lifedata_bench.cpp: survreg's Weibull fit of the
# same rows (every fifth row right-censored).
library(survival)
rows <- function(n) {
  i <- 1:n
  u <- (((i * 7919) %% n) + 0.5) / n
  list(t = 100 * (-log(1 - u))^(1 / 1.5), status = as.integer(i %% 5 != 0))
}
for (n in c(1e4, 1e5)) {
  d <- rows(n)
  reps <- if (n < 1e5) 20 else 5
  t <- system.time(for (r in 1:reps)
    f <- survreg(Surv(d$t, d$status) ~ 1, dist = "weibull"))[["elapsed"]]
  cat(sprintf("n = %g: survreg %.4f s per fit (scale %.6f, shape %.6f)\n", n, t / reps,
              exp(coef(f)), 1 / f$scale))
}
