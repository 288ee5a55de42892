# Reference maxima for AltOutput.CurrentStatusAtCloseInspectionsReachesTheMaximum
# (alt_output_test.cpp). Weibull current-status rows, each unit inspected once,
# at 1000 and 1000.0005 under the stresses 60, 80 and 100 ("Linear"). A unit
# found failed at t has probability F(z), a running one 1 - F(z), with
# z = (ln t - b0 - b1 s) k and F(z) = 1 - exp(-exp(z)): a binary response with
# the complementary log-log link, linear in ln t and s. glm fits it with
# ln t and s centred and scaled, and the coefficients map back to
# (k, b0, b1).
options(digits = 15)
h <- 5e-7
designs <- list(
  # failed of n per cell: (60, 1000), (60, 1000.0005), (80, ...), (100, ...)
  list(n = 150, nf = c(42, 89, 68, 121, 100, 143)),
  list(n = 300, nf = c(93, 88, 191, 189, 280, 284)),
  list(n = 200, nf = c(90, 89, 125, 130, 153, 156)),
  list(n = 300, nf = c(5, 8, 134, 249, 300, 300)),
  list(n = 150, nf = c(10, 27, 49, 59, 100, 126)),
  list(n = 300, nf = c(188, 209, 199, 207, 204, 228)),
  list(n = 200, nf = c(76, 80, 56, 60, 32, 40)))
for (d in designs) {
  s <- rep(c(60, 80, 100), each = 2)
  t <- rep(c(1000, 1000.0005), 3)
  u <- log1p((t - 1000) / 1000) / h  # (ln t - ln 1000) / h
  xs <- (s - 80) / 20
  fit <- glm(cbind(d$nf, d$n - d$nf) ~ u + xs, family = binomial(link = "cloglog"),
             control = glm.control(epsilon = 1e-13, maxit = 200))
  b <- coef(fit)
  k <- b[["u"]] / h
  b1 <- -b[["xs"]] / 20 / k
  # b0: location at s = 0; the location at 80 is ln 1000 - b(Intercept) / k
  b0 <- log(1000) - b[["(Intercept)"]] / k - 80 * b1
  z <- (h * u - (b0 - log(1000)) - b1 * s) * k
  ll <- sum(d$nf * log(-expm1(-exp(z))) - (d$n - d$nf) * exp(z))
  cat(sprintf("{%.10g, %.17g, %.10g},  // log-likelihood %.10f\n", k, b0, b1, ll))
}
