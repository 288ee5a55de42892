# Expected numbers for equal_variances_test.cpp (two-variance F test,
# Bartlett and Levene tests). Run: Rscript equal_variances_ref.R
# Needs the package car.
options(digits = 15)

# Per-group part: mean, variance, size, simultaneous bounds of the standard
# deviation (each group uses (1 - level) / (2k) in each tail), SD.
groups <- function(y, g, level) {
  lv <- unique(as.character(g))
  k <- length(lv)
  a <- (1 - level) / (2 * k)
  t(sapply(lv, function(l) {
    x <- y[g == l]
    n <- length(x)
    v <- var(x)
    c(mean = mean(x), var = v, n = n,
      lo = sqrt((n - 1) * v / qchisq(a, n - 1, lower.tail = FALSE)),
      sd = sd(x),
      hi = sqrt((n - 1) * v / qchisq(1 - a, n - 1, lower.tail = FALSE)))
  }))
}

# F test as the library computes it: F = v1 / v2; the p-value takes the
# larger variance over the smaller, rounded to 6 decimals.
ftest <- function(v1, n1, v2, n2) {
  if (v1 > v2) { fm <- v1 / v2; d1 <- n1 - 1; d2 <- n2 - 1 }
  else { fm <- v2 / v1; d1 <- n2 - 1; d2 <- n1 - 1 }
  c(F = v1 / v2, p = 2 * pf(round(fm, 6), d1, d2, lower.tail = FALSE))
}

A <- c(10, 7, 20, 14, 14, 12, 10, 23, 17, 20, 14, 13)
B <- c(11, 17, 21, 11, 16, 14, 17, 17, 19, 21, 7, 13)
y <- c(A, B); g <- rep(c("A", "B"), each = 12)

cat("== FTestOutput(A, B, 0.95)\n")
print(groups(y, g, 0.95))
print(ftest(var(A), 12, var(B), 12))
cat("unrounded p (var.test):", var.test(A, B)$p.value, "\n")

cat("== FTestOutput(B, A, 0.90): smaller variance first\n")
print(groups(c(B, A), rep(c("B", "A"), each = 12), 0.90))
print(ftest(var(B), 12, var(A), 12))

cat("== FTestOutput_S(2.5, 10, 4, 16, 0.95)\n")
print(ftest(2.5^2, 10, 4^2, 16))
a <- 0.05 / 4
for (s in list(c(2.5, 10), c(4, 16))) {
  n <- s[2]; v <- s[1]^2
  cat(sqrt((n - 1) * v / qchisq(a, n - 1, lower.tail = FALSE)),
      sqrt((n - 1) * v / qchisq(1 - a, n - 1, lower.tail = FALSE)), "\n")
}

cat("== InsectSprays, 0.95\n")
print(groups(InsectSprays$count, InsectSprays$spray, 0.95))
bt <- bartlett.test(count ~ spray, InsectSprays)
cat("Bartlett:", bt$statistic, bt$p.value, "\n")
lt <- car::leveneTest(count ~ spray, InsectSprays)
cat("Levene:", lt[1, "F value"], lt[1, "Pr(>F)"], "\n")

cat("== Levene with a group of no spread: B, A, B, C order\n")
y2 <- c(5, 3, 5, 4, 5, 8, 7, 5, 6, 5, 9)
g2 <- c("B", "A", "B", "C", "B", "A", "C", "B", "A", "C", "A")
print(groups(y2, g2, 0.95))
lt2 <- car::leveneTest(y2, factor(g2, levels = unique(g2)))
cat("Levene:", lt2[1, "F value"], lt2[1, "Pr(>F)"], "\n")

# Two-sided p-value of a ratio below the median of its F distribution
# (n1 = 101, n2 = 2, s1 = 1.01, s2 = 1).
f <- round(1.01^2, 6); P <- pf(f, 100, 1, lower.tail = FALSE)
cat(sprintf("%.15g\n", 2 * min(P, 1 - P)))
