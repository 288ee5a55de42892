# Reference numbers for the product-limit and Turnbull tests (nonpar_test.cpp).
library(survival)
options(digits = 15)

# Product-limit table with weights (FA), plain Greenwood bounds.
t <- c(12, 5, 20, 10, 8, 15, 12)
ev <- c(1, 1, 0, 1, 0, 1, 0)
w <- c(1, 1, 2, 2, 1, 1, 1)
fit <- survfit(Surv(t, ev) ~ 1, weights = w, conf.type = "plain", conf.int = 0.95)
s <- summary(fit)
print(data.frame(time = s$time, n = s$n.risk, d = s$n.event, F = 1 - s$surv, se = s$std.err,
                 FL = pmax(0, 1 - s$upper), FU = pmin(1, 1 - s$lower)))
tab <- summary(fit, rmean = "common")$table
print(tab)
# The mean's standard error with the factor totF / (totF - 1).
totF <- sum(w * ev)
se <- tab[["se(rmean)"]] * sqrt(totF / (totF - 1))
z <- qnorm(0.975)
print(c(rmean = tab[["rmean"]], se = se, lo = tab[["rmean"]] - z * se, hi = tab[["rmean"]] + z * se))

# One failure among censored units.
fit1 <- survfit(Surv(c(4, 7, 9, 11), c(0, 1, 0, 0)) ~ 1, conf.type = "plain")
print(summary(fit1)$std.err)
print(summary(fit1, rmean = "common")$table[["rmean"]])

# Ties with weights: the same weighted rows ungrouped give the same se(rmean).
t2 <- c(3, 3, 5, 6, 6, 8, 9); e2 <- c(1, 1, 0, 1, 1, 1, 0); w2 <- c(2, 1, 1, 3, 1, 2, 1)
fit2 <- survfit(Surv(t2, e2) ~ 1, weights = w2)
tab2 <- summary(fit2, rmean = "common")$table
totF2 <- sum(w2 * e2)
print(c(rmean = tab2[["rmean"]], se = tab2[["se(rmean)"]] * sqrt(totF2 / (totF2 - 1))))

# Turnbull on inspection intervals (type "interval2"; NA is the open end).
L <- c(100, 0, 300, 200); R <- c(200, 100, NA, 300); f <- c(5, 3, 8, 4)
ft <- survfit(Surv(L, R, type = "interval2") ~ 1, weights = f)
print(data.frame(time = ft$time, surv = ft$surv, se = ft$std.err * ft$surv))
n <- sum(f); p <- f / n
print(sqrt(p * (1 - p) / n))
