# Reference values for analysis_warnings_test.cpp.
library(survival)
options(digits = 15)

# Nelson's motorettes (examples/yReliability.ALTOutput.motorettes.json) with
# the level of 150 degrees, whose ten units all ran to 8064 hours: lognormal,
# Arrhenius. The model has an estimate; the level alone has none.
t <- c(1764, 2772, 3444, 3542, 3780, 4860, 5196, 5448, 5448, 5448,
       408, 408, 1344, 1344, 1440, 1680, 1680, 1680, 1680, 1680,
       408, 408, 504, 504, 504, 528, 528, 528, 528, 528, 8064)
st <- c(rep(1, 7), 0, 0, 0, rep(1, 5), rep(0, 5), rep(1, 5), rep(0, 5), 0)
s <- c(rep(170, 10), rep(190, 10), rep(220, 10), 150)
w <- c(rep(1, 30), 10)
x <- 11604.83 / (s + 273.16)
f <- survreg(Surv(t, st) ~ x, weights = w, dist = "lognormal",
             control = survreg.control(rel.tolerance = 1e-13, iter.max = 200))
cat("motorettes with 150: sigma", f$scale, "b0", coef(f)[1], "b1", coef(f)[2], "\n")

# The level of 80 of a Weibull ALT whose level of 100 is all running (the
# model has no estimate): exact failures at 5, 6, 7 with counts 1, 2, 1.
f <- survreg(Surv(c(5, 6, 7), c(1, 1, 1)) ~ 1, weights = c(1, 2, 1), dist = "weibull",
             control = survreg.control(rel.tolerance = 1e-13))
cat("level 80: scale", exp(coef(f)), "shape", 1 / f$scale, "\n")

# ResidualAnalysisThatGivesUp, LDROutput: the standardized residuals are
# ln of the Cox-Snell ones, three at each of two values 8.6e-10 apart; their
# smallest-extreme-value fit by direct maximisation on (r - r1) / (r2 - r1).
r1 <- log(0.69314717991948405); r2 <- log(0.69314718051597846); D <- r2 - r1
u <- c(0, 0, 0, 1, 1, 1)
nll <- function(th) { z <- (u - th[1]) / exp(th[2]); -sum(z - exp(z)) + 6 * th[2] }
o <- optim(c(0.5, log(0.4)), nll, method = "BFGS", control = list(reltol = 1e-15))
cat(sprintf("location %.15g scale %.7g\n", r1 + o$par[1] * D, exp(o$par[2]) * D))
# sev2: the ALTOutput residuals of the same rows, two values 1 apart (in
# units of their gap) of weights 4 (80 degrees) and 5 (100 degrees): the
# maximum's scale in units of the gap, and the gap's factor dx between the
# two Arrhenius stresses.
y <- c(0, 1); w <- c(4, 5)
nll2 <- function(p) { s <- exp(p[2]); z <- (y - p[1]) / s; -sum(w * (z - exp(z) - p[2])) }
o2 <- optim(c(0.5, log(0.4)), nll2, method = "BFGS", control = list(reltol = 1e-15))
cat(sprintf("sev2 scale / gap %.10g, dx %.10g\n", exp(o2$par[2]), abs(diff(11604.83 / (c(80, 100) + 273.16)))))
