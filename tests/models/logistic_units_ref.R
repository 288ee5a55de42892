# Reference values of the unit and offset sweep of the logistic fits
# (logistic_units_test.cpp): mtcars, am on mpg and wt (binary logit), with
# the covariance matrix from which the intercept and its standard error
# follow for predictors shifted by an offset c: b0 - c b1 and
# sqrt(v00 - 2 c v01 + c^2 v11).
# Run: Rscript tests/models/logistic_units_ref.R
options(digits = 15)
f <- glm(am ~ mpg + wt, binomial("logit"), mtcars,
         control = glm.control(epsilon = 1e-15, maxit = 100))
cat("beta", coef(f), "\n")
cat("se", sqrt(diag(vcov(f))), "\n")
cat("vcov", vcov(f), "\n")
cat("loglik", logLik(f), "\n")
V <- vcov(f); b <- coef(f)
for (k in c(3, 6, 8, 9)) {
  c0 <- 10^k
  # The same fit with mpg + c0, in R itself (glm's QR on the shifted design).
  g <- glm(am ~ I(mpg + c0) + wt, binomial("logit"), mtcars,
           control = glm.control(epsilon = 1e-15, maxit = 100))
  cat("offset", k, "intercept", b[1] - c0 * b[2],
      "se", sqrt(V[1, 1] - 2 * c0 * V[1, 2] + c0^2 * V[2, 2]),
      "glm on the shifted design", coef(g)[1:2], "\n")
}
