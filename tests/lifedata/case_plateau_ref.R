# References of case_plateau_test.cpp: the accelerated current-status file
# (tests/data/cases/life/alt-current-status-close-times.ALTOutput.json).
# On current-status rows the Weibull model is a binomial model with the
# complementary log-log link on the columns (ln t, 1, x): z = a ln t + c0 + c1 x,
# a the shape, b0 = -c0 / a, b1 = -c1 / a. glm finds that maximum; the
# standard errors of (shape, b0, b1) follow by the delta method. The time
# column is centred (two inspections 5e-7 apart relative per level). glm stops
# near 1e-7 of the maximum; the test takes the same quantities from Newton in
# 50 digits (they agree with these to 1e-6).
text <- paste(readLines("../data/cases/life/alt-current-status-close-times.ALTOutput.json", warn = FALSE),
              collapse = "")
column <- function(key) {
  m <- regmatches(text, regexpr(paste0('"', key, '": \\[[^]]*\\]'), text))
  as.numeric(strsplit(sub(".*\\[", "", sub("\\]$", "", m)), ",")[[1]])
}
d <- list(SA = column("SA"), EA = column("EA"), FA = column("FA"), AA = column("AA"))
failed <- d$SA == 1e99
t <- ifelse(failed, d$EA, d$SA)
x <- 11604.83 / (d$AA + 273.16)
y0 <- mean(log(t))
u <- sd(log(t))
Y <- (log(t) - y0) / u
fit <- glm(failed ~ Y + x, family = binomial(link = "cloglog"), weights = d$FA,
           control = glm.control(epsilon = 1e-14, maxit = 100))
cf <- coef(fit)
a <- cf[["Y"]] / u
c0 <- cf[["(Intercept)"]] - a * y0
c1 <- cf[["x"]]
est <- c(shape = a, b0 = -c0 / a, b1 = -c1 / a)
# d(shape, b0, b1) / d(coefficients of (Intercept), Y, x)
J <- rbind(c(0, 1 / u, 0),
           c(-1 / a, (y0 + c0 / a) / u / a, 0),
           c(0, c1 / a^2 / u, -1 / a))
V <- J %*% vcov(fit) %*% t(J)
print(est, digits = 12)
print(sqrt(diag(V)), digits = 8)
print(as.numeric(logLik(fit)), digits = 14)
