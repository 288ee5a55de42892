# Reference numbers for probability_plot_test.cpp (yProbability.ProbPlotOutput
# and its p-value text). Run: Rscript tests/lifedata/probability_plot_ref.R
library(nortest)
options(digits = 15)

# Anderson-Darling statistic of x against the distribution function with
# log-CDF lF and log-survival lS, formed in log space as nortest does.
ad_stat <- function(x, lF, lS) {
  x <- sort(x)
  n <- length(x)
  -n - mean((2 * seq_len(n) - 1) * (lF(x) + rev(lS(x))))
}

# Normal, both parameters estimated: sample mean and sd, A and nortest's p.
x <- precip
cat("precip n", length(x), "mean", mean(x), "sd", sd(x), "\n")
print(ad.test(x))
cat("precip A", ad.test(x)$statistic, "p", ad.test(x)$p.value, "\n")

# Weibull with the shape held at 2: the ML scale is sqrt(mean(x^2)).
y <- warpbreaks$breaks
eta <- sqrt(mean(y^2))
A <- ad_stat(y, function(t) pweibull(t, 2, eta, log.p = TRUE),
             function(t) pweibull(t, 2, eta, lower.tail = FALSE, log.p = TRUE))
Ap <- A * (1 + 0.3 / length(y))
# The table W-F-T between 1.321 (0.05) and 1.591 (0.025).
p <- 0.05 + (0.025 - 0.05) * (Ap - 1.321) / (1.591 - 1.321)
cat("warpbreaks n", length(y), "eta", eta, "A", A, "A'", Ap, "p", p, "\n")

# The 149 normal scores plus a gross outlier: every term kept (nortest) and
# the statistic with the outlier's term dropped, as a naive sum would do.
z <- c(qnorm(ppoints(149)), 100)
n <- length(z); m <- mean(z); s <- sd(z)
cat("outlier A", ad.test(z)$statistic, "p", ad.test(z)$p.value, "\n")
zs <- sort(z)
h <- (2 * seq_len(n) - 1) * (log(pnorm(zs, m, s)) + rev(log(1 - pnorm(zs, m, s))))
cat("outlier A dropping infinite terms", -n - sum(h[is.finite(h)]) / n, "\n")
cat("ln(1 - F) of the outlier", pnorm(100, m, s, lower.tail = FALSE, log.p = TRUE),
    " 1 - F in double", 1 - pnorm(100, m, s), "\n")

# The formula rule at A* = 350 (A2 = 350, n = 1000) and its cap.
As <- 350 * (1 + 0.75 / 1000 + 2.25 / 1000^2)
cat("A* 350 formula", exp(1.2937 - 5.709 * As + 0.0186 * As^2), "\n")
cat("A* 0.1 formula", 1 - exp(-13.436 + 101.14 * 0.1 - 223.73 * 0.1^2), "\n")

# The other closed forms of the statistic on one sample, with the ML fits of
# survival::survreg where the fit is free.
library(survival)
w <- c(2.1, 3.4, 4.0, 5.2, 5.9, 6.3, 7.7, 8.1, 9.6, 12.4)
d <- rep(1, length(w))
fit <- function(dist) survreg(Surv(w, d) ~ 1, dist = dist)
wf <- fit("weibull"); eta <- exp(coef(wf)); beta <- 1 / wf$scale
cat("weibull eta", eta, "beta", beta, "A",
    ad_stat(w, function(t) pweibull(t, beta, eta, log.p = TRUE),
            function(t) pweibull(t, beta, eta, lower.tail = FALSE, log.p = TRUE)), "\n")
ef <- fit("exponential"); mu <- exp(coef(ef))
cat("exponential mean", mu, "A",
    ad_stat(w, function(t) pexp(t, 1 / mu, log.p = TRUE),
            function(t) pexp(t, 1 / mu, lower.tail = FALSE, log.p = TRUE)), "\n")
lf <- fit("logistic"); m <- coef(lf); s <- lf$scale
cat("logistic m", m, "s", s, "A",
    ad_stat(w, function(t) plogis(t, m, s, log.p = TRUE),
            function(t) plogis(t, m, s, lower.tail = FALSE, log.p = TRUE)), "\n")
