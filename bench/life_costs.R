# survreg on the rows of life_costs_requests.py (python3 life_costs_requests.py
# N DIR writes them): the Weibull regression of LDROutput with the same job's
# pooled fit and the fits of its two residual sets, and the Weibull-Arrhenius
# model of ALTOutput with its two residual fits (no stress has rows enough for
# a fit of its own). The residual sets are those of the command: the
# standardized residual r = (ln t - location) / scale fitted as a Smallest
# Extreme Value (a Weibull on e^r), the Cox-Snell residual -ln S = e^r as an
# Exponential. Each figure is the median of three runs after one untimed run,
# as CPU time (user + system of this process; R's BLAS here is single-threaded,
# check sessionInfo()) and as elapsed time, which a loaded machine inflates.
# Reading the CSV is not timed. Usage: Rscript bench/life_costs.R DIR
library(survival)
dir <- commandArgs(TRUE)[1]
# Median CPU and elapsed seconds of three evaluations of expr.
timed <- function(expr) {
  e <- substitute(expr)
  env <- parent.frame()
  runs <- replicate(3, {
    st <- system.time(eval(e, env))
    c(cpu = st[["user.self"]] + st[["sys.self"]], wall = st[["elapsed"]])
  })
  apply(runs, 1, median)
}
say <- function(label, tm) sprintf("%s CPU %.3f s (elapsed %.3f s)", label, tm[["cpu"]], tm[["wall"]])
d <- read.csv(file.path(dir, "ldr_weibull.csv"), header = FALSE,
              col.names = c("t", "st", "x1", "x2"))
job <- function() {
  f <- survreg(Surv(t, st) ~ x1 + x2, data = d, dist = "weibull")
  survreg(Surv(t, st) ~ 1, data = d, dist = "weibull")
  r <- (log(d$t) - predict(f, type = "lp")) / f$scale
  survreg(Surv(exp(r), d$st) ~ 1, dist = "weibull")
  survreg(Surv(exp(r), d$st) ~ 1, dist = "exponential")
  f
}
f <- job()
whole <- timed(job())
fit <- timed(survreg(Surv(t, st) ~ x1 + x2, data = d, dist = "weibull"))
cat(sprintf("LDR n = %d: survreg %s, %s; shape %.8g, b %s\n", nrow(d), say("fit", fit),
            say("whole job", whole), 1 / f$scale,
            paste(sprintf("%.8g", coef(f)), collapse = " ")))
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
three <- timed(alt())
afit <- timed(survreg(Surv(t, st) ~ x, data = a, dist = "weibull"))
cat(sprintf("ALT n = %d: survreg %s, %s; shape %.8g, b %s\n", nrow(a), say("fit", afit),
            say("three fits", three), 1 / g$scale,
            paste(sprintf("%.8g", coef(g)), collapse = " ")))
