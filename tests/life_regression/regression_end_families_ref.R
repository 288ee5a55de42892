# References for regression_end_families_test.cpp: survreg's maximum, its
# log-likelihood and standard errors (the scale's from that of log(scale)) of
# four families on 24 rows with one predictor: 14 exact, 6 running, 4 found
# failed before their time.
library(survival)
x <- c(-1.5, -1.2, -1.0, -0.8, -0.6, -0.5, -0.3, -0.2, 0.0, 0.1, 0.2, 0.3,
       0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.3, 1.5, 1.8, 2.0)
t <- c(1.9, 3.1, 2.2, 4.0, 2.8, 5.1, 3.3, 6.0, 4.4, 3.9, 7.2, 5.5,
       6.1, 9.0, 5.0, 8.3, 7.7, 11.5, 9.9, 8.8, 13.0, 12.1, 16.4, 15.2)
# 1 exact, 0 running at t, 2 failed before t
status <- c(1, 1, 2, 1, 1, 0, 1, 1, 2, 1, 1, 0, 1, 1, 2, 1, 0, 1, 1, 0, 2, 1, 0, 0)
s <- Surv(ifelse(status == 2, NA, t), ifelse(status == 0, NA, t), type = "interval2")
ctl <- survreg.control(rel.tolerance = 1e-13, maxiter = 200)
for (d in c("gaussian", "logistic", "lognormal", "loglogistic")) {
  f <- survreg(s ~ x, dist = d, control = ctl)
  v <- vcov(f)
  sig <- f$scale
  se <- c(sig * sqrt(v[3, 3]), sqrt(v[1, 1]), sqrt(v[2, 2]))
  cat(d, "\n")
  cat(sprintf("  P  %.15g, %.15g, %.15g\n", sig, coef(f)[1], coef(f)[2]))
  cat(sprintf("  SE %.12g, %.12g, %.12g\n", se[1], se[2], se[3]))
  cat(sprintf("  loglik %.15g\n", f$loglik[2]))
}

# The rows of tests/data/cases/life/regression-10000-rows-8-predictors-start-slopes-x1.01.Para_ML.json
# (a Weibull regression on a ridge) refitted as Lognormal and Loglogistic:
# survreg's maximum (scale, intercept, 8 slopes), standard errors and
# log-likelihood (survreg's includes -sum(ln t) of the exact rows).
source("../lifedata/case_ridge_rows.R")
for (d in c("lognormal", "loglogistic")) {
  f <- survreg(Surv(lo, hi, type = "interval2") ~ X, dist = d, weights = FA[, 1], control = ctl)
  v <- vcov(f); k <- nrow(v)
  cat(d, "\n")
  cat(sprintf("  P  %s\n", paste(sprintf("%.17g", c(f$scale, coef(f))), collapse = ", ")))
  cat(sprintf("  SE %s\n", paste(sprintf("%.10g", c(f$scale * sqrt(v[k, k]), sqrt(diag(v))[1:(k - 1)])),
                                 collapse = ", ")))
  cat(sprintf("  loglik %.16g\n", f$loglik[2]))
}
