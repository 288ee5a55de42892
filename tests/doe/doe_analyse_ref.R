# Expected numbers for doe_analyse_test.cpp: lm on +-1 columns, sequential and
# adjusted sums of squares by nested refits, PRESS from hatvalues.
# Run: Rscript doe_analyse_ref.R
options(digits = 15)
y <- c(45, 71, 48, 65, 68, 60, 80, 65, 43, 100, 45, 104, 75, 86, 70, 96)
g <- expand.grid(A = c(-1, 1), B = c(-1, 1), C = c(-1, 1), D = c(-1, 1))
A <- g$A; B <- g$B; C <- g$C; D <- g$D
fit <- lm(y ~ A + C + D + I(A * C) + I(A * D))
s <- summary(fit)
cat("coef:", coef(fit), "\nSE:", s$coefficients[, 2], "\neffects:", 2 * coef(fit)[-1], "\n")
press <- sum((residuals(fit) / (1 - hatvalues(fit)))^2)
sst <- sum((y - mean(y))^2)
cat("S, R-sq, R-sq(adj), PRESS, R-sq(pred):", s$sigma, s$r.squared, s$adj.r.squared, press,
    1 - press / sst, "\n")
main <- lm(y ~ A + C + D)
ssr <- function(m) sum((fitted(m) - mean(y))^2)
sse <- sum(residuals(fit)^2)
seq1 <- ssr(main); seq2 <- ssr(fit) - seq1
adj1 <- ssr(fit) - ssr(lm(y ~ I(A * C) + I(A * D)))
adj2 <- ssr(fit) - ssr(main)
F1 <- (adj1 / 3) / (sse / 10); F2 <- (adj2 / 2) / (sse / 10)
cat("SeqSS:", seq1, seq2, sse, sst, "\nAdjSS:", adj1, adj2, "\nF:", F1, F2, "\nP:",
    pf(F1, 3, 10, lower.tail = FALSE), pf(F2, 2, 10, lower.tail = FALSE), "\n")
# Uncoded: settings 10 / 20.
u <- function(x) ifelse(x < 0, 10, 20)
ufit <- lm(y ~ u(A) + u(C) + u(D) + I(u(A) * u(C)) + I(u(A) * u(D)))
cat("uncoded:", coef(ufit), "\n")
# All 15 terms, by length then factor order: effects; Lenth's PSE and line.
terms <- list(A = A, B = B, C = C, D = D, AB = A * B, AC = A * C, AD = A * D, BC = B * C,
              BD = B * D, CD = C * D, ABC = A * B * C, ABD = A * B * D, ACD = A * C * D,
              BCD = B * C * D, ABCD = A * B * C * D)
eff <- sapply(terms, function(x) 2 * coef(lm(y ~ x))[2])
cat("effects:", eff, "\n")
a <- abs(eff); s0 <- 1.5 * median(a); pse <- 1.5 * median(a[a < 2.5 * s0])
cat("PSE:", pse, "line:", qt(1 - 0.05 / 2, floor(15 / 3)) * pse, "\n")
cat("Lenth 1..6, 40:", qt(0.975, floor(7 / 3)) * 1.5 * median(1:6), "\n")
# Curvature: 2^3 with four centre points.
y3 <- c(10, 14, 11, 17, 12, 15, 13, 20, 16, 17, 15, 16)
g3 <- rbind(as.matrix(expand.grid(c(-1, 1), c(-1, 1), c(-1, 1))), matrix(0, 4, 3))
ct <- c(rep(-1, 8), rep(0, 4))
f3 <- lm(y3 ~ g3[, 1] + g3[, 2] + g3[, 3] + ct)
mse <- sum(residuals(f3)^2) / 7
m3 <- lm(y3 ~ g3[, 1] + g3[, 2] + g3[, 3])
ssr3 <- function(m) sum((fitted(m) - mean(y3))^2)
cat("constant:", coef(f3)[1] - coef(f3)[5], "Ct Pt:", coef(f3)[5], "SE:", sqrt(mse / 8), "\n")
cat("SeqSS:", ssr3(m3), ssr3(f3) - ssr3(m3), sum(residuals(f3)^2), sum((y3 - mean(y3))^2), "\n")
adjm <- ssr3(f3) - ssr3(lm(y3 ~ ct)); adjc <- ssr3(f3) - ssr3(m3)
cat("F:", (adjm / 3) / mse, adjc / mse, "\n")
