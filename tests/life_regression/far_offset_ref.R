# survreg on the Lognormal regression request files whose four predictors lie
# near 1e7, as given and less 1e7 (far_offset_test.cpp). Run from the
# repository root.
library(survival)
source("tests/life_regression/case_rows.R")
for (f in c("lognormal-regression-predictors-near-1e7-less-1e7.LDROutput.json",
            "lognormal-regression-predictors-near-1e7.LDROutput.json")) {
  d <- case(f)
  open <- function(v) ifelse(v == 1e99, NA, v)
  fit <- survreg(Surv(open(d$SA), open(d$EA), type = "interval2") ~ d$X, dist = "lognormal",
                 control = survreg.control(rel.tolerance = 1e-13, maxiter = 200))
  cat(f, "\n")
  cat("sigma, intercept, slopes:", sprintf("%.12g", c(fit$scale, coef(fit))), "\n")
  cat("SEs (log sigma first):", sprintf("%.9g", sqrt(diag(vcov(fit)))[c(6, 1:5)]), "\n")
  cat("log-likelihood:", sprintf("%.12g", fit$loglik[2]), "\n")
}
