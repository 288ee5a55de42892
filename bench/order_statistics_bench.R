# R timings on the data of order_statistics_bench.cpp (medians of 3 rounds).
t3 <- function(f) median(replicate(3, system.time(f())[["elapsed"]])) * 1000
val <- function(n) { i <- as.numeric(1:n); ((i * 7919) %% 1000003) / 1000 }
for (n in c(1e6, 1e7)) {
  x <- val(n)
  cat("quantile", n, t3(function() quantile(x, c(.25, .5, .75), type = 6)), "ms\n")
}
x <- val(1e6)
cat("summary+sd+quantile", t3(function() { summary(x); sd(x); quantile(x, c(.25, .5, .75), type = 6) }), "ms\n")
g5 <- factor((as.numeric(1:1e6) * 104729) %% 5)
g10 <- factor((as.numeric(1:1e6) * 104729) %% 10)
cat("mood (group medians + table + chisq)", t3(function() { m <- median(x); chisq.test(table(g5, x > m)) }), "ms\n")
cat("levene (car)", t3(function() car::leveneTest(x, g10)), "ms\n")
cat("kruskal", t3(function() kruskal.test(x, g5)), "ms\n")
cat("hist", t3(function() hist(x, plot = FALSE)), "ms\n")
