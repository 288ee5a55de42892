# Reference values of the ordinal and nominal logistic regression tests
# (logistic_ordinal_test.cpp). Run: Rscript tests/models/logistic_ordinal_ref.R
library(MASS)
library(nnet)
options(digits = 11)

# Ordinal: mtcars, gear (3, 4, 5) on mpg. polr's zeta are the intercepts;
# its coefficient is minus the slope of the model F(theta_j + x b).
d <- mtcars
d$g <- factor(d$gear, ordered = TRUE)
for (m in c("logistic", "probit", "cloglog")) {
  f <- polr(g ~ mpg, d, method = m, control = list(reltol = 1e-14))
  cat(m, "zeta", f$zeta, "slope", -coef(f), "loglik", logLik(f), "\n")
  if (m == "logistic") cat("polr se (observed information)", sqrt(diag(vcov(f))), "\n")
}
f <- polr(g ~ mpg, d, method = "logistic", control = list(reltol = 1e-14))
P <- fitted(f)                       # category probabilities, levels 3, 4, 5
y <- as.integer(d$g)                 # levels 1..3
n <- nrow(d); K <- 3; p <- K - 1 + 1
# Patterns by first appearance of mpg.
pat <- match(d$mpg, unique(d$mpg)); J <- max(pat); first <- match(seq_len(J), pat)
mj <- tabulate(pat, J)
O <- table(factor(pat, 1:J), factor(y, 1:K))
E <- mj * P[first, ]
pearson <- sum((O - E)^2 / E); dev <- 2 * sum(ifelse(O > 0, O * log(O / E), 0))
df <- (K - 1) * J - p
cat("patterns", J, "Pearson", pearson, df, pchisq(pearson, df, lower.tail = FALSE),
    "deviance", dev, pchisq(dev, df, lower.tail = FALSE), "\n")
# Expected-information standard errors (Fisher scoring) at the estimates.
theta <- f$zeta; b <- -coef(f)
H <- matrix(0, p, p)
for (i in 1:n) {
  eta <- theta + d$mpg[i] * b
  dd <- dlogis(eta); gam <- plogis(eta)
  pk <- c(gam[1], diff(gam), 1 - gam[2])
  D <- rbind(diag(dd), 0); D[2:3, 1:2] <- D[2:3, 1:2] - diag(dd)
  Z <- cbind(diag(2), d$mpg[i])
  A <- D %*% Z
  H <- H + t(A) %*% diag(1 / pk) %*% A
}
se <- sqrt(diag(solve(H)))
cat("Fisher se", se, "odds ratio", exp(b), exp(b - qnorm(0.975) * se[3]), exp(b + qnorm(0.975) * se[3]), "\n")
# Concordance on cumulative probabilities, tie |q| < 0.001.
G <- t(apply(P, 1, cumsum))
Cc <- 0; Dd <- 0; Tt <- 0
for (i in 1:(n - 1)) for (j in (i + 1):n) if (y[i] != y[j]) {
  t <- min(y[i], y[j]); q <- (G[j, t] - G[i, t]) * (y[i] - y[j])
  if (abs(q) < 0.001) Tt <- Tt + 1 else if (q > 0) Cc <- Cc + 1 else Dd <- Dd + 1
}
cat("pairs", Cc, Dd, Tt, "Somers", (Cc - Dd) / (Cc + Dd + Tt), "gamma", (Cc - Dd) / (Cc + Dd),
    "tau-a", 2 * (Cc - Dd) / (n * (n - 1)), "\n")

# Nominal: iris, Species on (1, Sepal.Width), reference setosa.
ir <- iris
fm <- multinom(relevel(Species, "setosa") ~ Sepal.Width, ir, reltol = 1e-14, maxit = 1000, trace = FALSE)
cf <- coef(fm); sm <- summary(fm)
cat("beta", t(cf), "\n")
cat("se", t(sm$standard.errors), "\n")
cat("loglik", logLik(fm), "odds ratio row 2", exp(cf[1, 2]), "\n")
Pn <- fitted(fm)[, c("versicolor", "virginica", "setosa")]
yn <- match(as.character(ir$Species), c("versicolor", "virginica", "setosa"))
pat <- match(ir$Sepal.Width, unique(ir$Sepal.Width)); J <- max(pat); first <- match(seq_len(J), pat)
mj <- tabulate(pat, J)
O <- table(factor(pat, 1:J), factor(yn, 1:3))
E <- mj * Pn[first, ]
pearson <- sum((O - E)^2 / E); dev <- 2 * sum(ifelse(O > 0, O * log(O / E), 0))
df <- 2 * J - 4
cat("patterns", J, "Pearson", pearson, df, pchisq(pearson, df, lower.tail = FALSE),
    "deviance", dev, pchisq(dev, df, lower.tail = FALSE), "\n")

# Timing on the data of bench/logistic_bench.cpp (see there): polr with K = 5
# and m = 4, multinom with K = 4 and m = 5 (with the constant), 10^5 rows.
bench_u <- function(k) {
  s <- 12345; u <- numeric(k)
  for (i in seq_len(k)) { s <- (16807 * s) %% 2147483647; u[i] <- s / 2147483647 }
  u
}
for (nb in c(1e4, 1e5)) {
  u <- matrix(bench_u(9 * nb), nrow = 9)
  X <- t(sqrt(-2 * log(u[c(1, 3, 5, 7), ])) * cos(2 * pi * u[c(2, 4, 6, 8), ]))
  eta <- drop(X %*% c(0.5, -0.3, 0.2, 0.1))
  yo <- factor(findInterval(eta + qlogis(u[9, ]), c(-1.5, -0.5, 0.5, 1.5)) + 1, ordered = TRUE)
  yn <- factor(findInterval(eta + qlogis(u[9, ]), c(-0.8, 0, 0.8)) + 1)
  to <- min(sapply(1:3, function(i) system.time(polr(yo ~ X))["elapsed"]))
  tn <- min(sapply(1:3, function(i) system.time(multinom(yn ~ X, trace = FALSE))["elapsed"]))
  cat(nb, "rows: polr", to, "s, multinom", tn, "s (best of 3)\n")
}
