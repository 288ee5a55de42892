# Reference values for case_residual_censoring_test.cpp: the residual fits of
# inspection data (every unit found failed between 0.8 and 1.25 times its
# time, Weibull, three settings), each interval row an exact failure at the
# residuals of its start.
# Run from the repository root: Rscript tests/lifedata/case_residual_censoring_ref.R
library(survival)
per <- 40; sa <- c(); ea <- c(); x <- c()
for (level in 0:2) for (k in 1:per) {
  p <- (k - 0.5) / per; t <- exp(3 + 0.5 * level) * (-log1p(-p))^(1 / 1.5)
  sa <- c(sa, 0.8 * t); ea <- c(ea, 1.25 * t); x <- c(x, level)
}
ctl <- survreg.control(rel.tolerance = 1e-12, iter.max = 200)
f <- survreg(Surv(sa, ea, type = "interval2") ~ x, dist = "weibull", control = ctl)
s <- (log(sa) - f$linear.predictors) / f$scale  # standardized residuals at the starts
fs <- survreg(Surv(exp(s)) ~ 1, dist = "weibull", control = ctl)
fc <- survreg(Surv(exp(s)) ~ 1, dist = "exponential", control = ctl)
cat("SEV fit: location, scale", sprintf("%.9g", c(coef(fs), fs$scale)), "\n")
cat("Exponential fit: mean", sprintf("%.9g", exp(coef(fc))), "\n")
