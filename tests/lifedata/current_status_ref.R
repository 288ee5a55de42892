# Reference values for current_status_test.cpp: accelerated-life and
# regression fits to current-status data (every unit inspected once: failed
# before the inspection time, or still running at it), where no stress level
# or pooled sample alone has an estimate while the model has one.
library(survival)
options(digits = 15)

# Rows of a current-status design: f of n units failed before t, n - f
# running at t, at the predictor x.
cs <- function(x, t, f, n) {
  data.frame(x = rep(x, 2), lo = c(rep(NA, length(t)), t), hi = c(t, rep(NA, length(t))),
             w = c(f, n - f))
}

# Three cells and three parameters: the fit reproduces each cell's share of
# failures, F(cell) = f / n, so that the estimate solves
#   (y_k - b0 - b1 x_k) / scale = Q(f_k / n_k),  k = 1, 2, 3,
# with y = t (Normal) or ln t (Weibull) and Q the standard quantile
# (qnorm; log(-log(1 - p)) for the smallest extreme value).
closed <- function(y, x, z) {
  s <- solve(cbind(y, -1, -x), z)  # (1 / scale, b0 / scale, b1 / scale)
  c(scale = 1 / s[1], b0 = s[2] / s[1], b1 = s[3] / s[1])
}

# 1. ALTOutput, Normal, Linear: levels 1, 2, 3 inspected at 100, 150, 300,
# 5, 5 and 8 of 10 failed. b0 = b1 = 50, sigma = 100 / qnorm(0.8).
d <- cs(1:3, c(100, 150, 300), c(5, 5, 8), rep(10, 3))
f <- survreg(Surv(lo, hi, type = "interval2") ~ x, data = d, weights = w, dist = "gaussian")
cat("ALT Normal: sigma", f$scale, "b0", coef(f)[1], "b1", coef(f)[2], "\n")
cat("  closed form", closed(c(100, 150, 300), 1:3, qnorm(c(0.5, 0.5, 0.8))), "\n")
cat("  100 / qnorm(0.8) =", 100 / qnorm(0.8), "\n")

# 2. ALTOutput, Weibull, Arrhenius: 100, 150, 200 degrees inspected at 1000,
# 200 and 100 hours, 1, 2 and 6 of 10 failed. survreg needs a start near the
# answer (from its own start it runs out of iterations); the closed form
# agrees.
s <- c(100, 150, 200)
x <- 11604.83 / (s + 273.16)
d <- cs(x, c(1000, 200, 100), c(1, 2, 6), rep(10, 3))
f <- survreg(Surv(lo, hi, type = "interval2") ~ x, data = d, weights = w, dist = "weibull",
             init = c(-9.5, 0.58, log(1 / 1.4)))
cat("ALT Weibull: shape", 1 / f$scale, "b0", coef(f)[1], "b1", coef(f)[2],
    "loglik", f$loglik[2], "iterations", f$iter, "\n")
cf <- closed(log(c(1000, 200, 100)), x, log(-log(1 - c(0.1, 0.2, 0.6))))
cat("  closed form: shape", 1 / cf[1], "b0", cf[2], "b1", cf[3], "\n")

# 3. LDROutput, Normal: x = 1, 2, 3 inspected at 300, 150 and 100, 3, 4 and
# 9 of 10 failed. The pooled sample has no estimate (the failures' mean
# inspection time, 150, lies below the running units' mean, 221.4: the
# pooled likelihood rises towards an infinite scale); the regression has
# one. Direct maximisation of the log-likelihood with optim (from a start on
# the answer's side: from far off it follows the rise towards an infinite
# scale; the maximum is flat, optim ends within 1e-6 of the closed form),
# and the closed form.
d <- cs(1:3, c(300, 150, 100), c(3, 4, 9), rep(10, 3))
nll <- function(p) {
  mu <- p[2] + p[3] * d$x
  sg <- exp(p[1])
  left <- !is.na(d$hi) & is.na(d$lo)
  -sum(d$w[left] * pnorm((d$hi[left] - mu[left]) / sg, log.p = TRUE)) -
    sum(d$w[!left] * pnorm((d$lo[!left] - mu[!left]) / sg, lower.tail = FALSE, log.p = TRUE))
}
o <- optim(c(log(100), 400, -150), nll, method = "Nelder-Mead",
           control = list(reltol = 1e-12, maxit = 20000))
o <- optim(o$par, nll, method = "BFGS",
           control = list(reltol = 1e-15, maxit = 10000, ndeps = c(1e-6, 1e-4, 1e-4)))
cat("LDR Normal (optim): sigma", exp(o$par[1]), "b0", o$par[2], "b1", o$par[3],
    "loglik", -o$value, "\n")
cat("  closed form", closed(c(300, 150, 100), 1:3, qnorm(c(0.3, 0.4, 0.9))), "\n")
left <- c(300 * 3, 150 * 4, 100 * 9)
run <- c(300 * 7, 150 * 6, 100 * 1)
cat("  pooled: failures' mean time", sum(left) / 16, "running units' mean time", sum(run) / 14, "\n")

# Standard errors (regtable column 2): survreg's covariance with the delta
# method for the shape or scale (SE(sigma) = sigma SE(log sigma), SE(shape) =
# shape SE(log scale)), and for the regression the inverse Hessian of the
# log-likelihood at the closed form in (log sigma, b0, b1).
se <- function(f, shape = FALSE) {
  s <- sqrt(diag(vcov(f)))
  p1 <- if (shape) 1 / f$scale else f$scale
  c(p1 * s[3], s[1], s[2])
}
d <- cs(1:3, c(100, 150, 300), c(5, 5, 8), rep(10, 3))
f <- survreg(Surv(lo, hi, type = "interval2") ~ x, data = d, weights = w, dist = "gaussian")
cat("SE ALT Normal", se(f), "\n")
d <- cs(x, c(1000, 200, 100), c(1, 2, 6), rep(10, 3))
f <- survreg(Surv(lo, hi, type = "interval2") ~ x, data = d, weights = w, dist = "weibull",
             init = c(-9.5, 0.58, log(1 / 1.4)))
cat("SE ALT Weibull", se(f, shape = TRUE), "\n")
d <- cs(1:3, c(300, 150, 100), c(3, 4, 9), rep(10, 3))
cf <- closed(c(300, 150, 100), 1:3, qnorm(c(0.3, 0.4, 0.9)))
V <- solve(optimHess(c(log(cf[1]), cf[2], cf[3]), nll))
s <- sqrt(diag(V))
cat("SE LDR Normal", cf[1] * s[1], s[2], s[3], "\n")
