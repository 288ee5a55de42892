# Current-status rows (every unit inspected once, at 10 or at 1000, and found
# failed or running) whose failures barely depend on the time: the reference
# of current_status_test.cpp. Writes tests/data/current_status.csv (time,
# failed, x1..x4) and prints the regression's maximum for four families.
#
# With every row one-sided the regression's likelihood is that of a binary
# response: P(failed by t) = F((y - x'b) / sigma), y = ln t (Weibull,
# Lognormal, Loglogistic) or t (Normal), F the standard extreme value
# (cloglog link), normal (probit) or logistic (logit) distribution. So the
# binomial GLM of the indicator on y and x gives c_y = 1 / sigma (the Weibull
# shape) and c_x = -b / sigma: the maximum-likelihood estimates are
# sigma = 1 / c_y, b = -c_x / c_y. The standard errors are those of the
# observed information (as LDROutput reports them; glm's own are of the
# expected information, which differs for the non-canonical links), carried
# to (sigma or shape, b) by the Jacobian of that map.
set.seed(62)
n <- 600
t <- rep(c(10, 1000), n / 2)
X <- matrix(round(rnorm(n * 4), 4), n)
eta <- 0.03 * log(t) - 0.3 + X %*% c(0.3, -0.2, 0.1, 0.25)
failed <- as.integer(runif(n) < 1 - exp(-exp(eta)))
out <- file.path(dirname(sub("--file=", "", grep("--file=", commandArgs(FALSE), value = TRUE))),
                 "..", "data", "current_status.csv")
d <- data.frame(time = t, failed = failed, x1 = X[, 1], x2 = X[, 2], x3 = X[, 3], x4 = X[, 4])
write.csv(d, out, row.names = FALSE)

slope <- list(cloglog = function(z) 1 - exp(z), probit = function(z) -z,
              logit = function(z) 1 - 2 * plogis(z))
cases <- list(c("Weibull", "cloglog", "log"), c("Lognormal", "probit", "log"),
              c("Loglogistic", "logit", "log"), c("Normal", "probit", "identity"))
for (k in cases) {
  y <- if (k[3] == "log") log(t) else t
  Z <- cbind(y, 1, X)
  f <- glm(failed ~ 0 + Z, family = binomial(k[2]), control = glm.control(epsilon = 1e-14, maxit = 100))
  cf <- coef(f)
  z <- drop(Z %*% cf)
  # d ln P / dz and its derivative: f/F for a failed unit, -f/(1 - F) running.
  lik <- binomial(k[2])
  Fz <- lik$linkinv(z)
  dens <- lik$mu.eta(z)
  first <- ifelse(failed == 1, dens / Fz, -dens / (1 - Fz))
  second <- first * slope[[k[2]]](z) - first^2
  info <- crossprod(Z * sqrt(-second))  # observed information in cf
  a <- cf[1]
  # P = (shape a or scale 1/a, b = -cf[-1] / a)
  est <- c(if (k[1] == "Weibull") a else 1 / a, -cf[-1] / a)
  J <- matrix(0, length(cf), length(cf))
  J[1, 1] <- if (k[1] == "Weibull") 1 else -1 / a^2
  J[-1, 1] <- cf[-1] / a^2
  J[-1, -1] <- diag(-1 / a, length(cf) - 1)
  se <- sqrt(diag(J %*% solve(info) %*% t(J)))
  ll <- sum(ifelse(failed == 1, log(Fz), log(1 - Fz)))
  cat(sprintf('{"%s", %.10g,\n {%s},\n {%s}},\n', k[1], ll,
              paste(sprintf("%.10g", est), collapse = ", "),
              paste(sprintf("%.8g", se), collapse = ", ")))
}
# The same rows with the two inspection times swapped: the coefficient of y
# changes sign, so the likelihood rises without end towards an infinite scale
# (no estimate).
ts <- 1010 - t
fs <- glm(failed ~ log(ts) + X, family = binomial("cloglog"))
cat(sprintf("swapped: coefficient of ln t %.6g\n", coef(fs)[2]))
