# Exact rows about a line with a tiny scatter beside one unit found failed at
# an inspection far out (far_end_test.cpp). The late unit's term ln F is 0 to
# the last digit at the maximum (printed below), so the maximum is that of
# the exact rows alone: least squares on y (t, or ln t for the lognormal),
# the scale sqrt(RSS / n). Fitted on the rows measured from the line in a
# unit D of the scatter's size and mapped back, so that the fit does not
# lose the scatter to the rounding of the times.
scatter <- function(i) ((i * 37) %% 101) / 101 - 0.5
cases <- list(
  # analysis, family, intercept, slope, D
  list("LDROutput", "Normal", 1000, 0.5, 3e-6),
  list("LDROutput", "Lognormal", 1, 0.01, 1e-9),
  list("ALTOutput", "Normal", 1000, 0.5, 3e-6),
  list("ALTOutput", "Lognormal", 1, 0.01, 1e-9))
for (cs in cases) {
  i <- 1:20
  x <- if (cs[[1]] == "LDROutput") i else 1 + i %% 3
  a0 <- cs[[3]]; a1 <- cs[[4]]; D <- cs[[5]]
  y <- a0 + a1 * x + D * scatter(i)
  if (cs[[2]] == "Lognormal") y <- log(exp(y))  # the times the test passes
  f <- lm(I((y - a0 - a1 * x) / D) ~ x)
  n <- length(y)
  sigma <- D * sqrt(sum(residuals(f)^2) / n)
  b <- c(a0, a1) + D * coef(f)
  # ML standard errors: sigma^2 (X'X)^-1
  X <- cbind(1, x)
  se <- sigma * sqrt(diag(solve(crossprod(X))))
  for (T in c(1e4, 1e6, 1e8, 1e12)) {
    yT <- if (cs[[2]] == "Lognormal") log(T) else T
    lnF <- pnorm((yT - b[1] - b[2] * x[1]) / sigma, log.p = TRUE)
    if (lnF != 0) cat("late term", lnF, "at T =", T, "\n")
  }
  cat(sprintf("{\"%s\", \"%s\", {%.15g, %.15g, %.15g}, {%.6g, %.6g}},\n", cs[[1]], cs[[2]],
              sigma, b[1], b[2], se[1], se[2]))
}
