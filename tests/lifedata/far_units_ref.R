# Reference values for far_units_test.cpp: Cox-Snell residuals of units far
# in a tail, and survival tables at times far from the location.
# Run: Rscript tests/lifedata/far_units_ref.R
library(survival)
p <- function(...) cat(sprintf("%-40s %.17g\n", paste(...), c(...)[length(c(...))]))
f17 <- function(name, v) cat(sprintf("%-44s %.17g\n", name, v))

# -- Cox-Snell residuals -ln S(z) far in the upper tail (and far below) --
f17("Normal z = 100", -pnorm(100, lower.tail = FALSE, log.p = TRUE))
f17("Lognormal z = 40", -pnorm(40, lower.tail = FALSE, log.p = TRUE))
f17("Smallest Extreme Value z = 7", exp(7))
f17("Logistic z = 40", -plogis(40, lower.tail = FALSE, log.p = TRUE))
f17("Logistic z = -720", -plogis(-720, lower.tail = FALSE, log.p = TRUE))
