# Reference numbers of doe_accuracy_test.cpp (R's lm and anova).
show <- function(label, v) cat(label, paste(sprintf("%.15g", v), collapse = " "), "\n")

# A 2^3 replicated 2000 times about 1e5 (runs in standard order, A fastest):
# main effects 10, 5 and 3, an AB interaction of 0.04 and a deterministic
# scatter of about 0.58.
n <- 16000
i <- 0:(n - 1)
A <- ifelse(i %% 2 == 0, -1, 1)
B <- ifelse((i %/% 2) %% 2 == 0, -1, 1)
C <- ifelse((i %/% 4) %% 2 == 0, -1, 1)
e <- ((i * 7919 + 13) %% 1999 - 999) / 577
y <- 1e5 + 10 * A + 5 * B + 3 * C + 0.04 * A * B + e
f <- lm(y ~ A + B + C + A:B + A:C + B:C)
s <- summary(f)
show("coef", coef(f)); show("SE", coef(s)[, 2]); show("p", coef(s)[, 4])
sq <- anova(f)[["Sum Sq"]]
show("SS main 2-way error", c(sum(sq[1:3]), sum(sq[4:6]), sq[7]))
dfe <- df.residual(f); mse <- sq[7] / dfe
show("F main 2-way", c(sum(sq[1:3]) / 3, sum(sq[4:6]) / 3) / mse)
show("P main 2-way", pf(c(sum(sq[1:3]) / 3, sum(sq[4:6]) / 3) / mse, 3, dfe, lower.tail = FALSE))

# The filtration example with its factors in SI units: temperature 300 / 310 K,
# pressure 1e5 / 1.2e5 Pa, concentration 0.25 / 0.75, stirring 10 / 30 rad/s.
# Centre / half range of every factor is a whole number and the coded
# coefficients are sums of whole numbers over 16, so the uncoded
# coefficients, expanded from the coded ones, are exact in double: the
# coefficient of a product T is the sum over the coded terms S containing T of
# b_S times the product of -centre/half-range over S \ T, over the product of
# the half ranges of T.
y <- c(45, 71, 48, 65, 68, 60, 80, 65, 43, 100, 45, 104, 75, 86, 70, 96)
X <- expand.grid(A = c(-1, 1), B = c(-1, 1), C = c(-1, 1), D = c(-1, 1))
g <- lm(y ~ (A + B + C + D)^2, X)
b <- setNames(drop(crossprod(model.matrix(g), y)) / 16, names(coef(g)))  # exact: sums of integers / 16
lo <- c(A = 300, B = 1e5, C = 0.25, D = 10); hi <- c(A = 310, B = 1.2e5, C = 0.75, D = 30)
m <- (lo + hi) / 2; h <- (hi - lo) / 2
terms <- c("(Intercept)", "A", "B", "C", "D", "A:B", "A:C", "A:D", "B:C", "B:D", "C:D")
parts <- lapply(terms, function(t) if (t == "(Intercept)") character(0) else strsplit(t, ":")[[1]])
uncoded <- sapply(seq_along(terms), function(k) {
  tot <- 0
  for (j in seq_along(terms)) {
    if (all(parts[[k]] %in% parts[[j]])) {
      rest <- setdiff(parts[[j]], parts[[k]])
      tot <- tot + b[[terms[j]]] * prod(-m[rest] / h[rest])
    }
  }
  tot / prod(h[parts[[k]]])
})
show("uncoded exact", uncoded)
U <- data.frame(A = ifelse(X$A < 0, lo["A"], hi["A"]), B = ifelse(X$B < 0, lo["B"], hi["B"]),
                C = ifelse(X$C < 0, lo["C"], hi["C"]), D = ifelse(X$D < 0, lo["D"], hi["D"]))
show("uncoded lm", coef(lm(y ~ (A + B + C + D)^2, U)))

# The same settings with three centre runs (305 K, 110000 Pa, 0.5, 20 rad/s;
# responses 70, 74, 68) and curvature analysed: the fit on the settings with
# the curvature column (-1 on the factorial runs), whose constant less the
# curvature coefficient is reported.
Uc <- rbind(U, data.frame(A = c(305, 305, 305), B = c(110000, 110000, 110000),
                          C = c(0.5, 0.5, 0.5), D = c(20, 20, 20)))
yc <- c(y, 70, 74, 68)
ct <- c(rep(-1, 16), 0, 0, 0)
bc <- coef(lm(yc ~ (A + B + C + D)^2 + ct, Uc))
bc[1] <- bc[1] - bc["ct"]
ord <- c(setdiff(names(bc), "ct"), "ct")  # the analysis' order: Ct Pt last
show("uncoded curvature", bc[ord])
# A centre run off the midpoint (stirring 21): the settings are fitted as
# they are.
Uo <- Uc; Uo$D[17] <- 21
bo <- coef(lm(yc ~ (A + B + C + D)^2 + ct, Uo))
bo[1] <- bo[1] - bo["ct"]
show("uncoded off centre", bo[ord])
# A model without a part of a term (A, B, AB, AC: no C).
show("uncoded no C", coef(lm(y ~ A + B + A:B + A:C, U)))
