# An accelerated test on current-status counts (200 units per stress 1, 2, 3,
# Linear, inspected at 10 or at 1000) whose failures depend on the stress and
# not on the time: the Weibull maximum has a shape below 0.001. The reference
# of AltOutput.SmallShape (alt_output_test.cpp): the binary cloglog GLM of the
# counts on ln t and the stress gives the maximum (shape a = the coefficient
# of ln t, b = -c / a), with standard errors of the observed information, and
# ln t_p at the stress 4 with its delta-method standard error.
set.seed(42)
d <- expand.grid(t = c(10, 1000), s = c(1, 2, 3))
n <- 200
d$f <- rbinom(nrow(d), n, 1 - exp(-exp(-1 + 0.4 * d$s)))
print(d)  # the failed counts of the test
Z <- cbind(log(d$t), 1, d$s)
g <- glm(cbind(f, n - f) ~ 0 + Z, family = binomial("cloglog"), data = d,
         control = glm.control(epsilon = 1e-14, maxit = 200))
cf <- coef(g)
z <- drop(Z %*% cf)
Fz <- 1 - exp(-exp(z))
dens <- exp(z - exp(z))
# Observed information: each cell's failed and running units.
a1 <- dens / Fz
a0 <- -dens / (1 - Fz)
s1 <- a1 * (1 - exp(z)) - a1^2
s0 <- a0 * (1 - exp(z)) - a0^2
w <- -(d$f * s1 + (n - d$f) * s0)
info <- crossprod(Z * sqrt(w))
a <- cf[1]
est <- c(a, -cf[-1] / a)
J <- matrix(0, 3, 3)
J[1, 1] <- 1
J[-1, 1] <- cf[-1] / a^2
J[-1, -1] <- diag(-1 / a, 2)
V <- J %*% solve(info) %*% t(J)
cat("p:", paste(sprintf("%.10g", est), collapse = ", "), "\n")
cat("se:", paste(sprintf("%.8g", sqrt(diag(V))), collapse = ", "), "\n")
for (p in c(0.1, 0.5)) {
  q <- log(-log(1 - p))
  y <- est[2] + 4 * est[3] + q / est[1]
  gr <- c(-q / est[1]^2, 1, 4)
  cat(sprintf("{%g, %.10g, %.8g},\n", 100 * p, y, sqrt(drop(t(gr) %*% V %*% gr))))
}
