# Reference numbers of glm_accuracy_test.cpp: sums of squares of large data
# (R's lm with sum-to-zero contrasts; anova for the sequential, drop1 for the
# adjusted sums of squares: these models have no interaction, so drop1's
# leave-one-term-out fits are the adjusted ones).
options(contrasts = c("contr.sum", "contr.poly"))
show <- function(label, v) cat(label, paste(sprintf("%.15g", v), collapse = " "), "\n")

# A balanced 2 x 2 of n rows about 1e4: A moves y by +-1000, B by +-0.02,
# and a deterministic scatter of about 0.58.
Large <- function(n) {
  i <- 0:(n - 1)
  a <- ifelse(i %% 2 == 0, -1, 1)
  b <- ifelse((i %/% 2) %% 2 == 0, -1, 1)
  e <- ((i * 7919 + 13) %% 1999 - 999) / 577
  data.frame(y = 10000 + 1000 * a + 0.02 * b + e, A = factor(a), B = factor(b))
}
for (n in c(2e4, 1e5, 1e6)) {
  f <- lm(y ~ A + B, Large(n))
  s <- anova(f); d1 <- drop1(f, test = "F")
  cat("== n", n, "\n")
  show("SeqSS A B error", s[["Sum Sq"]])
  show("AdjSS A B", d1[c("A", "B"), "Sum of Sq"])
  show("F A B", d1[c("A", "B"), "F value"])
  show("P A B", d1[c("A", "B"), "Pr(>F)"])
  show("coef", coef(f)); show("S", summary(f)$sigma)
}
