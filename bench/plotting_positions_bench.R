# R timings on the data of bench/plotting_positions_bench.cpp (the same
# formula): sort, Benard positions, lm of the time scale on the probability
# scale, cor. Each figure is the mean of `reps` runs.
# Run: Rscript bench/plotting_positions_bench.R
rows <- function(n, susp) {
  i <- 1:n
  u <- (i * 0.6180339887498949) %% 1
  t <- 100 * (-log(1 - u))^(1 / 1.5)
  list(t = t, failed = !(susp & i %% 5 == 0))
}
# Adjusted ranks of the failures in sorted order (a loop, as the ranks chain).
adjusted <- compiler::cmpfun(function(failed) {
  n <- length(failed); r <- numeric(sum(failed)); prev <- 0; incr <- 0; k <- 0
  for (i in seq_len(n)) {
    if (failed[i]) {
      if (incr == 0) incr <- (n + 1 - prev) / (n - i + 2)
      prev <- prev + incr; k <- k + 1; r[k] <- prev
    } else incr <- 0
  }
  r
})
work <- function(d, dist) {
  o <- order(d$t); ts <- d$t[o]; fl <- d$failed[o]; n <- length(ts)
  r <- if (all(fl)) seq_len(n) else adjusted(fl)
  F <- (r - 0.3) / (n + 0.4)
  tf <- ts[fl]
  if (dist == "Weibull") { x <- log(tf); y <- log(-log(1 - F)) } else { x <- tf; y <- qnorm(F) }
  f <- lm(x ~ y); cc <- cor(x, y)
  c(coef(f), cc)
}
tm <- function(label, d, dist, reps) {
  t <- system.time(for (k in seq_len(reps)) work(d, dist))
  cat(sprintf("%-40s %8.4f s elapsed, %8.4f s CPU\n", label, t[["elapsed"]] / reps,
              (t[["user.self"]] + t[["sys.self"]]) / reps))
}
for (n in c(1e5, 1e6)) {
  reps <- if (n < 1e6) 20 else 5
  tm(sprintf("Weibull, complete, n = %g", n), rows(n, FALSE), "Weibull", reps)
  tm(sprintf("Weibull, 20 %% suspended, n = %g", n), rows(n, TRUE), "Weibull", reps)
}
tm("Normal, complete, n = 1e6", rows(1e6, FALSE), "Normal", 5)
