# A Normal regression whose exact rows lie within about 4E-8 of a plane:
# the reference of near_plane_test.cpp. 5,000 rows (250 exact, 4,750 running
# below the plane), integer weights 1..5, seven predictors: x2 and x3 nearly
# collinear (x3 = x2 + 1E-6 u), x4 near 1E6. The rows are written to
# tests/data/near_plane.csv (17 digits, so that the test reads the same
# doubles) and fitted with survreg at a tight tolerance; the maximum is
# confirmed by Newton steps on the log-likelihood in (ln sigma, b) with an
# analytic gradient and Hessian, the predictors centred and scaled.
# Run from the repository root: Rscript tests/life_regression/near_plane_ref.R
library(survival)
set.seed(76002)
n <- 5000; ne <- 250
x1 <- rnorm(n); x2 <- rnorm(n); x3 <- x2 + 1e-6 * rnorm(n)
x4 <- 1e6 + 10 * rnorm(n); x5 <- rbinom(n, 1, 0.5); x6 <- runif(n, 0, 10)
x7 <- rnorm(n, 5, 2)
plane <- 50 + x1 + 2 * x2 - x3 + 0.001 * (x4 - 1e6) + 0.5 * x5 + 0.3 * x6 - 0.2 * x7
exact <- seq_len(n) <= ne
t <- ifelse(exact, plane + 4e-8 * rnorm(n), plane - runif(n, 0.001, 5))
w <- sample(1:5, n, replace = TRUE)
d <- data.frame(t = t, status = as.integer(exact), w = w, x1, x2, x3, x4, x5, x6, x7)
f17 <- function(v) sprintf("%.17g", v)
write.csv(data.frame(lapply(d, f17)), "tests/data/near_plane.csv", row.names = FALSE,
          quote = FALSE)
d <- read.csv("tests/data/near_plane.csv")
f <- survreg(Surv(t, status) ~ x1 + x2 + x3 + x4 + x5 + x6 + x7, data = d, weights = w,
             dist = "gaussian", control = survreg.control(rel.tolerance = 1e-13, maxiter = 500))
cat("survreg iterations", f$iter, "\n")
# Newton on centred, scaled predictors from survreg's answer.
X <- as.matrix(d[, c("x1", "x2", "x3", "x4", "x5", "x6", "x7")])
ctr <- colMeans(X); scl <- apply(X, 2, sd)
Z <- cbind(1, sweep(sweep(X, 2, ctr), 2, scl, "/"))
y <- d$t; st <- d$status; wt <- d$w
ll <- function(q) {
  sg <- exp(q[1]); z <- (y - Z %*% q[-1]) / sg
  sum(wt * ifelse(st == 1, dnorm(z, log = TRUE) - q[1], pnorm(z, lower.tail = FALSE, log.p = TRUE)))
}
gh <- function(q) {
  sg <- exp(q[1]); z <- as.vector((y - Z %*% q[-1]) / sg)
  # d l / d z and d2 l / d z2 per row
  h <- exp(dnorm(z, log = TRUE) - pnorm(z, lower.tail = FALSE, log.p = TRUE))
  l1 <- ifelse(st == 1, -z, -h); l2 <- ifelse(st == 1, -1, -h * (h - z))
  # z = (y - Zb) / sg: dz/db = -Z / sg, dz/dlnsg = -z
  gb <- colSums(wt * l1 * (-Z / sg)); gs <- sum(wt * (l1 * (-z) - st))
  Hbb <- crossprod(Z * (wt * l2), Z) / sg^2
  Hbs <- colSums(wt * (l2 * z + l1) * Z / sg)
  Hss <- sum(wt * (l2 * z^2 + l1 * z))
  list(g = c(gs, gb), H = rbind(c(Hss, Hbs), cbind(Hbs, Hbb)))
}
b <- coef(f)
q <- c(log(f$scale), b[1] + sum(b[-1] * ctr), b[-1] * scl)
for (k in 1:20) {
  r <- gh(q); s <- -solve(r$H, r$g); a <- 1
  while (a > 1e-6 && !(ll(q + a * s) >= ll(q))) a <- a / 2
  q <- q + a * s
}
r <- gh(q)
cat("largest Newton step in SE:", max(abs(solve(r$H, r$g)) / sqrt(diag(solve(-r$H)))), "\n")
beta <- q[-(1:2)] / scl
est <- c(q[2] - sum(beta * ctr), beta, exp(q[1]))
cat("survreg loglik", sprintf("%.12g", f$loglik[2]), " sigma", sprintf("%.10g", f$scale), "\n")
cat("Newton  loglik", sprintf("%.12g", ll(q)), " sigma", sprintf("%.10g", exp(q[1])), "\n")
# Standard errors in the caller's coefficients (and sigma) by the delta method.
V <- solve(-r$H)
J <- matrix(0, 9, 9)
J[1, 2] <- 1; J[1, 3:9] <- -ctr / scl
for (j in 1:7) J[1 + j, 2 + j] <- 1 / scl[j]
J[9, 1] <- exp(q[1])
se <- sqrt(diag(J %*% V %*% t(J)))
cat("coefficients and sigma:\n"); cat(sprintf("%.17g", est), sep = ", "); cat("\n")
cat("standard errors:\n"); cat(sprintf("%.6g", se), sep = ", "); cat("\n")
# The standard errors of x2 and x3 by QR on the exact rows (the running rows
# lie thousands of scales below the plane and add no information), with x3
# as x2 plus the exact difference x3 - x2: the inverse of the Hessian above
# loses digits to the near collinearity of the two.
e <- d[d$status == 1, ]
Xe <- with(e, cbind(x1, x2, dd = x3 - x2, x4 = x4 - 1e6, x5, x6, x7))
Ze <- cbind(1, sweep(Xe, 2, colSums(Xe * e$w) / sum(e$w)))
Re <- backsolve(qr.R(qr(Ze * sqrt(e$w))), diag(ncol(Ze)))
Ve <- Re %*% t(Re) * exp(q[1])^2
cat("x2, x3 standard errors:", sprintf("%.8g", sqrt(Ve[3, 3] + Ve[4, 4] - 2 * Ve[3, 4])),
    sprintf("%.8g", sqrt(Ve[4, 4])), "\n")
