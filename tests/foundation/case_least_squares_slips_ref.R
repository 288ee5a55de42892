# Reference numbers of case_least_squares_slips_test.cpp (the data of the two
# case files under tests/data/cases/least-squares/, written out).

# Predictions on the design as passed (19 rows): x0' (X'X)^-1 x0 times MSE.
X <- cbind(c(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1), c(0.36, 0.39, 0.45, 0.32, 0.37, 0.47, 0.57, 0.39, 0.31, 0.34, 0.36, 0.42, 0.49, 0.4, 0.55, 0.42, 0.4, 0.5, 0.44), c(844, 843, 834, 857, 867, 842, 836, 867, 851, 821, 835, 837, 850, 832, 853, 840, 877, 828, 841), c(53, 60, 45, 36, 41, 25, 28, 31, 47, 34, 51, 31, 21, 26, 24, 52, 39, 31, 58))
X0 <- rbind(c(1, 0.45, 850, 40), c(1, 0.55, 860, 30))
coef <- c(182.20933207829597, 530.9032084205654, 0.2683448431266144, 1.0022909956712298)
mse <- 69.11956917486482
h <- rowSums((X0 %*% solve(crossprod(X))) * X0)
cat(sprintf("NewFit %.12g\n", X0 %*% coef))
cat(sprintf("NewSEFit %.12g\n", sqrt(mse * h)))

# The binary fit of the design as given (through 0), and with its ones.
y <- c(1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1)
x <- c(21, 21, 22.8, 21.4, 18.7, 18.1, 14.3, 24.4, 22.8, 19.2, 17.8, 16.4, 17.3, 15.2, 10.4, 10.4, 14.7, 32.4, 30.4, 33.9, 21.5, 15.5, 15.2, 13.3, 19.2, 27.3, 26, 30.4, 15.8, 19.7, 15, 21.4)
f0 <- glm(y ~ 0 + x, family = binomial)
print(summary(f0)$coefficients, digits = 12)
cat(sprintf("LL %.12g\n", logLik(f0)))
f1 <- glm(y ~ x, family = binomial)
print(summary(f1)$coefficients, digits = 12)
cat(sprintf("LL %.12g\n", logLik(f1)))
