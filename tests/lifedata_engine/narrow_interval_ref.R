# Reference values of Tails.NarrowIntervalsFromTheirWidth (tails_test.cpp):
# ln of the mass of (z, z + w] for widths far below the scale, as
# ln w + ln f(z) + ln m, m the mean over the interval of f(z + w t) / f(z)
# = exp(h(t)): 1 plus the integral of expm1(h), h formed without a
# difference of tails or densities.
h <- list(normal = function(z, x) -x * (z + x / 2),
          logistic = function(z, x) x - 2 * log1p(plogis(z) * expm1(x)),
          extreme = function(z, x) x - exp(z) * expm1(x))
lf <- list(normal = function(z) dnorm(z, log = TRUE),
           logistic = function(z) dlogis(z, log = TRUE),
           extreme = function(z) z - exp(z))
cases <- list(list("normal", 1.5, 2^-30), list("normal", -30, 2^-20), list("normal", 0.5, 1e-20),
              list("logistic", 0.3, 2^-27), list("logistic", -40, 2^-12),
              list("extreme", -2, 2^-24), list("extreme", 2, 2^-16))
for (k in cases) {
  d <- k[[1]]; z <- k[[2]]; w <- k[[3]]
  g <- function(t) expm1(h[[d]](z, w * t))
  m1 <- if (g(1) == 0) 0 else integrate(g, 0, 1, rel.tol = 1e-14)$value
  cat(sprintf('{"%s", %.17g, %.17g, %.15e},\n', d, z, w, log(w) + lf[[d]](z) + log1p(m1)))
}
