# References of plain_fits_test.cpp (plain maximum-likelihood fits through
# ParaAnalysis). Run: Rscript tests/lifedata/plain_fits_ref.R
suppressMessages(library(Rmpfr))
prec <- 170  # bits: about 50 digits
options(digits = 17)

aml_s <- c(9, 13, 13, 18, 23, 28, 31, 34, 45, 48, 161)
aml_e <- c(9, 13, NA, 18, 23, NA, 31, 34, NA, 48, NA)

# --- Exponential beside an interval or left-censored row -------------------
# Rows (s, e): e = NA running, s = NA failed before e, s = e exact. The
# maximum of the mean theta: the root of the score in the rate l = 1/theta,
# found on ln l in 50-digit arithmetic.
exp_score <- function(l, s, e) {
  ex <- !is.na(s) & !is.na(e) & s == e
  rt <- !is.na(s) & is.na(e)
  lf <- is.na(s) & !is.na(e)
  iv <- !is.na(s) & !is.na(e) & s != e
  sum(1 / l - s[ex]) - sum(s[rt]) + sum(e[lf] / expm1(l * e[lf])) +
    sum((e[iv] - s[iv]) / expm1(l * (e[iv] - s[iv])) - s[iv])
}
exp_mle <- function(s, e) {
  s <- mpfr(s, prec); e <- mpfr(e, prec)
  f <- function(u) exp_score(exp(u), s, e)
  lo <- mpfr(-300, prec); hi <- mpfr(10, prec)
  for (k in 1:400) {
    mid <- (lo + hi) / 2
    if (f(mid) > 0) lo <- mid else hi <- mid
  }
  1 / exp((lo + hi) / 2)
}
cat("Exponential, aml + failure at 1E+99 + (20, 30]:",
    format(exp_mle(c(aml_s, 1e99, 20), c(aml_e, 1e99, 30)), digits = 17), "\n")
cat("Exponential, aml + failure at 1E+99 + failed before 30:",
    format(exp_mle(c(aml_s, 1e99, NA), c(aml_e, 1e99, 30)), digits = 17), "\n")
cat("Exponential, aml + failures at 1E+99 and 5E+98 + (20, 30] + (40, 3E+98]:",
    format(exp_mle(c(aml_s, 1e99, 5e98, 20, 40), c(aml_e, 1e99, 5e98, 30, 3e98)), digits = 17),
    "\n")
# A weight-0 row adds nothing: aml alone, total time over failures.
cat("Exponential, aml:", format(sum(aml_s) / 7, digits = 17), "\n")

# --- Weibull, exact rows close together (large shapes) ----------------------
# On u = ln(t / t0) = log1p((t - t0) / t0), exact for rows near t0, the
# shape b solves sum(u e^(b u)) / sum(e^(b u)) - 1/b - mean(u) = 0 (free of
# any shift of u), and eta = t0 exp(ln(mean(e^(b u))) / b).
weibull_exact <- function(t) {
  t0 <- t[1]
  u <- log1p((t - t0) / t0)
  v <- u - mean(u)
  g <- function(b) { w <- exp(b * (v - max(v))); sum(v * w) / sum(w) - 1 / b }
  sd0 <- sqrt(mean(v^2))
  b <- uniroot(g, c(1e-3, 1e3) / sd0, tol = 1e-15 / sd0)$root
  for (k in 1:5) {  # polish: Newton on g
    h <- b * 1e-7
    b <- b - g(b) / ((g(b + h) - g(b - h)) / (2 * h))
  }
  w <- exp(b * (v - max(v)))
  c(eta = t0 * exp(mean(u) + max(v) + log(mean(w)) / b), shape = b)
}
rows <- function(base, sp) base * (1 + (0:3) * sp + ((0:3)^2 %% 3) * 0.3 * sp)
cat("\nWeibull, four exact rows base * (1 + k sp + (k^2 mod 3) 0.3 sp), unit 1:\n")
for (sp in c(1e-5, 1e-6, 1e-7, 1e-8))
  for (base in c(1, 2.5, 5, 7.3)) {
    r <- weibull_exact(rows(base, sp))
    cat(sprintf("  {%g, %g, %.17g, %.17g},\n", sp, base, r[1], r[2]))
  }

# --- Weibull: running at 10, failed before 20, failed at 20.00002 -----------
# Newton on the analytic score of the smallest extreme value log-likelihood
# of ln t - ln 20 (exact in doubles), then the 50-digit log-likelihood of the
# maximum and of the end point the fit reported before.
u <- function(t) log1p((t - 20) / 20)
us <- c(u(10), NA, u(20.00002)); ue <- c(NA, u(20), u(20.00002))
score <- function(p) {
  m <- p[1]; sg <- p[2]
  zs <- (us - m) / sg; ze <- (ue - m) / sg
  d1 <- -exp(zs[1]); G <- exp(ze[2]); d2 <- G / expm1(G); d3 <- 1 - exp(zs[3])
  c(-(d1 + d2 + d3) / sg, -(d1 * zs[1] + d2 * ze[2] + d3 * zs[3]) / sg - 1 / sg)
}
p <- c(1e-7, 1e-6)
for (k in 1:200) {
  g <- score(p); h <- p * 1e-6
  H <- cbind((score(p + c(h[1], 0)) - score(p - c(h[1], 0))) / (2 * h[1]),
             (score(p + c(0, h[2])) - score(p - c(0, h[2]))) / (2 * h[2]))
  st <- -solve(H, g); t <- 1
  while (p[2] + t * st[2] <= 0) t <- t / 2
  p <- p + t * st
}
cat("\nWeibull, 10+, <20, 20.00002: eta", format(20 * exp(p[1]), digits = 17),
    "shape", format(1 / p[2], digits = 17), "\n")
llm <- function(eta, b) {
  m <- log(mpfr(eta, prec) / 20); sg <- 1 / mpfr(b, prec)
  U <- function(t) (log(mpfr(t, prec) / 20) - m) / sg
  -exp(U(10)) + log(-expm1(-exp(U(20)))) + U(20.00002) - exp(U(20.00002)) - log(sg)
}
top <- llm(20 * exp(p[1]), 1 / p[2])
before <- llm(20.000011098104597, 1289673.7082874794)
cat("  50-digit log-likelihood at the maximum minus at the point reported before:",
    format(top - before, digits = 5), "\n")
