# Reference values for the Box-Cox search: the standard deviation of the
# standardised transform (moving range / 1.128 for single observations,
# pooled within-label SD / c4(D - 1) for labelled subgroups), minimised over
# windows U, U - d, U - 2d starting at 5, 4, 3. The transform is taken less
# its constant, W = gm ((y / gm)^lambda - 1) / lambda, which changes no spread. Sums run in index order with
# plain double accumulation, as the library does. The threshold of the 95%
# interval for lambda is the SD at which the residual sum of squares lies
# within (1 + t^2 / df) of its minimum: MinimumSD sqrt(1 + t^2 / df).
c4 <- function(n) {
  if (n >= 2 && n <= 100) { m <- round(n); round(sqrt(2 / (m - 1)) * exp(lgamma(m / 2) - lgamma((m - 1) / 2)), 6) }
  else 1.00005 - 0.257014 / n
}
boxcox <- function(y, x) {
  n <- length(y)
  grouped <- any(x[-1] == x[-n])
  s <- 0; for (v in log(y)) s <- s + v
  gm <- exp(s / n); z <- log(y) - s / n
  g <- match(x, unique(x)); size <- tabulate(g)
  D <- 0; for (i in 1:n) if (i == 1 || x[i] != x[i - 1]) D <- D + size[g[i]] - 1
  sdf <- function(l) {
    # (y^l - 1) / (l gm^(l - 1)) less its constant: the same spread, in any unit.
    w <- if (abs(l) < 1e-7) gm * z else gm * expm1(l * z) / l
    if (!grouped) {
      mr <- 0; for (i in 2:n) mr <- mr + abs(w[i] - w[i - 1])
      return(mr / (n - 1) / 1.128)
    }
    sums <- numeric(max(g)); for (i in 1:n) sums[g[i]] <- sums[g[i]] + w[i]
    m <- sums / size
    ss <- 0; for (i in 1:n) ss <- ss + (w[i] - m[g[i]])^2
    sqrt(ss / D) / c4(D - 1)
  }
  U <- 5; d <- 1; pts <- NULL; res <- NULL
  repeat {
    s1 <- sdf(U); s2 <- sdf(U - d); s3 <- sdf(U - 2 * d)
    pts <- rbind(pts, c(U, s1), c(U - d, s2), c(U - 2 * d, s3))
    if (s1 > s2 && s2 < s3 && abs(s1 - s2) < s1 / 20000 && abs(s3 - s2) < s2 / 20000) {
      df <- if (grouped) D - 1 else n - 1
      res <- c(U - d, s2, s2 * sqrt(1 + qt(0.975, floor(df))^2 / df)); break
    }
    if (s1 > s2 && s2 > s3) U <- U - d
    else if (s1 < s2 && s2 < s3) { U <- U + 2 * d; d <- d / 2 }  # window moved up, step halved
    else if (s1 > s2 && s2 < s3) d <- d / 2
    else break
  }
  pts <- pts[order(pts[, 1]), ]; pts <- pts[!duplicated(pts[, 1]), ]
  list(result = res, curve = pts)
}
show <- function(name, y, x) {
  r <- boxcox(y, x)
  cat(name, "\n  lambda, MinimumSD, CISD:", sprintf("%.15g", r$result), "\n")
  cat("  curve points:", nrow(r$curve), "\n  lambda:", sprintf("%.15g", r$curve[, 1]), "\n")
  cat("  SD at the first and last lambda:", sprintf("%.15g", r$curve[c(1, nrow(r$curve)), 2]), "\n")
}
skewed <- c(2.3, 5.1, 1.2, 8.7, 3.3, 4.4, 12.5, 2.2, 6.1, 3.8, 9.9, 1.7, 4.9, 7.2, 2.8, 15.1, 3.1, 5.6, 2.5, 6.8)
show("single observations", skewed, as.character(1:20))
show("subgroups of four, label 1 in two runs", skewed,
     as.character(c(1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 1, 1, 1, 1)))
left <- c(20, 19, 19.5, 18, 17, 19.8, 15, 19.2, 18.5, 19.9, 12, 19.6, 16, 19.7)
show("left-skewed, minimum above lambda = 4", left, as.character(1:14))
# The same lengths in mm (skewed x 100), um and km: the same lambda, the same
# ratio of the threshold to the minimum, the same lambdas of the curve below it.
for (unit in c(1, 1000, 1e-6)) {
  r <- boxcox(skewed * 100 * unit, as.character(1:20))
  cat("unit", unit, ": lambda", sprintf("%.15g", r$result[1]), " CISD / MinimumSD",
      sprintf("%.15g", r$result[3] / r$result[2]), " lambdas below CISD:",
      sprintf("%.15g", r$curve[r$curve[, 2] < r$result[3], 1]), "\n")
}
cat("sqrt(1 + t^2 / 19):", sprintf("%.15g", sqrt(1 + qt(0.975, 19)^2 / 19)), "\n")

# Real data in any unit (unit_sweep_test.cpp): the search on PlantGrowth (by
# group), trees$Volume (single observations) and warpbreaks (by wool and
# tension); with the constant 1 in W, y^lambda was lost against it in small
# units (every W equal, no minimum). For the labelled sets MASS::boxcox's
# profile likelihood (lm on the labels) is maximised where the pooled SS of W
# is least: its maximiser must lie within the search's resolution.
sets <- list(
  PlantGrowth = list(y = PlantGrowth$weight, x = as.character(PlantGrowth$group)),
  trees = list(y = trees$Volume, x = as.character(seq_along(trees$Volume))),
  warpbreaks = list(y = warpbreaks$breaks, x = paste0(warpbreaks$wool, warpbreaks$tension)))
for (name in names(sets)) {
  d <- sets[[name]]
  for (unit in c(1, 1e-5, 1e-9)) {
    r <- boxcox(d$y * unit, d$x)
    cat(name, "unit", unit, ": lambda, MinimumSD / unit, CISD / unit:",
        sprintf("%.15g", r$result / c(1, unit, unit)), " points:", nrow(r$curve), "\n")
  }
  if (name != "trees") {
    g <- factor(d$x)
    ll <- function(l) MASS::boxcox(lm(d$y ~ g), lambda = l, plotit = FALSE)$y
    opt <- optimize(ll, c(-2, 3), maximum = TRUE, tol = 1e-10)$maximum
    grid <- MASS::boxcox(lm(d$y ~ g), lambda = seq(-2, 2, 0.05), plotit = FALSE)
    cat("  MASS::boxcox maximum", sprintf("%.6f", opt), " on the 0.05 grid",
        grid$x[which.max(grid$y)], "\n")
  }
}
