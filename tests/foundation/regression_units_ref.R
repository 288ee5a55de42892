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

# Offsets and mixed units (RegressionUnits.OffsetsAndMixedUnitsCarryEveryResult,
# GageLinearityAtAnyOrigin). lm's rank test (1e-7 of the raw column) sets a
# predictor at + 1e8 and beyond aside as aliased with the intercept, so the
# expected values there are the unit-1 fits carried exactly; lm on centred
# predictors gives the same numbers.
options(digits = 15)
s <- cars$speed + 1e9
print(coef(summary(lm(cars$dist ~ I(s - mean(s))))))   # slope 3.93240875912409
q <- lm(dist ~ I(speed * 1e-6) + I(speed^2 * 1e6), cars)
print(coef(summary(q))); print(anova(q))
# Gage linearity (examples/yGageLB.GageLBOutput.linearity.json): bias on reference.
txt <- paste(readLines("examples/yGageLB.GageLBOutput.linearity.json"), collapse = "")
field <- function(name) as.numeric(strsplit(sub(paste0('.*"', name, '": \\[([^]]*)\\].*'), "\\1", txt), ",")[[1]])
dy <- field("dy"); dstd <- field("dstd")
b <- dy - dstd
f <- lm(b ~ dstd)
print(coef(summary(f))); print(summary(f)$sigma); print(summary(f)$r.squared)
# slope -0.131125, SE 0.00552725039119572, S 0.121095988809486, R-sq 0.906571898823167
