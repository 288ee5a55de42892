# Reference numbers of correlated_test.cpp: survreg fits of the thirty-row
# data with two correlated predictors, x2 = x1 + s * e, for every family.
# Prints, per case: the log-likelihood on kovex's scale (survreg's plus the
# sum of ln t over the exact rows for the log-time families), the estimates
# (P1 = shape for Weibull, scale otherwise; then intercept, x1, x2) and their
# standard errors.
library(survival)

rows <- function(s) {
  i <- 1:30
  x1 <- 10 + 5 * sin(1.3 * i)
  e <- sin(7.1 * i + 0.5)
  x2 <- x1 + s * e
  u <- (i * 0.6180339887) %% 1
  y <- 2 + 0.3 * x1 - 0.2 * x2 + 0.5 * log(-log(u))
  t <- exp(y)
  status <- as.numeric(i %% 4 != 0)
  t[status == 0] <- 0.8 * t[status == 0]
  data.frame(t = t, status = status, x1 = x1, x2 = x2)
}

families <- list(
  Weibull = "weibull", Exponential = "exponential", Lognormal = "lognormal",
  Loglogistic = "loglogistic", Normal = "gaussian", Logistic = "logistic",
  "Smallest Extreme Value" = "extreme")
logtime <- c("Weibull", "Exponential", "Lognormal", "Loglogistic")

for (s in c(0.5, 7e-3)) {
  d <- rows(s)
  cat(sprintf("# s = %g, correlation %.9f\n", s, cor(d$x1, d$x2)))
  for (name in names(families)) {
    f <- survreg(Surv(t, status) ~ x1 + x2, data = d, dist = families[[name]],
                 control = survreg.control(rel.tolerance = 1e-13, maxiter = 200))
    ll <- f$loglik[2]
    if (name %in% logtime) ll <- ll + sum(log(d$t[d$status == 1]))
    V <- vcov(f)
    b <- coef(f)
    se <- sqrt(diag(V))[1:3]
    if (name == "Exponential") {
      p1 <- 1; se1 <- 0
    } else {
      ls <- log(f$scale); sel <- sqrt(V[4, 4])
      p1 <- if (name == "Weibull") 1 / f$scale else f$scale
      se1 <- p1 * sel
    }
    cat(sprintf('{"%s", %g, %.12g, {%.12g, %.12g, %.12g, %.12g}, {%.8g, %.8g, %.8g, %.8g}},\n',
                name, s, ll, p1, b[1], b[2], b[3], se1, se[1], se[2], se[3]))
  }
}
