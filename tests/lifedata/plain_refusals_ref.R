# References of plain_refusals_test.cpp.
library(survival)
ctl <- survreg.control(rel.tolerance = 1e-13, maxiter = 200)

# Current status at six close inspection times, 200 units each, 90 to 110
# found failed: the Weibull maximum on the binary-response form,
# P(failed by t) = 1 - exp(-(t / eta)^k), a complementary log-log model in
# x = ln(t) / sp (glm's Newton steps on a predictor of unit spread; the
# shape is its slope / sp).
f <- c(90, 94, 98, 102, 106, 110)
for (sp in c(2e-4, 2e-5, 2e-6, 2e-7, 2e-8)) {
  t <- 1 + (0:5) * sp
  x <- log(t) / sp
  g <- glm(cbind(f, 200 - f) ~ x, family = binomial(link = "cloglog"),
           control = glm.control(epsilon = 1e-15, maxit = 200))
  k <- coef(g)[2] / sp; eta <- exp(-coef(g)[1] / k)
  cat(sprintf("spacing %g: eta %.17g shape %.17g (unit 1, converged %s)\n", sp, eta, k, g$converged))
}

# SEV with the scale held at 2, failures at 1 and 1.001, one unit running
# at 1e4: the score in mu gives sum(exp((t - mu) / 2)) = 2 failures, so
# mu = 2 * logsumexp(t / 2) - 2 ln 2.
t <- c(1, 1.001, 1e4)
m <- max(t / 2)
cat(sprintf("held scale: mu %.17g (1e4 - 2 ln 2 = %.17g)\n",
            2 * (m + log(sum(exp(t / 2 - m)))) - 2 * log(2), 1e4 - 2 * log(2)))

# Current status, ten units inspected once at each time: survreg on the 60
# rows (the unit found failed before 1e12 adds a term of 0 at any sensible
# location and is left out; survreg fails with it).
ti <- c(500, 700, 900, 1100, 1300, 1500); nf <- c(2, 4, 6, 8, 9, 10)
lo <- unlist(lapply(seq_along(ti), function(i) c(rep(NA, nf[i]), rep(ti[i], 10 - nf[i]))))
hi <- unlist(lapply(seq_along(ti), function(i) c(rep(ti[i], nf[i]), rep(NA, 10 - nf[i]))))
for (d in c("logistic", "extreme")) {
  s <- survreg(Surv(lo, hi, type = "interval2") ~ 1, dist = d, control = ctl)
  cat(sprintf("current status %s: %.10g %.10g loglik %.12g\n", d, coef(s), s$scale, s$loglik[1]))
}

# Exponential on aml (survival's data, the maintained group's 11 rows): the
# interval row (-5, 10] of weight 0 adds nothing.
a <- survreg(Surv(c(9, 13, 13, 18, 23, 28, 31, 34, 45, 48, 161),
                  c(1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0)) ~ 1, dist = "exponential")
cat(sprintf("aml exponential mean %.10g (423 / 7 = %.10g)\n", exp(coef(a)), 423 / 7))
# Normal with the scale held at 1: failures at 0 and 0, a unit running at 1e6.
# The score in the location, -2 mu + h(1e6 - mu), h the normal hazard (by the
# continued fraction of the Mills ratio so far out), and its information
# 2 + h (h - x), h - x = 1 / (x + 2 / (x + 3 / ...)) formed by itself.
excess <- function(x) { f <- x; for (k in 40:2) f <- x + k / f; 1 / f }
s <- function(mu) -2 * mu + (1e6 - mu) + excess(1e6 - mu)
mu <- uniroot(s, c(3e5, 4e5), tol = 1e-12)$root
x <- 1e6 - mu
cat(sprintf("held normal location %.17g, variance %.15g\n", mu,
            1 / (2 + (x + excess(x)) * excess(x))))
