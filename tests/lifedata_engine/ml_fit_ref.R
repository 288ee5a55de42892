# Reference values of the maximum-likelihood fits (ml_fit_test.cpp):
# survreg estimates and log-likelihoods, numDeriv Hessians.
suppressMessages({library(survival); library(numDeriv)})
options(digits = 15)

# The six rows: times 10, 20, 30, 40, 70 failed, 55 still running.
t <- c(10, 20, 30, 40, 55, 70); st <- c(1, 1, 1, 1, 0, 1)
nll_weibull <- function(p, w = rep(1, 6)) {
  eta <- abs(p[1]); b <- abs(p[2]); z <- (t / eta)^b
  -sum(w * ifelse(st == 1, log(b) - b * log(eta) + (b - 1) * log(t) - z, -z))
}
cat("Weibull -logL at the survreg optimum:", sprintf("%.17g", nll_weibull(c(45.891598391006781, 1.6871855515049468))), "\n")
f <- survreg(Surv(t, st) ~ 1, dist = "weibull")
cat("Weibull scale, shape:", sprintf("%.12f", exp(coef(f))), sprintf("%.12f", 1 / f$scale), " logL", f$loglik[1], "\n")
h <- hessian(nll_weibull, c(45.891598104510486, 1.6871855395521769))
cat("Weibull Hessian (numDeriv):", sprintf("%.15g", h), "\n")
w <- c(2, 1, 1, 3, 1, 1)
fw <- survreg(Surv(t, st) ~ 1, dist = "weibull", weights = w)
cat("Weibull weighted:", sprintf("%.12f", exp(coef(fw))), sprintf("%.12f", 1 / fw$scale), fw$loglik[1], "\n")
cat("Weibull weighted (17 digits):", sprintf("%.17g", c(exp(coef(fw)), 1 / fw$scale, fw$loglik[1])), "\n")
# Shape held at 1.5: survreg with the scale fixed, and the closed form.
fh <- survreg(Surv(t, st) ~ 1, dist = "weibull", scale = 1 / 1.5)
eta15 <- (sum(t^1.5) / sum(st))^(1 / 1.5)
cat("Weibull shape 1.5: scale", sprintf("%.17g", exp(coef(fh))), "closed form", sprintf("%.15g", eta15), " logL", sprintf("%.17g", fh$loglik[1]), "\n")

for (d in c("extreme", "lognormal", "gaussian", "logistic", "exponential", "loglogistic")) {
  f <- survreg(Surv(t, st) ~ 1, dist = d)
  cat(d, ":", sprintf("%.15g", coef(f)), sprintf("%.15g", f$scale), " logL", sprintf("%.15g", f$loglik[1]), "\n")
}
cat("sum ln t over exact rows:", sprintf("%.15g", sum(log(t[st == 1]))), "\n")
# Exponential on small times: MLE = mean.
te <- c(0.1, 0.2, 0.3, 0.4, 0.5)
cat("Exponential small units: theta", mean(te), " logL", sprintf("%.17g", sum(-log(mean(te)) - te / mean(te))), "\n")

# Ovarian data in three units of time (unit-equivariance).
for (cc in c(1, 1000, 0.001)) {
  o <- ovarian; o$futime <- o$futime * cc
  fw <- survreg(Surv(futime, fustat) ~ 1, data = o, dist = "weibull")
  cat("ovarian x", cc, "Weibull:", sprintf("%.13g", exp(coef(fw))), sprintf("%.15g", 1 / fw$scale), sprintf("%.15g", fw$loglik[1]), "\n")
  fl <- survreg(Surv(futime, fustat) ~ 1, data = o, dist = "lognormal")
  cat("ovarian x", cc, "Lognormal:", sprintf("%.15g", coef(fl)), sprintf("%.15g", fl$scale), sprintf("%.15g", fl$loglik[1]), "\n")
  fn <- try(survreg(Surv(futime, fustat) ~ 1, data = o, dist = "gaussian"), silent = TRUE)
  if (!inherits(fn, "try-error"))
    cat("ovarian x", cc, "Normal:", sprintf("%.15g", coef(fn)), sprintf("%.15g", fn$scale), sprintf("%.15g", fn$loglik[1]), "\n")
}

# Normal data with a small spread and 20 % censoring (set.seed(39), the
# first of three samples of rnorm(20, 10, 0.2) censored at the 17th value).
x <- c(9.963, 9.754, 9.915, 9.881, 10.093, 10.084, 9.796, 9.876, 10.11, 10.11,
       10.021, 9.988, 10.11, 9.849, 9.891, 9.909, 9.977, 10.11, 10.016, 9.954)
s <- c(1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1)
f <- survreg(Surv(x, s) ~ 1, dist = "gaussian")
cat("small-spread normal:", sprintf("%.15g", coef(f)), sprintf("%.15g", f$scale), sprintf("%.15g", f$loglik[1]), "\n")
# Normal tails (likelihood_test.cpp NormalTails): Phi, 1 - Phi, and minus the
# log-likelihood of one LDRNormal row far in a tail (location 0, scale 1).
for (z in c(-37, -20, -8.5, -1.5, 0, 0.7, 8.5, 37))
  cat(sprintf("{%g, %.17g, %.17g},\n", z, pnorm(z), pnorm(z, lower.tail = FALSE)))
cat(sprintf("%.17g\n", c(-pnorm(9, lower.tail = FALSE, log.p = TRUE),
                         -log(pnorm(8.5, lower.tail = FALSE) - pnorm(9, lower.tail = FALSE)),
                         -pnorm(-9, log.p = TRUE))))
