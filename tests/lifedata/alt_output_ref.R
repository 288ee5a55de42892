# Reference values for the accelerated life test analysis (alt_output_test.cpp).
# survreg fits log(t) = b0 + b1 x + scale W with x = 11604.83 / (s + 273.16);
# the analysis reports P = (shape = 1 / scale, b0, b1) and the covariance of
# P by the delta method from survreg's (b0, b1, log scale).
library(survival)
options(digits = 15)
t <- c(840, 1233, 1242, 1290, 1914, 2039, 2354, 2419,
       166, 254, 291, 337, 501, 713, 792, 1363,
       2059, 2177, 3515, 5000)
st <- c(rep(1, 19), 0)
s <- c(rep(80, 8), rep(100, 8), rep(60, 4))
w <- c(rep(1, 19), 5)
x <- 11604.83 / (s + 273.16)
ctl <- survreg.control(rel.tolerance = 1e-13, iter.max = 200)
z <- qnorm(0.975)

report <- function(label, f, held_shape = FALSE) {
  b <- coef(f)
  if (held_shape) {
    P1 <- 1 / f$scale
    Vb <- vcov(f)[1:2, 1:2]
    V <- matrix(0, 3, 3)
    V[2:3, 2:3] <- Vb
  } else {
    P1 <- 1 / f$scale
    Vs <- vcov(f)                     # b0, b1, log(scale)
    # rows P1, b0, b1 by columns b0, b1, log scale (d P1 / d log scale = -P1)
    J <- rbind(c(0, 0, -P1), c(1, 0, 0), c(0, 1, 0))
    V <- J %*% Vs %*% t(J)
  }
  P <- c(P1, b)
  se <- sqrt(pmax(diag(V), 0))
  cat(label, "\n")
  for (k in 1:3) {
    if (se[k] == 0) {
      cat(sprintf(" row %d  %.12g  held\n", k, P[k]))
      next
    }
    Z <- P[k] / se[k]
    cat(sprintf(" row %d  %.12g %.12g %.12g %.12g %.12g %.12g\n", k, P[k], se[k], Z,
                2 * pnorm(-abs(Z)), P[k] - z * se[k], P[k] + z * se[k]))
  }
  list(P = P, V = V)
}

m <- report("weighted (survreg weights = FA)", survreg(Surv(t, st) ~ x, weights = w,
                                                     dist = "weibull", control = ctl))
u <- survreg(Surv(t, st) ~ x, dist = "weibull", control = ctl)
cat("unweighted P", 1 / u$scale, coef(u), "\n")

# Percentiles at 40 degrees with the delta-method standard error of t_p.
pct <- function(m, s0, p) {
  P <- m$P
  x0 <- 11604.83 / (s0 + 273.16)
  mu <- P[2] + P[3] * x0
  w <- log(-log(1 - p))
  tp <- exp(mu) * (-log(1 - p))^(1 / P[1])
  g <- c(-tp * w / P[1]^2, tp, x0 * tp)
  se <- sqrt(drop(t(g) %*% m$V %*% g))
  c(p * 100, s0, tp, se, exp(log(tp) - z * se / tp), exp(log(tp) + z * se / tp))
}
cat("ptile 10 ", sprintf("%.12g", pct(m, 40, 0.1)), "\n")
cat("ptile 50 ", sprintf("%.12g", pct(m, 40, 0.5)), "\n")

# Survival at 10000 at 40 degrees, bounds on u = P1 (ln t - mu).
surv <- function(m, s0, t0) {
  P <- m$P
  x0 <- 11604.83 / (s0 + 273.16)
  mu <- P[2] + P[3] * x0
  u <- P[1] * (log(t0) - mu)
  d <- c(log(t0) - mu, -P[1], -P[1] * x0)
  se <- sqrt(drop(t(d) %*% m$V %*% d))
  b <- sort(exp(-exp(c(u - z * se, u + z * se))))
  c(t0, s0, exp(-exp(u)), b)
}
cat("times    ", sprintf("%.12g", surv(m, 40, 10000)), "\n")

# Separate fit of the level 60 (weighted): scale and shape.
l60 <- survreg(Surv(t, st) ~ 1, weights = w, dist = "weibull", subset = s == 60, control = ctl)
cat("level 60 scale shape", exp(coef(l60)), 1 / l60$scale, "\n")
x60 <- 11604.83 / (60 + 273.16)
cat("model scale at 60", exp(m$P[2] + m$P[3] * x60), "\n")
cat("model scale at 40", exp(m$P[2] + m$P[3] * 11604.83 / (40 + 273.16)), "\n")

