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
