# Reference values for the Weibull capability analysis and chart
# (tests/spc/weibull_capability_test.cpp). Run: Rscript weibull_capability_ref.R
library(survival)
options(digits = 15)

fit_weibull <- function(y, shape = NA) {
  if (is.na(shape)) {
    f <- survreg(Surv(y) ~ 1, dist = "weibull",
                 control = survreg.control(rel.tolerance = 1e-13, maxiter = 200))
    c(scale = exp(unname(coef(f))), shape = 1 / f$scale)
  } else {
    # Closed-form ML scale for a known shape.
    c(scale = mean(y^shape)^(1 / shape), shape = shape)
  }
}

capability <- function(y, usl, lsl, k = 6, shape = NA) {
  p <- fit_weibull(y, shape); eta <- p[["scale"]]; beta <- p[["shape"]]
  F <- function(x) ifelse(x <= 0, 0, pweibull(x, beta, eta))
  xq <- function(q) eta * (-log(q))^(1 / beta)
  med <- xq(0.5); xu <- xq(1 - pnorm(k / 2)); xl <- xq(1 - pnorm(-k / 2))
  out <- list(shape = beta, scale = eta, mean = eta * gamma(1 + 1 / beta))
  if (!is.na(usl) && !is.na(lsl)) {
    out$Pp <- (usl - lsl) / (xu - xl)
    out$ZBench <- qnorm(F(usl) - F(lsl))
  }
  if (!is.na(usl)) {
    out$PPU <- (usl - med) / (xu - med); out$ZUSL <- k / 2 * out$PPU
    out$exp_above_ppm <- (1 - F(usl)) * 1e6
  }
  if (!is.na(lsl)) {
    out$PPL <- (med - lsl) / (med - xl); out$ZLSL <- k / 2 * out$PPL
    out$exp_below_ppm <- F(lsl) * 1e6
  }
  out
}

dy <- c(10, 20, 30, 40, 55, 70)
print(unlist(capability(dy, 90, 5)), digits = 15)
print(unlist(capability(dy, 90, 5, shape = 2)), digits = 15)
print(unlist(capability(dy, NA, -5)), digits = 15)
# Shape held at 2, LSL -5 with USL 90: no fitted mass below LSL.
print(unlist(capability(dy, 90, -5, shape = 2)), digits = 15)

# Closed-form ML check: the shape solves
# sum(y^b log y) / sum(y^b) - 1/b - mean(log y) = 0.
g <- function(b) sum(dy^b * log(dy)) / sum(dy^b) - 1 / b - mean(log(dy))
print(uniroot(g, c(0.5, 5), tol = 1e-14)$root, digits = 15)

# Chart: expected numbers between consecutive midpoints.
chart_expected <- function(n, mids, shape, scale) {
  F <- function(x) ifelse(x <= 0, 0, pweibull(x, shape, scale))
  x <- ifelse(mids == 0 & shape < 1, 1e-6, mids)
  e <- n * F(x) - n * F(c(-Inf, head(mids, -1)))
  ifelse(mids < 0, 0, e)
}
p <- fit_weibull(dy)
print(chart_expected(6, seq(0, 120, 20), p[["shape"]], p[["scale"]]))
print(chart_expected(6, c(10, 20, 30, 40), 4, 28))
# Marker positions on the category axis of 7 classes of width 20 from 0.
print(((c(5, 90) - 0) / 20 + 0.5) / 7)

# Timing peer for the benchmark: survreg on 1e5 and 1e3 complete values.
set.seed(1)
for (n in c(1e3, 1e5)) {
  y <- rweibull(n, 2, 40)
  print(system.time(for (r in 1:5) survreg(Surv(y) ~ 1, dist = "weibull"))[["elapsed"]] / 5)
}
