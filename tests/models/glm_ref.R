# Reference numbers of the general linear model tests (glm_test.cpp).
# Effect (sum-to-zero) coding with the levels in the order the model sorts
# them (numeric texts by value), sequential SS from anova(), adjusted SS from
# car::Anova(type = 3), variance components of the fully nested design from
# lme4 (REML), which equal the ANOVA estimates on balanced data.
suppressPackageStartupMessages({ library(car); library(lme4) })
options(digits = 11, contrasts = c("contr.sum", "contr.poly"))

show <- function(fit) {
  a <- anova(fit); a3 <- car::Anova(fit, type = 3)
  terms <- rownames(a)[-nrow(a)]
  tab <- data.frame(DF = a$Df, SeqSS = a$`Sum Sq`,
                    AdjSS = c(a3[terms, "Sum Sq"], a3["Residuals", "Sum Sq"]),
                    F = c(a3[terms, "F value"], NA), P = c(a3[terms, "Pr(>F)"], NA),
                    row.names = rownames(a))
  print(tab, digits = 11)
  s <- summary(fit)
  print(coef(s)[, 1:2], digits = 11)
  cat("S", s$sigma, "R-sq", s$r.squared, "R-sq(adj)", s$adj.r.squared,
      "SST", sum((fitted(fit) + resid(fit) - mean(fitted(fit) + resid(fit)))^2), "\n")
}

d <- mtcars
d$cyl <- factor(d$cyl, levels = c("4", "6", "8"))
d$am <- factor(d$am, levels = c("0", "1"))
cat("== mpg ~ cyl + am + cyl:am\n"); show(lm(mpg ~ cyl + am + cyl:am, d))
cat("== mpg ~ am + cyl + cyl:am\n"); show(lm(mpg ~ am + cyl + am:cyl, d))
cat("== mpg ~ cyl + wt + cyl:wt\n"); show(lm(mpg ~ cyl + wt + cyl:wt, d))
cat("== mpg ~ cyl\n"); show(lm(mpg ~ cyl, d))

# Fully nested: strength ~ batch / cask.
data(Pastes, package = "lme4")
p <- Pastes
cat("== Pastes nested ANOVA\n")
fit <- lm(strength ~ batch + batch:cask, p)
print(anova(fit), digits = 11)
a <- anova(fit); ms <- a$`Mean Sq`
Fb <- ms[1] / ms[2]; Fc <- ms[2] / ms[3]
cat("F batch", Fb, "P", pf(Fb, a$Df[1], a$Df[2], lower.tail = FALSE), "\n")
cat("F cask", Fc, "P", pf(Fc, a$Df[2], a$Df[3], lower.tail = FALSE), "\n")
# ANOVA estimates: multipliers 6 (batch: 3 casks x 2 rows) and 2 (cask).
v <- c(batch = (ms[1] - ms[2]) / 6, cask = (ms[2] - ms[3]) / 2, error = ms[3])
print(cbind(var = v, share = v / sum(v), sd = sqrt(v)), digits = 11)
cat("total", sum(v), sqrt(sum(v)), "\n")
# lme4's REML fit gives the same components to its convergence tolerance.
m <- lmer(strength ~ 1 + (1 | batch/cask), p, REML = TRUE)
vc <- as.data.frame(VarCorr(m))
v <- c(batch = vc$vcov[vc$grp == "batch"], cask = vc$vcov[vc$grp == "cask:batch"],
       error = vc$vcov[vc$grp == "Residual"])
print(cbind(var = v, share = v / sum(v), sd = sqrt(v)), digits = 11)
cat("total", sum(v), sqrt(sum(v)), "\n")

# Three nested factors, A (2) / B (3 in each A) / C (2 in each B), 2 rows per
# cell: the ANOVA estimates use the multipliers 12, 4 and 2.
cat("== three-level nesting\n")
y3 <- c(10.1, 11.3, 9.8, 10.6, 12.4, 12.0, 11.1, 10.2, 9.5, 9.9, 10.8, 11.7,
        13.2, 12.6, 14.1, 13.5, 12.2, 12.9, 13.8, 14.4, 12.5, 11.9, 13.0, 13.6)
n3 <- data.frame(y = y3, A = factor(rep(1:2, each = 12)), B = factor(rep(1:3, each = 4, times = 2)),
                 C = factor(rep(1:2, each = 2, times = 6)))
a <- anova(lm(y ~ A + A:B + A:B:C, n3)); ms <- a$`Mean Sq`
print(a, digits = 11)
comp <- c((ms[1] - ms[2]) / 12, (ms[2] - ms[3]) / 4, (ms[3] - ms[4]) / 2, ms[4])
cat("components", format(comp, digits = 11), "\n")
cat("F", ms[1] / ms[2], ms[2] / ms[3], ms[3] / ms[4], "\n")

# SequentialGainWithinRoundingIsZero: X adds nothing to A; R's anova and drop1
# give X a sum of squares of 0 (A: sequential 121.68, adjusted 114.480958083829;
# error 59.2997579965208).
y <- c(520.51685320676711, 527.44935606266654, 521.26210425393026, 526.371686476636,
       512.53877155524128, 517.9161038731437, 518.50310273078389, 515.44202184083122)
A <- factor(c("p", "p", "p", "p", "q", "q", "q", "q"))
X <- c(9.3, 0.3, 6, 9.5, 2.3, 5.5, 9.1, 1.4)
print(anova(lm(y ~ A + X)), digits = 15)
print(drop1(lm(y ~ A + X)), digits = 15)
