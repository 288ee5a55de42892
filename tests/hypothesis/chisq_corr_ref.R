# Reference numbers for the chi-square, goodness-of-fit, correlation and
# covariance tests (tests/hypothesis/chisq_corr_test.cpp).
options(digits = 15)

# Contingency table 10, 20 / 30, 40 (Pearson, no continuity correction).
tab <- matrix(c(10, 30, 20, 40), 2)
ct <- chisq.test(tab, correct = FALSE)
print(ct$statistic); print(ct$p.value); print(ct$expected)

# 3 x 3 table with small expected counts.
tab3 <- matrix(c(3, 1, 6, 2, 8, 1, 5, 4, 2), 3, byrow = TRUE)
ct3 <- suppressWarnings(chisq.test(tab3, correct = FALSE))
print(ct3$statistic); print(ct3$p.value); print(sum(ct3$expected < 5))

# Goodness of fit: categories A (5 + 2) and B (3) against 0.5 / 0.5.
g <- chisq.test(c(7, 3), p = c(0.5, 0.5))
print(g$statistic); print(g$p.value)
# Equal proportions over three categories.
g3 <- chisq.test(c(4, 9, 5))
print(g3$statistic); print(g3$p.value)

# Correlations of three variables with the two-sided test of zero correlation.
x1 <- c(1.2, 2.4, 3.1, 4.8, 5.0, 6.7, 7.1, 8.9)
x2 <- c(2.0, 2.9, 3.5, 3.9, 6.1, 5.8, 8.2, 8.0)
x3 <- c(9.1, 7.4, 8.8, 5.2, 6.6, 3.9, 4.4, 2.5)
for (p in list(c(1, 2), c(1, 3), c(2, 3))) {
  m <- list(x1, x2, x3)
  t <- cor.test(m[[p[1]]], m[[p[2]]])
  cat(p, t$estimate, t$p.value, "\n")
}
print(cov(cbind(x1, x2, x3)))
