# R timings on the data of bench/probplot_bench.cpp: nortest's ad.test alone
# (mean and SD, the statistic and its p-value), and with the least-squares
# probability-plot line and survreg's normal fit that ProbPlotOutput also
# makes. Each figure is the mean of `reps` runs.
# Run: Rscript bench/probplot_bench.R
library(nortest)
library(survival)
n <- 1e5
u <- ((1:n) * 0.6180339887498949) %% 1
u[u <= 0] <- 0.5
y <- 10 + 2 * qnorm(u)
reps <- 20
t_ad <- system.time(for (k in 1:reps) ad.test(y))[["elapsed"]] / reps
whole <- function() {
  ad.test(y)
  ys <- sort(y); F <- (seq_len(n) - 0.3) / (n + 0.4)
  lm(ys ~ qnorm(F))
  survreg(Surv(y) ~ 1, dist = "gaussian")
}
t_all <- system.time(for (k in 1:5) whole())[["elapsed"]] / 5
cat(sprintf("n = %d: ad.test %.4f s; with plot line and survreg fit %.4f s\n", n, t_ad, t_all))
