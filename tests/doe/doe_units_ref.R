# Reference values of doe_units_test.cpp (R's lm; PRESS by hand from the
# unrounded residuals, leaving out runs of leverage 1).
show <- function(label, v) cat(label, paste(sprintf("%.15g", v), collapse = " "), "\n")
press <- function(f) {
  h <- hatvalues(f); e <- resid(f); keep <- 1 - h > 1e-8
  sum((e[keep] / (1 - h[keep]))^2)
}
# A 2^3 in two blocks (ABC confounded with blocks) with two centre points per
# block, in the design analysis's model order: blocks, A, B, C, AB, AC, BC,
# curvature; blocks effect-coded against the last block.
A <- c(-1, 1, -1, 1, -1, 1, -1, 1, 0, 0, 0, 0)
B <- c(-1, -1, 1, 1, -1, -1, 1, 1, 0, 0, 0, 0)
C <- c(-1, -1, -1, -1, 1, 1, 1, 1, 0, 0, 0, 0)
blk <- c(ifelse(A[1:8] * B[1:8] * C[1:8] < 0, 1, 2), 1, 1, 2, 2)
y <- c(55.2, 63.9, 58.1, 66.4, 57.0, 65.3, 59.8, 68.0, 61.1, 61.3, 61.4, 61.6)
b1 <- ifelse(blk == 1, 1, -1)
ct <- c(rep(-1, 8), rep(0, 4))
for (u in c(1, 3e-4)) {
  f <- lm(I(y * u) ~ b1 + A + B + C + A:B + A:C + B:C + ct)
  s <- summary(f)
  cat("unit", u, "\n")
  show("coef", coef(f))
  show("SE", coef(s)[, 2])
  sq <- anova(f)[["Sum Sq"]]
  show("SeqSS blocks main 2-way curvature error total",
       c(sq[1], sum(sq[2:4]), sum(sq[6:8]), sq[5], sq[9], sum(sq)))
  show("S R-sq R-sq(adj)", c(s$sigma, s$r.squared, s$adj.r.squared))
  p <- press(f); sst <- sum((y * u - mean(y * u))^2)
  show("PRESS R-sq(pred)", c(p, 1 - p / sst))
}
# Adjusted SS of the source rows: the fit without the row's columns.
f <- lm(y ~ b1 + A + B + C + A:B + A:C + B:C + ct)
adj <- function(g) deviance(g) - deviance(f)
show("AdjSS", c(adj(lm(y ~ A + B + C + A:B + A:C + B:C + ct)),
                adj(lm(y ~ b1 + A:B + A:C + B:C + ct)),
                adj(lm(y ~ b1 + A + B + C + ct)),
                adj(lm(y ~ b1 + A + B + C + A:B + A:C + B:C))))
# A full 2^3 model with curvature and four centre points: every corner run
# has leverage 1, so PRESS comes from the centre points alone; with centre
# points far apart it exceeds the total sum of squares and R-Sq(pred) is
# clamped to 0.
A8 <- c(A[1:8], 0, 0, 0, 0); B8 <- c(B[1:8], 0, 0, 0, 0); C8 <- c(C[1:8], 0, 0, 0, 0)
for (yc in list(c(61.1, 61.3, 61.4, 61.6), c(40, 80, 45, 78))) {
  y2 <- c(y[1:8], yc)
  g <- lm(y2 ~ A8 * B8 * C8 + ct)
  p <- press(g); sst <- sum((y2 - mean(y2))^2)
  show("leverages", hatvalues(g))
  show("PRESS SST R-sq(pred) by hand", c(p, sst, 1 - p / sst))
}
