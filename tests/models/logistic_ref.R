# Reference values of the binary logistic regression tests
# (logistic_test.cpp): MASS's birthwt, low on (1, lwt, smoke).
# Run: Rscript tests/models/logistic_ref.R
library(MASS)
options(digits = 11)
d <- birthwt
X <- cbind(1, d$lwt, d$smoke)
y <- d$low

fits <- list(Logit = glm(low ~ lwt + smoke, binomial("logit"), d, control = glm.control(epsilon = 1e-14, maxit = 100)),
             Normit = glm(low ~ lwt + smoke, binomial("probit"), d, control = glm.control(epsilon = 1e-14, maxit = 100)),
             Gompit = glm(low ~ lwt + smoke, binomial("cloglog"), d, control = glm.control(epsilon = 1e-14, maxit = 100)))
for (l in names(fits)) {
  f <- fits[[l]]
  cat(l, "beta", coef(f), "\n")
  cat(l, "se", sqrt(diag(vcov(f))), "\n")
  cat(l, "loglik", logLik(f), "\n")
}
# Probit with glm's default stop: its standard errors come from the weights
# before the last update, as those of the tests do.
fp <- glm(low ~ lwt + smoke, binomial("probit"), d)
cat("Normit default stop se", sqrt(diag(vcov(fp))), "\n")
f <- fits$Logit
b <- coef(f)[3]; se <- sqrt(vcov(f)[3, 3]); q <- qnorm(0.975)
cat("smoke OR", exp(b), exp(b - q * se), exp(b + q * se), "\n")

# Covariate patterns by first appearance, and the fit aggregated over them.
key <- paste(d$lwt, d$smoke)
pat <- match(key, unique(key))
J <- max(pat)
m <- tabulate(pat, J)
e <- as.vector(tapply(y, pat, sum))
first <- match(seq_len(J), pat)
agg <- data.frame(lwt = d$lwt[first], smoke = d$smoke[first], e = e, m = m)
cat("patterns", J, "\n")
for (l in names(fits)) {
  lk <- c(Logit = "logit", Normit = "probit", Gompit = "cloglog")[l]
  fa <- glm(cbind(e, m - e) ~ lwt + smoke, binomial(lk), agg, control = glm.control(epsilon = 1e-14, maxit = 100))
  h <- hatvalues(fa)
  cat(l, "sum of leverages", sum(h), "\n")
  if (l == "Logit") {
    pr <- residuals(fa, "pearson"); dv <- residuals(fa, "deviance")
    pearson <- sum(pr^2); dev <- deviance(fa)
    cat("Pearson", pearson, pchisq(pearson, J - 3, lower.tail = FALSE), "\n")
    cat("deviance", dev, pchisq(dev, J - 3, lower.tail = FALSE), "\n")
    pif <- fitted(fa)
    r2 <- pr[1]^2; d2 <- dv[1]^2; h1 <- h[1]
    cat("pattern 1", agg$lwt[1], agg$smoke[1], "h", h1, "pi", pif[1], "\n")
    cat("deltacs", r2 / (1 - h1), "deltadev", d2 + r2 * h1 / (1 - h1),
        "deltabetas", r2 / (1 - h1) * h1 / (1 - h1), "deltabeta", r2 * h1 / (1 - h1), "\n")
    cat("leverages 1..5", h[1:5], "\n")
  }
}

# Hosmer-Lemeshow: patterns in increasing order of probability, equal
# probabilities share a group, a group closes at round(n / 10) observations,
# at most 10 groups.
mu <- fitted(f)
pij <- mu[first]
n <- length(y); Tn <- round(n / 10)
ord <- order(pij)
O <- 0; N <- 0; E <- 0; k <- 1
lev <- sort(unique(pij))
for (v in lev) {
  for (j in ord[pij[ord] == v]) { O[k] <- O[k] + e[j]; N[k] <- N[k] + m[j]; E[k] <- E[k] + m[j] * pij[j] }
  if (N[k] >= Tn && sum(N) < n && k < 10) { k <- k + 1; O[k] <- 0; N[k] <- 0; E[k] <- 0 }
}
hl <- sum((O - E)^2 / (E * (1 - E / N)))
cat("HL", hl, k - 2, pchisq(hl, k - 2, lower.tail = FALSE), "\n")

# Brown's score tests.
v <- mu * (1 - mu)
a <- 1 + log(mu) / (1 - mu); bb <- 1 + log(1 - mu) / mu
s <- c(sum((y - mu) * a), -sum((y - mu) * bb))
V <- matrix(c(sum(v * a^2), -sum(v * a * bb), -sum(v * a * bb), sum(v * bb^2)), 2)
I <- t(X) %*% (v * X)
D <- cbind(colSums(v * X * a), -colSums(v * X * bb))
C <- V - t(D) %*% solve(I) %*% D
S1 <- drop(t(s) %*% solve(C) %*% s)
S2 <- sum(s)^2 / (C[1, 1] + C[2, 2] + 2 * C[1, 2])
cat("Brown general", S1, pchisq(S1, 2, lower.tail = FALSE), "\n")
cat("Brown symmetric", S2, pchisq(S2, 1, lower.tail = FALSE), "\n")

# Concordance over the pairs with different responses (tie below 0.002).
ev <- mu[y == 1]; ne <- mu[y == 0]
dd <- outer(ev, ne, "-")
Cc <- sum(dd >= 0.002); Dd <- sum(dd <= -0.002); Tt <- sum(abs(dd) < 0.002)
cat("pairs", Cc, Dd, Tt, Cc + Dd + Tt, "\n")
cat("Somers", (Cc - Dd) / (Cc + Dd + Tt), "gamma", (Cc - Dd) / (Cc + Dd),
    "tau-a", 2 * (Cc - Dd) / (n * (n - 1)), "\n")

# The odds-ratio mend: smoke in units of 2000.
d2 <- transform(d, smoke = smoke / 2000)
f2 <- glm(low ~ lwt + smoke, binomial, d2, control = glm.control(epsilon = 1e-14, maxit = 100))
b <- coef(f2)[3]; se <- sqrt(vcov(f2)[3, 3])
cat("smoke/2000 beta", b, "se", se, "p", 2 * pnorm(-abs(b / se)), "lower exponent", b - q * se,
    "lower", exp(b - q * se), "\n")

# Timing of glm alone on the data of bench/logistic_bench.cpp: the
# minimal-standard generator, four standard normal predictors by Box-Muller,
# a 0/1 response from eta = 0.5 x1 - 0.3 x2 + 0.2 x3 + 0.1 x4.
bench_data <- function(n) {
  s <- 12345
  u <- numeric(9 * n)
  for (k in seq_along(u)) { s <- (16807 * s) %% 2147483647; u[k] <- s / 2147483647 }
  u <- matrix(u, nrow = 9)
  X <- sqrt(-2 * log(u[c(1, 3, 5, 7), ])) * cos(2 * pi * u[c(2, 4, 6, 8), ])
  X <- t(X)
  y <- as.numeric(u[9, ] < plogis(drop(X %*% c(0.5, -0.3, 0.2, 0.1))))
  list(X = X, y = y)
}
for (nb in c(1e4, 1e5)) {
  bd <- bench_data(nb)
  for (lk in c("logit", "probit")) {
    t <- min(sapply(1:3, function(i) system.time(glm(bd$y ~ bd$X, binomial(lk)))["elapsed"]))
    cat("glm", lk, nb, "rows, best of 3:", t, "s\n")
  }
}
