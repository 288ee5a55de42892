# Reference numbers for perc_mttf_test.cpp: percentile and characteristic
# tables recomputed from the delta method with forward differences (step h as
# the library takes it), and a cross-check of the percentile standard errors
# against survival's survreg/predict.
library(survival)
options(digits = 10)
h <- sqrt(sqrt(5e-16)); z <- qnorm(0.975); PI <- 3.14159265358979
delta <- function(d1, d2, v1, v2, c12) sqrt(d1^2 * v1 + 2 * d1 * d2 * c12 + d2^2 * v2)
fd <- function(g, a, b, v1, v2, c12) {
  E <- g(a, b); a1 <- (1 + h) * a; b2 <- (1 + h) * b
  d1 <- (g(a1, b) - E) / (a1 - a); d2 <- (g(a, b2) - E) / (b2 - b)
  c(E, delta(d1, d2, v1, v2, c12))
}
logb <- function(E, S) c(E, S, exp(log(E) - S / E * z), exp(log(E) + S / E * z))
addb <- function(E, S) c(E, S, E - z * S, z * S + E)

cat("Weibull (100, 2, 25, 0.04, 0.1)\n")
wq <- function(eta, beta, v1, v2, c12, p) {
  t <- (-log(1 - p))^(1 / beta) * eta; u <- log(-log(1 - p))
  logb(t, sqrt(t^2 / eta^2 * v1 + u^2 * t^2 / beta^4 * v2 - 2 * u * t^2 / (eta * beta^2) * c12))
}
for (p in c(.1, .5, .9, .25, .75, 1 - exp(-1))) print(wq(100, 2, 25, .04, .1, p))
print(logb(fd(function(a, b) a * gamma(1 + 1 / b), 100, 2, 25, .04, .1)[1],
           fd(function(a, b) a * gamma(1 + 1 / b), 100, 2, 25, .04, .1)[2]))
r <- fd(function(a, b) sqrt(a^2 * (gamma(1 + 2 / b) - gamma(1 + 1 / b)^2)), 100, 2, 25, .04, .1)
print(logb(r[1], r[2]))
r <- fd(function(a, b) a * (-log(.25))^(1 / b) - a * (-log(.75))^(1 / b), 100, 2, 25, .04, .1)
print(logb(r[1], r[2]))
cat("Weibull (100, 1, 25, 0.04, 0.1), percent 10\n"); print(wq(100, 1, 25, .04, .1, .1))
print((-log(1.1)) * 100)

cat("SEV (100, 10, 4, 1, 0.5)\n")
sq <- function(m, s, v1, v2, c12, p) { w <- log(-log(1 - p)); addb(s * w + m, sqrt(w^2 * v2 + v1 + 2 * w * c12)) }
for (p in c(.1, .5)) print(sq(100, 10, 4, 1, .5, p))
print(addb(100 - .5772 * 10, delta(1, -.5772, 4, 1, .5)))
print(c(sqrt(PI^2 / 6) * 10, sqrt(PI^2 / 6)))
print(c(10 * (log(-log(.25)) - log(-log(.75))), log(-log(.25)) - log(-log(.75))))
cat("SEV (0, 1) column 1\n")
print(c(-.5772, sqrt(PI^2 / 6), sapply(c(.5, .25, .75), function(p) log(-log(1 - p))), log(-log(.25)) - log(-log(.75))))

cat("Exponential (100, var 100)\n")
for (p in c(.1, .5)) print(logb(-log(1 - p) * 100, -log(1 - p) * 10))
print(logb(100, 10)); print(logb(log(3) * 100, log(3) * 10))

cat("Normal (100, 10, 4, 1, 0.5)\n")
nq <- function(p) { q <- qnorm(p); addb(10 * q + 100, sqrt(q^2 + 4 + 2 * q * .5)) }
for (p in c(.1, .5, .9, .25, .75)) print(nq(p))
print(addb(10, 1)); d <- qnorm(.75) - qnorm(.25); print(addb(10 * d, d))

