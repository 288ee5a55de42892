# Expected numbers for summary_tests_test.cpp: z and t tests of means from
# summary statistics (n, mean, SD), written out as t.test computes them.
# Run: Rscript summary_tests_ref.R
options(digits = 15)

one_z <- function(n, m, sigma, mu, level) {
  se <- sigma / sqrt(n); z <- (m - mu) / se
  q1 <- qnorm(level); q2 <- qnorm(1 - (1 - level) / 2)
  c(se = se, z = z,
    p_ne = 2 * pnorm(-abs(z)), lo_ne = m - q2 * se, hi_ne = m + q2 * se,
    p_lt = pnorm(z), hi_lt = m + q1 * se,
    p_gt = pnorm(z, lower.tail = FALSE), lo_gt = m - q1 * se)
}
one_t <- function(n, m, s, mu, level) {
  se <- s / sqrt(n); df <- n - 1; t <- (m - mu) / se
  q1 <- qt(level, df); q2 <- qt(1 - (1 - level) / 2, df)
  c(se = se, t = t,
    p_ne = 2 * pt(-abs(t), df), lo_ne = m - q2 * se, hi_ne = m + q2 * se,
    p_lt = pt(t, df), hi_lt = m + q1 * se,
    p_gt = pt(t, df, lower.tail = FALSE), lo_gt = m - q1 * se)
}
# Two-sample t; Welch degrees of freedom truncated to a whole number.
two_t <- function(m1, s1, n1, m2, s2, n2, d0, level, pooled) {
  se1 <- s1 / sqrt(n1); se2 <- s2 / sqrt(n2); d <- m1 - m2
  if (pooled) {
    df <- n1 + n2 - 2
    se <- sqrt(((n1 - 1) * s1^2 + (n2 - 1) * s2^2) / df * (1 / n1 + 1 / n2))
  } else {
    df <- floor((se1^2 + se2^2)^2 / (se1^4 / (n1 - 1) + se2^4 / (n2 - 1)))
    se <- sqrt(se1^2 + se2^2)
  }
  t <- (d - d0) / se
  q1 <- qt(level, df); q2 <- qt(1 - (1 - level) / 2, df)
  c(se1 = se1, se2 = se2, df = df, t = t,
    p_ne = 2 * pt(-abs(t), df), lo_ne = d - q2 * se, hi_ne = d + q2 * se,
    p_lt = pt(t, df), hi_lt = d + q1 * se,
    p_gt = pt(t, df, lower.tail = FALSE), lo_gt = d - q1 * se)
}

cat("== OneZOutput_S(25, 10.5, 2.1, sigma 2, mu 10), 0.95\n"); print(one_z(25, 10.5, 2, 10, 0.95))
cat("== OneZOutput_S, level 0.3\n"); print(one_z(25, 10.5, 2, 10, 0.3))
cat("== OneTOutput_S(25, 10.5, 2.1, mu 10), 0.95\n"); print(one_t(25, 10.5, 2.1, 10, 0.95))
cat("== OneTOutput_S, level 0.3\n"); print(one_t(25, 10.5, 2.1, 10, 0.3))
cat("== TwoTOutput_S(10.5, 2.1, 12; 9.2, 3.4, 15; 0), Welch, 0.95\n")
print(two_t(10.5, 2.1, 12, 9.2, 3.4, 15, 0, 0.95, FALSE))
cat("Satterthwaite value before truncation:",
    (2.1^2 / 12 + 3.4^2 / 15)^2 / ((2.1^2 / 12)^2 / 11 + (3.4^2 / 15)^2 / 14), "\n")
cat("== the same, pooled\n"); print(two_t(10.5, 2.1, 12, 9.2, 3.4, 15, 0, 0.95, TRUE))
cat("== the same, pooled, difference 2, level 0.9\n")
print(two_t(10.5, 2.1, 12, 9.2, 3.4, 15, 2, 0.9, TRUE))

# Cross-check against t.test on data with the same summaries (pooled and
# Welch with a whole-number Satterthwaite value differ only by truncation).
set.seed(1)
x <- rnorm(12); y <- rnorm(15)
x <- (x - mean(x)) / sd(x) * 2.1 + 10.5; y <- (y - mean(y)) / sd(y) * 3.4 + 9.2
cat("t.test pooled:", unlist(t.test(x, y, var.equal = TRUE)[c("statistic", "p.value", "conf.int")]), "\n")
cat("t.test one-sample:", unlist(t.test(x, mu = 10)[c("statistic", "p.value", "conf.int")]), "\n")