llf <- fit("loglogistic"); m <- coef(llf); s <- llf$scale
cat("loglogistic m", m, "s", s, "A",
    ad_stat(w, function(t) plogis(log(t), m, s, log.p = TRUE),
            function(t) plogis(log(t), m, s, lower.tail = FALSE, log.p = TRUE)), "\n")
# Smallest extreme value of t: survreg's "extreme" is the same family.
sf <- fit("extreme"); m <- coef(sf); s <- sf$scale
psev <- function(t, lower) { u <- exp((t - m) / s); if (lower) log(-expm1(-u)) else -u }
cat("sev m", m, "s", s, "A",
    ad_stat(w, function(t) psev(t, TRUE), function(t) psev(t, FALSE)), "\n")
lw <- log(w)
cat("lognormal m", mean(lw), "s", sd(lw), "A", ad.test(lw)$statistic,
    "p", ad.test(lw)$p.value, "\n")

# Timing of nortest's ad.test on 1e5 normal values (the benchmark's peer).
set.seed(1)
big <- rnorm(1e5, 10, 2)
cat("ad.test 1e5 seconds", system.time(for (k in 1:20) ad.test(big))[["elapsed"]] / 20, "\n")

# Given parameters on the same sample (nothing fitted for the statistic).
ttab <- function(a, L, C) {
  if (a < C[1]) return(">0.25")
  if (a > C[length(C)]) return("above")
  i <- which(C >= a)[1]; if (i == 1) i <- 2
  L[i - 1] + (L[i] - L[i - 1]) * (a - C[i - 1]) / (C[i] - C[i - 1])
}
A <- ad_stat(w, function(t) pnorm(t, 5, 2.5, log.p = TRUE),
             function(t) pnorm(t, 5, 2.5, lower.tail = FALSE, log.p = TRUE))
cat("normal given (5, 2.5) A", A, "p N-T-T", ttab(A, c(0.25, 0.15, 0.10, 0.05, 0.025, 0.01, 0.005, 0.0025),
    c(1.072, 1.43, 1.743, 2.308, 2.898, 3.702, 4.324, 4.954)), "\n")
# A logistic with a tiny scale: exp((x - m) / s) overflows, its log does not.
A <- ad_stat(w, function(t) plogis(t, 6, 0.005, log.p = TRUE),
             function(t) plogis(t, 6, 0.005, lower.tail = FALSE, log.p = TRUE))
cat("logistic given (6, 0.005) A", A, "\n")
# The exponential fit with its p-value text from the table E-any.
ef_A <- ad_stat(w, function(t) pexp(t, 1 / 6.47, log.p = TRUE),
                function(t) pexp(t, 1 / 6.47, lower.tail = FALSE, log.p = TRUE))
cat("exponential A' ", ef_A * 1.06, "p", ttab(ef_A * 1.06,
    c(0.25, 0.20, 0.15, 0.10, 0.05, 0.025, 0.01, 0.005, 0.0025),
    c(0.736, 0.816, 0.916, 1.062, 1.321, 1.591, 1.959, 2.244, 2.534)), "\n")
# Exponential with the mean given as 5: the statistic at mean 5.
A <- ad_stat(w, function(t) pexp(t, 1 / 5, log.p = TRUE),
             function(t) pexp(t, 1 / 5, lower.tail = FALSE, log.p = TRUE))
cat("exponential given 5 A", A, "A'", A * 1.06, "\n")
# The middle branches of the formula rule.
for (a in c(0.3, 0.5, 2)) {
  p <- if (a < 0.34) 1 - exp(-8.318 + 42.796 * a - 59.938 * a^2) else
         if (a < 0.6) exp(0.9177 - 4.279 * a - 1.38 * a^2) else exp(1.2937 - 5.709 * a + 0.0186 * a^2)
  cat("formula A*", a, "p", p, "\n")
}
cat("logistic T-T n 10 A2 2: A'", (0.6 * 10 * 2 - 1.8) / (0.6 * 10 - 1), "\n")
cat("warpbreaks", paste(warpbreaks$breaks, collapse = ", "), "\n")
cat("precip", paste(as.numeric(precip), collapse = ", "), "\n")
# Bands: with the scale held at 3 the mean's variance is 9 / n; with both
# given the band keeps the free fit's variance of the mean, sigma_ML^2 / n.
cat("half-width, scale held at 3:", 3 / sqrt(10) * qnorm(0.975),
    " free fit:", sqrt(mean((w - mean(w))^2) / 10) * qnorm(0.975), "\n")
