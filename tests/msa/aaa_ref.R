# Expected numbers of the attribute agreement and attribute gage tests
# (tests/msa/aaa_test.cpp, tests/msa/gage_att_test.cpp).
# Rscript tests/msa/aaa_ref.R
options(digits = 15)

# Fleiss' kappa of a count table x (parts x categories), r ratings per part:
# per-category kappa and standard error, then the overall row.
fleiss <- function(x, r) {
  n <- nrow(x)
  pc <- colSums(x) / (r * n)
  used <- pc > 0 & pc < 1
  kc <- 1 - colSums(x * (r - x)) / (r * n * (r - 1) * pc * (1 - pc))
  sc <- rep(sqrt(2 / (r * n * (r - 1))), ncol(x))
  Spq <- sum((pc * (1 - pc))[used])
  Spqqp <- sum(((1 - 2 * pc) * (1 - pc) * pc)[used])
  k <- 1 - (r^2 * n - sum(x^2)) / (r * n * (r - 1) * Spq)
  s <- sqrt(2) / (sqrt(r * n * (r - 1)) * Spq) * sqrt(Spq^2 - Spqqp)
  list(kappa = c(ifelse(used, kc, NA), k), se = c(ifelse(used, sc, NA), s))
}
counts <- function(ratings, levels) t(sapply(ratings, function(v) table(factor(v, levels))))
show <- function(label, v) cat(label, ":", format(v, digits = 15), "\n")

cat("== kappa examples\n")
e1 <- fleiss(counts(list(c("A", "A"), c("B", "B"), c("A", "B")), c("A", "B")), 2)
show("ex1 kappa", e1$kappa); show("ex1 se", e1$se)
t1 <- fleiss(counts(list(c("A", "A"), c("B", "B"), c("A", "A")), c("A", "B")), 2)
t2 <- fleiss(counts(list(c("A", "A"), c("B", "B"), c("B", "A")), c("A", "B")), 2)
show("ex2 kappa", (t1$kappa + t2$kappa) / 2); show("ex2 se", sqrt((t1$se^2 + t2$se^2) / 4))
e3 <- fleiss(counts(list(c("A", "A", "A"), c("A", "A", "B"), c("B", "C", "C"), c("C", "C", "C")),
                    c("A", "B", "C")), 3)
show("ex3 kappa", e3$kappa); show("ex3 se", e3$se)
show("ex3 P", 1 - pnorm(e3$kappa / e3$se))

cat("== bounds\n")
show("10 of 10", c(qbeta(0.05, 10, 1), 1))
show("0 of 10", c(0, qbeta(0.95, 1, 10)))
show("7 of 10", c(qbeta(0.025, 7, 4), qbeta(0.975, 8, 3)))
show("2 of 3", c(qbeta(0.025, 2, 2), qbeta(0.975, 3, 1)))
show("3 of 3, 0 of 3", c(qbeta(0.05, 3, 1), qbeta(0.95, 1, 3)))

cat("== Kendall, one appraiser, two trials\n")
tr <- cbind(c(1, 2, 3, 4), c(1, 2, 4, 3))
chi <- unname(friedman.test(t(tr))$statistic)  # K (p - 1) W: trials as blocks, parts as groups
p <- 4; K <- 2
show("W, chi, df, p", c(chi / (K * (p - 1)), chi, p - 1, pchisq(chi, p - 1, lower.tail = FALSE)))
taus <- apply(tr, 2, function(v) cor(v, 1:4, method = "kendall"))
v <- 2 * (2 * p + 5) / (9 * p * (p - 1))
m <- mean(taus); se <- sqrt(2 * v / 4)
show("tau, se, z, p", c(m, se, m / se, 1 - pnorm(m / se)))

cat("== the standard mend: X and Y rate 1 2 3 3 against 1 2 3 4\n")
tau <- cor(c(1, 2, 3, 3), c(1, 2, 3, 4), method = "kendall")
se <- sqrt(2 * (2 * 4 + 5) / (9 * 4 * 3))
show("StdKendall", c(tau, se, tau / se, 1 - pnorm(tau / se)))
show("rule of index 0 (standard 4 below every rating)", cor(c(1, 2, 3, 3), c(1, 2, 3, 0), method = "kendall"))
x <- counts(list(c(1, 1), c(2, 2), c(3, 3), c(3, 4)), 1:4)
f <- fleiss(x, 2)
show("StdKappa kappa", f$kappa); show("StdKappa se", f$se)
show("StdKappa overall z, p", c(f$kappa[5] / f$se[5], 1 - pnorm(f$kappa[5] / f$se[5])))
show("rule without category 4", fleiss(x[, 1:3], 2)$kappa[4])
show("BetAllKappa overall se", sqrt(2 * f$se[5]^2) / 2)

cat("== attribute gage study, lower limit\n")
ref <- seq(0.70, 0.77, by = 0.01); acc <- c(0, 3, 6, 9, 12, 15, 18, 20); tri <- rep(20, 8)
pr <- acc / tri
adj <- ifelse(pr < 0.5, pr + 0.025, ifelse(pr > 0.5, pr - 0.025, pr))
z <- qnorm(adj)
fit <- lm(z ~ ref); b0 <- coef(fit)[1]; b1 <- coef(fit)[2]
X <- function(p) (qnorm(p) - b0) / b1
bias <- 0.73 + b0 / b1
rng <- X(0.995) - X(0.005); rep <- rng / 1.08
t <- 31.3 * abs(bias) / rep
show("AIAG 1..9", c(bias, abs(rng), abs(rep), b0, b1, summary(fit)$r.squared, t, 19,
                    2 * pt(abs(t), 19, lower.tail = FALSE)))
S <- summary(fit)$sigma; n <- 8
tr <- (b0 + b1 * 0.73) / (S * sqrt(1 / n + (0.73 - mean(ref))^2 / sum((ref - mean(ref))^2)))
show("Regression 7..9", c(tr, n - 2, 2 * pt(abs(tr), n - 2, lower.tail = FALSE)))
show("fitted probabilities", pnorm(b0 + b1 * ref))

cat("== tau-b with ties on both sides (one appraiser, one trial, 8 parts)\n")
x <- c(1, 1, 2, 2, 3, 3, 3, 1); y <- c(1, 2, 2, 3, 3, 1, 3, 2)
show("tau-b", cor(x, y, method = "kendall"))
