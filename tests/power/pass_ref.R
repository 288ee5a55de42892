# Reference numbers for the power and sample-size tests (pass_test.cpp).
# R's pt/pf with ncp and power.t.test, power.prop.test (strict = FALSE) and
# power.anova.test, with the same critical values and sizes.
options(digits = 12)
a <- 0.05

cat("-- z: sample size and power reached (Not equals, sigma 1)\n")
za <- qnorm(1 - a / 2)
for (d in c(0.5, 1)) for (p in c(0.8, 0.9, 0.95)) {
  n <- ceiling(((za + qnorm(p)) / d)^2)
  cat(d, p, n, pnorm(sqrt(n) * d - za), "\n")
}
cat("z difference n 10 p 0.8:", (za + qnorm(0.8)) / sqrt(10),
    -(qnorm(0.95) + qnorm(0.8)) / sqrt(10), "\n")

cat("-- noncentral t\n")
print(c(pt(2.2, 9), pt(-2.2, 9), pt(0, 5, 1.3), pt(2, 10, 1), pt(-1.5, 8, 0.7),
        pt(-2, 12, -1.3), pt(100, 10, 0.5), pt(-100, 10, -0.5)), digits = 12)

cat("-- one-sample t\n")
print(power.t.test(n = 10, delta = 1, sd = 1, type = "one.sample", strict = TRUE)$power)
print(power.t.test(n = 9, delta = 1, sd = 1, type = "one.sample", strict = TRUE)$power)
print(power.t.test(n = 36, delta = 0.5, type = "one.sample", alternative = "one.sided")$power)
print(power.t.test(n = 35, delta = 0.5, type = "one.sample", alternative = "one.sided")$power)
print(power.t.test(n = 10, power = 0.8, type = "one.sample", strict = TRUE)$delta)
print(power.t.test(n = 20, sd = 2, power = 0.9, type = "one.sample",
                   alternative = "one.sided")$delta)

cat("-- two-sample t\n")
print(power.t.test(n = 7, delta = 1.7, strict = TRUE)$power)
print(power.t.test(n = 6, delta = 1.7, strict = TRUE)$power)
print(power.t.test(n = 100, delta = 0.4, strict = TRUE)$power)
print(power.t.test(n = 99, delta = 0.4, strict = TRUE)$power)
# one-sided alpha 0.4 (alpha 0.6 uses the same critical value)
print(power.t.test(n = 10, delta = 0.5, sig.level = 0.4, alternative = "one.sided")$power)

cat("-- one proportion, p0 0.5, p1 0.65\n")
pp <- function(n, za) pnorm((za * sqrt(0.25) + sqrt(0.15^2 * n)) / sqrt(0.65 * 0.35))
nstar <- function(za, zb) (za * 0.5 + zb * sqrt(0.65 * 0.35))^2 / 0.15^2
print(c(nstar(qnorm(0.025), qnorm(0.2)), pp(85, qnorm(0.025))))
print(c(nstar(qnorm(0.05), qnorm(0.2)), pp(67, qnorm(0.05))))
print(pp(100, qnorm(0.025)))
# alternative proportions at N 100, P 0.8: roots of n(x) = 100
nx <- function(x) (qnorm(0.2) * sqrt(x * (1 - x)) + qnorm(0.025) * 0.5)^2 / (x - 0.5)^2
print(c(uniroot(function(x) nx(x) - 100, c(0.2, 0.49), tol = 1e-14)$root,
        uniroot(function(x) nx(x) - 100, c(0.51, 0.8), tol = 1e-14)$root))

cat("-- two proportions, p2 0.5, p1 0.65\n")
pb <- (0.5 + 0.65) / 2
S0 <- sqrt(2 * pb * (1 - pb)); S1 <- sqrt(0.65 * 0.35 + 0.25)
print((qnorm(0.025) * S0 + qnorm(0.2) * S1)^2 / 0.15^2)
print(power.prop.test(n = 170, p1 = 0.5, p2 = 0.65)$power)
print(power.prop.test(n = 100, p1 = 0.5, p2 = 0.65)$power)

cat("-- noncentral F\n")
print(pf(3, 2, 10, ncp = 4), digits = 12)
print(pf(3, 2, 10), digits = 12)

cat("-- ANOVA (between.var = S / (k - 1), S = D^2 / 2)\n")
pa <- function(n, D, k) power.anova.test(groups = k, n = n, between.var = D^2 / 2 / (k - 1),
                                        within.var = 1)$power
print(c(pa(2, 4, 3), pa(3, 4, 3), pa(22, 1, 4), pa(23, 1, 4)))
print(power.anova.test(groups = 4, n = 23, between.var = 0.5 / 3, within.var = 1)$power)
# difference at n 10, k 4, power 0.8
D <- uniroot(function(D) pa(10, D, 4) - 0.8, c(0.5, 3), tol = 1e-14)$root
print(c(D, D^2 / 2))

cat("-- timings (ms per call)\n")
tm <- function(expr, reps) {
  t <- system.time(for (i in seq_len(reps)) eval(expr))[["elapsed"]]
  t / reps * 1000
}
print(c(t_n = tm(quote(power.t.test(delta = 0.4, power = 0.8)), 500),
        t_power = tm(quote(power.t.test(n = 100, delta = 0.4)), 2000),
        prop_n = tm(quote(power.prop.test(p1 = 0.5, p2 = 0.65, power = 0.8)), 1000),
        anova_n = tm(quote(power.anova.test(groups = 4, between.var = 1 / 6, within.var = 1,
                                            power = 0.8)), 500)))

# Large standard deviations (n 100, power 0.8, sigma 10000): the detectable
# difference of the one- and two-sample t and of a 3-level one-way ANOVA
# (means -D/2, 0, D/2).
power.t.test(n = 100, power = 0.8, sd = 10000, type = "one.sample", tol = 1e-12)$delta
power.t.test(n = 100, power = 0.8, sd = 10000, type = "two.sample", tol = 1e-12)$delta
uniroot(function(D) power.anova.test(groups = 3, n = 100, between.var = D^2 / 4,
                                     within.var = 1e8)$power - 0.8,
        c(1, 1e5), tol = 1e-10)$root
# Tails that the integrals beyond the series must match.
pt(35, 20, ncp = 37, lower.tail = FALSE)
pt(30, 5, ncp = 37, lower.tail = FALSE)
pf(3, 2, 297, ncp = 10)
pf(30, 2, 20, ncp = 50)
pf(1000, 3, 50, ncp = 2800)
pf(4000, 1, 50, ncp = 5000)
# Their limits far past the series: P(chi2(df) >= df).
pchisq(99, 99, lower.tail = FALSE)
pchisq(297, 297, lower.tail = FALSE)
