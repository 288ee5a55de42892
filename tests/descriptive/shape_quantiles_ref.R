# Reference quantiles for the beta and F draws at large shapes (R's qbeta and
# qf, which are accurate at these shapes; at 1E+50 they give NaN, and the
# tests take the limits there: Beta(1E+50, 1E+50) is 0.5 to double precision).
options(digits = 17)
ps <- c(2^-24, 0.3, 0.77, 1 - 2^-24)
beta <- list(c(2^30, 2^30), c(2^30, 3.3 * 2^30), c(2^40, 2^45), c(100, 2^100),
             c(1e6, 1e300), c(2^100, 100), c(2^29, 2^60), c(0.5, 2^40))
for (s in beta)
  cat(sprintf("{%.17g, %.17g, %.17g, %.17g},\n", s[1], s[2], ps, qbeta(ps, s[1], s[2])), sep = "")
# F by its beta variable: qf itself takes the chi-square limit once a degree
# of freedom passes 4E+5 (exact in that limit only when the other is small).
fq <- function(p, d1, d2)
  d2 / d1 * qbeta(1 - p, d1 / 2, d2 / 2) / qbeta(p, d2 / 2, d1 / 2)
for (s in list(c(2^31, 2^31), c(2^31, 3 * 2^31)))
  cat(sprintf("{%.17g, %.17g, %.17g, %.17g},\n", s[1], s[2], ps, fq(ps, s[1], s[2])), sep = "")
for (s in list(c(1e20, 10), c(10, 1e20)))
  cat(sprintf("{%.17g, %.17g, %.17g, %.17g},\n", s[1], s[2], ps,
              qf(ps, s[1], s[2], lower.tail = FALSE)), sep = "")
