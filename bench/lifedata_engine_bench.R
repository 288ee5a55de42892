# survreg on the rows of BM_ParaMLNormalScaleHeld (bench/lifedata_engine_bench.cpp;
# LIFEDATA_DUMP=<dir> kovex_bench --benchmark_filter=BM_ParaMLNormalScaleHeld
# writes them): the normal fit with its scale held at 20 and free.
# Usage: Rscript bench/lifedata_engine_bench.R <dir>
library(survival)
dir <- commandArgs(TRUE)[1]
for (n in c(100000, 1000000)) {
  d <- read.csv(file.path(dir, sprintf("normal_%d.csv", n)), header = FALSE,
                col.names = c("t", "status"))
  reps <- if (n <= 100000) 10 else 3
  free <- system.time(for (r in 1:reps)
    f <- survreg(Surv(t, status) ~ 1, data = d, dist = "gaussian"))[["elapsed"]] / reps
  held <- system.time(for (r in 1:reps)
    h <- survreg(Surv(t, status) ~ 1, data = d, dist = "gaussian", scale = 20))[["elapsed"]] / reps
  cat(sprintf("n = %d: survreg scale free %.4f s (mu %.10g, sigma %.10g), held %.4f s (mu %.10g, loglik %.10f)\n",
              n, free, coef(f)[1], f$scale, held, coef(h)[1], h$loglik[2]))
}
