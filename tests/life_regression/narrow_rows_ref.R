# Accelerated-life and regression fits of interval rows of which one per level
# is narrow (1.4E-10 wide, 7E-11 from each of its neighbours): the reference of
# narrow_rows_test.cpp. Three levels x = 0, 1, 2 at stress 100 (x + 1), each
# with the rows (-93 + x, 7 + x], (7.00000000007 + x, 7.00000000021 + x],
# (7.00000000028 + x, 107 + x]. The scale of the maximum is about 3E-10, so
# the likelihood is maximised directly on each row measured from 7 + x in
# units of 1E-10 (the difference of the doubles is exact there), where every
# mass is an ordinary difference of tails. A location b0 + b1 s is
# 7 + x + (e0 + e1 (x + 1)) 1E-10 with b0 = 6 + e0 1E-10, b1 = 0.01 + e1 1E-12.
# Interval masses carry no density Jacobian: the log-likelihood is that of
# the caller's rows.
x <- rep(0:2, each = 3)
s <- c(-93, 7.00000000007, 7.00000000028, -92, 8.00000000007, 8.00000000028,
       -91, 9.00000000007, 9.00000000028)
e <- c(7, 7.00000000021, 107, 8, 8.00000000021, 108, 9, 9.00000000021, 109)
a <- (s - (7 + x)) * 1e10
b <- (e - (7 + x)) * 1e10
cdf <- list(
  Normal = function(z) pnorm(z),
  Logistic = function(z) plogis(z),
  SEV = function(z) -expm1(-exp(z)))
sf <- list(
  Normal = function(z) pnorm(z, lower.tail = FALSE),
  Logistic = function(z) plogis(z, lower.tail = FALSE),
  SEV = function(z) exp(-exp(z)))
for (fam in names(cdf)) {
  nll <- function(q) {
    sg <- exp(q[1]); m <- q[2] + q[3] * (x + 1)
    za <- (a - m) / sg; zb <- (b - m) / sg
    # each mass from the side where its tails keep their digits
    p <- ifelse(za > 0, sf[[fam]](za) - sf[[fam]](zb), cdf[[fam]](zb) - cdf[[fam]](za))
    v <- -sum(log(p))
    if (is.finite(v)) v else 1e300
  }
  best <- NULL
    for (q0 in list(c(log(3), 1.4, 0), c(0, 1, 0.1), c(log(2), 2, -0.2))) {
    o <- optim(q0, nll, method = "BFGS", control = list(maxit = 5000, reltol = 1e-15))
    o <- tryCatch(nlm(nll, o$par, gradtol = 1e-12, steptol = 1e-15, iterlim = 1000),
                  error = function(err) list(minimum = o$value, estimate = o$par))
    if (is.null(best) || o$minimum < best$minimum) best <- o
  }
  q <- best$estimate
  cat(sprintf("%s: loglik %.12f sigma %.10e b0 = 6 + %.10f e-10, b1 = 0.01 + %.10f e-12\n",
              fam, -best$minimum, exp(q[1]) * 1e-10, q[2], q[3]))
}

# The same on ln t: every level has the rows (1, 1000], (1000.00000007,
# 1000.00000021], (1000.00000028, 1E6] (stress 100, 200, 300), fitted by the
# extreme value (Weibull), normal (Lognormal) and logistic (Loglogistic)
# families on ln t, measured from ln 1000 in units of 1E-10 (ln(t / 1000) by
# log1p of the exact difference). b0 = ln 1000 + e0 1E-10, b1 = e1 1E-12; the
# log-likelihood of interval rows is the same on t and on ln t.
s <- rep(c(1, 1000.00000007, 1000.00000028), 3)
e <- rep(c(1000, 1000.00000021, 1e6), 3)
a <- log1p((s - 1000) / 1000) * 1e10
b <- log1p((e - 1000) / 1000) * 1e10
for (fam in names(cdf)) {
  nll <- function(q) {
    sg <- exp(q[1]); m <- q[2] + q[3] * (x + 1)
    za <- (a - m) / sg; zb <- (b - m) / sg
    p <- ifelse(za > 0, sf[[fam]](za) - sf[[fam]](zb), cdf[[fam]](zb) - cdf[[fam]](za))
    v <- -sum(log(p))
    if (is.finite(v)) v else 1e300
  }
  best <- NULL
  for (q0 in list(c(log(3), 1.4, 0), c(0, 1, 0.1), c(log(2), 2, -0.2))) {
    o <- optim(q0, nll, method = "BFGS", control = list(maxit = 5000, reltol = 1e-15))
    o <- tryCatch(nlm(nll, o$par, gradtol = 1e-12, steptol = 1e-15, iterlim = 1000),
                  error = function(err) list(minimum = o$value, estimate = o$par))
    if (is.null(best) || o$minimum < best$minimum) best <- o
  }
  q <- best$estimate
  cat(sprintf("ln t, %s: loglik %.12f sigma %.10e (1/sigma %.10e) b0 = ln 1000 + %.10f e-10, b1 = %.10f e-12\n",
              fam, -best$minimum, exp(q[1]) * 1e-10, 1e10 / exp(q[1]), q[2], q[3]))
}
