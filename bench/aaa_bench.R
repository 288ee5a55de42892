# R timings on the data of bench/aaa_bench.cpp: Kendall's W of the 100
# rating columns (friedman.test) and tau-b of each column with the standard.
# Run: Rscript bench/aaa_bench.R
parts <- 1000; apps <- 10; trials <- 10
j <- 0:(parts * apps * trials - 1)
p <- j %% parts
standard <- p %% 5 + 1
noise <- (j * 7919 + 13) %% 7
r <- pmin(pmax(standard + ifelse(noise == 0, -1, ifelse(noise == 1, 1, 0)), 1), 5)
M <- matrix(r, nrow = parts)  # one column per trial and appraiser
std <- (0:(parts - 1)) %% 5 + 1
for (rep in 1:3) {
  t <- system.time({
    w <- friedman.test(t(M))$statistic
    tau <- apply(M, 2, function(x) cor(x, std, method = "kendall"))
  })
  cat(sprintf("friedman.test + 100 x cor(kendall), 1e5 rows: %.3f s elapsed, %.3f s CPU\n",
              t[["elapsed"]], t[["user.self"]] + t[["sys.self"]]))
}
