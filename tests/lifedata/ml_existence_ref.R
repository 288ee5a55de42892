# References of ml_existence_test.cpp and no_estimate_test.cpp: fits that
# exist (closed forms and survreg) and data whose likelihood has no maximum.
library(survival)
op <- options(digits = 15)

# Exponential, five units failed in (100, 200]: theta = 100 / ln 2.
print(100 / log(2))
# Exponential, 3 running at 50 and 3 failed by 200: the likelihood
# (3 * -50 / theta + 3 * ln(1 - exp(-200 / theta))) is highest at 200 / ln 5.
f <- function(th) -150 / th + 3 * log1p(-exp(-200 / th))
print(optimize(f, c(1, 1e4), maximum = TRUE, tol = 1e-12)$maximum); print(200 / log(5))
# Weibull with the shape held at 2 on (100, 200]: eta = 100 / sqrt(ln 4 / 3).
print(100 / sqrt(log(4) / 3))

# LDR Exponential on overlapping intervals, predictor x.
d <- data.frame(l = c(100, 150, 120, 90, 160), r = c(200, 300, 250, 180, 260), x = c(1, 2, 3, 4, 5))
m <- survreg(Surv(l, r, type = "interval2") ~ x, data = d, dist = "exponential",
             control = survreg.control(rel.tolerance = 1e-13))
print(coef(m)); print(sqrt(diag(vcov(m))))

# Data without an estimate: the fit runs off towards a boundary.
# Two failed before 5, three running at 10, 20, 30 (lognormal): the scale grows.
d <- data.frame(l = c(NA, NA, 10, 20, 30), r = c(5, 5, NA, NA, NA))
m <- survreg(Surv(l, r, type = "interval2") ~ 1, data = d, dist = "lognormal")
print(c(m$scale, m$loglik[2], 2 * log(2/5) + 3 * log(3/5)))
# A group whose units are all running (Weibull): the slope grows.
d <- data.frame(t = c(5, 6, 7, 8, 9, 10, 11, 12), s = c(1, 1, 1, 1, 0, 0, 0, 0),
                g = c(0, 0, 0, 0, 1, 1, 1, 1))
m <- survreg(Surv(t, s) ~ g, data = d, dist = "weibull")
print(c(coef(m), sqrt(diag(vcov(m)))))
# Exact rows on the line y = 1 + 2 x, a unit running below it (Normal): the scale shrinks.
d <- data.frame(t = c(3, 5, 7, 9, 6), s = c(1, 1, 1, 1, 0), x = c(1, 2, 3, 4, 3))
m <- try(survreg(Surv(t, s) ~ x, data = d, dist = "gaussian"))
if (!inherits(m, "try-error")) print(c(m$scale, coef(m)))
options(op)

# Current status with a group predictor and an estimate (ml_existence_test.cpp).
d <- data.frame(l = c(NA, NA, 5, 20, NA, NA, 60, 110), r = c(10, 30, NA, NA, 100, 150, NA, NA),
                g = c(0, 0, 0, 0, 1, 1, 1, 1))
m <- survreg(Surv(l, r, type = "interval2") ~ g, data = d, dist = "gaussian")
print(c(m$scale, coef(m), m$iter))

# Two predictors beside the constant (ml_existence_test.cpp, TwoPredictorsTogether;
# no_estimate_test.cpp).
fit2 <- function(d, dist) {
  m <- suppressWarnings(survreg(Surv(l, r, type = "interval2") ~ x1 + x2, data = d, dist = dist,
                                control = survreg.control(maxiter = 200, rel.tolerance = 1e-13)))
  print(c(coef(m), scale = m$scale, iter = m$iter, loglik = m$loglik[2]))
  invisible(m)
}
op <- options(digits = 15)
# Exact rows on x1 + x2 = 2, running units beyond it (Weibull): along
# b + k (-2, 1, 1) the log-likelihood keeps rising towards a supremum it
# reaches only as k grows without bound.
d <- data.frame(l = c(5, 8, 9, 6, 10, 12, 4), r = c(5, 8, 9, 6, NA, NA, NA),
                x1 = c(0, 1, 2, 0.5, 2, 3, 1), x2 = c(2, 1, 0, 1.5, 2, 1, 3))
fit2(d, "weibull")
ll <- function(b, s) {
  mu <- b[1] + b[2] * d$x1 + b[3] * d$x2; z <- (log(d$l) - mu) / s
  sum(ifelse(is.na(d$r), -exp(z), z - exp(z) - log(s) - log(d$l)))
}
print(sapply(c(0, 1, 10, 100), function(k) ll(c(2, 0, 0) + k * c(-2, 1, 1), 0.3)))
# Near miss: one more unit running at x1 + x2 = 1: an estimate.
m <- fit2(rbind(d, data.frame(l = 20, r = NA, x1 = 0.5, x2 = 0.5)), "weibull")
print(c(1 / m$scale, sqrt(diag(vcov(m)))))
# Left-censored rows where x1 < x2, running rows where x1 > x2 (Normal): the
# coefficients run away (no convergence).
fit2(data.frame(l = c(NA, NA, NA, 5, 15, 25), r = c(10, 20, 30, NA, NA, NA),
                x1 = c(0, 2, 1, 1, 3, 4), x2 = c(1, 3, 4, 0, 2, 1)), "gaussian")
