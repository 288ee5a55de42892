# lm and anova on the rows of bench/doe_analyse_bench.cpp (run the benchmark
# with DOE_DUMP=<dir> first): the 2^7 design with every term of up to three
# factors (63 terms). Rscript bench/doe_analyse_bench.R <dir> [reps]
# Prints the minimum elapsed time of reps runs of lm + anova.
args <- commandArgs(TRUE)
dir <- args[1]
reps <- if (length(args) > 1) as.integer(args[2]) else 5
for (n in c(1280, 12800, 99968, 999936)) {
  d <- read.csv(file.path(dir, sprintf("doe_%d.csv", n)), header = FALSE,
                col.names = c("y", LETTERS[1:7]))
  job <- function() {
    f <- lm(y ~ (A + B + C + D + E + F + G)^3, data = d)
    anova(f)
    f
  }
  f <- job()
  el <- replicate(reps, system.time(job())[["elapsed"]])
  cat(sprintf("n = %d: lm + anova %.4f s (%d terms, SSE %.10g)\n", n, min(el),
              length(coef(f)) - 1, deviance(f)))
}
