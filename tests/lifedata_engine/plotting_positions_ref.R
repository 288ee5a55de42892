# Reference values of the plotting positions and the least-squares
# probability-plot fits (plotting_positions_test.cpp): lm of the time scale on
# the probability scale, cor of the two, survfit for the product-limit
# survival.
suppressMessages(library(survival))
p17 <- function(label, v) cat(label, ":", sprintf("%.17g", v), "\n")

t4 <- c(10, 20, 30, 40)
# Rows 10 F, 20 S, 30 F, 40 F: adjusted ranks 1, 7/3, 11/3.
p17("median rank, one suspension", (c(1, 7 / 3, 11 / 3) - 0.3) / 4.4)
km <- survfit(Surv(t4, c(1, 0, 1, 1)) ~ 1)
p17("product-limit survival (KM factors)", km$surv)
# Herd-Johnson factors (n - i + 1) / (n - i + 2) on rows 1, 3, 4.
s_hj <- cumprod(c(4 / 5, 2 / 3, 1 / 2))
p17("Herd-Johnson, one suspension", 1 - s_hj)
s_km <- c(3 / 4, 3 / 8, 0)
p17("Modified Kaplan-Meier, one suspension", 1 - (c(1, s_km[1:2]) + s_km) / 2)

fit <- function(x, y) {
  f <- lm(x ~ y)
  c(coef(f), cor(x, y))
}
F4 <- ((1:4) - 0.3) / 4.4
wy <- log(-log(1 - F4))
ny <- qnorm(F4)
ly <- log(F4 / (1 - F4))
w <- fit(log(t4), wy)
p17("Weibull eta, beta, corr", c(exp(w[1]), 1 / w[2], w[3]))
p17("Weibull, shape held at 2: eta", exp(mean(log(t4)) - mean(wy) / 2))
p17("Smallest Extreme Value mu, sigma, corr", fit(t4, wy))
p17("Exponential theta", -coef(lm(t4 ~ 0 + log(1 - F4))))
p17("Normal mu, sigma, corr", fit(t4, ny))
p17("Lognormal mu, sigma, corr", fit(log(t4), ny))
p17("Logistic mu, sigma, corr", fit(t4, ly))
p17("Loglogistic mu, sigma, corr", fit(log(t4), ly))
p17("Normal, Herd-Johnson: mu, sigma, corr", fit(t4, qnorm((1:4) / 5)))
p17("Normal, sigma held at 10: mu", mean(t4) - 10 * mean(ny))

# Rows 10 F, 20 S, 30 F, 40 F and a left-censored row (MV, 25]: sorted by
# start the left-censored row is last; ranks 1, 2.25, 3.5, 4.75 of n = 5. The
# line takes the first three points only.
F5 <- (c(1, 2.25, 3.5, 4.75) - 0.3) / 5.4
w <- fit(log(c(10, 30, 40)), log(-log(1 - F5[1:3])))
p17("left-censored row: Weibull eta, beta, corr", c(exp(w[1]), 1 / w[2], w[3]))
p17("left-censored row: its F", F5[4])

# Complete 0, 10, 20, 30, 40: the failure at 0 has no logarithm.
F5c <- ((1:5) - 0.3) / 5.4
w <- fit(log(t4), log(-log(1 - F5c[2:5])))
p17("failure at 0: Weibull eta, beta, corr", c(exp(w[1]), 1 / w[2], w[3]))
