# Expected numbers of regression_services_test.cpp (diagnostics, refits and
# predictions of yRegression), printed by R.
# Run: Rscript tests/foundation/regression_services_ref.R
options(digits = 15)
suppressPackageStartupMessages(library(car))
p15 <- function(label, v) cat(label, format(v, digits = 15), "\n")

# A design with three correlated predictors (n = 12).
x1 <- c(2.1, 3.4, 1.9, 5.6, 4.2, 3.3, 6.1, 2.8, 4.9, 5.0, 3.7, 4.4)
x2 <- c(1.0, 2.2, 1.5, 3.1, 2.9, 1.7, 3.8, 1.2, 2.5, 3.3, 2.4, 2.0)
x3 <- c(7.2, 5.1, 6.3, 2.2, 4.0, 6.8, 1.5, 5.9, 3.1, 2.6, 4.4, 3.9)
y  <- c(10.2, 12.9, 9.1, 17.8, 15.1, 12.0, 19.6, 11.4, 16.2, 16.9, 13.3, 14.8)
fit <- lm(y ~ x1 + x2 + x3)

cat("== three predictors: car::vif\n")
p15("VIF", unname(vif(fit)))

cat("== three predictors: PRESS from unrounded residuals and hatvalues\n")
p15("resid", unname(resid(fit)))
p15("PRESS", sum((resid(fit) / (1 - hatvalues(fit)))^2))
p15("SST", sum((y - mean(y))^2))

cat("== three predictors: sequential SS (anova) and SSR of the leave-one-out models\n")
p15("SSSeq", anova(fit)[["Sum Sq"]][1:3])
ssr <- function(f) sum((fitted(f) - mean(y))^2)
p15("SSAdj", c(ssr(lm(y ~ x2 + x3)), ssr(lm(y ~ x1 + x3)), ssr(lm(y ~ x1 + x2))))

cat("== three predictors: predict at new points, level 0.90\n")
new <- data.frame(x1 = c(3, 5.5, 8), x2 = c(2, 3, 1), x3 = c(5, 2.5, 9))
cf <- predict(fit, new, interval = "confidence", level = 0.90, se.fit = TRUE)
pf <- predict(fit, new, interval = "prediction", level = 0.90)
p15("fit", unname(cf$fit[, 1]))
p15("se", unname(cf$se.fit))
p15("lcl", unname(cf$fit[, 2]))
p15("ucl", unname(cf$fit[, 3]))
p15("lpl", unname(pf[, 2]))
p15("upl", unname(pf[, 3]))

cat("== y = (1,2,3,5) on x1 = 1..4 and x2 = (1,0,0,1): anova in both orders\n")
yy <- c(1, 2, 3, 5); a1 <- 1:4; a2 <- c(1, 0, 0, 1)
p15("x1 then x2", anova(lm(yy ~ a1 + a2))[["Sum Sq"]][1:2])
p15("x2 then x1", anova(lm(yy ~ a2 + a1))[["Sum Sq"]][1:2])

cat("== y = (1,2,3,5) on (1, x), x = 1..4: bands at level 0.95\n")
f1 <- lm(yy ~ a1)
cb <- predict(f1, interval = "confidence", level = 0.95)
pb <- suppressWarnings(predict(f1, interval = "prediction", level = 0.95))
p15("hat", unname(hatvalues(f1)))
p15("lcl", unname(cb[, 2])); p15("ucl", unname(cb[, 3]))
p15("lpl", unname(pb[, 2])); p15("upl", unname(pb[, 3]))

cat("== no intercept: y = (1,2,3,5) on x = 1..4, predict at x = 2.5 and 6, level 0.95\n")
f0 <- lm(yy ~ 0 + a1)
c0 <- predict(f0, data.frame(a1 = c(2.5, 6)), interval = "confidence", level = 0.95, se.fit = TRUE)
q0 <- predict(f0, data.frame(a1 = c(2.5, 6)), interval = "prediction", level = 0.95)
p15("fit", unname(c0$fit[, 1])); p15("se", unname(c0$se.fit))
p15("lcl", unname(c0$fit[, 2])); p15("ucl", unname(c0$fit[, 3]))
p15("lpl", unname(q0[, 2])); p15("upl", unname(q0[, 3]))

cat("== no intercept, one column: uncorrected SSR (sum x y)^2 / sum x^2\n")
p15("SSR", sum(a1 * yy)^2 / sum(a1^2))

cat("== leverage 1 in row 6 (a column non-zero there only): PRESS over rows 1..5\n")
x <- 1:6; d <- c(0, 0, 0, 0, 0, 1); y6 <- c(1.2, 1.9, 3.2, 3.9, 5.1, 9)
f6 <- lm(y6 ~ x + d)
h6 <- hatvalues(f6)
p15("hat", unname(h6))
p15("resid", unname(resid(f6)))
p15("PRESS", sum((resid(f6)[1:5] / (1 - h6[1:5]))^2))
