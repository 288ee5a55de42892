# Reference values for the accelerated-life and regression likelihoods
# (alt_ldr_test.cpp). survreg fits log(t) = b0 + b1 x + scale W; the engine's
# parameters are (shape = 1/scale or scale, b0, b1). Its log-likelihood is the
# log density of ln t, so MLO(1) = survreg's loglik + sum(w * ln t) over the
# exact rows.
library(survival)
options(digits = 17)
t <- c(120, 180, 260, 300, 300, 450, 520, 700, 900, 1000)
st <- c(1, 1, 1, 0, 0, 1, 1, 1, 1, 0)
s <- c(rep(150, 5), rep(120, 5))
x <- 11604.83 / (s + 273.16)
cat("x(25) Arrhenius", sprintf("%.17g", 11604.83 / (25 + 273.16)), "\n")
show <- function(label, fit, P, w = rep(1, length(t)), exact = st == 1) {
  cat(label, "\n")
  cat(" P   ", sprintf("%.17g", P), "\n")
  cat(" MLO1", sprintf("%.17g", fit$loglik[2] + sum((w * log(t))[exact])), "\n")
}
ctl <- survreg.control(rel.tolerance = 1e-13, iter.max = 200)
f <- survreg(Surv(t, st) ~ x, dist = "weibull", control = ctl)
show("Weibull|Arrhenius", f, c(1 / f$scale, coef(f)))
f <- survreg(Surv(t, st) ~ x, dist = "lognormal", control = ctl)
show("Lognormal|Arrhenius", f, c(f$scale, coef(f)))

# Row 1 as (0, 120]: left-censored at 120.
lo <- ifelse(st == 1, t, t); hi <- ifelse(st == 1, t, NA)
lo[1] <- NA; hi[1] <- 120
f <- survreg(Surv(lo, hi, type = "interval2") ~ x, dist = "weibull", control = ctl)
show("Weibull|Arrhenius row 1 (0,120]", f, c(1 / f$scale, coef(f)), exact = !is.na(lo) & !is.na(hi) & lo == hi)

# Regression: weights w, covariate X3.
w <- c(1, 2, 1, 1, 1, 1, 3, 1, 1, 1)
X3 <- c(0, 0, 1, 1, 0, 1, 0, 1, 0, 1)
f <- survreg(Surv(t, st) ~ X3, weights = w, dist = "lognormal", control = ctl)
show("LDRLognormal", f, c(f$scale, coef(f)), w = w)
f <- survreg(Surv(t, st) ~ X3, weights = w, dist = "exponential", control = ctl)
show("LDRExponential", f, c(1, coef(f)), w = w)
f <- survreg(Surv(t, st) ~ X3, weights = w, dist = "weibull", control = ctl)
show("LDRWeibull", f, c(1 / f$scale, coef(f)), w = w)
f <- survreg(Surv(t, st) ~ X3, weights = w, dist = "loglogistic", control = ctl)
show("LDRLoglogistic", f, c(f$scale, coef(f)), w = w)
# Linear-time families with a Linear stress (t in hundreds).
f <- survreg(Surv(t / 100, st) ~ s, dist = "gaussian", control = ctl)
show("Normal|Linear (t/100)", f, c(f$scale, coef(f)), exact = rep(FALSE, 10))
f <- survreg(Surv(t / 100, st) ~ s, dist = "logistic", control = ctl)
show("Logistic|Linear (t/100)", f, c(f$scale, coef(f)), exact = rep(FALSE, 10))
f <- survreg(Surv(t / 100, st) ~ s, dist = "extreme", control = ctl)
show("Smallest Extreme Value|Linear (t/100)", f, c(f$scale, coef(f)), exact = rep(FALSE, 10))
f <- survreg(Surv(t, st) ~ log(s), dist = "weibull", control = ctl)
show("Weibull|Ln(Power)", f, c(1 / f$scale, coef(f)))
f <- survreg(Surv(t, st) ~ I(1 / (s + 273.16)), dist = "loglogistic", control = ctl)
show("Loglogistic|Inverse Temp", f, c(f$scale, coef(f)))
f <- survreg(Surv(t, st) ~ x, dist = "exponential", control = ctl)
show("Exponential|Arrhenius", f, c(1, coef(f)))
