# Reference of tests/lifedata_engine/exponential_maximum_test.cpp: the mean of a plain
# exponential at its maximum on current-status rows, from the root of its score and from survreg.
# Current-status exponential: the mean at the maximum, as the root of the score in the rate.
t <- c(0.5, 1.2, 2.0, 3.1, 4.4, 0.8, 1.9, 2.7, 3.6, 5.2, 6.0, 0.3)
failed <- c(0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0)
w <- c(1, 2, 1, 1, 3, 1, 1, 2, 1, 1, 1, 4)
score <- function(l) sum(w * ifelse(failed == 1, t / expm1(l * t), -t))
r <- uniroot(score, c(1e-3, 10), tol = 1e-300, maxiter = 10000)
print(1 / r$root, digits = 17)
# the same rows in unit 1e6
r6 <- uniroot(function(l) score(l * 1e6) , c(1e-9, 1e-5), tol = 1e-300, maxiter = 10000)
print(1 / r6$root, digits = 17)
# survreg on the same rows (left-censored: (NA, t]; running: (t, NA)).
library(survival)
lo <- ifelse(failed == 1, NA, t)
hi <- ifelse(failed == 1, t, NA)
fit <- survreg(Surv(lo, hi, type = "interval2") ~ 1, weights = w, dist = "exponential",
               control = survreg.control(rel.tolerance = 1e-14, maxiter = 100))
print(exp(coef(fit)), digits = 17)
