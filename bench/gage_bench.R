# R timings on the data of bench/gage_bench.cpp (the same formula).
# Run: Rscript bench/gage_bench.R [skip100]
args <- commandArgs(TRUE)
crossed <- function(n, parts, ops) {
  j <- 0:(n - 1)
  perm <- (j * 7919) %% n
  cell <- perm %% (parts * ops)
  a <- cell %/% ops; b <- cell %% ops
  data.frame(y = 100 + 0.01 * a + 0.02 * b + ((j * 31) %% 997) / 997,
             part = factor(paste0("part-", a)), op = factor(paste0("op-", b)))
}
tm <- function(label, expr) {
  t <- system.time(expr)
  cat(sprintf("%-60s %8.3f s elapsed, %8.3f s CPU\n", label, t[["elapsed"]],
              t[["user.self"]] + t[["sys.self"]]))
}
d <- crossed(1e5, 10, 10)
tm("anova(lm(y ~ part * op)), 1e5 rows, 10 x 10", anova(lm(y ~ part * op, d)))
if (!("skip100" %in% args)) {
  d <- crossed(1e5, 100, 10)
  tm("anova(lm(y ~ part * op)), 1e5 rows, 100 x 10", anova(lm(y ~ part * op, d)))
}
d <- crossed(1e6, 10000, 10)
tm("tapply cell means, 1e6 rows, 10000 x 10", tapply(d$y, list(d$part, d$op), mean))
d <- crossed(1e5, 1000, 10)
tm("averages and ranges (tapply), 1e5 rows, 1000 x 10", {
  R <- tapply(d$y, list(d$part, d$op), function(v) max(v) - min(v))
  om <- tapply(d$y, d$op, mean); pm <- tapply(d$y, d$part, mean)
})
tm("plot data (tapply means + order), 1e5 rows, 1000 x 10", {
  pm <- tapply(d$y, d$part, mean); om <- tapply(d$y, d$op, mean)
  cm <- tapply(d$y, list(d$part, d$op), mean)
  o <- order(d$op, d$part)
})
n <- 1e5; j <- 0:(n - 1); k <- ((j * 7919) %% n) %% 100
ref <- k + 1; y <- ref * 1.001 + ((j * 31) %% 997) / 9970
bias <- y - ref
tm("lm(bias ~ ref) + t.test per reference, 1e5 rows, 100 parts", {
  s <- summary(lm(bias ~ ref))
  p <- sapply(split(bias, ref), function(b) t.test(b)$p.value)
})
