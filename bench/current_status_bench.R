# survreg on the rows of bench/current_status_bench.cpp (CS_DUMP=<dir>
# kovex_bench --benchmark_filter=CurrentStatus writes them): each unit's row
# is (0, t] when found failed at its inspection t and (t, Inf) when found
# running. The regression fit alone and the same job as LDROutput (the
# regression, the pooled fit and the fits of the two residual sets, which are
# current-status rows at the residuals); the plain Weibull fit of
# ParaAnalysis. Usage: Rscript bench/current_status_bench.R <dir>
library(survival)
dir <- commandArgs(TRUE)[1]
cs <- function(t, failed) Surv(ifelse(failed == 1, NA, t), ifelse(failed == 1, t, NA),
                               type = "interval2")
for (n in c(10000, 100000, 1000000)) {
  d <- read.csv(file.path(dir, sprintf("cs_ldr_%d.csv", n)), header = FALSE,
                col.names = c("t", "failed", "x1", "x2"))
  reps <- if (n <= 10000) 10 else 1
  fit <- system.time(for (r in 1:reps)
    f <- survreg(cs(t, failed) ~ x1 + x2, data = d, dist = "weibull"))[["elapsed"]] / reps
  job <- system.time(for (r in 1:reps) {
    f <- survreg(cs(t, failed) ~ x1 + x2, data = d, dist = "weibull")
    p0 <- survreg(cs(t, failed) ~ 1, data = d, dist = "weibull")
    mu <- predict(f, type = "lp")
    s <- (log(d$t) - mu) / f$scale
    fs <- survreg(cs(exp(s), d$failed) ~ 1, dist = "weibull")
    fc <- survreg(cs(exp(exp(s)), d$failed) ~ 1, dist = "exponential")
  })[["elapsed"]] / reps
  cat(sprintf("LDR n = %d: survreg fit %.4f s, whole job %.4f s, shape %.6f (SE %.6f)\n", n, fit,
              job, 1 / f$scale, sqrt(f$var[4, 4]) / f$scale))
  p <- read.csv(file.path(dir, sprintf("cs_plain_%d.csv", n)), header = FALSE,
                col.names = c("t", "failed"))
  tp <- system.time(for (r in 1:reps)
    g <- survreg(cs(t, failed) ~ 1, data = p, dist = "weibull"))[["elapsed"]] / reps
  cat(sprintf("plain n = %d: survreg %.4f s, scale %.6f, shape %.6f\n", n, tp,
              exp(coef(g)[[1]]), 1 / g$scale))
}
