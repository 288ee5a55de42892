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
design <- function(n) {
  i <- as.numeric(1:n)
  m <- c(7919, 104729, 1299709, 15485863, 179424673, 2038074743, 32452843, 49979687, 86028121)
  sapply(m, function(mj) ((i * mj) %% 1000003) / 1000)
}
response <- function(X) {
  i <- as.numeric(1:nrow(X))
  drop(X %*% (0.5 * (2:10))) + ((i * 7919) %% 1000) / 1000
}
X5 <- design(1e5); y5 <- response(X5)
cat("lm 1e5 x 10", t3(function() lm(y5 ~ X5)), "ms\n")
fit5 <- lm(X5[, 1] ~ X5[, -1])
d5 <- as.data.frame(X5); fitv <- lm(y5 ~ ., data = d5)
cat("car::vif (fit given)", t3(function() car::vif(fitv)), "ms\n")
cat("car::vif with its fit", t3(function() car::vif(lm(y5 ~ ., data = d5))), "ms\n")
X6 <- design(1e6); y6 <- response(X6)
cat("lm 1e6 x 10", t3(function() lm(y6 ~ X6)), "ms\n")
cat("MASS::boxcox, 41 lambdas", t3(function() MASS::boxcox(x ~ 1, lambda = seq(-2, 2, 0.1), plotit = FALSE)), "ms\n")
