# Reference numbers of para_analysis_test.cpp: R's veteran data, cell type
# "large" (27 rows, one right-censored).
library(survival)
options(digits = 12)
d <- veteran[veteran$celltype == "large", ]
cat("times:", d$time, "\nstatus:", d$status, "\n")

# Weibull maximum likelihood; (intercept, log scale) to (scale, shape) by the
# delta method.
f <- survreg(Surv(time, status) ~ 1, data = d, dist = "weibull")
eta <- exp(coef(f)); beta <- 1 / f$scale
J <- diag(c(eta, -beta))
cat("Weibull P:", eta, beta, "\n"); print(J %*% vcov(f) %*% t(J))

# Shape held at 2: scale and its variance eta^2 / (r beta^2).
f2 <- survreg(Surv(time, status) ~ 1, data = d, dist = "weibull", scale = 0.5)
eta2 <- exp(coef(f2))
cat("held shape 2: P", eta2, " var1", vcov(f2)[1, 1] * eta2^2, eta2^2 / (sum(d$status) * 4), "\n")

# Exponential: the mean and its variance.
f3 <- survreg(Surv(time, status) ~ 1, data = d, dist = "exponential")
cat("Exponential P:", exp(coef(f3)), " var1", exp(coef(f3))^2 * vcov(f3)[1, 1], "\n")

# Least squares on the Weibull plot: median ranks (r - 0.3) / (n + 0.4) with
# the rank adjustment for censored rows; ln t regressed on ln(-ln(1 - F)).
o <- order(d$time); t <- d$time[o]; st <- d$status[o]; n <- length(t)
prev <- 0; r <- c(); tt <- c()
for (i in seq_len(n)) if (st[i] == 1) {
  prev <- prev + (n + 1 - prev) / (1 + n - i + 1); r <- c(r, prev); tt <- c(tt, t[i])
}
x <- log(tt); y <- log(-log(1 - (r - 0.3) / (n + 0.4)))
b <- coef(lm(x ~ y))
cat("least squares P:", exp(b[1]), 1 / b[2], " corr", cor(x, y), "\n")
cat("least squares, shape held at 2: P", exp(mean(x - y / 2)), "\n")
