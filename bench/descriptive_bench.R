# R beside BM_RandomOutput: 10^5 draws of the same large counts.
set.seed(1)
t <- function(label, expr) {
  s <- system.time(for (i in 1:5) force(eval(expr)))[["elapsed"]] / 5
  cat(sprintf("%-28s %8.1f ms\n", label, 1000 * s))
}
t("Binomial1E8", quote(rbinom(1e5, 1e8, 0.3)))
t("HypergeometricPopulation4E9", quote(rhyper(1e5, 2e9, 2e9, 2e9)))