# Intervals around 1 + x1 + 2 x2, a unit running above it (Normal): the scale
# shrinks towards 0 (no convergence).
d <- data.frame(l = c(0.8, 1.7, 2.9, 3.6, 4.9, 5.7, 5), r = c(1.3, 2.4, 3.1, 4.2, 5.4, 6.1, NA),
                x1 = c(0, 1, 0, 1, 2, 1, 2), x2 = c(0, 0, 1, 1, 1, 2, 2))
fit2(d, "gaussian")
# Near miss: the row at (1, 1) moved to (4.5, 4.7), off every plane: an estimate.
d$l[4] <- 4.5; d$r[4] <- 4.7
fit2(d, "gaussian")
options(op)

# Rows far from 0 against their scatter (ml_existence_test.cpp RowsFarFromZero,
# no_estimate_test.cpp RowsFarFromZeroAreFitted): the times at 1e9 less 1e9
# (exact in double), fitted by survreg; a Normal fit with the constant moves
# only its intercept with the times.
op <- options(digits = 15)
scatter <- function(i) ((i * 37) %% 101) / 101 - 0.5
ctl <- survreg.control(rel.tolerance = 1e-13, maxiter = 200)
show <- function(m) print(c(scale = m$scale, coef(m), se = sqrt(diag(vcov(m))),
                            loglik = m$loglik[2]))
i <- 1:20; x1 <- i %% 5; x2 <- i %% 4
t <- 1e9 + 2 * x1 - 3 * x2 + scatter(i)
show(survreg(Surv(t - 1e9) ~ x1 + x2, dist = "gaussian", control = ctl))
l <- t - 0.05; r <- t + 0.05
show(survreg(Surv(l - 1e9, r - 1e9, type = "interval2") ~ x1 + x2, dist = "gaussian",
             control = ctl))
i <- 1:150; x <- i
t <- 1e9 + 0.5 * x + scatter(i)
show(survreg(Surv(t - 1e9) ~ x, dist = "gaussian", control = ctl))
options(op)

# Weibull, failed before 15, running at 10 and 20 (no_estimate_test.cpp
# EstimatesThatExist), in units 1, 1e3 and 1e-3: eta 90.675612448415649 u,
# shape 0.495102450988729; the profile likelihood of the shape agrees.
op <- options(digits = 15)
for (u in c(1, 1e3, 1e-3)) {
  m <- survreg(Surv(c(NA, 10, 20) * u, c(15, NA, NA) * u, type = "interval2") ~ 1,
               dist = "weibull", control = survreg.control(rel.tolerance = 1e-13, maxiter = 200))
  print(c(eta = exp(coef(m))[[1]], shape = 1 / m$scale, loglik = m$loglik[2]))
}
prof <- function(b) {  # the log-likelihood at the best eta for shape b
  f <- function(le) {
    eta <- exp(le)
    log(1 - exp(-(15 / eta)^b)) - (10 / eta)^b - (20 / eta)^b
  }
  optimize(f, c(-5, 20), maximum = TRUE, tol = 1e-12)
}
o <- optimize(function(b) prof(b)$objective, c(0.05, 5), maximum = TRUE, tol = 1e-12)
print(c(shape = o$maximum, eta = exp(prof(o$maximum)$maximum), loglik = o$objective))
options(op)

# Weibull: running at 10, failed before 20, exact failure at 20 (1 + 1e-6)
# (no_estimate_test.cpp WeibullExactJustAboveALeftCensoredEnd). On
# u = (ln t - ln 20) / D, D = ln(1 + 1e-6), the model is an extreme-value
# location m and scale s; eta = 20 exp(D m), shape = 1 / (D s).
op <- options(digits = 15)
D <- log1p(1e-6)
u <- c(run = (log(10) - log(20)) / D, left = 0, exact = 1)
nll <- function(p) {
  m <- p[1]; s <- exp(p[2])
  z <- (u - m) / s
  -(-exp(z[1]) + log(-expm1(-exp(z[2]))) + z[3] - exp(z[3]) - log(s))
}
o <- optim(c(0, 0), nll, method = "BFGS", control = list(reltol = 1e-15, maxit = 1000))
o <- optim(o$par, nll, method = "Nelder-Mead", control = list(reltol = 1e-15, maxit = 5000))
m <- o$par[1]; s <- exp(o$par[2])
print(c(m = m, s = s, eta = 20 * exp(D * m), shape = 1 / (D * s), loglik = -o$value))
options(op)

# Exact rows scattered about a line at 1000 beside one unit found failed
# before an inspection at 1e12 (ml_existence_test.cpp RowsFarFromZero): an
# estimate exists, and that row's log-likelihood is
# ln F((1e12 - mu) / sigma) = 0 at every fit near the line, so the Normal
# maximum is the least-squares line of the exact rows with
# sigma = sqrt(RSS / n) (the times less 1000, exact in double).
op <- options(digits = 15)
i <- 1:20
t <- 1000 + 0.5 * i + 3e-6 * scatter(i)
m <- lm(I(t - 1000) ~ i)
print(c(sigma = sqrt(sum(residuals(m)^2) / 20), coef(m)))
options(op)
