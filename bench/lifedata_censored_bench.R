# survreg on the rows of bench/lifedata_censored_bench.cpp (run the benchmark
# with LIFEFIT_DUMP=<dir> first): Rscript bench/lifedata_censored_bench.R <dir> [reps]
# Prints the minimum elapsed time of reps fits and the estimates (Weibull:
# scale, shape; lognormal: log-mean, log-sd).
library(survival)
args <- commandArgs(TRUE)
dir <- args[1]
reps <- if (length(args) > 1) as.integer(args[2]) else 3
for (dist in c("Weibull", "Lognormal")) {
  for (n in c(100000, 1000000)) {
    d <- read.csv(file.path(dir, sprintf("%s_%d.csv", dist, n)), header = FALSE,
                  col.names = c("t", "status"))
    sd <- if (dist == "Weibull") "weibull" else "lognormal"
    f <- survreg(Surv(t, status) ~ 1, data = d, dist = sd)
    el <- replicate(reps, system.time(
      survreg(Surv(t, status) ~ 1, data = d, dist = sd))[["elapsed"]])
    est <- if (dist == "Weibull") c(exp(coef(f)), 1 / f$scale) else c(coef(f), f$scale)
    cat(sprintf("%s n = %d: survreg %.4f s (%s)\n", dist, n, min(el),
                paste(sprintf("%.9g", est), collapse = ", ")))
  }
}
