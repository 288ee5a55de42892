# survreg on the rows of life_costs_requests.py (python3 life_costs_requests.py
# N DIR writes them): the Weibull regression of LDROutput with the same job's
# pooled fit and the fits of its two residual sets, and the Weibull-Arrhenius
# model of ALTOutput with its two residual fits (no stress has rows enough for
# a fit of its own). Usage: Rscript bench/life_costs.R DIR
library(survival)
dir <- commandArgs(TRUE)[1]
d <- read.csv(file.path(dir, "ldr_weibull.csv"), header = FALSE,
              col.names = c("t", "st", "x1", "x2"))
job <- function() {
  f <- survreg(Surv(t, st) ~ x1 + x2, data = d, dist = "weibull")
  survreg(Surv(t, st) ~ 1, data = d, dist = "weibull")
  r <- (log(d$t) - predict(f, type = "lp")) / f$scale
  survreg(Surv(exp(r), d$st) ~ 1, dist = "weibull")
  survreg(Surv(exp(exp(r)), d$st) ~ 1, dist = "exponential")
  f
}
f <- job()
el <- replicate(3, system.time(job())[["elapsed"]])
fit <- replicate(3, system.time(survreg(Surv(t, st) ~ x1 + x2, data = d,
                                        dist = "weibull"))[["elapsed"]])
cat(sprintf("LDR n = %d: survreg fit %.3f s, whole job %.3f s; shape %.8g, b %s\n", nrow(d),
            median(fit), median(el), 1 / f$scale, paste(sprintf("%.8g", coef(f)), collapse = " ")))
a <- read.csv(file.path(dir, "alt_own_stress.csv"), header = FALSE, col.names = c("t", "st", "s"))
a$x <- 11604.83 / (a$s + 273.16)
alt <- function() {
  f <- survreg(Surv(t, st) ~ x, data = a, dist = "weibull")
  r <- (log(a$t) - predict(f, type = "lp")) / f$scale
  survreg(Surv(exp(r), a$st) ~ 1, dist = "weibull")
  survreg(Surv(exp(r), a$st) ~ 1, dist = "exponential")
  f
}
g <- alt()
el <- replicate(3, system.time(alt())[["elapsed"]])
cat(sprintf("ALT n = %d: three fits %.3f s; shape %.8g, b %s\n", nrow(a), median(el),
            1 / g$scale, paste(sprintf("%.8g", coef(g)), collapse = " ")))
