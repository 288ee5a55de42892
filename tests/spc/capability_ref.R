# Expected numbers of capability_test.cpp and capability_attribute_test.cpp.
# Run: Rscript tests/spc/capability_ref.R
options(digits = 15)
c4 <- function(n) sqrt(2 / (n - 1)) * gamma(n / 2) / gamma((n - 1) / 2)
c4tab <- function(n) round(c4(n), 6)  # the six-decimal table of the constants

cat("== normal capability, individuals ==\n")
y <- c(9.8, 10.2, 10.1, 9.9, 10.0, 10.3, 9.7, 10.1)
usl <- 10.6; lsl <- 9.4; tv <- 10; k <- 6
m <- mean(y); N <- length(y)
s_w <- mean(abs(diff(y))) / 1.128           # average moving range / d2(2)
s_o <- sd(y) / c4tab(N)
print(c(m, N, s_w, s_o))
idx <- function(s) {
  cp <- (usl - lsl) / (k * s); cpu <- (usl - m) / (k / 2 * s); cpl <- (m - lsl) / (k / 2 * s)
  c(cp, cpu, cpl, min(cpu, cpl))
}
s_t <- sqrt(sum((y - tv)^2) / (N - 1))
cpm <- (usl - lsl) / (k * s_t)
print(c(idx(s_w), cpm, idx(s_o)))
tails <- function(s) 1e6 * c(pnorm((lsl - m) / s), pnorm((m - usl) / s))
tw <- tails(s_w); to <- tails(s_o)
print(c(tw, sum(tw), to, sum(to)))
zb <- function(s) qnorm(1 - sum(tails(s)) / 1e6)
print(c(zb(s_w), zb(s_o)))

cat("== between/within, one subgroup of the modal size ==\n")
y2 <- c(y, 10.4, 9.6, 10.0, 10.2)
g <- c(rep("a", 5), rep("b", 3), rep("c", 4))
dev <- unlist(tapply(y2, factor(g, levels = c("a", "b", "c")), function(v) v - mean(v)))
df <- length(y2) - 3
s_pool <- sqrt(sum(dev^2) / df) / c4tab(df + 1)
s_o2 <- sd(y2) / c4tab(length(y2))
print(c(s_pool, (usl - lsl) / (k * s_o2), s_o2))
# Cpm of these values: it needs no within estimate, which is missing here.
print((usl - lsl) / (k * sqrt(sum((y2 - tv)^2) / (length(y2) - 1))))

cat("== capability chart ==\n")
mids <- c(2, 4, 6, 8, 10)
d1 <- dnorm(mids, 5.5, 0.5); d2 <- dnorm(mids, 5.5, 1)
print(d1 / sum(d1) * 10)
print(d2 / sum(d2) * 10)

cat("== binomial ==\n")
b <- binom.test(5, 200)
print(c(5 / 200, b$conf.int))
print(c(-qnorm(5 / 200), -qnorm(b$conf.int[2]), -qnorm(b$conf.int[1])))
print(qbinom(((c(1, 2.5, 4)) - 0.375) / 4.25, 50, mean(c(0, 1, 1, 3) / 50)))
b0 <- binom.test(0, 150)
print(b0$conf.int)
print(-qnorm(b0$conf.int[2]))
# rate-chart upper limits of sizes 25, 40, 60 with no defective
print(100 * sapply(c(25, 40, 60), function(n) binom.test(0, n)$conf.int[2]))
b3 <- binom.test(13, 30)
print(c(-qnorm(13 / 30), -qnorm(b3$conf.int[2]), -qnorm(b3$conf.int[1])))

cat("== Poisson ==\n")
p <- poisson.test(7, 20)
print(c(7 / 20, p$conf.int))
print(qchisq(0.975, 2) / 2 / 10)
cnt <- c(2, 0, 2, 5)
print(qpois((c(1, 2.5, 4) - 0.375) / 4.25, mean(cnt)))
cnt2 <- c(0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 2, 1, 2, 3, 1, 16)
tab <- table(cnt2); first <- cumsum(c(1, head(tab, -1)))
mid <- (2 * first + tab - 1) / 2
print(qpois((mid - 0.375) / (length(cnt2) + 0.25), mean(cnt2)))

cat("== binomial rate chart, fewer than one degree of freedom below ==\n")
# 1 defective in (90, 40, 60): X = n / 190, so 2X < 1 for every sample; the
# host truncates the degrees of freedom of the F quantile only.
for (n in c(40, 60, 90)) {
  X <- n / 190; cc <- 2 * (X + 1); dd <- 2 * (n - X)
  f <- qf(0.975, trunc(cc), trunc(dd))
  print(100 * cc * f / (cc * f + dd))
}

cat("== binomial, 1 defective in 49 (1/49 * 49 falls short of 1) ==\n")
print(binom.test(1, 49)$conf.int[1:2])
