# Reference numbers for histogram_test.cpp: the normal curve over the class
# midpoints, the density with the sample mean and standard deviation at each
# midpoint scaled so that the curve adds up to the number of values.
options(digits = 15)
curve <- function(y, mids) { f <- dnorm(mids, mean(y), sd(y)); f / sum(f) * length(y) }
print(curve(1:10, c(2, 4, 6, 8, 10)))
print(curve(c(-5, 4.99, 5, 20), c(0, 10)))
