# The reference of signed_weights_test.cpp: the current-status rows of
# tests/data/current_status.csv with row weights 0 on every third row and -1
# on every eleventh, Weibull. With every row one-sided the regression's
# likelihood is that of a binary response with the cloglog link in
# (a, c) = (shape, -b * shape) on the columns (ln t, 1, x1..x4); glm takes no
# negative weight, so Newton's method with halved steps from 0 finds the
# maximum here (a local one: the Hessian is negative definite there). The
# estimates are (a, -c / a), their standard errors those of the observed
# information carried by the Jacobian of that map. With the two times
# swapped the maximum has a < 0: no estimate.
d <- read.csv(file.path(dirname(sub("--file=", "", grep("--file=", commandArgs(FALSE),
                                                        value = TRUE))), "..", "data",
                        "current_status.csv"))
i <- seq_len(nrow(d))
w <- ifelse(i %% 11 == 0, -1, ifelse(i %% 3 == 0, 0, 1))
fit <- function(t, failed, w) {
  Z <- cbind(log(t), 1, as.matrix(d[, 3:6]))
  ll <- function(g) {
    z <- drop(Z %*% g)
    sum(w * ifelse(failed == 1, log(-expm1(-exp(z))), -exp(z)))
  }
  derivs <- function(g) {
    z <- drop(Z %*% g)
    e <- exp(z)
    first <- ifelse(failed == 1, exp(z - e) / -expm1(-e), -e)
    second <- first * (1 - e) - first^2
    list(grad = colSums(w * first * Z), info = crossprod(Z * (w * -second), Z))
  }
  g <- rep(0, ncol(Z))
  converged <- FALSE
  for (it in 1:100) {
    dv <- derivs(g)
    # Where the information is not positive definite, its diagonal raised
    # until it is (an ascent direction, never the last step).
    info <- dv$info
    least <- min(eigen(info, symmetric = TRUE, only.values = TRUE)$values)
    if (least <= 0) info <- info + diag(1.1 * abs(least) + 1e-8 * max(abs(diag(info))), ncol(Z))
    step <- solve(info, dv$grad)
    cur <- ll(g)
    s <- 1
    while (!isTRUE(ll(g + s * step) >= cur) && s > 1e-10) s <- s / 2
    g <- g + s * step
    if (!is.finite(ll(g))) break  # risen past the range of a double
    if (least > 0 && sum(dv$grad * step) < 1e-22 * (1 + abs(cur))) {
      converged <- TRUE
      break
    }
  }
  if (!converged) {
    cat(sprintf("no maximum in 100 steps: log-likelihood %.6g, |g| %.6g\n", ll(g),
                sqrt(sum(g^2))))
    return(invisible())
  }
  info <- derivs(g)$info
  a <- g[1]
  J <- matrix(0, length(g), length(g))
  J[1, 1] <- 1
  J[-1, 1] <- g[-1] / a^2
  J[-1, -1] <- diag(-1 / a, length(g) - 1)
  V <- J %*% solve(info) %*% t(J)
  cat(sprintf("smallest eigenvalue of the information %.4g, log-likelihood %.12g\n",
              min(eigen(info, symmetric = TRUE, only.values = TRUE)$values), ll(g)))
  cat("estimates", sprintf("%.10g", c(a, -g[-1] / a)), "\n")
  cat("SE       ", sprintf("%.8g", sqrt(diag(V))), "\n")
}
fit(d$time, d$failed, w)         # shape 0.03480981325
fit(1010 - d$time, d$failed, w)  # shape -0.03480981325: no estimate
# Failed where x1 + 0.05 sin(37 i) > 0 (a few rows of nonzero weight on the
# other side of x1 = 0): the ascent runs off, the log-likelihood rising
# without bound (no maximum: no estimate).
fit(d$time, as.integer(d$x1 + 0.05 * sin(37 * i) > 0), w)
