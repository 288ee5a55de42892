# Current-status rows (every unit inspected once, at 10 or at 1000) whose
# failures do not depend on the time at all: the maximum has a Weibull shape
# below 0.001 and coefficients in the hundreds, so that percentiles at new
# settings lie far outside the range of a double. The reference of
# small_shape_test.cpp. Writes tests/data/current_status_small_shape.csv
# (time, failed, x1..x8) and prints the regression's maximum (the binary
# cloglog GLM of the failure indicator on ln t and x, as in
# current_status_ref.R) and the percentiles on the log scale.
set.seed(53)
n <- 600
t <- rep(c(10, 1000), n / 2)
X <- matrix(round(rnorm(n * 8), 3), n)
eta <- -0.3 + X %*% c(0.3, -0.2, 0.1, 0.25, -0.15, 0.05, 0.2, -0.1)
failed <- as.integer(runif(n) < 1 - exp(-exp(eta)))
out <- file.path(dirname(sub("--file=", "", grep("--file=", commandArgs(FALSE), value = TRUE))),
                 "..", "data", "current_status_small_shape.csv")
d <- data.frame(time = t, failed = failed, X)
write.csv(d, out, row.names = FALSE)

Z <- cbind(log(t), 1, X)
f <- glm(failed ~ 0 + Z, family = binomial("cloglog"),
         control = glm.control(epsilon = 1e-14, maxit = 200))
cf <- coef(f)
z <- drop(Z %*% cf)
Fz <- 1 - exp(-exp(z))
dens <- exp(z - exp(z))
first <- ifelse(failed == 1, dens / Fz, -dens / (1 - Fz))
second <- first * (1 - exp(z)) - first^2
info <- crossprod(Z * sqrt(-second))  # observed information in cf
a <- cf[1]
est <- c(a, -cf[-1] / a)  # shape, intercept, x1..x8
J <- matrix(0, length(cf), length(cf))
J[1, 1] <- 1
J[-1, 1] <- cf[-1] / a^2
J[-1, -1] <- diag(-1 / a, length(cf) - 1)
V <- J %*% solve(info) %*% t(J)
cat(sprintf("loglik %.10g\n", sum(ifelse(failed == 1, log(Fz), log(1 - Fz)))))
cat("p:", paste(sprintf("%.10g", est), collapse = ", "), "\n")
cat("se:", paste(sprintf("%.8g", sqrt(diag(V))), collapse = ", "), "\n")
# ln t_p = mu + ln(-ln(1 - p)) / shape at the settings (0, ..., 0) and
# (1, -1, 1, -1, ...), with its delta-method standard error.
for (x in list(rep(0, 8), rep(c(1, -1), 4))) {
  for (p in c(0.1, 0.5)) {
    w <- log(-log(1 - p))
    y <- sum(est[-1] * c(1, x)) + w / est[1]
    g <- c(-w / est[1]^2, 1, x)
    cat(sprintf("{%g, %.10g, %.8g},\n", 100 * p, y, sqrt(drop(t(g) %*% V %*% g))))
  }
}
