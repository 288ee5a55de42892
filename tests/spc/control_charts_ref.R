# Reference values for the subgroup, sigma-estimator and control-chart tests.
# The constants are the tables of spc/constants.cpp (c4 to six decimals).
f <- function(...) cat(sprintf("%.15g", c(...)), "\n")
c4 <- function(m) round(sqrt(2 / (m - 1)) * exp(lgamma(m / 2) - lgamma((m - 1) / 2)), 6)
d2 <- c(1, 1.128, 1.693, 2.059, 2.326)
d3 <- c(0.82, 0.8525, 0.8884, 0.8794, 0.8641)
d4 <- c(1, 0.954, 1.588, 1.978, 2.257)

# Subgroups A,A | B | A,A of 2, 4, 9, 5, 7.
y <- c(2, 4, 9, 5, 7); g <- c(1, 1, 2, 3, 3)
n <- as.vector(table(g)); m <- as.vector(tapply(y, g, mean))
s <- as.vector(tapply(y, g, sd)); R <- as.vector(tapply(y, g, function(v) diff(range(v))))
df <- sum(n - 1); pooled <- sqrt(sum((y - m[g])^2) / df) / c4(df + 1)
keep <- n > 1
w <- c4(n[keep])^2 / (1 - c4(n[keep])^2); sbar <- sum(w * s[keep] / c4(n[keep])) / sum(w)
wr <- d2[n[keep]]^2 / d3[n[keep]]^2; rbar <- sum(R[keep] * wr / d2[n[keep]]) / sum(wr)
cat("xbar centre, pooled, sbar, rbar: "); f(mean(y), pooled, sbar, rbar)
cat("pooled LCL at 1 sigma: "); f(mean(y) - pooled / sqrt(n))

# Individuals and moving ranges.
amr <- mean(abs(diff(c(1, 3, 2)))) / d2[2]
cat("I chart 3-sigma lines: "); f(2 - 3 * amr, 2 + 3 * amr)
mmr <- median(abs(diff(c(1, 3, 2, 6)))) / d4[2]
cat("I chart MMR 1-sigma lines: "); f(3 - mmr, 3 + mmr)
cat("MR chart centre, UCL at 3: "); f(d2[2] * mmr, d2[2] * mmr + 3 * d3[2] * mmr)

# P chart.
p <- 15 / 300; se <- sqrt(p * (1 - p) / c(100, 200))
cat("P chart LCL, UCL at 3: "); f(p - 3 * se, p + 3 * se)

# EWMA of a subgroup of ten 10s then one 13, lambda 0.2, sigma 1.
v <- c(10, 13); sz <- c(10, 1); cl <- 113 / 11; lam <- 0.2
z1 <- lam * v[1] + (1 - lam) * cl; z2 <- (1 - lam) * z1 + lam * v[2]
S1 <- 1 / sz[1]; S2 <- (1 - lam)^2 * S1 + 1 / sz[2]
cat("EWMA z, distances: "); f(z1, z2, lam * sqrt(S1), lam * sqrt(S2))
# Direct from the weights: Var z(i) / sigma^2 = lambda^2 sum_j (1 - lambda)^(2(i - j)) / n_j.
cat("EWMA distance at 2 from the weights: "); f(lam * sqrt((1 - lam)^2 / sz[1] + 1 / sz[2]))

# Between/within, three subgroups of four.
y <- c(10:13, 12:15, 11:14); g <- rep(1:3, each = 4)
m <- as.vector(tapply(y, g, mean))
smr <- mean(abs(diff(m))) / d2[2]
cat("IMRRS1 lines, IMRRS2 centre: "); f(mean(y) - smr, mean(y) + smr, d2[2] * smr)
sw <- sqrt(sum((y - m[g])^2) / 9) / c4(10)
cat("IMRRS3 R chart centre: "); f(d2[4] * sw)
