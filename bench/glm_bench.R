# R on the data of glm_bench.cpp: lm + anova + car::Anova(type = 3) for the
# crossed model, lm + anova for the fully nested one; best of 3.
# (without car installed, lm + anova + drop1, the adjusted sums of this model)
has_car <- requireNamespace("car", quietly = TRUE)
options(contrasts = c("contr.sum", "contr.poly"))
best <- function(f) min(replicate(3, system.time(f())["elapsed"]))

crossed <- function(n) {
  i <- 1:n
  a <- i %% 5; b <- (i %/% 3) %% 4
  x <- ((7919 * i) %% 1000) / 100
  e <- ((104729 * i) %% 1009) / 1009 - 0.5
  data.frame(y = 10 + a + 0.5 * b + 0.1 * a * b + 0.3 * x + e,
             A = factor(paste0("a", a)), B = factor(paste0("b", b)), X = x)
}
for (n in c(1e4, 1e5, 1e6)) {
  d <- crossed(n)
  t <- best(function() {
    fit <- lm(y ~ A + B + A:B + X, d); anova(fit)
    if (has_car) car::Anova(fit, type = 3) else drop1(fit, test = "F")
  })
  cat("crossed n =", n, "best of 3:", t, "s\n")
}

n <- 1e5; i <- 1:n; cell <- (i - 1) %% 40
d <- data.frame(A = factor(cell %/% 8 + 1), B = factor(cell %/% 2 %% 4 + 1), C = factor(cell %% 2 + 1))
d$y <- 50 + 2 * (cell %/% 8) + 0.7 * (cell %/% 2 %% 4) + 0.2 * (cell %% 2) +
  ((104729 * i) %% 1009) / 1009 - 0.5
t <- best(function() { fit <- lm(y ~ A + A:B + A:B:C, d); anova(fit) })
cat("nested n =", n, "best of 3:", t, "s\n")
