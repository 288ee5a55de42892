# survreg on the rows of bench/ldr_bench.cpp (LDR_DUMP=<dir> kovex_bench
# --benchmark_filter=BM_LDROutput writes them): the regression fit alone, and
# the same job as LDROutput (regression fit, pooled fit, and the two residual
# fits). Usage: Rscript bench/ldr_bench.R <dir>
library(survival)
dir <- commandArgs(TRUE)[1]
for (n in c(10000, 100000)) {
  d <- read.csv(file.path(dir, sprintf("ldr_%d.csv", n)), header = FALSE,
                col.names = c("t", "status", "x1", "x2"))
  reps <- if (n <= 10000) 20 else 3
  fit_only <- system.time(for (r in 1:reps)
    f <- survreg(Surv(t, status) ~ x1 + x2, data = d, dist = "weibull"))[["elapsed"]] / reps
  job <- system.time(for (r in 1:reps) {
    f <- survreg(Surv(t, status) ~ x1 + x2, data = d, dist = "weibull")
    p0 <- survreg(Surv(t, status) ~ 1, data = d, dist = "weibull")
    mu <- predict(f, type = "lp")
    s <- (log(d$t) - mu) / f$scale
    fs <- survreg(Surv(exp(s), d$status) ~ 1, dist = "weibull")
    fc <- survreg(Surv(exp(s), d$status) ~ 1, dist = "exponential")
  })[["elapsed"]] / reps
  cat(sprintf("n = %d: survreg fit %.4f s, whole job %.4f s\n", n, fit_only, job))
}

# BM_LDROutputWide and BM_LDROutputFlat (eight predictors): survreg on the
# ordinary rows; on the current-status rows the binomial GLM of the failure
# indicator with the complementary log-log link on ln t and x1..x8, which is
# the Weibull regression's likelihood: P(failed by t) = 1 - exp(-exp(beta (ln t
# - x'b))), so the coefficient of ln t is the shape beta (its standard error
# the shape's) and those of x are -beta b. (glm's standard errors are of the
# expected information; LDROutput's of the observed one, a little apart on
# this link.)
xs <- paste0("x", 1:8)
for (n in c(10000, 100000)) {
  reps <- if (n <= 10000) 10 else 3
  w <- read.csv(file.path(dir, sprintf("ldr_wide_%d.csv", n)), header = FALSE,
                col.names = c("t", "status", "exact", xs))
  fw <- as.formula(paste("Surv(t, status) ~", paste(xs, collapse = " + ")))
  tw <- system.time(for (r in 1:reps) f <- survreg(fw, data = w, dist = "weibull"))[["elapsed"]] / reps
  cat(sprintf("n = %d wide: survreg %.4f s, shape %.6g\n", n, tw, 1 / f$scale))
  d <- read.csv(file.path(dir, sprintf("ldr_flat_%d.csv", n)), header = FALSE,
                col.names = c("t", "failed", "exact", xs))
  ff <- as.formula(paste("failed ~ log(t) +", paste(xs, collapse = " + ")))
  tf <- system.time(for (r in 1:reps)
    g <- glm(ff, family = binomial("cloglog"), data = d))[["elapsed"]] / reps
  cat(sprintf("n = %d flat: glm cloglog %.4f s, shape %.8g (SE %.4g), b_x1 %.8g\n", n, tf,
              coef(g)[2], summary(g)$coefficients[2, 2], -coef(g)[3] / coef(g)[2]))
}

# BM_LDROutputNearSeparated: survreg on the near-separated rows (the maximum
# is checked against a direct maximisation in
# tests/life_regression/near_separated_ref.R).
s <- read.csv(file.path(dir, "ldr_nearsep_10000.csv"), header = FALSE,
              col.names = c("t", "status", "exact", xs))
fs <- as.formula(paste("Surv(t, status) ~", paste(xs, collapse = " + ")))
ts <- system.time(for (r in 1:10) f <- survreg(fs, data = s, dist = "weibull"))[["elapsed"]] / 10
cat(sprintf("n = 10000 near-separated: survreg %.4f s, %d iterations, shape %.10g, loglik %.10f\n",
            ts, f$iter, 1 / f$scale, f$loglik[2]))

# BM_LDROutputCurrentStatusCrossing: the binomial GLM of the failure
# indicator (cloglog link on ln t and x1..x8) on the crossing rows; where
# LDROutput fits (3x10^4 and 10^5 rows) its shape is the coefficient of
# log(t). glm does not say where the maximum lies at an infinite scale (10^4
# and 5x10^4: a coefficient of log(t) at or below 0).
for (n in c(10000, 30000, 50000, 100000)) {
  d <- read.csv(file.path(dir, sprintf("ldr_crossing_%d.csv", n)), header = FALSE,
                col.names = c("t", "failed", "exact", xs))
  ff <- as.formula(paste("failed ~ log(t) +", paste(xs, collapse = " + ")))
  tc <- system.time(g <- suppressWarnings(glm(ff, family = binomial("cloglog"), data = d,
                                               control = glm.control(maxit = 100))))[["elapsed"]]
  cat(sprintf("n = %d crossing: glm cloglog %.4f s, %d iterations, shape %.8g, b_x1 %.8g, loglik %.8f\n",
              n, tc, g$iter, coef(g)[2], -coef(g)[3] / coef(g)[2], as.numeric(logLik(g))))
}
