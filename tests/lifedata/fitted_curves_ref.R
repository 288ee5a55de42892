# Reference values for the curves and tables of a fitted life distribution.
# Run: Rscript tests/lifedata/fitted_curves_ref.R
suppressMessages(library(survival))
options(digits = 15)
t <- c(48, 66, 85, 91, 110, 127, 150, 162)
ev <- c(1, 1, 0, 1, 1, 1, 1, 0)
fit <- survreg(Surv(t, ev) ~ 1, dist = "weibull")
mu <- unname(coef(fit)); sg <- fit$scale
eta <- exp(mu); beta <- 1 / sg
# Variance of (log eta, log sigma) from survreg -> (eta, beta) by the delta method.
V <- vcov(fit)
J <- diag(c(eta, -1 / sg))  # d eta / d mu = eta, d beta / d log(sigma) = -1/sigma
Vp <- J %*% V %*% t(J)
cat("Para1", eta, "Para2", beta, "\n")
cat("var1", Vp[1, 1], "var2", Vp[2, 2], "covar12", Vp[1, 2], "\n")
z <- qnorm(0.975)
p <- c(0.001, 0.01, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 0.99, 0.999)
# Probability-plot band: quantile with its delta-method standard error.
pr <- predict(fit, newdata = data.frame(x = 1), type = "quantile", p = p, se.fit = TRUE)
q <- as.numeric(pr$fit); se <- as.numeric(pr$se.fit)
cat("ProbPlot row 8:", p[8], log(-log(1 - p[8])), q[8] * exp(-z * se[8] / q[8]),
    q[8] * exp(z * se[8] / q[8]), q[8], "\n")
cat("ProbPlot row 15:", q[15] * exp(-z * se[15] / q[15]), q[15] * exp(z * se[15] / q[15]), q[15], "\n")
# Survival band on u = (ln t - mu) / sigma; Var(u) by the delta method on (mu, log sigma).
su <- function(tt) {
  u <- (log(tt) - mu) / sg
  g <- c(-1 / sg, -u)  # du/dmu, du/dlog(sigma)
  v <- as.numeric(t(g) %*% V %*% g)
  c(S = exp(-exp(u)), L = exp(-exp(u - z * sqrt(v))), U = exp(-exp(u + z * sqrt(v))))
}
r8 <- su(q[8])
cat("SurvFailPlot row 8:", r8["L"], r8["U"], 1 - r8["L"], 1 - r8["U"], "\n")
f8 <- dweibull(q[8], beta, eta)
cat("HarzPDFPlot row 8:", f8, f8 / 0.5, "\n")
cat("CalTimes 50:", su(50), "\n")
cat("CalTimes 100:", su(100), "\n")
# Parameter table.
se1 <- sqrt(Vp[1, 1]); se2 <- sqrt(Vp[2, 2])
w1 <- exp(z * se1 / eta); w2 <- exp(z * se2 / beta)
cat("EstPara row 1:", eta, se1, eta / w1, eta * w1, "\n")
cat("EstPara row 2:", beta, se2, beta / w2, beta * w2, "\n")
# Characteristics.
cat("Weibull mean sd median iqr:", eta * gamma(1 + 1 / beta),
    sqrt(eta^2 * (gamma(1 + 2 / beta) - gamma(1 + 1 / beta)^2)), qweibull(0.5, beta, eta),
    qweibull(0.75, beta, eta) - qweibull(0.25, beta, eta), "\n")
# Anderson-Darling statistic by numerical integration of the step function
# of plotting positions against the fitted cdf.
ad <- function(tp, Fh, Fcdf) {
  Fk <- c(0, Fcdf(tp), 0.999999999999); ch <- c(0, Fh); s <- 0
  for (k in seq_len(length(tp) + 1)) {
    cc <- ch[k]
    s <- s + integrate(function(u) (cc - u)^2 / (u * (1 - u)), Fk[k], Fk[k + 1],
                       rel.tol = 1e-10, subdivisions = 1000L, stop.on.error = FALSE)$value
  }
  length(tp) * s
}
# Median ranks with adjusted ranks (Johnson) for the failures.
n <- length(t); rk <- 0; Fmr <- c()
for (i in seq_len(n)) if (ev[i] == 1) {
  rk <- rk + (n + 1 - rk) / (1 + n - i + 1); Fmr <- c(Fmr, (rk - 0.3) / (n + 0.4))
}
cat("AD median rank (Weibull):", ad(t[ev == 1], Fmr, function(x) pweibull(x, beta, eta)), "\n")
# Kaplan-Meier with the lognormal fit.
lfit <- survreg(Surv(t, ev) ~ 1, dist = "lognormal")
lm <- unname(coef(lfit)); ls <- lfit$scale
cat("Lognormal fit", lm, ls, "\n")
km <- survfit(Surv(t, ev) ~ 1); Fkm <- 1 - km$surv[km$n.event > 0]
cat("Lognormal mean sd median iqr:", exp(lm + ls^2 / 2), sqrt(exp(2 * lm + ls^2) * (exp(ls^2) - 1)),
    exp(lm), qlnorm(0.75, lm, ls) - qlnorm(0.25, lm, ls), "\n")
cat("AD Kaplan-Meier (lognormal):", ad(t[ev == 1], Fkm, function(x) plnorm(x, lm, ls)), "\n")
# Timing of the vectorised delta-method survival bounds on 10^5 times.
tt <- seq(1, 300, length.out = 1e5)
print(system.time(for (r in 1:5) {
  u <- (log(tt) - mu) / sg
  v <- V[1, 1] / sg^2 + u^2 * V[2, 2] + 2 * u * V[1, 2] / sg
  s <- exp(-exp(u)); lo <- exp(-exp(u - z * sqrt(v))); hi <- exp(-exp(u + z * sqrt(v)))
}) / 5)
# Timing of order() on 10^6 Weibull times with 30 % right-censored.
set.seed(1); big <- round(rweibull(1e6, 2, 100), 1)
print(system.time(o <- order(big)))
# CalTimes far in the upper tail of the normal and logistic families: the
# survival probability at u = 8.7, 32 and 6.7 scales (normal) and 40 and 600
# (logistic) above the location; variances 2, 0.5 and covariance 0.1 (on ln t
# 0.01, 0.005, 0.001).
tail_row <- function(fam, m, s, tt, v1 = 2, v2 = 0.5, c12 = 0.1) {
  x <- if (fam %in% c("Lognormal", "Loglogistic")) log(tt) else tt
  u <- (x - m) / s
  v <- (u^2 * v2 + v1 + 2 * u * c12) / s^2
  G <- if (fam %in% c("Normal", "Lognormal")) function(y) pnorm(y, lower.tail = FALSE)
       else function(y) plogis(y, lower.tail = FALSE)
  cat(sprintf("  {\"%s\", %.17g, %.17g, %.17g, %g, %g, %g, %.17g, %.17g, %.17g},\n", fam, m, s,
              tt, v1, v2, c12, G(u), G(u + z * sqrt(v)), G(u - z * sqrt(v))))
}
cat("CalTimes far tails {dist, Para1, Para2, t, var1, var2, covar12, S, lower, upper}:\n")
tail_row("Normal", 100, 10, 187)
tail_row("Normal", 100, 10, 420)
tail_row("Normal", 100, 10, 167)
tail_row("Lognormal", 4.6, 0.4, 3200, 0.01, 0.005, 0.001)
tail_row("Logistic", 100, 10, 500)
tail_row("Logistic", 100, 10, 6100)
tail_row("Loglogistic", 4.6, 0.4, 8.5e8, 0.01, 0.005, 0.001)
