# Plain fits whose maximum lies far beyond the rows (far_extrapolation_test.cpp):
# survreg at rel.tolerance 1e-12, each confirmed by direct maximisation.
library(survival)
ctl <- survreg.control(rel.tolerance = 1e-12, maxiter = 200)
sets <- list(spread = c(0.5, 0.7, 0.9, 1.1, 1.3, 1.5),
             close = c(0.998824, 0.999730800602, 1.0, 1.001, 1.004, 1.004513))
for (nm in names(sets)) {
  f <- sets[[nm]]
  t <- c(f, rep(1000, 60)); d <- c(rep(1, 6), rep(0, 60))
  w <- survreg(Surv(t, d) ~ 1, dist = "weibull", control = ctl)
  s <- survreg(Surv(t, d) ~ 1, dist = "extreme", control = ctl)
  # direct maximisation on (location, log scale) from survreg's answer
  nllw <- function(p) { z <- (log(t) - p[1]) / exp(p[2]); -sum(d * (z - exp(z) - p[2]) - (1 - d) * exp(z)) }
  nlls <- function(p) { z <- (t - p[1]) / exp(p[2]); -sum(d * (z - exp(z) - p[2]) - (1 - d) * exp(z)) }
  ow <- optim(c(coef(w), log(w$scale)), nllw, method = "BFGS", control = list(reltol = 1e-16, maxit = 1000))
  os <- optim(c(coef(s), log(s$scale)), nlls, method = "BFGS", control = list(reltol = 1e-16, maxit = 1000))
  cat(sprintf("%s Weibull eta %.10g shape %.10g (iter %d) direct %.10g %.10g\n", nm, exp(coef(w)), 1 / w$scale, w$iter, exp(ow$par[1]), exp(-ow$par[2])))
  cat(sprintf("%s SEV %.10g %.10g (iter %d) direct %.10g %.10g\n", nm, coef(s), s$scale, s$iter, os$par[1], exp(os$par[2])))
}
# Logistic current status: 30 units inspected at 50, 100, ..., 1500, found
# failed (left-censored) or running, and one unit found failed before 1e10.
u <- ((1:30 * 37) %% 101) / 101
ti <- 50 * (1:30)
failed <- u < plogis((ti - 800) / 200)
nll <- function(p, far) { m <- p[1]; s <- exp(p[2])
  v <- -sum(ifelse(failed, plogis((ti - m) / s, log.p = TRUE), plogis((ti - m) / s, lower.tail = FALSE, log.p = TRUE)))
  v - plogis((far - m) / s, log.p = TRUE) }
o <- optim(c(800, log(200)), nll, far = 1e10, method = "BFGS", control = list(reltol = 1e-16, maxit = 1000))
o <- optim(o$par, nll, far = 1e10, method = "Nelder-Mead", control = list(reltol = 1e-16, maxit = 5000))
cat(sprintf("current status logistic %.10g %.10g loglik %.12g failed %s\n", o$par[1], exp(o$par[2]), -o$value, paste(which(failed), collapse = ",")))
