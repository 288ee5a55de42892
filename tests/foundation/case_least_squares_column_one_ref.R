# Reference numbers of case_least_squares_column_one_test.cpp: the cars data
# (R's datasets) behind the kept requests with a first column of 2s or one
# that varies, and the binary request's mtcars rows.

y <- cars$dist; x <- cars$speed

# The fit with its column of ones: a column of 2s in its place gives the
# same fit with coef(1) the intercept / 2.
f <- lm(y ~ x)
print(coef(f), digits = 15)
cat(sprintf("fitted 1 %.12g, row 26 %.12g\n", fitted(f)[1], fitted(f)[26]))
print(anova(f), digits = 15)  # the sequential SS of speed

# Predictions of the 20-row request: the fit's coefficients with the
# intercept in full, and the standard errors of the design with its ones.
X <- cbind(1, c(0.36, 0.39, 0.45, 0.32, 0.37, 0.47, 0.57, 0.39, 0.31, 0.34, 0.36, 0.42, 0.49, 0.4,
                0.55, 0.42, 0.4, 0.5, 0.44, 0.37),
           c(844, 843, 834, 857, 867, 842, 836, 867, 851, 821, 835, 837, 850, 832, 853, 840, 877,
             828, 841, 871),
           c(53, 60, 45, 36, 41, 25, 28, 31, 47, 34, 51, 31, 21, 26, 24, 52, 39, 31, 58, 50))
X0 <- rbind(c(1, 0.45, 850, 40), c(1, 0.55, 860, 30))
coef <- c(2 * 91.10466603914799, 530.9032084205654, 0.2683448431266144, 1.0022909956712298)
mse <- 69.11956917486482
h <- rowSums((X0 %*% solve(crossprod(X))) * X0)
cat(sprintf("NewFit %.12g\n", X0 %*% coef))
cat(sprintf("NewSEFit %.12g\n", sqrt(mse * h)))

# A first column that varies (speed) with speed^2, the response dist + 1000:
# the model has no constant, a fit through 0.
yv <- y + 1000
g <- lm(yv ~ 0 + x + I(x^2))
s <- summary(g)
print(s$coefficients, digits = 15)
a <- anova(g)
ssr <- sum(a$"Sum Sq"[1:2]); sse <- a$"Sum Sq"[3]
cat(sprintf("SSR %.15g SSE %.15g SST %.15g\n", ssr, sse, ssr + sse))
cat(sprintf("F %.15g p %.15g S %.15g\n", s$fstatistic[1],
            pf(s$fstatistic[1], 2, 48, lower.tail = FALSE), s$sigma))

# The binary request: am on mpg with its column of ones (a column of 2s
# halves the constant's coefficient and standard error, nothing else).
am <- c(1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
        1, 1)
mpg <- c(21, 21, 22.8, 21.4, 18.7, 18.1, 14.3, 24.4, 22.8, 19.2, 17.8, 16.4, 17.3, 15.2, 10.4,
         10.4, 14.7, 32.4, 30.4, 33.9, 21.5, 15.5, 15.2, 13.3, 19.2, 27.3, 26, 30.4, 15.8, 19.7,
         15, 21.4)
b <- glm(am ~ mpg, family = binomial)
print(summary(b)$coefficients, digits = 12)
cat(sprintf("LL %.12g\n", logLik(b)))
