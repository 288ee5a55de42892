# survreg for the six fits of ALTOutput on the rows of alt_bench.cpp (run the
# benchmark with ALT_BENCH_DUMP=<dir> first; Rscript alt_bench.R <dir>): the
# model, the three levels and the two residual fits.
library(survival)
dir <- commandArgs(TRUE)[1]
for (n in c(10000, 100000)) {
  a <- read.csv(file.path(dir, sprintf("alt_%d.csv", n)), header = FALSE)
  names(a) <- c("t", "st", "s")
  a$x <- 11604.83 / (a$s + 273.16)
  six <- function() {
    f <- survreg(Surv(t, st) ~ x, data = a, dist = "weibull")
    for (lv in unique(a$s)) survreg(Surv(t, st) ~ 1, data = a[a$s == lv, ], dist = "weibull")
    r <- (log(a$t) - predict(f, type = "lp")) / f$scale
    survreg(Surv(exp(r), a$st) ~ 1, dist = "weibull")
    survreg(Surv(exp(r), a$st) ~ 1, dist = "exponential")
    f
  }
  f <- six()
  el <- replicate(3, system.time(six())[["elapsed"]])
  cat(n, "six fits", sprintf("%.3f", median(el)), "s; model", sprintf("%.8g", c(1 / f$scale, coef(f))), "\n")
}
