# Reference values of regression_units_test.cpp: the fits in unit 1 and in
# other units of the response (R's lm; PRESS by hand).
data(cars)
show <- function(label, v) cat(label, sprintf("%.15g", v), "\n")
for (u in c(1, 1e-9)) {
  f <- lm(I(dist * u) ~ speed, data = cars)
  s <- summary(f)
  cat("unit", u, "\n")
  show("SSE", deviance(f))
  show("S", s$sigma)
  show("SE slope", coef(s)[2, 2])
  show("p slope", coef(s)[2, 4])
  show("residual 1", resid(f)[1])
  h <- hatvalues(f)
  show("PRESS", sum((resid(f) / (1 - h))^2))
}
# The response far from 0 (SSE / y'y about 5e-19): R's QR keeps SSE.
x <- 1:20
y <- 1e6 + 1e-3 * x + 1e-3 * sin(x)
show("far SSE", deviance(lm(y ~ x)))
# The exact line: residuals 0 up to rounding in every unit.
for (u in c(1e-9, 1, 1e9)) show(paste("line SSE x", u), deviance(lm(I(c(5, 8, 11, 14) * u) ~ I(1:4))))
