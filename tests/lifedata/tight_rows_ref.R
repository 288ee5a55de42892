# Three stress levels (100, 150, 200) x 9 exact rows about a line with a
# relative scatter r (tight_rows_test.cpp). survreg does not
# converge on these rows as they are; the fit is equivariant, so the same rows
# are fitted measured from a line (a0 + a1 s) in a unit c of the scatter's
# size and the estimates mapped back: location b = (a0, a1) + c b', scale
# c sigma' (the Weibull shape 1 / (c sigma')).
library(survival)
rows <- function(family, r, t0) {
  l <- rep(1:3, each = 9); k <- rep(1:9, 3); s <- c(100, 150, 200)[l]
  e <- sin(2.1 * k + 1.3 * l)
  data.frame(t = t0[l] * (1 + r * e), s = s)
}
cases <- list(
  list("extreme", 1e-6, 1000 - 3 * c(100, 150, 200)),
  list("extreme", 1e-9, 1000 - 3 * c(100, 150, 200)),
  list("weibull", 1e-6, 1000 * exp(-0.004 * (c(100, 150, 200) - 150))),
  list("weibull", 1e-9, 1000 * exp(-0.004 * (c(100, 150, 200) - 150))),
  # level times rounded to five digits: the levels lie off the line by about
  # 1e-6, a thousand times their own scatter
  list("weibull", 1e-9, c(1221.4, 1000, 818.73)))
for (cs in cases) {
  family <- cs[[1]]; r <- cs[[2]]; d <- rows(family, r, cs[[3]])
  weib <- family == "weibull"
  y <- if (weib) log(d$t) else d$t
  a0 <- if (weib) log(1000) + 0.6 else 1000
  a1 <- if (weib) -0.004 else -3
  c <- if (weib) max(r, 1e-6) else 550 * r
  d$y1 <- (y - a0 - a1 * d$s) / c
  f <- survreg(Surv(y1) ~ s, data = d, dist = "extreme",
               control = survreg.control(rel.tolerance = 1e-13, maxiter = 100))
  scale <- c * f$scale
  b <- c(a0, a1) + c * coef(f)
  se <- c * sqrt(diag(vcov(f)))[1:2]
  cat(sprintf("{\"%s\", %g, {%.15g, %.15g, %.15g}, {%.6g, %.6g}},\n", family, r,
              if (weib) 1 / scale else scale, b[1], b[2], se[1], se[2]))
}
