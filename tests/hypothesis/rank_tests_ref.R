# Reference numbers for the sign, signed-rank, Mann-Whitney, Kruskal-Wallis,
# Mood's median and Friedman tests (tests/hypothesis/rank_tests_test.cpp).
options(digits = 15)

# Sign test of 1..10 against 3: 2 below, 7 above, 1 equal (n' = 9).
cat("sign p", 2 * (1 - pbinom(6, 9, 0.5)), "\n")
B <- function(d, n) 1 - 2 * pbinom(d - 1, n, 0.5)
cat("sign B(2), B(3)", B(2, 10), B(3, 10), "\n")
# Interpolated interval at 0.95 between d = 2 and d = 3 (also Mood's interval
# of a group 1..10).
I <- (B(2, 10) - 0.95) / (B(2, 10) - B(3, 10))
lambda <- 8 * I / (2 + 6 * I)
cat("sign row 2", (1 - lambda) * 2 + lambda * 3, (1 - lambda) * 9 + lambda * 8, "\n")

# Signed-rank test, normal approximation with continuity correction (no ties,
# so R's variance is the untied one).
y <- c(1.5, 2.3, 3.1, 4.8, 5.6, 6.2, 7.7, 8.4)
for (alt in c("greater", "two.sided", "less"))
  cat("wilcoxon", alt, wilcox.test(y, mu = 3, alternative = alt, exact = FALSE,
                                  correct = TRUE)$p.value, "\n")
w <- outer(y, y, "+") / 2
w <- sort(w[upper.tri(w, diag = TRUE)])
cat("walsh median", median(w), "positions 5 and 32", w[5], w[32], "\n")
K <- 4; N <- 8
cat("achieved", 1 - 2 * (1 - pnorm(abs((N * (N + 1) / 4 - 0.5 - K) /
                                        sqrt(N * (N + 1) * (2 * N + 1) / 24)))), "\n")

# 1..5 against 3: tied differences, no tie correction of the variance (so
# not R's wilcox.test): z = 0.5 / 7.5^0.5; K = 0 for N = 5.
z <- 0.5 / sqrt(7.5)
cat("wilcoxon 1..5", 2 * (1 - pnorm(z)), 1 - pnorm(-z),
    "achieved K=0", 1 - 2 * (1 - pnorm(7 / sqrt(5 * 6 * 11 / 24))), "\n")

# Mann-Whitney, normal approximation with continuity correction.
cat("mw less", wilcox.test(1:3, 4:6, alternative = "less", exact = FALSE,
                           correct = TRUE)$p.value, "\n")
# With ties R uses the tie-corrected variance (cell 7).
cat("mw ties two-sided", suppressWarnings(wilcox.test(c(1, 2, 2), c(2, 3, 4), exact = FALSE,
                                                      correct = TRUE))$p.value, "\n")

# Kruskal-Wallis: R reports the tie-adjusted H; the unadjusted H is
# H_adj x C with C = 1 - sum(t^3 - t) / (N^3 - N).
kw <- function(y, g) {
  k <- kruskal.test(y, factor(g, levels = unique(g)))
  t <- table(y); N <- length(y)
  C <- 1 - sum(t^3 - t) / (N^3 - N)
  cat("kw H", k$statistic * C, pchisq(k$statistic * C, k$parameter, lower.tail = FALSE),
      "H_adj", k$statistic, k$p.value, "\n")
}
kw(1:6, c("A", "A", "A", "B", "B", "B"))
kw(c(3, 1, 2, 2, 5, 4, 2), c("b", "a", "b", "a", "a", "b", "a"))
# A larger sample with many ties, four groups of unequal size in order of
# first appearance, shifted by group.
i <- 1:1000
gi <- (i * 31) %% 5
yl <- ((i * 7919) %% 613) %/% 7 + 3 * (gi %% 4)
gl <- c("w", "x", "y", "z", "w")[gi + 1]
kw(yl, gl)
ranks <- rank(yl)
for (lv in unique(gl)) cat("kw", lv, sum(gl == lv), median(yl[gl == lv]),
                           format(mean(ranks[gl == lv]), digits = 15), "\n")

# Mood's median test: Pearson chi-square of the (<= median, > median) table.
mood <- function(y, g) {
  t <- table(g, y > median(y))
  ct <- suppressWarnings(chisq.test(t, correct = FALSE))
  cat("mood", median(y), ct$statistic, ct$parameter, ct$p.value, "\n")
}
mood(c(1, 2, 3, 4, 5, 6), c("A", "A", "A", "B", "B", "B"))
mood(yl, gl)
cat("mood CI n=6, B(1), B(2)", B(1, 6), B(2, 6), "\n")

# Friedman test: R reports the tie-adjusted statistic.
fr <- function(y, trt, blk) {
  f <- friedman.test(y, trt, blk)
  cat("friedman", f$statistic, f$parameter, f$p.value, "\n")
}
trt <- rep(c("A", "B", "C"), 4)
blk <- rep(1:4, each = 3)
fr(c(10, 12, 11, 14, 15, 13, 9, 11, 10, 16, 18, 17), trt, blk)
fr(c(10, 12, 12, 14, 15, 13, 9, 11, 10, 16, 18, 17), trt, blk)
cat("friedman unadjusted tied", 5.375, pchisq(5.375, 2, lower.tail = FALSE), "\n")
