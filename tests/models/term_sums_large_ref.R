# Reference numbers of term_sums_large_test.cpp: a term whose sum of squares
# is about 1e-17 of the total in 10^6 rows (R's lm and anova).
# A balanced 2 x 2 of n rows: A moves y by +-1000, the small term (B, or the
# AB interaction) by +-3e-6, a deterministic scatter of about 0.001, the
# response kept to 4 decimals (as the test builds it: an integer count of
# 1e-4 divided once).
show <- function(label, v) cat(label, paste(sprintf("%.15g", v), collapse = " "), "\n")
Rows <- function(n, interaction) {
  i <- 0:(n - 1)
  a <- ifelse(i %% 2 == 0, -1, 1)
  b <- ifelse((i %/% 2) %% 2 == 0, -1, 1)
  q <- (i * 7919 + 13) %% 1999 - 999
  small <- if (interaction) a * b else b
  k <- round(0.03 * small + 10 * q / 577)
  data.frame(y = (a * 1e7 + k) / 1e4, A = factor(a), B = factor(b))
}
options(contrasts = c("contr.sum", "contr.poly"))
n <- 1e6
g <- anova(lm(y ~ A + B, Rows(n, FALSE)))
cat("== GLM y ~ A + B\n")
show("SS", g[["Sum Sq"]]); show("F", g[["F value"]]); show("P", g[["Pr(>F)"]])
d <- anova(lm(y ~ A + B + A:B, Rows(n, TRUE)))
cat("== design y ~ A + B + AB\n")
show("SS", d[["Sum Sq"]]); show("F", d[["F value"]]); show("P", d[["Pr(>F)"]])
f <- lm(y ~ A * B, Rows(n, TRUE))
show("AB coefficient p", summary(f)$coefficients[4, 4])
# p at the F values of the exact sums (term_sums_large_exact.py): R's lm is
# 6.8e-6 off in these sums (its QR on the uncentred columns about +-1000).
show("p at exact F", pf(c(8.446280635579, 8.39116725103425), 1, c(n - 3, n - 4),
                        lower.tail = FALSE))
