# Reference numbers of least_squares_test.cpp (R's lm on the cars data).
options(digits = 15)
f <- lm(dist ~ speed + I(speed^2), cars)
print(coef(summary(f)))
print(anova(f))                                # sequential sums of squares
print(solve(crossprod(model.matrix(f))))       # unscaled covariance
print(coef(lm(dist ~ speed, cars)))
# A conversion to feet and back changes 6 of the 50 speeds by one unit in the last place.
x <- cars$speed * 0.3048 / 0.3048
print(sum(x != cars$speed))
# Note: lm's rank test (tol 1e-7 of the raw column) drops speed + 1e8 as
# aliased with the intercept; the expected values there are the unit-offset
# ones carried over exactly (slope unchanged, intercept - slope x 1e8).
for (k in c(8, 9, 10)) print(coef(lm(cars$dist ~ I(cars$speed + 10^k))))
print(hatvalues(f)[c(1, 25, 50)])              # leverages
x0 <- c(1, 30, 900); X <- model.matrix(f)
print(t(x0) %*% solve(crossprod(X)) %*% x0)    # a new point
print(anova(lm(dist ~ I(speed^2), cars)))      # the subset (1, speed^2)
