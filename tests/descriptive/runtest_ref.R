# Reference values for the run tests: runs about the median (an observation
# at the median counts as below it) and runs up and down (a flat step counts
# as down), with normal approximations.
runtest <- function(y) {
  n <- length(y); med <- median(y)
  up <- y > med; L <- sum(!up); U <- sum(up)
  r <- rle(up); R <- length(r$lengths)
  E <- 2 * L * U / n + 1
  V <- 2 * L * U * (2 * L * U - n) / (n^2 * (n - 1))
  p <- if (V == 0) c(1, 0) else { z <- (R - E) / sqrt(V); c(pnorm(z), 1 - pnorm(z)) }
  s <- rle(diff(y) > 0)
  Ru <- length(s$lengths); Eu <- (2 * n - 1) / 3; Vu <- (16 * n - 29) / 90
  zu <- (Ru - Eu) / sqrt(Vu)
  c(med, n, sum(y != med), R, E, max(r$lengths), p, Ru, Eu, max(s$lengths), pnorm(zu), 1 - pnorm(zu))
}
show <- function(y) cat(sprintf("%.15g", runtest(y)), sep = ", ", fill = TRUE)
show(1:5)
show(c(3, 1, 4, 4, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9))
show(c(2, 1))
