# Reference values for the life-data regression tests (ldr_test.cpp):
# survreg fits of the twelve-row fixture, the coefficient table in the
# method's layout (shape or scale first, then intercept and slope), the
# percentile and survival tables by the delta method, and the standardized
# and Cox-Snell residual fits (smallest extreme value, exponential).
library(survival)
options(digits = 10)

SA <- c(120, 150, 210, 95, 300, 60, 80, 140, 45, 70, 200, 100)
EA <- SA; EA[c(3, 8, 11)] <- NA; EA[10] <- 90
w <- c(1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1)
x <- c(1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3)
z <- qnorm(0.975)

# The method's table: row 1 the shape (Weibull, 1 / scale) or scale, rows 2..
# the coefficients; columns estimate, SE, Z, p, lower, upper.
table_of <- function(fit, shape) {
  b <- coef(fit); k <- length(b)
  V <- vcov(fit)  # coefficients, then log(scale)
  s <- fit$scale
  if (shape) { p1 <- 1 / s; J1 <- -p1 } else { p1 <- s; J1 <- s }
  J <- diag(k + 1); J[k + 1, k + 1] <- J1
  Vp <- J %*% V %*% t(J)
  idx <- c(k + 1, seq_len(k))
  Vp <- Vp[idx, idx]
  P <- c(p1, b); se <- sqrt(diag(Vp))
  w1 <- exp(z * se[1] / p1)
  tab <- rbind(c(p1, se[1], NA, NA, p1 / w1, p1 * w1))
  for (j in 2:length(P)) {
    Z <- P[j] / se[j]
    tab <- rbind(tab, c(P[j], se[j], Z, 2 * pnorm(-abs(Z)), P[j] - z * se[j], P[j] + z * se[j]))
  }
  list(tab = tab, P = P, V = Vp)
}

fitw <- survreg(Surv(SA, EA, type = "interval2") ~ x, weights = w, dist = "weibull")
tw <- table_of(fitw, TRUE)
cat("Weibull regtable\n"); print(tw$tab)
fitw2 <- survreg(Surv(SA, EA, type = "interval2") ~ 1, weights = w, dist = "weibull")
cat("Weibull without x: shape, intercept", 1 / fitw2$scale, coef(fitw2), "\n")

fite <- survreg(Surv(SA, EA, type = "interval2") ~ x, weights = w, dist = "exponential")
cat("Exponential coefficients\n")
b <- coef(fite); se <- sqrt(diag(vcov(fite)))
print(cbind(b, se, b / se, 2 * pnorm(-abs(b / se)), b - z * se, b + z * se))

fitl <- survreg(Surv(SA, EA, type = "interval2") ~ x, weights = w, dist = "lognormal")
cat("Lognormal regtable\n"); print(table_of(fitl, FALSE)$tab)

# Percentiles at x = 1.5 and 4 (Weibull): t = exp(mu + w / beta).
P <- tw$P; V <- tw$V
cat("Weibull percentiles\n")
for (xn in c(1.5, 4)) for (pc in c(10, 50, 90)) {
  p <- pc / 100; wq <- log(-log(1 - p)); mu <- P[2] + P[3] * xn
  t <- exp(mu + wq / P[1])
  D <- c(-t * wq / P[1]^2, t, t * xn)
  se <- sqrt(drop(t(D) %*% V %*% D)); h <- z * se / t
  cat(pc, t, se, exp(log(t) - h), exp(log(t) + h), "\n")
}

# Survival at x = 1.5, t = 50 (Weibull).
mu <- P[2] + P[3] * 1.5; t <- 50
S <- exp(-(t / exp(mu))^P[1]); u <- (log(t) - mu) * P[1]
D <- c(log(t) - mu, -P[1], -P[1] * 1.5)
se <- sqrt(drop(t(D) %*% V %*% D))
b <- sort(exp(-exp(c(u - z * se, u + z * se))))
cat("Weibull survival at 50, x 1.5:", S, b, "\n")

# Residuals of the Weibull fit at SA (rows counted once; the interval row 10
# an exact failure at the residuals of its start), and their fits.
mui <- P[2] + P[3] * x
s_at <- function(t, P, mui) P[1] * (log(t) - mui)
s <- s_at(SA, P, mui)
cs <- (SA / exp(mui))^P[1]
status <- ifelse(is.na(EA), 0, 1)
fs <- survreg(Surv(exp(s), status) ~ 1, dist = "weibull")
cat("SEV fit of standardized residuals: location, scale", coef(fs), fs$scale, "\n")
fc <- survreg(Surv(cs, status) ~ 1, dist = "exponential")
cat("Exponential fit of Cox-Snell residuals: mean", exp(coef(fc)), "\n")
# The SEV's mean, SD, median and interquartile range (summary cells 3 to 6),
# and the exponential's.
g <- -digamma(1)
sev_summary <- function(a, b) c(a - g * b, pi * b / sqrt(6), a + b * log(log(2)),
                                b * (log(-log(0.25)) - log(-log(0.75))))
cat("  SEV summary", sev_summary(coef(fs), fs$scale), "\n")
m <- exp(coef(fc)); cat("  Exponential summary", m, m, m * log(2), m * log(3), "\n")

# Times minus 100, "Normal".
fitn <- survreg(Surv(SA - 100, EA - 100, type = "interval2") ~ x, weights = w, dist = "gaussian")
cat("Normal, times - 100\n"); print(table_of(fitn, FALSE)$tab)

# Row 10 left-censored at 90.
SA2 <- SA; SA2[10] <- NA
fitlc <- survreg(Surv(SA2, EA, type = "interval2") ~ x, weights = w, dist = "weibull")
cat("Left-censored row 10: shape, intercept", 1 / fitlc$scale, coef(fitlc), "\n")
P <- c(1 / fitlc$scale, coef(fitlc))
mu2 <- P[2] + P[3] * x
# The left-censored row stays left-censored at its residual.
fs2 <- survreg(Surv(exp(s_at(SA2, P, mu2)), exp(s_at(EA, P, mu2)), type = "interval2") ~ 1,
               dist = "weibull")
cat("  SEV fit of standardized residuals: location, scale", coef(fs2), fs2$scale, "\n")

# The Weibull fit state (P, V in the method's order) for the table tests.
cat("Weibull state P:", sprintf("%.15g", tw$P), "\n")
cat("Weibull state V:", sprintf("%.15g", tw$V), "\n")
