# R timings on the data of bench/capability_bench.cpp (the same formulas).
# Run: Rscript bench/capability_bench.R
tm <- function(label, expr, reps = 5) {
  e <- substitute(expr); env <- parent.frame()
  t <- sapply(seq_len(reps), function(r) system.time(eval(e, env))[["elapsed"]])
  cat(sprintf("%-62s min %6.3f s, median %6.3f s\n", label, min(t), median(t)))
}
N <- 1e6
i <- 1:N
y <- 10 + ((i * 7919) %% 1000003) / 1000003 + 0.2 * sin((i - 1) %/% 5)
g <- (i - 1) %/% 5
usl <- 11.2; lsl <- 9.8
c4 <- function(n) sqrt(2 / (n - 1)) * exp(lgamma(n / 2) - lgamma((n - 1) / 2))
tm("normal capability, 1e6 rows (pooled sigma, sd, pnorm, counts)", {
  n <- tabulate(g + 1); s <- rowsum(y, g); ss <- rowsum(y^2, g)
  df <- sum(n - 1)
  s_w <- sqrt(sum(ss - s^2 / n) / df) / c4(df + 1)
  m <- mean(y); s_o <- sd(y) / c4(N)
  z <- c((usl - m) / s_w, (m - lsl) / s_w, (usl - m) / s_o, (m - lsl) / s_o)
  e <- 1e6 * pnorm(-z)
  obs <- c(sum(y > usl), sum(y < lsl)) * 1e6 / N
})
tm("moving-range sigma of 1e6 values", mean(abs(diff(y))) / 1.128)
tm("histogram counts, 1e6 rows (findInterval)",
   tabulate(findInterval(y, seq(9.65, 11.35, by = 0.1)) + 1))
n <- 1e4
k <- 1:n
size <- 100 + (k * 7919) %% n
x <- floor(0.02 * size) + k %% 5
p <- sum(x) / sum(size)
tm("2 x 1e4 F quantiles (qf), rate chart limits", {
  X <- p * size
  fl <- qf(0.025, trunc(2 * X), trunc(2 * (size - X + 1)))
  fu <- qf(0.975, trunc(2 * (X + 1)), trunc(2 * (size - X)))
})
n <- 1e5
k <- 1:n
d <- (k * 31) %% 13
tm("binomial plot, 1e5 samples of 200 (table, ranks, qbinom)", {
  t <- table(d); first <- cumsum(c(1, head(t, -1))); mid <- (2 * first + t - 1) / 2
  qbinom((mid - 0.375) / (n + 0.25), 200, mean(d / 200))
})
d <- (k * 17) %% 21
tm("Poisson plot, 1e5 samples of 5 (table, ranks, qpois)", {
  t <- table(d); first <- cumsum(c(1, head(t, -1))); mid <- (2 * first + t - 1) / 2
  qpois((mid - 0.375) / (n + 0.25), mean(d))
})
