# Expected numbers of regression_test.cpp (least-squares fit), printed by R.
# Run: Rscript tests/foundation/regression_ref.R
options(digits = 15)

summ <- function(fit, intercept = TRUE) {
  s <- summary(fit)
  y <- model.response(model.frame(fit))
  sse <- sum(residuals(fit)^2)
  ssr <- if (intercept) sum((fitted(fit) - mean(y))^2) else sum(fitted(fit)^2)
  cat("coef   ", format(coef(fit), digits = 15), "\n")
  cat("SE     ", format(s$coefficients[, 2], digits = 15), "\n")
  cat("t      ", format(s$coefficients[, 3], digits = 15), "\n")
  cat("p      ", format(s$coefficients[, 4], digits = 15), "\n")
  cat("SSR SSE", format(c(ssr, sse), digits = 15), "\n")
  f <- s$fstatistic
  cat("F pF   ", format(c(f[1], pf(f[1], f[2], f[3], lower.tail = FALSE)), digits = 15), "\n")
  cat("S R2 R2adj", format(c(s$sigma, s$r.squared, s$adj.r.squared), digits = 15), "\n")
  cat("resid  ", format(residuals(fit), digits = 15), "\n")
}

cat("== y = (1,2,3,5) on (1, x), x = 1..4\n")
y <- c(1, 2, 3, 5); x <- 1:4
summ(lm(y ~ x))

cat("== same, no intercept\n")
summ(lm(y ~ 0 + x), intercept = FALSE)

cat("== residuals that need rounding: y = (0, 0, 1) on (1, x), x = 1..3\n")
print(residuals(lm(c(0, 0, 1) ~ c(1, 2, 3))), digits = 15)

cat("== negative adjusted R-sq: y = (1, 3, 1, 3, 2) on (1, x), x = 1..5\n")
summ(lm(c(1, 3, 1, 3, 2) ~ I(1:5)))

cat("== response around 1e6 with a slope of 1e-3: x = 1..20, y = 1e6 + 1e-3 x + 1e-3 sin(x)\n")
x <- 1:20; y <- 1e6 + 1e-3 * x + 1e-3 * sin(x)
summ(lm(y ~ x))

cat("== Longley (tests/data/longley.csv)\n")
d <- read.csv(file.path("tests", "data", "longley.csv"))
fit <- lm(y ~ ., data = d)
s <- summary(fit)
cat("SE     ", format(s$coefficients[, 2], digits = 15), "\n")
cat("SSE    ", format(sum(residuals(fit)^2), digits = 15), "\n")
cat("F      ", format(s$fstatistic[1], digits = 15), "\n")
