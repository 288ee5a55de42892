# R on the data of nonpar_bench.cpp (same recipe; R's generator differs).
library(survival)
rc <- function(n) {
  t <- round(1000 * (-log(1 - runif(n)))^(1 / 1.5)) / 10
  data.frame(t = pmin(t, 150), e = as.numeric(t < 150))
}
set.seed(33)
for (n in c(1e5, 1e6)) {
  d <- rc(n)
  el <- system.time(for (k in 1:3) s <- summary(survfit(Surv(t, e) ~ 1, data = d, conf.type = "plain"), rmean = "common"))[["elapsed"]] / 3
  cat("survfit + summary, n =", n, ":", el, "s\n")
}
d <- rc(1e5)
L <- ifelse(d$e == 1, 10 * floor(d$t / 10), 150)
R <- ifelse(d$e == 1, L + 10, NA)
el <- system.time(ft <- survfit(Surv(L, R, type = "interval2") ~ 1))[["elapsed"]]
cat("Turnbull survfit, n = 1e5:", el, "s\n")
