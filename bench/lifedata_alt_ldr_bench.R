# survreg on the rows of lifedata_alt_ldr_bench.cpp (run the benchmark with
# ALT_LDR_DUMP=<dir> first; Rscript lifedata_alt_ldr_bench.R <dir>).
library(survival)
dir <- commandArgs(TRUE)[1]
for (n in c(10000, 100000)) {
  a <- read.csv(file.path(dir, sprintf("paraml_alt_%d.csv", n)), header = FALSE)
  x <- 11604.83 / (a$V3 + 273.16)
  fa <- survreg(Surv(a$V1, a$V2) ~ x, dist = "weibull")
  ta <- replicate(5, system.time(survreg(Surv(a$V1, a$V2) ~ x, dist = "weibull"))[["elapsed"]])
  cat(n, "Weibull|Arrhenius", sprintf("%.4f", median(ta)), "s", sprintf("%.10g", c(1 / fa$scale, coef(fa))), "\n")
  d <- read.csv(file.path(dir, sprintf("paraml_ldr_%d.csv", n)), header = FALSE)
  fl <- survreg(Surv(V1, V2) ~ V3 + V4 + V5 + V6 + V7, data = d, dist = "lognormal")
  tl <- replicate(5, system.time(survreg(Surv(V1, V2) ~ V3 + V4 + V5 + V6 + V7, data = d,
                                               dist = "lognormal"))[["elapsed"]])
  cat(n, "LDRLognormal", sprintf("%.4f", median(tl)), "s", sprintf("%.10g", c(fl$scale, coef(fl))), "\n")
}
