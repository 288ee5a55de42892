# Reference numbers for the gage tests (gage_crossed_test.cpp, gage_lb_test.cpp).
# Run: Rscript tests/msa/gage_ref.R
options(digits = 15)

vc_table <- function(c1, k = 5) {
  total <- c1[7]
  c2 <- if (total < 1e-7) rep(0, 7) else c1 / total
  c3 <- ifelse(!is.na(c1) & c1 >= 0, sqrt(pmax(c1, 0)), NA)
  c4 <- k * c3
  c5 <- c4 / c4[7]
  print(cbind(c1, c2, c3, c4, c5))
  cat("ndc:", floor(c3[6] / c3[1] * 1.41), "\n")
}

anova_gage <- function(y, part, op) {
  fit <- anova(lm(y ~ part * op))
  print(fit)
  p <- nlevels(part); o <- nlevels(op); r <- length(y) / (p * o)
  ms <- fit[["Mean Sq"]]
  msP <- ms[1]; msO <- ms[2]; msI <- ms[3]; msR <- ms[4]
  vo <- max(0, (msO - msI) / (p * r)); vi <- max(0, (msI - msR) / r)
  vp <- max(0, (msP - msI) / (o * r))
  c1 <- c(msR + vo + vi, msR, vo + vi, vo, vi, vp, msR + vo + vi + vp)
  vc_table(c1)
  cat("F/p interaction vs repeatability:", msI / msR, pf(msI / msR, fit$Df[3], fit$Df[4], lower.tail = FALSE), "\n")
  cat("F/p part, operator vs interaction:", msP / msI, pf(msP / msI, fit$Df[1], fit$Df[3], lower.tail = FALSE),
      msO / msI, pf(msO / msI, fit$Df[2], fit$Df[3], lower.tail = FALSE), "\n")
}

d2 <- c(1, 1.128, 1.693, 2.059, 2.326, 2.534, 2.704, 2.847, 2.97, 3.078)
d2s <- c(NA, 1.411, 1.907, 2.239, 2.476, 2.668, 2.83, 2.96, 3.084, 3.179)
xbar_r <- function(y, part, op) {
  p <- nlevels(part); o <- nlevels(op); r <- length(y) / (p * o)
  R <- tapply(y, list(part, op), function(v) max(v) - min(v))
  ev2 <- (mean(R) / d2[r])^2
  om <- tapply(y, op, mean); pm <- tapply(y, part, mean)
  av2 <- (diff(range(om)) / d2s[o])^2 - ev2 / (p * r)
  pv2 <- (diff(range(pm)) / d2s[p])^2
  vc_table(c(av2 + ev2, ev2, av2, NA, NA, pv2, pv2 + ev2 + av2))
}

cat("== Fixture A\n")
A <- data.frame(y = c(1, 2, 2, 4, 5, 6, 6, 8),
                part = factor(c("P1", "P1", "P1", "P1", "P2", "P2", "P2", "P2")),
                op = factor(c("A", "A", "B", "B", "A", "A", "B", "B")))
anova_gage(A$y, A$part, A$op)
cat("FDist(0, 1, 4):", pf(0, 1, 4, lower.tail = FALSE), "\n")
cat("== Fixture A, averages and ranges\n")
xbar_r(A$y, A$part, A$op)

cat("== One operator\n")
print(anova(lm(y ~ part, data.frame(y = c(1, 3, 2, 2), part = factor(c("P1", "P1", "P2", "P2"))))))

# Fixture B: 5 parts x 3 operators x 3 trials, rows in a shuffled order; the
# test builds the same rows with the same formula.
cat("== Fixture B\n")
j <- 0:44
cell <- (j * 7) %% 45          # a permutation of the 45 rows
pi <- cell %/% 9; oi <- (cell %/% 3) %% 3
y <- 10 + 0.8 * pi + 0.3 * oi + ((j * 37) %% 17) / 10 + 0.05 * pi * oi
B <- data.frame(y = y, part = factor(paste0("p", pi)), op = factor(paste0("o", oi)))
anova_gage(B$y, B$part, B$op)
cat("== Fixture B, averages and ranges\n")
xbar_r(B$y, B$part, B$op)

cat("== Linearity and bias\n")
ref <- rep(c(2, 4, 6), each = 3)
part <- rep(c("P1", "P2", "P3"), each = 3)
lb <- function(y) {
  bias <- y - ref
  s <- summary(lm(bias ~ ref))
  print(coef(s)); cat("S:", s$sigma, "R-sq:", s$r.squared, "\n")
  cat("linearity:", abs(coef(s)[2, 1]) * 6, abs(coef(s)[2, 1]), "\n")
  pooled <- function(rows) {
    g <- split(y[rows], part[rows])
    df <- sapply(g, length) - 1
    sp <- sqrt(sum(sapply(g, var) * df) / sum(df))
    N <- sum(rows)
    m <- mean(bias[rows])
    c(ref = NA, avg = m, frac = abs(m / 6), p = 2 * pt(abs(m / (sp / sqrt(N))), N - 1, lower.tail = FALSE))
  }
  print(rbind(pooled(rep(TRUE, 9)), t(sapply(c(2, 4, 6), function(r) pooled(ref == r)))))
}
lb(c(2.3, 2.1, 2.2, 4.0, 4.2, 4.1, 5.8, 5.9, 5.7))
cat("== P2 read 4.1 three times (its own group has standard error 0)\n")
lb(c(2.3, 2.1, 2.2, 4.1, 4.1, 4.1, 5.8, 5.9, 5.7))
cat("== Two parts share reference 4 (pooled, N - 1 = 5 degrees of freedom)\n")
y4 <- c(4.0, 4.2, 4.1, 4.3, 4.4, 4.6)
g <- list(y4[1:3], y4[4:6]); sp <- sqrt((var(g[[1]]) * 2 + var(g[[2]]) * 2) / 4)
m <- mean(y4 - 4)
cat("p:", 2 * pt(abs(m / (sp / sqrt(6))), 5, lower.tail = FALSE), "avg:", m, "\n")
