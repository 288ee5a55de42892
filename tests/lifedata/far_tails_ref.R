# Reference numbers of far_tails_test.cpp: survreg fits of R's standard data
# sets in the seven families, and the four fits that start far from the
# optimum. Run from the repository root; writes tests/data/survival_sets.csv
# (set, time, event, x1, x2: ovarian age and rx, lung ph.karno).
library(survival)
options(digits = 12)
vec <- function(x) paste0("{", paste(format(x, digits = 15), collapse = ", "), "}")
fams <- c(Weibull = "weibull", Exponential = "exponential",
          "Smallest Extreme Value" = "extreme", Normal = "gaussian",
          Lognormal = "lognormal", Logistic = "logistic", Loglogistic = "loglogistic")
# survreg's (intercept, scale) as the plain parameter vector.
plain <- function(fit, fam) {
  a <- unname(coef(fit)[1]); s <- fit$scale
  switch(fam, Weibull = c(exp(a), 1 / s), Exponential = exp(a), c(a, s))
}
set.seed(43)
far <- c(round(rnorm(30, 100, 1), 2), rep(300, 4))
farst <- c(rep(1, 30), rep(0, 4))
sets <- list(
  aml = list(t = aml$time, d = aml$status),
  ovarian = list(t = ovarian$futime, d = ovarian$fustat),
  veteran = list(t = veteran$time, d = veteran$status),
  lung = list(t = lung$time, d = as.integer(lung$status == 2)),
  far = list(t = far, d = farst))
csv <- rbind(
  data.frame(set = "aml", time = aml$time, event = aml$status, x1 = NA, x2 = NA),
  data.frame(set = "ovarian", time = ovarian$futime, event = ovarian$fustat,
             x1 = ovarian$age, x2 = ovarian$rx),
  data.frame(set = "veteran", time = veteran$time, event = veteran$status, x1 = NA, x2 = NA),
  data.frame(set = "lung", time = lung$time, event = as.integer(lung$status == 2),
             x1 = lung$ph.karno, x2 = NA),
  data.frame(set = "far", time = far, event = farst, x1 = NA, x2 = NA))
write.csv(csv, "tests/data/survival_sets.csv", row.names = FALSE, na = "", quote = FALSE)
for (nm in names(sets)) {
  s <- sets[[nm]]
  for (f in names(fams)) {
    fit <- survreg(Surv(s$t, s$d) ~ 1, dist = fams[[f]])
    cat(sprintf("  %s %s %s\n", nm, f, vec(plain(fit, f))))
  }
}
# aml Normal: the variance of mu.
fit <- survreg(Surv(time, status) ~ 1, data = aml, dist = "gaussian")
cat("aml normal var(mu) ", format(vcov(fit)[1, 1], digits = 15), "\n")
# Eight rows, Weibull on ln t, location linear in the stress.
t1 <- c(3, 5, 8, NA, 12, 6, 9, 4); t2 <- c(3, 5, 8, 7, NA, 6, 9, 4)
st <- c(40, 40, 60, 60, 80, 80, 40, 60)
fit <- survreg(Surv(t1, t2, type = "interval2") ~ st, dist = "weibull")
cat("eight: shape", format(1 / fit$scale, digits = 15), "b", vec(coef(fit)),
    "loglik", format(fit$loglik[2], digits = 15), "var(b)", vec(vcov(fit)[1:2, 1:2]), "\n")
# ovarian, LDR Weibull on (rx, age) and on (age, rx).
for (f in list(Surv(futime, fustat) ~ rx + age, Surv(futime, fustat) ~ age + rx)) {
  fit <- survreg(f, data = ovarian, dist = "weibull")
  cat("ovarian: shape", format(1 / fit$scale, digits = 15), "b", vec(coef(fit)),
      "se", vec(sqrt(diag(vcov(fit)))[1:3]), "\n")
}
# lung, lognormal, ln(ph.karno).
l <- lung[!is.na(lung$ph.karno), ]
fit <- survreg(Surv(time, status == 2) ~ log(ph.karno), data = l, dist = "lognormal")
cat("lung: sigma", format(fit$scale, digits = 15), "b", vec(coef(fit)),
    "var(b)", vec(vcov(fit)[1:2, 1:2]), "\n")
# The tails on the standardised scale.
z <- c(-40, -5, 0, 8, 20, 37, 38, 50)
cat("normal upper", vec(pnorm(z, lower.tail = FALSE, log.p = TRUE)), "\n")
cat("logistic upper", vec(plogis(c(-40, 0, 40, 800), lower.tail = FALSE, log.p = TRUE)), "\n")
cat("logistic lower", vec(plogis(c(-800, -40, 0, 40), log.p = TRUE)), "\n")
ev <- c(-800, -30, -18, -1, 0, 3)
cat("extreme lower", vec(ifelse(ev < -700, ev, log(-expm1(-exp(ev))))), "\n")
ld <- function(a, b) a + log1p(-exp(b - a))
cat("normal (8, 9]", format(ld(pnorm(8, lower.tail = FALSE, log.p = TRUE),
                               pnorm(9, lower.tail = FALSE, log.p = TRUE)), digits = 15),
    "(-41, -40]", format(ld(pnorm(-40, log.p = TRUE), pnorm(-41, log.p = TRUE)), digits = 15),
    "(-1, 2]", format(log(pnorm(2) - pnorm(-1)), digits = 15), "\n")
cat("logistic (30, 31]", format(ld(plogis(30, lower.tail = FALSE, log.p = TRUE),
                                   plogis(31, lower.tail = FALSE, log.p = TRUE)), digits = 15),
    "extreme (-40, -39]", format(ld(-39 - exp(-39) / 2, -40 - exp(-40) / 2), digits = 15),
    "(2, 3]", format(-exp(2) + log(-expm1(exp(2) - exp(3))), digits = 15), "\n")
