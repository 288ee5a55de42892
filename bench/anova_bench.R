# R on the shape of anova_bench.cpp's two-way analysis: 10^6 rows in a
# balanced 10 x 10 layout in random order, anova(lm(y ~ f1 * f2)); best of 3.
# (The 1000 x 10 and 1000 x 1000 layouts are beyond lm's model matrix.)
set.seed(7)
best <- function(f) min(replicate(3, system.time(f())["elapsed"]))
n <- 1e6; k1 <- 10; k2 <- 10
cell <- sample(rep_len(0:(k1 * k2 - 1), n))
a <- cell %/% k2; b <- cell %% k2
d <- data.frame(y = 100 + 0.01 * a + 0.02 * b + rnorm(n),
                f1 = factor(paste0("part-", a)), f2 = factor(paste0("op-", b)))
cat("two-way 10 x 10, n = 1e6, best of 3:", best(function() anova(lm(y ~ f1 * f2, d))), "s\n")

# The additive residuals of anova_bench.cpp's many-levels rows: 10^5 rows
# whose levels are drawn at random from 1000 (then 4000) per factor, made by
# the issue's generator (python3 -c "import json, random; n, L = 100000, ...")
# and written as CSV with columns y, f1, f2. lm's model matrix at 1000 levels
# is 10^5 x 2000 (1.6 GB): 1561 s here on a loaded machine (8 cores shared by
# about 45 jobs), where kovex took 0.5 s of CPU. At 4000 levels it is 6.4 GB
# and its QR beyond reach, and Matrix's sparse QR ran for 40 minutes without
# an end (the random design fills its factor); the sparse normal equations
# (CHOLMOD) took 48 s of CPU and 721 MB, with residuals whose level sums reach
# 2.7e-8 (kovex: 1.5e-14, 5.8 s of CPU, 158 MB).
for (csv in c("levels1000.csv", "levels4000.csv")) {
  if (!file.exists(csv)) next
  d <- read.csv(csv, colClasses = c("numeric", "character", "character"))
  d$f1 <- factor(d$f1, levels = unique(d$f1)); d$f2 <- factor(d$f2, levels = unique(d$f2))
  if (nlevels(d$f1) <= 1000) {
    t <- system.time(r <- residuals(lm(y ~ f1 + f2, d)))["elapsed"]
    cat(csv, "lm:", t, "s\n")
  }
  X <- Matrix::sparse.model.matrix(~ f1 + f2, d)
  t <- system.time({
    b <- Matrix::solve(Matrix::crossprod(X), Matrix::crossprod(X, d$y))
    rs <- d$y - as.numeric(X %*% b)
  })["elapsed"]
  cat(csv, "sparse normal equations:", t, "s\n")
  write.table(format(rs, digits = 17), paste0("resid-", csv), row.names = FALSE,
              col.names = FALSE, quote = FALSE)
}
