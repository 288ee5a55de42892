# Reference values for the tests of means and proportions (htest_test.cpp).
# Run: Rscript tests/hypothesis/htest_ref.R
options(digits = 17)
show <- function(label, v) cat(label, ":", paste(format(v, digits = 17), collapse = ", "), "\n")

# Student's sleep data (Cushny and Peebles): extra hours of sleep, drug 1 and drug 2.
drug1 <- c(0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0.0, 2.0)
drug2 <- c(1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4)
x <- c(5.1, 4.9, 5.6, 5.8, 6.0, 5.5)
y <- c(4.8, 4.7, 5.0, 5.2, 4.9, 5.3, 5.1)

one_t <- function(label, d, mu, alt, cl) {
  r <- t.test(d, mu = mu, alternative = alt, conf.level = cl)
  show(label, c(mean(d), sd(d), sd(d) / sqrt(length(d)), r$conf.int, r$statistic, r$p.value))
}
cat("# one-sample t: mean, SD, SE, lower, upper, t, p\n")
one_t("sleep2 mu0 two.sided 0.95", drug2, 0, "two.sided", 0.95)
one_t("sleep2 mu2 less 0.90", drug2, 2, "less", 0.90)
one_t("sleep2 mu2 greater 0.99", drug2, 2, "greater", 0.99)
one_t("x mu5 two.sided 0.80", x, 5, "two.sided", 0.80)

cat("# pooled two-sample t: lower, upper, t, df, p\n")
two_t <- function(label, a, b, mu, alt, cl) {
  r <- t.test(a, b, mu = mu, alternative = alt, conf.level = cl, var.equal = TRUE)
  show(label, c(r$conf.int, r$statistic, r$parameter, r$p.value))
}
two_t("x-y pooled two.sided 0.95", x, y, 0, "two.sided", 0.95)
two_t("sleep2-sleep1 pooled mu1 greater 0.95", drug2, drug1, 1, "greater", 0.95)
two_t("sleep2-sleep1 pooled less 0.90", drug2, drug1, 0, "less", 0.90)

cat("# Welch with the degrees of freedom rounded down: t, df, p, lower, upper\n")
welch <- function(label, a, b, cl) {
  se2 <- var(a) / length(a) + var(b) / length(b)
  df_exact <- se2^2 / ((var(a) / length(a))^2 / (length(a) - 1) + (var(b) / length(b))^2 / (length(b) - 1))
  df <- floor(df_exact)
  t <- (mean(a) - mean(b)) / sqrt(se2)
  q <- qt(1 - (1 - cl) / 2, df)
  show(label, c(t, df, 2 * pt(-abs(t), df), mean(a) - mean(b) - q * sqrt(se2),
                mean(a) - mean(b) + q * sqrt(se2), df_exact))
}
welch("x-y welch 0.95", x, y, 0.95)

cat("# paired t: meanD, SDD, lower, upper, t, p\n")
paired <- function(label, a, b, mu, alt, cl) {
  r <- t.test(a, b, mu = mu, alternative = alt, conf.level = cl, paired = TRUE)
  show(label, c(mean(a - b), sd(a - b), r$conf.int, r$statistic, r$p.value))
}
paired("sleep2-sleep1 paired two.sided 0.95", drug2, drug1, 0, "two.sided", 0.95)
paired("sleep2-sleep1 paired mu1 less 0.95", drug2, drug1, 1, "less", 0.95)

cat("# one-sample z (known sigma): SE, z, p, lower, upper\n")
one_z <- function(label, d, sigma, mu, alt, cl) {
  se <- sigma / sqrt(length(d))
  z <- (mean(d) - mu) / se
  p <- switch(alt, two.sided = 2 * pnorm(-abs(z)), less = pnorm(z), greater = 1 - pnorm(z))
  q2 <- qnorm(1 - (1 - cl) / 2)
  q1 <- qnorm(cl)
  b <- switch(alt, two.sided = c(mean(d) - q2 * se, mean(d) + q2 * se),
              less = c(0, mean(d) + q1 * se), greater = c(mean(d) - q1 * se, 0))
  show(label, c(se, z, p, b))
}
one_z("1..5 sigma1 mu2 two.sided 0.95", 1:5, 1, 2, "two.sided", 0.95)
one_z("1..5 sigma1 mu2 less 0.95", 1:5, 1, 2, "less", 0.95)
one_z("1..5 sigma1 mu2 less 0.30", 1:5, 1, 2, "less", 0.30)
one_z("sleep2 sigma2 mu1 greater 0.90", drug2, 2, 1, "greater", 0.90)

cat("# one proportion: phat, lower, upper, z, p\n")
one_p <- function(label, k, n, p0, alt, cl) {
  ph <- k / n
  se <- sqrt(ph * (1 - ph) / n)
  z <- (ph - p0) / sqrt(p0 * (1 - p0) / n)
  p <- switch(alt, two.sided = 2 * pnorm(-abs(z)), less = pnorm(z), greater = 1 - pnorm(z))
  q2 <- qnorm(1 - (1 - cl) / 2)
  q1 <- qnorm(cl)
  b <- switch(alt, two.sided = c(max(ph - q2 * se, 0), min(ph + q2 * se, 1)),
              less = c(0, min(ph + q1 * se, 1)), greater = c(max(ph - q1 * se, 0), 0))
  show(label, c(ph, b, z, p))
}
one_p("37/50 p0.6 two.sided 0.95", 37, 50, 0.6, "two.sided", 0.95)
one_p("1/50 p0.05 two.sided 0.95", 1, 50, 0.05, "two.sided", 0.95)
one_p("37/50 p0.6 less 0.90", 37, 50, 0.6, "less", 0.90)
one_p("0/20 p0.1 z only", 0, 20, 0.1, "two.sided", 0.95)

cat("# two proportions: p1, p2, D, lower, upper, z, p\n")
two_p <- function(label, k1, n1, k2, n2, d0, alt, cl) {
  p1 <- k1 / n1
  p2 <- k2 / n2
  d <- p1 - p2
  se <- sqrt(p2 * (1 - p2) / n2 + p1 * (1 - p1) / n1)
  z <- (d - d0) / se
  p <- switch(alt, two.sided = 2 * pnorm(-abs(z)), less = pnorm(z), greater = 1 - pnorm(z))
  q2 <- qnorm(1 - (1 - cl) / 2)
  q1 <- qnorm(cl)
  b <- switch(alt, two.sided = c(max(d - q2 * se, -1), min(d + q2 * se, 1)),
              less = c(0, min(d + q1 * se, 1)), greater = c(max(d - q1 * se, -1), 0))
  show(label, c(p1, p2, d, b, z, p))
}
two_p("45/60 vs 30/55 d0 two.sided 0.95", 45, 60, 30, 55, 0, "two.sided", 0.95)
two_p("45/60 vs 30/55 d0.1 greater 0.95", 45, 60, 30, 55, 0.1, "greater", 0.95)
two_p("19/20 vs 1/20 two.sided 0.99", 19, 20, 1, 20, 0, "two.sided", 0.99)