# Relation plot at 60: percentile and upper bound from Var(mu) alone.
for (p in c(0.1, 0.5)) {
  mu <- m$P[2] + m$P[3] * x60
  a <- exp(mu + log(-log(1 - p)) / m$P[1])
  se <- sqrt(m$V[2, 2] + 2 * x60 * m$V[2, 3] + x60^2 * m$V[3, 3])
  cat(sprintf("rel 60 p=%.1f  %.12g  upper %.12g\n", p, a, exp(log(a) + z * se)))
}

# Shape held at 2 (scale 0.5).
h <- report("shape held at 2", survreg(Surv(t, st) ~ x, weights = w, dist = "weibull",
                                      scale = 0.5, control = ctl), held_shape = TRUE)
cat("held ptile 10", sprintf("%.12g", pct(h, 40, 0.1)), "\n")

# Residual fits: the standardized residuals under a smallest extreme value
# fit (location 0, scale 1 at the model's optimum) and the Cox-Snell ones.
r <- m$P[1] * (log(t) - (m$P[2] + m$P[3] * x))
fr <- survreg(Surv(exp(r), st) ~ 1, weights = w, dist = "weibull", control = ctl)
cat("SEV on r: location scale", coef(fr), fr$scale, "\n")
fc <- survreg(Surv(exp(r), st) ~ 1, weights = w, dist = "exponential", control = ctl)
cat("Exponential on c: mean", exp(coef(fc)), "\n")

# The exponential model (shape held at 1).
e <- survreg(Surv(t, st) ~ x, weights = w, dist = "exponential", control = ctl)
se <- sqrt(diag(vcov(e)))
cat("exponential b0 b1", sprintf("%.12g", coef(e)), " se", sprintf("%.12g", se), "\n")

# Row 1 left-censored, (0, 840]: the model with the interval row.
lo <- ifelse(st == 1, t, t); hi <- ifelse(st == 1, t, NA)
lo[1] <- NA
f <- survreg(Surv(lo, hi, type = "interval2") ~ x, weights = w, dist = "weibull", control = ctl)
cat("row 1 left-censored P", sprintf("%.12g", c(1 / f$scale, coef(f))), "\n")

# The other families and relationships (FamiliesAndRelationshipsAgainstSurvreg):
# the same data with row 2 an interval (1100, 1233] and row 9 left-censored
# at 166. P = (P1, b0, b1) with P1 = 1 / scale for "Weibull", the scale for
# the others (held at 1 for "Exponential"); se(P1) by the delta method.
t1 <- t; t1[2] <- 1100; t1[9] <- NA
t2 <- t; t2[20] <- NA
rel <- list(Linear = function(s) s, Arrhenius = function(s) 11604.83 / (s + 273.16),
            "Inverse Temp" = function(s) 1 / (s + 273.16), "Ln(Power)" = function(s) log(s))
cases <- list(c("Lognormal", "lognormal", "Linear"),
              c("Loglogistic", "loglogistic", "Inverse Temp"),
              c("Normal", "gaussian", "Ln(Power)"), c("Logistic", "logistic", "Linear"),
              c("Smallest Extreme Value", "extreme", "Arrhenius"),
              c("Exponential", "exponential", "Ln(Power)"),
              c("Weibull", "weibull", "Inverse Temp"))
for (cs in cases) {
  xx <- rel[[cs[3]]](s)
  f <- survreg(Surv(t1, t2, type = "interval2") ~ xx, weights = w, dist = cs[2],
               control = survreg.control(rel.tolerance = 1e-13, iter.max = 500))
  b <- coef(f); Vs <- vcov(f)
  if (cs[1] == "Exponential") {
    P1 <- 1; se1 <- 0
  } else {
    sc <- f$scale
    P1 <- if (cs[1] == "Weibull") 1 / sc else sc
    se1 <- P1 * sqrt(Vs[3, 3])       # d P1 / d log scale = -P1 or P1
  }
  cat(sprintf("%s %s  P %.12g %.12g %.12g  se %.12g %.12g %.12g\n", cs[1], cs[3], P1, b[1], b[2],
              se1, sqrt(Vs[1, 1]), sqrt(Vs[2, 2])))
}
