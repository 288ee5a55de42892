# Reference values for fit_maximum_test.cpp: plain fits of rows close together
# far from 0, by direct maximisation of the exact likelihood measured in units
# of the rows' spread (where it is well conditioned), then carried back.
# Run from the repository root: Rscript tests/lifedata/fit_maximum_ref.R
#
# Running at 10, failed before 20, exact failure at 20 (1 + d): on the time
# scale y (ln t for the log families) with D = y_exact - y_left, mu = y_left +
# a D and sigma = b D, the log-likelihood is that of a left-censored row at 0
# and an exact one at 1 (the running row adds its far tail) less ln D (and
# ln t of the exact row for the log families). The times and their logarithms
# are the doubles the library reads.
fam <- list(
  Normal = list(lf = function(z) dnorm(z, log = TRUE), lF = function(z) pnorm(z, log.p = TRUE),
                lS = function(z) pnorm(z, lower.tail = FALSE, log.p = TRUE)),
  Logistic = list(lf = function(z) dlogis(z, log = TRUE), lF = function(z) plogis(z, log.p = TRUE),
                  lS = function(z) plogis(z, lower.tail = FALSE, log.p = TRUE)),
  SEV = list(lf = function(z) z - exp(z), lF = function(z) log(-expm1(-exp(z))),
             lS = function(z) -exp(z)))
cases <- list(c("Normal", "Normal", FALSE), c("Logistic", "Logistic", FALSE),
              c("Smallest Extreme Value", "SEV", FALSE), c("Lognormal", "Normal", TRUE),
              c("Loglogistic", "Logistic", TRUE), c("Weibull", "SEV", TRUE))
for (u in c(1, 1e6)) for (d in c(1e-12, 1e-9, 1e-6)) for (cs in cases) {
  f <- fam[[cs[2]]]; lg <- as.logical(cs[3])
  tR <- 10 * u; tL <- 20 * u; tE <- 20 * u * (1 + d)
  tr <- if (lg) log else identity
  yR <- tr(tR); yL <- tr(tL); yE <- tr(tE); D <- yE - yL; xR <- (yR - yL) / D
  J <- if (lg) yE else 0
  g <- function(p) { a <- p[1]; b <- exp(p[2])
    f$lF(-a / b) + f$lS((xR - a) / b) + f$lf((1 - a) / b) - log(b) }
  o <- optim(c(0, 0), function(p) -g(p), method = "BFGS", control = list(reltol = 1e-15, maxit = 1000))
  p <- o$par
  for (it in 1:5) {  # Newton polish on the well-conditioned reduced problem
    h <- 1e-5; gr <- sapply(1:2, function(i) { e <- c(0, 0); e[i] <- h; (g(p + e) - g(p - e)) / (2 * h) })
    H <- optimHess(p, function(q) -g(q)); p <- p + solve(H, gr)
  }
  mu <- yL + p[1] * D; sigma <- exp(p[2]) * D
  ll <- g(p) - log(D) - J
  P1 <- mu; P2 <- sigma
  if (cs[1] == "Weibull") { P1 <- exp(mu); P2 <- 1 / sigma }
  cat(sprintf('{"%s", %g, %g, %.17g, %.17g, %.17g, %.17g},\n', cs[1], u, d, tE, P1, P2, ll))
}

# Two intervals with a gap, (100, 100.01] and (100.02, 100.03] in unit 1e6:
# measured from the first start in units of the first width.
fam <- list(
  Normal = list(pF = function(z) pnorm(z)), Logistic = list(pF = function(z) plogis(z)),
  SEV = list(pF = function(z) -expm1(-exp(z))))
cases <- list(c("Normal", "Normal", FALSE), c("Logistic", "Logistic", FALSE),
              c("Smallest Extreme Value", "SEV", FALSE), c("Lognormal", "Normal", TRUE),
              c("Loglogistic", "Logistic", TRUE), c("Weibull", "SEV", TRUE))
u <- 1e6
for (cs in cases) {
  F <- fam[[cs[2]]]$pF; lg <- as.logical(cs[3])
  ends <- rbind(c(100, 100.01), c(100.02, 100.03))  # in unit 1; the rows are these times u
  y <- if (lg) log(ends * u) else ends * u  # the rows' own doubles
  y0 <- y[1, 1]; D <- y[1, 2] - y[1, 1]; y <- (y - y0) / D  # measured from the first end
  g <- function(p) { m <- p[1]; s <- exp(p[2])
    sum(log(F((y[, 2] - m) / s) - F((y[, 1] - m) / s))) }
  o <- optim(c(mean(y), log(sd(as.vector(y)))), function(p) -g(p), method = "BFGS",
             control = list(reltol = 1e-15, maxit = 1000))
  p <- o$par
  for (it in 1:5) {
    h <- 1e-5; gr <- sapply(1:2, function(i) { e <- c(0, 0); e[i] <- h; (g(p + e) - g(p - e)) / (2 * h) })
    H <- optimHess(p, function(q) -g(q)); p <- p + solve(H, gr)
  }
  mu <- y0 + D * p[1]; sigma <- D * exp(p[2]); ll <- g(p)
  P1 <- mu; P2 <- sigma
  if (cs[1] == "Weibull") { P1 <- exp(mu); P2 <- 1 / sigma }
  cat(sprintf('{"%s", %.17g, %.17g, %.17g},\n', cs[1], P1, P2, ll))
}
