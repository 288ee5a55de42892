# Reference values for the zone chart and Z-MR chart tests.
f <- function(...) cat(sprintf("%.15g", c(...)), "\n")
d2 <- 1.128; d3 <- 0.8525
y <- c(10, 12, 20, 23, 21, 11); part <- c("A", "A", "B", "B", "B", "A")
dev <- y - ave(y, part)
amr <- function(v) mean(abs(diff(v))) / d2
# By parts: one sigma per part from its deviations in row order.
sp <- tapply(dev, part, amr)
cat("By parts Z: "); f(dev / sp[part])
# By runs: runs A,A | B,B,B | A; the last run has one row (no sigma).
run <- cumsum(c(TRUE, part[-1] != part[-6]))
sr <- tapply(dev, run, function(v) if (length(v) < 2) NA else amr(v))
cat("By runs Z: "); f(dev / sr[run])
cat("Constant Z(1): "); f(dev[1] / amr(dev))
cat("MR lines at 1, 2, 3: "); f(d2 - (1:3) * d3, d2 + (1:3) * d3)
# Relative to size: the same on the logarithms.
ly <- log(y); ldev <- ly - ave(ly, part)
cat("Relative to size Z: "); f(ldev / amr(ldev))

# Zone chart of individual values.
x <- c(10, 12, 11, 14, 13, 9, 15, 16, 15, 17)
s <- amr(x); cat("zone sigma, centre: "); f(s, mean(x))
cat("standard distances: "); f((x - mean(x)) / s)
# Subgroups of three, Rbar.
g <- matrix(c(10, 12, 11, 14, 13, 15, 9, 10, 8, 16, 15, 17), 3)
sr <- mean(apply(g, 2, function(v) diff(range(v)))) / 1.693
cat("zone subgroup sigma, standard distances: "); f(sr, (colMeans(g) - mean(g)) / (sr / sqrt(3)))
