# Reference values for far_predictor_test.cpp: a life-data regression on
# 511 interval-censored rows with seven predictors (one binary, one near
# 1e4), its percentile and survival tables at new settings, and an
# accelerated-life model on a stress near 1e4.
# Run from the repository root: Rscript tests/life_regression/far_predictor_ref.R
# (writes tests/data/far_predictor.csv and prints the references).
#
# survreg runs on centred, orthonormalised predictors; the delta method on
# ln t_p = x'b + sigma z_p (t_p for Normal) and on the standardised value
# u = (ln t - x'b) / sigma is formed there, with the new settings carried
# into the same coordinates, so that no sum cancels.
library(survival)
f17 <- function(name, v) cat(sprintf("%-36s %s\n", name, paste(sprintf("%.17g", v), collapse = ", ")))
ctl <- survreg.control(rel.tolerance = 1e-13, iter.max = 200)
z <- qnorm(0.975)

set.seed(70)
n <- 511
x1 <- rnorm(n)
x2 <- runif(n, 0, 4)
x3 <- rbinom(n, 1, 0.4)
x4 <- 1e4 + 0.01 * rnorm(n)
x5 <- rnorm(n, 2)
x6 <- runif(n, -3, 3)
x7 <- 0.5 * x1 + rnorm(n)
X <- signif(cbind(x1, x2, x3, x4, x5, x6, x7), 10)
b <- c(0.15, -0.1, 0.3, 15, 0.05, 0.1, -0.08)
lt <- 1.6 + drop((X - rep(c(0, 0, 0, 1e4, 0, 0, 0), each = n)) %*% b) + 0.4 * rnorm(n)
t <- exp(lt)
h <- 0.25  # inspections every quarter unit; units still running at 12 are censored there
left <- floor(t / h) * h
right <- left + h
run <- left >= 12
left[run] <- 12
right[run] <- NA
# The accelerated-life stress: x4 to two decimals (seven levels).
stress <- round(X[, 4], 2)
dat <- data.frame(left = left, right = right, X, stress = stress)
# A running unit's end is written as 1e+99, as the methods read it.
write.csv(dat, "tests/data/far_predictor.csv", row.names = FALSE, quote = FALSE, na = "1e+99")
dat <- read.csv("tests/data/far_predictor.csv")
dat$right[dat$right == 1e99] <- NA
X <- as.matrix(dat[, 3:9])
means <- colMeans(X)
Xc <- scale(X, center = TRUE, scale = FALSE)
qrx <- qr(cbind(1, Xc))
Q <- qr.Q(qrx); R <- qr.R(qrx)
f17("rows, running", c(n, sum(is.na(dat$right))))

# New settings: the means, and the means times 1.000002 to 10 column by column.
mult <- c(10, 1.5, 2, 1.000002, 0.5, 3, 7)
Xnew <- rbind(means, means * mult)
f17("means", means)
f17("means times", means * mult)
percent <- c(10, 50)
times <- c(2, 5, 10)

report <- function(d, name) {
  # Normal on t: rows (0, h] are intervals from 0.
  f <- survreg(Surv(dat$left, dat$right, type = "interval2") ~ Q - 1, dist = d, control = ctl)
  k <- ncol(Q)
  s <- f$scale
  V <- vcov(f)  # b_Q, then log(scale)
  bq <- coef(f)
  f17(paste(name, "loglik scale"), c(f$loglik[1], s))
  bc <- backsolve(R, bq)  # intercept at the means, slopes
  f17(paste(name, "coefficients"), c(bc[1] - sum(bc[-1] * means), bc[-1]))
  for (i in seq_len(nrow(Xnew))) {
    # x in the coordinates of Q: R' g = (1, x - means).
    g <- forwardsolve(t(R), c(1, Xnew[i, ] - means))
    mu <- sum(g * bq)
    for (pc in percent) {
      w <- qnorm(pc / 100)
      y <- mu + s * w
      se <- sqrt(drop(t(c(g, s * w)) %*% V %*% c(g, s * w)))
      if (d == "lognormal")
        f17(sprintf("%s ptile x%d p%g: t se lo hi", name, i, pc),
            c(exp(y), exp(y) * se, exp(y - z * se), exp(y + z * se)))
      else
        f17(sprintf("%s ptile x%d p%g: t se lo hi", name, i, pc), c(y, se, y - z * se, y + z * se))
    }
    for (tt in times) {
      yy <- if (d == "lognormal") log(tt) else tt
      u <- (yy - mu) / s
      D <- c(-g / s, -u)
      se <- sqrt(drop(t(D) %*% V %*% D))
      f17(sprintf("%s surv x%d t%g: S lo hi", name, i, tt),
          c(pnorm(u, lower.tail = FALSE), pnorm(u + z * se, lower.tail = FALSE),
            pnorm(u - z * se, lower.tail = FALSE)))
    }
  }
}
report("lognormal", "Lognormal")
report("gaussian", "Normal")

# The accelerated-life model on the same rows with the stress column (x4 to
# two decimals; linear relationship): ln t = b0 + b1 s + sigma e.
s4 <- dat$stress
f17("stress levels", sort(unique(s4)))
m4 <- mean(s4)
qra <- qr(cbind(1, s4 - m4)); Qa <- qr.Q(qra); Ra <- qr.R(qra)
for (d in c("lognormal", "gaussian")) {
  f <- survreg(Surv(dat$left, dat$right, type = "interval2") ~ Qa - 1, dist = d, control = ctl)
  s <- f$scale; V <- vcov(f); bq <- coef(f)
  bc <- backsolve(Ra, bq)
  f17(paste("ALT", d, "scale b0 b1"), c(s, bc[1] - bc[2] * m4, bc[2]))
  for (st in c(1e4, 10000.02)) {
    g <- forwardsolve(t(Ra), c(1, st - m4))
    mu <- sum(g * bq)
    for (pc in percent) {
      w <- qnorm(pc / 100)
      y <- mu + s * w
      se <- sqrt(drop(t(c(g, s * w)) %*% V %*% c(g, s * w)))
      # relation bounds: the location's variance alone
      sr <- sqrt(drop(t(c(g, 0)) %*% V %*% c(g, 0)))
      if (d == "lognormal")
        f17(sprintf("ALT %s s%.2f p%g: t se lo hi rlo rhi", d, st, pc),
            c(exp(y), exp(y) * se, exp(y - z * se), exp(y + z * se), exp(y - z * sr), exp(y + z * sr)))
      else
        f17(sprintf("ALT %s s%.2f p%g: t se lo hi rlo rhi", d, st, pc),
            c(y, se, y - z * se, y + z * se, y - z * sr, y + z * sr))
    }
    for (tt in times) {
      yy <- if (d == "lognormal") log(tt) else tt
      u <- (yy - mu) / s
      D <- c(-g / s, -u)
      se <- sqrt(drop(t(D) %*% V %*% D))
      f17(sprintf("ALT %s s%.2f t%g: S lo hi", d, st, tt),
          c(pnorm(u, lower.tail = FALSE), pnorm(u + z * se, lower.tail = FALSE),
            pnorm(u - z * se, lower.tail = FALSE)))
    }
  }
}
