# survreg on the rows of far_settings_test.cpp (predictors and stresses as the
# near copy gives them): locations, percentiles and survival values with
# their delta-method standard errors at the settings the tables ask for, and
# the standardised residuals. Writes tests/data/far_settings_ref.csv; run
# from the repository root.
library(survival)
z <- qnorm(0.975)
dists <- c("Weibull", "Exponential", "Normal", "Lognormal", "Logistic", "Loglogistic",
           "Smallest Extreme Value")
rdist <- c("weibull", "exponential", "gaussian", "lognormal", "logistic", "loglogistic",
           "extreme")
logtime <- c(TRUE, TRUE, FALSE, TRUE, FALSE, TRUE, FALSE)
surv <- function(k, u) {  # the standard family's survival at u
  switch(rdist[k], gaussian = , lognormal = pnorm(-u), logistic = , loglogistic = plogis(-u),
         exp(-exp(u)))
}
out <- NULL
put <- function(tab, k, i, j, v) out <<- rbind(out, c(tab, k, i, j, v, rep(0, 3 - length(v))))

# The predictors' unit: a narrow design, whose slopes times an offset far
# from 0 are far larger than the location.
step <- 2^-12
# The regression: 36 rows, x1 in quarters, x2 in eighths of the step; errors
# at staggered extreme-value quantiles; units beyond a stop time running.
ldr_rows <- function(k) {
  i <- 1:36
  x1 <- ((i * 5) %% 9) * 0.25
  x2 <- ((i * 7) %% 6) / 8
  p <- (((i * 11) %% 36) + 0.5) / 36
  e <- log(-log(1 - p))
  if (logtime[k]) {
    y <- 3 + 0.4 * x1 - 0.6 * x2 + (if (rdist[k] == "exponential") 1 else 0.3) * e
    t <- exp(y); stop <- exp(3.45)
  } else {
    t <- 100 + 4 * x1 - 6 * x2 + 3 * e; stop <- 104.5
  }
  data.frame(t = pmin(t, stop), status = as.numeric(t <= stop), x1 = x1 * step, x2 = x2 * step)
}
# The accelerated-life rows: levels 0, 0.5, 1, 1.5 steps of a linear
# stress, 12 units a level.
alt_rows <- function(k) {
  i <- 1:48
  s <- 0.5 * ((i - 1) %/% 12)
  p <- (((i * 7) %% 12) + 0.5) / 12
  e <- log(-log(1 - p))
  if (logtime[k]) {
    t <- exp(5 - 0.6 * s + 0.5 * e); stop <- exp(5.4)
  } else {
    t <- 100 - 6 * s + 6 * e; stop <- 104
  }
  data.frame(t = pmin(t, stop), status = as.numeric(t <= stop), s = s * step)
}

tables <- function(k, fit, new, X, pct, times, tab0) {
  # tab0 + 1: the percentiles (ln t for the log families) and their standard
  # errors; tab0 + 2: survival and its bounds; tab0 + 3: the location and
  # its standard error.
  type <- if (logtime[k]) "uquantile" else "quantile"
  q <- predict(fit, newdata = new, type = type, p = pct / 100, se.fit = TRUE)
  lp <- predict(fit, newdata = new, type = "lp", se.fit = TRUE)
  V <- vcov(fit)
  sigma <- fit$scale
  for (i in seq_len(nrow(new))) {
    for (j in seq_along(pct))
      put(tab0 + 1, k, i, j, c(q$fit[i, j], q$se.fit[i, j]))
    for (j in seq_along(times)) {
      y <- if (logtime[k]) log(times[j]) else times[j]
      u <- (y - lp$fit[i]) / sigma
      g <- -X[i, ] / sigma
      if (ncol(V) > length(g)) g <- c(g, -u)  # log(scale)
      se <- sqrt(drop(t(g) %*% V %*% g))
      b <- surv(k, c(u, u - z * se, u + z * se))
      put(tab0 + 2, k, i, j, c(b[1], min(b[2:3]), max(b[2:3])))
    }
    put(tab0 + 3, k, i, 0, c(lp$fit[i], lp$se.fit[i]))
  }
}

ctl <- survreg.control(rel.tolerance = 1e-13, maxiter = 200)
for (k in seq_along(dists)) {
  d <- ldr_rows(k)
  fit <- survreg(Surv(t, status) ~ x1 + x2, data = d, dist = rdist[k], control = ctl)
  new <- data.frame(x1 = c(1, 2.5) * step, x2 = c(0.375, -0.5) * step)
  times <- if (logtime[k]) exp(c(2.8, 3.2)) else c(95, 101)
  tables(k, fit, new, cbind(1, new$x1, new$x2), c(10, 50, 90), times, 0)
  y <- if (logtime[k]) log(d$t) else d$t
  r <- (y - fit$linear.predictors) / fit$scale
  for (i in 1:36) put(4, k, i, 0, r[i])
}
for (k in 1:5) {
  d <- alt_rows(k)
  fit <- survreg(Surv(t, status) ~ s, data = d, dist = rdist[k], control = ctl)
  new <- data.frame(s = c(-1, 0.75, 3, 0, 0.5, 1, 1.5) * step)
  times <- if (logtime[k]) exp(c(4.5, 5.2)) else c(95, 102)
  tables(k, fit, new, cbind(1, new$s), c(10, 50, 90), times, 10)
  y <- if (logtime[k]) log(d$t) else d$t
  r <- (y - fit$linear.predictors) / fit$scale
  for (i in 1:48) put(14, k, i, 0, r[i])
}
lines <- apply(out, 1, function(r) paste(sprintf("%.17g", r), collapse = ","))
writeLines(c("table,dist,i,j,v1,v2,v3", lines), "tests/data/far_settings_ref.csv")

# The request files whose four predictors lie near 1e7 (as given, and less
# 1e7): survreg on the rows less 1e7, its percentiles (ln t) and survival
# values at XAnew (1e7 less 1e7: 0), printed for the test's table.
source("tests/life_regression/case_rows.R")
d <- case("lognormal-regression-predictors-near-1e7-less-1e7.LDROutput.json")
open <- function(v) ifelse(v == 1e99, NA, v)
fit <- survreg(Surv(open(d$SA), open(d$EA), type = "interval2") ~ d$X, dist = "lognormal",
               control = ctl)
b <- coef(fit)
sigma <- fit$scale
V <- vcov(fit)
for (p in c(0.1, 0.5)) {  # x = 0: ln t = b0 + sigma qnorm(p)
  y <- b[1] + sigma * qnorm(p)
  g <- c(1, 0, 0, 0, 0, sigma * qnorm(p))
  se <- sqrt(drop(t(g) %*% V %*% g))
  cat(sprintf("percentile %g: t %.12g se(t) %.12g bounds %.12g %.12g\n", 100 * p, exp(y),
              exp(y) * se, exp(y - z * se), exp(y + z * se)))
}
for (t in c(50000, 1e5)) {
  u <- (log(t) - b[1]) / sigma
  g <- c(-1 / sigma, 0, 0, 0, 0, -u)
  se <- sqrt(drop(t(g) %*% V %*% g))
  cat(sprintf("survival %g: %.12g bounds %.12g %.12g\n", t, pnorm(-u), pnorm(-(u + z * se)),
              pnorm(-(u - z * se))))
}
