# Timing of R's lm on the data of regression_bench.cpp (BM_RegOutput: n rows, a constant
# and nine uniform predictors), for comparison with the benchmark figures.
set.seed(42)
for (n in c(1e4, 1e5, 1e6)) {
  X <- matrix(runif(n * 9, 0, 10), n, 9); y <- drop(3 + X %*% (0.5 * (2:10))) + rnorm(n)
  reps <- if (n == 1e6) 3 else 20
  t1 <- system.time(for (i in 1:reps) lm.fit(cbind(1, X), y))[["elapsed"]] / reps
  t2 <- system.time(for (i in 1:reps) summary(lm(y ~ X)))[["elapsed"]] / reps
  cat(sprintf("n=%g lm.fit %.2f ms, summary(lm) %.2f ms\n", n, 1000 * t1, 1000 * t2))
}
