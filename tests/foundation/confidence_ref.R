# Reference values for the confidence bounds (confidence_test.cpp) and the
# descriptive summary (tests/descriptive/dstat_test.cpp).
# Run: Rscript tests/foundation/confidence_ref.R
show <- function(label, v) cat(label, ":", paste(format(v, digits = 17), collapse = ", "), "\n")

mean_ci <- function(x, cl) t.test(x, conf.level = cl)$conf.int[1:2]
sd_ci <- function(x, cl) {
  n <- length(x)
  a <- 1 - cl
  sqrt((n - 1) * var(x) / qchisq(c(1 - a / 2, a / 2), n - 1))
}
# Sign-test interval with Hettmansperger-Sheather interpolation.
median_ci <- function(x, cl) {
  x <- sort(x)
  n <- length(x)
  g <- function(k) pbinom(n - k, n, 0.5) - pbinom(k - 1, n, 0.5)
  if (g(1) < cl) return(c(x[1], x[n]))
  d <- max(which(sapply(1:ceiling(n / 2), g) >= cl))
  I <- (g(d) - cl) / (g(d) - g(d + 1))
  lambda <- (n - d) * I / (d + (n - 2 * d) * I)
  c((1 - lambda) * x[d] + lambda * x[d + 1], lambda * x[n - d] + (1 - lambda) * x[n - d + 1])
}
all_ci <- function(label, x, cl) {
  show(label, c(mean_ci(x, cl), sd_ci(x, cl), median_ci(x, cl)))
}

drug2 <- c(1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4)
cat("# mean lower/upper, SD lower/upper, median lower/upper\n")
all_ci("2,4,4,4,5,5,7,9 at 95", c(2, 4, 4, 4, 5, 5, 7, 9), 0.95)
all_ci("1..10 at 95", 1:10, 0.95)
all_ci("sleep drug2 at 90", drug2, 0.90)
all_ci("1..25 at 95", 1:25, 0.95)
show("median 10,20 at 95", median_ci(c(20, 10), 0.95))
show("median 3,1,2 at 95", median_ci(c(3, 1, 2), 0.95))
show("median 1..10 at 50 (narrowest interval)", median_ci(1:10, 0.5))

cat("# descriptive summary of 2,4,4,4,5,5,7,9: mean, SD, variance, quartiles (type 6)\n")
x <- c(2, 4, 4, 4, 5, 5, 7, 9)
show("dstat", c(mean(x), sd(x), var(x), quantile(x, c(0.25, 0.5, 0.75), type = 6)))
