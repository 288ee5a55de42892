# Reference for flat_limit_test.cpp: the Weibull maximum of the 3000
# current-status rows (survreg on interval2 rows, (NA, t] failed by the
# inspection, (t, NA) still running), to 1e-12.
library(survival)
n <- 3000
i <- 1:n
u <- (0.6180339887498949 * i) %% 1
t <- 1000 * sqrt(-log(1 - u))
c <- (0.3 + 1.4 * (i - 0.5) / n) * 1000 * sqrt(log(2))
failed <- t <= c
lo <- ifelse(failed, NA, c)
hi <- ifelse(failed, c, NA)
f <- survreg(Surv(lo, hi, type = "interval2") ~ 1, dist = "weibull",
             control = survreg.control(rel.tolerance = 1e-12, maxiter = 200))
cat(sprintf("scale %.10g shape %.10g loglik %.12g failed %d\n",
            exp(coef(f)), 1 / f$scale, f$loglik[2], sum(failed)))
# The same rows with times in a unit 6.43 times larger (scale 6430): the
# maximum scaled (as the test takes it).
f2 <- survreg(Surv(lo * 6.43, hi * 6.43, type = "interval2") ~ 1, dist = "weibull",
              control = survreg.control(rel.tolerance = 1e-12, maxiter = 200))
cat(sprintf("eta 6430: scale %.10g shape %.10g\n", exp(coef(f2)), 1 / f2$scale))
