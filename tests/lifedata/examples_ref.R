# Reference numbers quoted in examples/README.md for the life-data examples
# (examples/yReliability.*.json, examples/yProbability.*.json).
# Run: Rscript tests/lifedata/examples_ref.R
library(survival)
options(digits = 10)
# aml, maintained group: Weibull fit and product-limit table
d <- aml[aml$x == "Maintained", ]
f <- survreg(Surv(time, status) ~ 1, data = d, dist = "weibull")
eta <- exp(coef(f)); beta <- 1 / f$scale
cat("aml weibull eta", eta, "beta", beta, "\n")
J <- diag(c(eta, -beta)); print(J %*% vcov(f) %*% t(J))
cat("percentiles 10 50 90:", eta * (-log(1 - c(.1,.5,.9)))^(1/beta), "\n")
cat("mean", eta * gamma(1 + 1/beta), "\n")
cat("S(12,24,36):", exp(-(c(12,24,36)/eta)^beta), "\n")
km <- survfit(Surv(time, status) ~ 1, data = d, conf.type = "plain")
s <- summary(km); print(data.frame(t = s$time, n = s$n.risk, d = s$n.event, F = 1 - s$surv, se = s$std.err))
print(summary(km, rmean = "common")$table)
print(quantile(km, c(.25,.5,.75)))
# Class-B insulation motorettes, 170, 190, 220 C
h <- c(1764, 2772, 3444, 3542, 3780, 4860, 5196, 5448, 5448, 5448,
       408, 408, 1344, 1344, 1440, 1680, 1680, 1680, 1680, 1680,
       408, 408, 504, 504, 504, 528, 528, 528, 528, 528)
st <- c(rep(1,7), rep(0,3), rep(1,5), rep(0,5), rep(1,5), rep(0,5))
T <- rep(c(170, 190, 220), each = 10)
x <- 11604.83 / (T + 273.16)
f <- survreg(Surv(h, st) ~ x, dist = "lognormal")
print(coef(f)); cat("sigma", f$scale, "\n")
V <- vcov(f); J <- rbind(c(0,0,f$scale), c(1,0,0), c(0,1,0)); VV <- J %*% V %*% t(J)
print(sqrt(diag(VV)))
mu <- coef(f)[1] + coef(f)[2] * 11604.83 / (130 + 273.16)
cat("median at 130C", exp(mu), " 10%", exp(mu + qnorm(.1) * f$scale), "\n")
# ovarian: weibull on age and ecog.ps
g <- survreg(Surv(futime, fustat) ~ age + ecog.ps, data = ovarian, dist = "weibull")
print(coef(g)); cat("shape", 1/g$scale, "\n"); print(sqrt(diag(vcov(g))))
print(summary(g)$table)
# bearings
b <- c(17.88, 28.92, 33.00, 41.52, 42.12, 45.60, 48.48, 51.84, 51.96, 54.12, 55.56, 67.80, 68.64, 68.64, 68.88, 84.12, 93.12, 98.64, 105.12, 105.84, 127.92, 128.04, 173.40)
fb <- survreg(Surv(b, rep(1, length(b))) ~ 1, dist = "weibull")
cat("bearings scale", exp(coef(fb)), "shape", 1/fb$scale, "\n")
eta <- exp(coef(fb)); be <- 1/fb$scale; x <- sort(b); n <- length(x)
Fx <- 1 - exp(-(x/eta)^be)
cat("A2", -n - mean((2*(1:n)-1) * (log(Fx) + log(1 - rev(Fx)))), "\n")
cat("ovarian median at age 50, ECOG 1:",
    exp(coef(g)[1] + coef(g)[2] * 50 + coef(g)[3]) * log(2)^g$scale, "\n")
cat("ovarian S(365) at age 50 and 70, ECOG 1:",
    exp(-(365 / exp(coef(g)[1] + coef(g)[2] * c(50, 70) + coef(g)[3]))^(1 / g$scale)), "\n")
