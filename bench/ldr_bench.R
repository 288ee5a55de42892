# survreg on the rows of bench/ldr_bench.cpp (LDR_DUMP=<dir> kovex_bench
# --benchmark_filter=BM_LDROutput writes them): the regression fit alone, and
# the same job as LDROutput (regression fit, pooled fit, and the two residual
# fits). Usage: Rscript bench/ldr_bench.R <dir>
library(survival)
dir <- commandArgs(TRUE)[1]
for (n in c(10000, 100000)) {
  d <- read.csv(file.path(dir, sprintf("ldr_%d.csv", n)), header = FALSE,
                col.names = c("t", "status", "x1", "x2"))
  reps <- if (n <= 10000) 20 else 3
  fit_only <- system.time(for (r in 1:reps)
    f <- survreg(Surv(t, status) ~ x1 + x2, data = d, dist = "weibull"))[["elapsed"]] / reps
  job <- system.time(for (r in 1:reps) {
    f <- survreg(Surv(t, status) ~ x1 + x2, data = d, dist = "weibull")
    p0 <- survreg(Surv(t, status) ~ 1, data = d, dist = "weibull")
    mu <- predict(f, type = "lp")
    s <- (log(d$t) - mu) / f$scale
    fs <- survreg(Surv(exp(s), d$status) ~ 1, dist = "weibull")
    fc <- survreg(Surv(exp(s), d$status) ~ 1, dist = "exponential")
  })[["elapsed"]] / reps
  cat(sprintf("n = %d: survreg fit %.4f s, whole job %.4f s\n", n, fit_only, job))
}
