# Reference values of unit_sweep_test.cpp: the maximum-likelihood fits of
# three data sets in unit 1, by direct maximisation on the time scale
# (ln t for Weibull, Exponential, Lognormal, Loglogistic) with the rows
# measured from a centre in units of a spread, then Newton steps on the
# analytic tails until the step is below 1e-13 of the scale.
# Rows: start, end (NA: running or left-censored, as in the C++ test).
gap <- function(d) list(s = c(2, 7 * (1 + d), 7 * (1 + 4 * d)), e = c(7, 7 * (1 + 3 * d), 11))
sets <- list(
  gap = gap(1e-4),
  intervals = list(s = c(88, 93, 97, 99, 102, 105, 108, 111),
                   e = c(94, 99, 103, 105, 108, 111, 114, 117)),
  censored = list(s = c(62, 75, 81, 88, 93, 97, 101, 106, 110, 118, 124, 131, 100, 120, 140),
                  e = c(62, 75, 81, 88, 93, 97, 101, 106, 110, 118, 124, 131, NA, NA, NA)))
# Standard distribution functions: lower and upper tails.
fam <- list(
  sev = list(F = function(z) -expm1(-exp(z)), S = function(z) exp(-exp(z)),
             lf = function(z) z - exp(z)),
  normal = list(F = pnorm, S = function(z) pnorm(z, lower.tail = FALSE),
                lf = function(z) dnorm(z, log = TRUE)),
  logistic = list(F = plogis, S = function(z) plogis(z, lower.tail = FALSE),
                  lf = function(z) dlogis(z, log = TRUE)))
# Minus the log-likelihood on y (constant Jacobian terms dropped).
nll <- function(th, y, f, fixed_scale = NA) {
  m <- th[1]; s <- if (is.na(fixed_scale)) exp(th[2]) else fixed_scale
  v <- 0
  for (i in seq_along(y$s)) {
    a <- y$s[i]; b <- y$e[i]
    if (!is.na(b) && a == b) v <- v + f$lf((a - m) / s) - log(s)
    else if (is.na(b)) v <- v + log(f$S((a - m) / s))
    else v <- v + log(f$F((b - m) / s) - f$F((a - m) / s))
  }
  -v
}
fit <- function(y, f, fixed_scale = NA, start = NULL) {
  c0 <- median(c(y$s, y$e), na.rm = TRUE); s0 <- sd(c(y$s, y$e), na.rm = TRUE)
  if (!is.null(start)) { c0 <- start[1]; s0 <- start[2] }
  if (!is.na(fixed_scale)) s0 <- fixed_scale
  # Three rounds, each on the rows measured from the last estimate (the
  # first by the minimiser alone).
  for (round in 1:3) {
    z <- list(s = (y$s - c0) / s0, e = (y$e - c0) / s0)
    fs <- if (is.na(fixed_scale)) NA else 1
    g <- function(th) nll(th, z, f, fs)
    th <- if (is.na(fs)) c(0, 0) else 0
    th <- optim(th, g, method = "BFGS", control = list(reltol = 1e-16, maxit = 1000))$par
    # Newton polish: the gradient by a five-point difference (step 1e-3 of
    # the scale), the matrix by central differences.
    h <- 1e-3
    for (k in seq_len(if (round == 1) 0 else 20)) {
      n <- length(th); G <- numeric(n); H <- matrix(0, n, n)
      for (i in 1:n) {
        ei <- replace(numeric(n), i, h)
        G[i] <- (8 * (g(th + ei) - g(th - ei)) - (g(th + 2 * ei) - g(th - 2 * ei))) / (12 * h)
        for (j in 1:n) {
          ej <- replace(numeric(n), j, h)
          H[i, j] <- (g(th + ei + ej) - g(th + ei - ej) - g(th - ei + ej) + g(th - ei - ej)) / (4 * h * h)
        }
      }
      st <- solve(H, G); th <- th - st
      if (max(abs(st)) < 1e-13) break
    }
    c0 <- c0 + s0 * th[1]
    if (is.na(fs)) s0 <- s0 * exp(th[2])
  }
  list(m = c0, s = s0)
}
logy <- function(y) list(s = log(y$s), e = log(y$e))
for (nm in names(sets)) {
  y <- sets[[nm]]
  r <- list(
    Weibull = { q <- fit(logy(y), fam$sev); c(exp(q$m), 1 / q$s) },
    Exponential = { q <- fit(logy(y), fam$sev, fixed_scale = 1); c(exp(q$m), NA) },
    `Smallest Extreme Value` = { q <- fit(y, fam$sev); c(q$m, q$s) },
    Normal = { q <- fit(y, fam$normal); c(q$m, q$s) },
    Logistic = { q <- fit(y, fam$logistic); c(q$m, q$s) },
    Lognormal = { q <- fit(logy(y), fam$normal); c(q$m, q$s) },
    Loglogistic = { q <- fit(logy(y), fam$logistic); c(q$m, q$s) })
  for (d in names(r)) cat(sprintf('{"%s", "%s", %.17g, %.17g},\n', nm, d, r[[d]][1], r[[d]][2]))
}

# The gap set at a small d in unit u, rows formed as the C++ test forms them
# (7 * (1 + d) * u): the maximum as (location - 7u) / D and scale / D,
# D = 7 u d, maximised on the rows measured in D from 7u.
cat("\n")
cases <- list(list("Normal", 1e-6, 1e-10), list("Normal", 1, 1e-10),
              list("Logistic", 1e-9, 1e-8), list("Smallest Extreme Value", 1e-7, 1e-8),
              list("Smallest Extreme Value", 1e-9, 1e-9), list("Normal", 1e9, 1e-13))
for (k in cases) {
  u <- k[[2]]; d <- k[[3]]
  y <- list(s = c(2 * u, 7 * (1 + d) * u, 7 * (1 + 4 * d) * u), e = c(7 * u, 7 * (1 + 3 * d) * u, 11 * u))
  D <- 7 * u * d
  z <- list(s = (y$s - 7 * u) / D, e = (y$e - 7 * u) / D)
  f <- switch(k[[1]], Normal = fam$normal, Logistic = fam$logistic, fam$sev)
  q <- fit(z, f, start = c(2, 4))
  cat(sprintf('{"%s", %g, %g, %.17g, %.17g},\n', k[[1]], u, d, q$m, q$s))
}