cat("Lognormal (2, 0.5, 0.01, 0.004, 0.001)\n")
lq <- function(m, s, v1, v2, c12, p) { q <- qnorm(p); t <- exp(s * q + m); logb(t, sqrt((q^2 * v2 + v1 + 2 * q * c12) * t^2)) }
for (p in c(.1, .5, .9, .25, .75)) print(lq(2, .5, .01, .004, .001, p))
lmean <- function(m, s, v1, v2, c12) { E <- exp(s^2 / 2 + m); logb(E, sqrt(v1 + 2 * s * c12 + s^2 * v2) * E) }
lsd <- function(a, b) sqrt(exp(2 * a + b^2) * (exp(b^2) - 1))
liqr <- function(a, b) exp(a + b * qnorm(.75)) - exp(a + b * qnorm(.25))
print(lmean(2, .5, .01, .004, .001))
r <- fd(lsd, 2, .5, .01, .004, .001); print(logb(r[1], r[2]))
r <- fd(liqr, 2, .5, .01, .004, .001); print(logb(r[1], r[2]))
cat("  mu = 0: row 1, estimates of rows 2 and 6\n")
print(lmean(0, .5, .01, .004, .001)); print(c(lsd(0, .5), liqr(0, .5)))

cat("Logistic (10, 2, 0.25, 0.04, 0.01)\n")
gq <- function(p) { w <- qlogis(p); addb(2 * w + 10, sqrt(w^2 * .04 + .25 + 2 * w * .01)) }
for (p in c(.1, .5, .9, .25, .75)) print(gq(p))
print(addb(sqrt(PI^2 / 3) * 2, sqrt(PI^2 / 3) * .2)); print(addb(2 * log(3) * 2, 2 * log(3) * .2))

cat("Loglogistic (1, 0.2, 0.04, 0.01, 0) and sigma = 0.6\n")
llq <- function(m, s, p) { w <- qlogis(p); t <- exp(s * w + m); logb(t, sqrt((w^2 * .01 + .04) * t^2)) }
for (p in c(.1, .5, .25, .75)) print(llq(1, .2, p))
llmean <- function(a, b) exp(a) * gamma(1 + b) * gamma(1 - b)
llsd <- function(a, b) sqrt((gamma(1 + 2 * b) * gamma(1 - 2 * b) - gamma(1 - b)^2 * gamma(1 + b)^2) * exp(2 * a))
lliqr <- function(a, b) exp(log(3) * b + a) - exp(-log(3) * b + a)
for (g in list(llmean, llsd, lliqr)) { r <- fd(g, 1, .2, .04, .01, 0); print(logb(r[1], r[2])) }
r <- fd(llmean, 1, .6, .04, .01, 0); print(logb(r[1], r[2]))
print(lliqr(1, .6))

cat("Cross-check: survreg quantile standard errors on the lung data\n")
fit_check <- function(dist, jac) {
  f <- survreg(Surv(time, status) ~ 1, data = lung, dist = dist)
  est <- c(coef(f)[[1]], log(f$scale)); V <- vcov(f)
  tr <- jac(est); J <- tr$J; W <- J %*% V %*% t(J)
  pr <- predict(f, newdata = data.frame(x = 1), type = "quantile", p = c(.1, .5, .9), se.fit = TRUE)
  cat(dist, sprintf("%.15g", c(tr$par, W[1, 1], W[2, 2], W[1, 2])), "\n")
  cat("  quantiles", sprintf("%.10g", pr$fit), "\n  se", sprintf("%.10g", pr$se.fit), "\n")
}
fit_check("weibull", function(e) list(par = c(exp(e[1]), exp(-e[2])),
                                      J = diag(c(exp(e[1]), -exp(-e[2])))))
fit_check("lognormal", function(e) list(par = c(e[1], exp(e[2])), J = diag(c(1, exp(e[2])))))
fit_check("loglogistic", function(e) list(par = c(e[1], exp(e[2])), J = diag(c(1, exp(e[2])))))
