# References of case_plateau_test.cpp: the accelerated current-status file
# (tests/data/cases/life/alt-current-status-close-times.ALTOutput.json).
# On current-status rows the Weibull model is a binomial model with the
# complementary log-log link on the columns (ln t, 1, x): z = a ln t + c0 + c1 x,
# a the shape, b0 = -c0 / a, b1 = -c1 / a. glm finds that maximum; the
# standard errors of (shape, b0, b1) follow by the delta method. The time
# column is centred (two inspections 5e-7 apart relative per level). glm stops
# near 1e-7 of the maximum; the test takes the same quantities from Newton in
# 50 digits (they agree with these to 1e-6).
text <- paste(readLines("../data/cases/life/alt-current-status-close-times.ALTOutput.json", warn = FALSE),
              collapse = "")
column <- function(key) {
  m <- regmatches(text, regexpr(paste0('"', key, '": \\[[^]]*\\]'), text))
  as.numeric(strsplit(sub(".*\\[", "", sub("\\]$", "", m)), ",")[[1]])
}
d <- list(SA = column("SA"), EA = column("EA"), FA = column("FA"), AA = column("AA"))
failed <- d$SA == 1e99
t <- ifelse(failed, d$EA, d$SA)
x <- 11604.83 / (d$AA + 273.16)
y0 <- mean(log(t))
u <- sd(log(t))
Y <- (log(t) - y0) / u
fit <- glm(failed ~ Y + x, family = binomial(link = "cloglog"), weights = d$FA,
           control = glm.control(epsilon = 1e-14, maxit = 100))
cf <- coef(fit)
a <- cf[["Y"]] / u
c0 <- cf[["(Intercept)"]] - a * y0
c1 <- cf[["x"]]
est <- c(shape = a, b0 = -c0 / a, b1 = -c1 / a)
# d(shape, b0, b1) / d(coefficients of (Intercept), Y, x)
J <- rbind(c(0, 1 / u, 0),
           c(-1 / a, (y0 + c0 / a) / u / a, 0),
           c(0, c1 / a^2 / u, -1 / a))
V <- J %*% vcov(fit) %*% t(J)
print(est, digits = 12)
print(sqrt(diag(V)), digits = 8)
print(as.numeric(logLik(fit)), digits = 14)

# The regression started on its ridge
# (tests/data/cases/life/regression-10000-rows-8-predictors-start-slopes-x1.01.Para_ML.json):
# survreg on the predictors centred and orthonormalised (QR), the maximum
# and the standard errors of (shape, intercept, slopes) mapped back by the
# delta method.
library(survival)
source("../lifedata/case_ridge_rows.R")
# orthonormalised predictors (centred, QR), coefficients mapped back
Xc <- scale(X, center = TRUE, scale = FALSE)
q <- qr(Xc); Q <- qr.Q(q) * sqrt(nrow(X)); R <- qr.R(q) / sqrt(nrow(X))
fit <- survreg(Surv(lo, hi, type = "interval2") ~ Q, dist = "weibull", weights = FA[, 1],
               control = survreg.control(rel.tolerance = 1e-13, maxiter = 200))
g <- coef(fit)
slopes <- backsolve(R, g[-1])
b0 <- g[1] - sum(slopes * attr(Xc, "scaled:center"))
shape <- 1 / fit$scale
# d(shape, b0, slopes) / d(intercept, g, log scale)
k <- length(g)
J <- matrix(0, k + 1, k + 1)
J[1, k + 1] <- -shape
J[2, 1] <- 1
Rinv <- backsolve(R, diag(k - 1))
J[3:(k + 1), 2:k] <- Rinv
J[2, 2:k] <- -attr(Xc, "scaled:center") %*% Rinv
V <- J %*% vcov(fit) %*% t(J)
print(c(shape, b0, slopes), digits = 15)
print(sqrt(diag(V)), digits = 8)
