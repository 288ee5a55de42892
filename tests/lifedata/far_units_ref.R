# Reference values for far_units_test.cpp: units far in a tail (Cox-Snell
# residuals, survival tables), starts where least squares gives none, and
# standard errors of predictors in very different units.
# Run from the repository root: Rscript tests/lifedata/far_units_ref.R
# (writes tests/data/scaled_predictors.csv and prints the references).
library(survival)
f17 <- function(name, v) cat(sprintf("%-44s %s\n", name, paste(sprintf("%.17g", v), collapse = ", ")))
ctl <- survreg.control(rel.tolerance = 1e-13, iter.max = 200)

# -- Cox-Snell residuals -ln S(z) far in the upper tail (and far below) --
f17("Normal z = 100", -pnorm(100, lower.tail = FALSE, log.p = TRUE))
f17("Lognormal z = 40", -pnorm(40, lower.tail = FALSE, log.p = TRUE))
f17("Smallest Extreme Value z = 7", exp(7))
f17("Logistic z = 40", -plogis(40, lower.tail = FALSE, log.p = TRUE))
f17("Logistic z = -720", -plogis(-720, lower.tail = FALSE, log.p = TRUE))

# -- LDROutput with one unit failed before a time ~14 scales above its
# location: the fit, and the mean of the exponential fit of the Cox-Snell
# residuals, in which the unit stays left-censored (it was an exact row
# there, the fit the residuals' mean: "CS mean (exact)").
i <- 0:19
x <- c(i %% 4, 0)
t <- c(10 + 2 * (i %% 4) + ((i * 7) %% 5 - 2) * 0.8, 26)
ev <- c(rep(1, 20), 2)  # 2: left-censored
for (d in c("gaussian", "logistic", "extreme")) {
  f <- survreg(Surv(t, t, type = "interval", event = ev) ~ x, dist = d, control = ctl)
  z <- (t - f$linear.predictors) / f$scale
  ls <- switch(d, gaussian = pnorm(z, lower.tail = FALSE, log.p = TRUE),
               logistic = plogis(z, lower.tail = FALSE, log.p = TRUE), extreme = -exp(z))
  f17(paste("far unit", d, "scale b0 b1 CS mean (exact)"), c(f$scale, coef(f), mean(-ls)))
  cs <- -ls; lo <- ifelse(ev == 2, NA, cs)
  fc <- survreg(Surv(lo, cs, type = "interval2") ~ 1, dist = "exponential", control = ctl)
  f17(paste("far unit", d, "CS mean"), exp(coef(fc)))
}

# -- One failure at 3000 h, three running at 4000, 5000, 6000 h --
tt <- c(3000, 4000, 5000, 6000); e <- c(1, 0, 0, 0)
for (d in c("extreme", "gaussian", "logistic")) {
  f <- survreg(Surv(tt, e) ~ 1, dist = d, control = ctl)
  f17(paste("one failure", d, "location scale"), c(coef(f), f$scale))
}

# -- Predictors in units 1e-6 and 1e6 (and 1e-9, 1e9), correlated: survreg
# on orthonormalised predictors, carried back to the caller's.
set.seed(11)
n <- 50
dat <- NULL; id <- 0
for (sc in c(1e6, 1e9)) for (rho in c(0.9, 0.99995, 0.9999999)) {
  z1 <- rnorm(n); z2 <- rho * z1 + sqrt(1 - rho^2) * rnorm(n)
  x1 <- (z1 + 3) / sc; x2 <- sc * (z2 - 1)
  y <- 2 + 0.3 * z1 + 0.2 * z2 + 0.5 * rnorm(n)
  cens <- runif(n) < 0.3
  t <- ifelse(cens, y - abs(rnorm(n)), y); ev <- ifelse(cens, 0, 1)
  id <- id + 1
  dat <- rbind(dat, data.frame(set = id, time = signif(t, 15), event = ev, x1 = signif(x1, 15),
                               x2 = signif(x2, 15)))
}
write.csv(dat, "tests/data/scaled_predictors.csv", row.names = FALSE, quote = FALSE)
dat <- read.csv("tests/data/scaled_predictors.csv")
for (s in unique(dat$set)) for (d in c("gaussian", "logistic", "extreme")) {
  r <- dat[dat$set == s, ]
  X <- cbind(1, r$x1, r$x2)
  Q <- qr.Q(qr(X)); R <- qr.R(qr(X))
  f <- survreg(Surv(r$time, r$event) ~ Q - 1, dist = d, control = ctl)
  Ri <- backsolve(R, diag(3))
  V <- Ri %*% vcov(f)[1:3, 1:3] %*% t(Ri)
  f17(paste("set", s, d, "scale b SE(scale) SE(b)"),
      c(f$scale, backsolve(R, coef(f)), f$scale * sqrt(vcov(f)[4, 4]), sqrt(diag(V))))
}
