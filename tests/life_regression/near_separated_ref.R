# Near-separated Weibull regressions: the reference of near_separated_test.cpp.
# Exact rows whose ln t lie on a plane in eight predictors, running rows at or
# below it, and one running row moved `delta` above it: without that row the
# data have no estimate (the scale heads to 0 on the plane); with it the
# maximum exists with a shape in the hundreds. The rows are a formula (no
# random numbers), so that the test builds the same doubles:
#   u_ij = 2 frac(i sqrt(p_j)) - 1, p = 2, 3, 5, ..., 19, times c on the
#   exact rows (c < 1 gathers them near the centre, so that the running row
#   far out is crossed by a plane whose slopes they hardly fix)
#   x_ij = s u_ij; plane_i = 5 + sum_j b_j u_ij
#   row i <= ne: exact at exp(plane_i); row n: running at exp(plane_n + delta);
#   others: running at exp(plane_i - g - w frac(i sqrt(23))).
# The maximum is decided twice: survreg with a tight tolerance, and a direct
# maximisation (BFGS, then nlm) of the log-likelihood on ln t from three
# starts; the best is printed with its standard errors (observed information).
library(survival)
b <- c(0.3, -0.2, 0.1, 0.25, -0.15, 0.05, 0.2, -0.1)
p <- c(2, 3, 5, 7, 11, 13, 17, 19)
frac <- function(v) v - floor(v)
rows <- function(n, ne, delta, s, c, g, w) {
  X <- matrix(0, n, 8)
  lp <- rep(5, n)
  for (i in 1:n) for (j in 1:8) {
    x <- 2 * frac(i * sqrt(p[j])) - 1
    if (i <= ne) x <- x * c
    X[i, j] <- x * s
    lp[i] <- lp[i] + b[j] * x
  }
  i <- 1:n
  below <- ifelse(i == n, -delta, g + w * frac(i * sqrt(23)))
  t <- ifelse(i <= ne, exp(lp), exp(lp - below))
  data.frame(t = t, status = as.integer(i <= ne), X)
}
fit <- function(n, ne, delta, s, c, g, w) {
  d <- rows(n, ne, delta, s, c, g, w)
  X <- cbind(1, as.matrix(d[, 3:10])); y <- log(d$t); st <- d$status
  nll <- function(q) {
    sg <- exp(q[1]); z <- (y - X %*% q[-1]) / sg
    -sum(ifelse(st == 1, z - exp(z) - log(sg), -exp(z)))
  }
  # Gradient and Hessian of the log-likelihood in (ln sigma, coefficients).
  gh <- function(q) {
    sg <- exp(q[1]); z <- as.vector((y - X %*% q[-1]) / sg); ez <- exp(z)
    l1 <- ifelse(st == 1, 1 - ez, -ez); l2 <- -ez
    Hbt <- colSums(X * (l2 * z / sg + l1 / sg))
    list(g = c(sum(-l1 * z) - sum(st == 1), colSums(X * (-l1 / sg))),
         H = rbind(c(sum(l2 * z^2 + l1 * z), Hbt), cbind(Hbt, -crossprod(X * sqrt(ez)) / sg^2)))
  }
  f <- survreg(Surv(t, status) ~ ., data = d, dist = "weibull",
               control = survreg.control(rel.tolerance = 1e-13, maxiter = 500))
  best <- c(log(f$scale), coef(f))
  starts <- list(best, c(log(0.01), coef(f)), c(log(0.1), 5, rep(0, 8)))
  for (q0 in starts) {
    o <- tryCatch(optim(q0, nll, method = "BFGS", control = list(maxit = 5000, reltol = 1e-15)),
                  error = function(e) list(value = Inf, par = q0))
    o <- tryCatch(nlm(nll, o$par, gradtol = 1e-12, steptol = 1e-15, iterlim = 1000),
                  error = function(e) list(minimum = o$value, estimate = o$par))
    if (is.finite(o$minimum) && o$minimum < nll(best)) best <- o$estimate
  }
  # Newton steps (halved until the likelihood does not fall) to the top.
  for (it in 1:100) {
    a <- gh(best); step <- -solve(a$H, a$g); t <- 1
    while (t > 1e-8 && !(nll(best + t * step) <= nll(best))) t <- t / 2
    if (t <= 1e-8) break
    best <- best + t * step
  }
  # Standard errors in (shape, coefficients) from the observed information
  # in (ln sigma, coefficients): the shape's by the delta method.
  se <- sqrt(diag(solve(-gh(best)$H)))
  se[1] <- se[1] * exp(-best[1])
  cat(sprintf("n = %d, ne = %d, delta = %g, s = %g, c = %g, g = %g, w = %g:\n", n, ne, delta, s, c, g, w))
  cat(sprintf("  loglik on ln t: survreg %.10f, best %.10f\n", -nll(c(log(f$scale), coef(f))), -nll(best)))
  cat("  P:", sprintf("%.12g", c(exp(-best[1]), best[-1])), sep = ", ")
  cat("\n  SE:", sprintf("%.6g", se), sep = ", ")
  cat("\n")
}
# Spread exact rows, slopes in the hundreds.
fit(2000, 200, 0.01, 1e-3, 1, 0, 0.5)
# Gathered exact rows (a fit that stopped 6.4 below the maximum).
fit(2000, 200, 0.01, 1, 0.01, 0.02, 2)
# The rows of the benchmark (bench/ldr_bench.cpp, BM_LDROutputNearSeparated).
fit(10000, 1000, 0.01, 1, 0.01, 0.02, 2)
