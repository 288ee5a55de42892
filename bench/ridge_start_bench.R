# survreg on the rows of bench/ridge_start_bench.cpp (the case file
# regression-10000-rows-8-predictors-start-slopes-x1.01.Para_ML.json, read by
# tests/lifedata/case_ridge_rows.R): a Weibull regression with its 8 nearly
# collinear predictors as given, and on them centred and orthonormalised.
# Run from bench/: Rscript ridge_start_bench.R
library(survival)
setwd("../tests/lifedata")
source("case_ridge_rows.R")
Xc <- scale(X, center = TRUE, scale = FALSE)
Q <- qr.Q(qr(Xc)) * sqrt(nrow(X))
time_fit <- function(label, design, control) {
  reps <- 5
  t0 <- proc.time()[["elapsed"]]
  for (r in seq_len(reps))
    fit <- survreg(Surv(lo, hi, type = "interval2") ~ design, dist = "weibull",
                   weights = FA[, 1], control = control)
  cat(sprintf("%-34s %7.1f ms  loglik %.10f  iterations %d\n", label,
              1000 * (proc.time()[["elapsed"]] - t0) / reps, fit$loglik[2], fit$iter))
}
time_fit("predictors as given, defaults", X, survreg.control())
time_fit("predictors as given, rel 1e-13", X, survreg.control(rel.tolerance = 1e-13, maxiter = 200))
time_fit("orthonormalised, defaults", Q, survreg.control())
time_fit("orthonormalised, rel 1e-13", Q, survreg.control(rel.tolerance = 1e-13, maxiter = 200))
