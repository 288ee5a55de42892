# The reference of the random sweep in case_refusals_test.cpp: 240 sets of 30
# current-status Logistic rows in unit 1e-3 with one predictor, 10 rows of
# weight -1 each. Every set's local maxima at a finite scale (gradient 0,
# Hessian negative definite) are looked for by 60 random starts of a
# quasi-Newton search, each polished by Newton's method, on the binary form
# z = a (t - mean t) / sd(t) + c0 + c1 x / rms(x) (a = sd(t) / scale). Writes
# tests/data/signed_weights_sets.csv (sets 1, 21 and 135: none; one that the
# ascent from 0 missed; one whose maximum has a smaller log-likelihood than
# the fit's other starts) and prints their maxima, and the counts of the
# sweep (39 sets with a maximum, 201 without). Takes about 15 minutes.
#
# kovex, from the files this script can also write (set write_requests):
# before, 12 of the 39 refused ("Cannot Find solution"); after, 3 (sets 29,
# 103 and 104, whose ascent from 0 reaches a maximum at a shape of 0 or
# below and is not searched further), 35 at the best maximum found here and
# 1 at another local maximum (set 139, as before: gradient 0 and Hessian
# negative definite there), and no set without a maximum answered.
set.seed(81)
write_requests <- FALSE
here <- dirname(sub("--file=", "", grep("--file=", commandArgs(FALSE), value = TRUE)))
lF <- function(z) plogis(z, log.p = TRUE)
lS <- function(z) plogis(z, lower.tail = FALSE, log.p = TRUE)
sets <- list()
for (k in 1:240) {
  n <- 30; x <- rnorm(n); t <- 0.001 + 0.0015 * rnorm(n)
  life <- 0.001 + 0.0005 * x + 0.001 * rlogis(n)
  failed <- life <= t
  w <- rep(1, n); w[sample(n, 10)] <- -1
  sets[[k]] <- list(t = t, x = x, w = w, failed = failed)
  if (write_requests) {
    fmt <- function(v) paste(sprintf("%.15g", v), collapse = ", ")
    writeLines(sprintf(paste0('{"SA": [%s], "EA": [%s], "FA": [%s], "XA": [%s], ',
      '"XALabel": ["Weight", "Intercept", "x1"], "CLevel": 0.95, "Distribution": "Logistic", ',
      '"pMtd": "Turnbull", "estimate": "Maximum likelihood", "hold": [1e+99, 1e+99]}'),
      fmt(ifelse(failed, 1e99, t)), fmt(ifelse(failed, t, 1e99)), fmt(rep(1, n)),
      paste(sprintf("[%g, 1, %.15g]", w, x), collapse = ", ")), sprintf("set%03d.LDROutput.json", k))
  }
}
set.seed(1)
found <- 0
res <- NULL
for (k in 1:240) {
  s <- sets[[k]]; t <- s$t; x <- s$x; w <- s$w; side <- ifelse(s$failed, 1, -1)
  tm <- mean(t); ts <- sqrt(mean((t - tm)^2)); xs <- sqrt(mean(x^2))
  X <- cbind((t - tm) / ts, 1, x / xs)
  ll <- function(g) { z <- drop(X %*% g); sum(w * ifelse(side > 0, lF(z), lS(z))) }
  gr <- function(g) { z <- drop(X %*% g); F <- plogis(z); colSums(w * ifelse(side > 0, 1 - F, -F) * X) }
  hs <- function(g) { z <- drop(X %*% g); F <- plogis(z); -t(X) %*% (w * F * (1 - F) * X) }
  best <- NULL
  for (st in 1:60) {
    g0 <- c(exp(rnorm(1, 0, 1.5)), rnorm(1, 0, 6), rnorm(1, 0, 6))
    o <- tryCatch(optim(g0, function(g) -ll(g), function(g) -gr(g), method = "BFGS",
                        control = list(maxit = 300, reltol = 1e-12)), error = function(e) NULL)
    if (is.null(o) || !all(is.finite(o$par)) || max(abs(o$par)) > 1e4) next
    g <- o$par
    for (it in 1:20) {
      step <- tryCatch(solve(hs(g), gr(g)), error = function(e) NULL)
      if (is.null(step)) break
      g2 <- g - step
      if (!all(is.finite(g2)) || !is.finite(ll(g2))) break
      g <- g2
    }
    ev <- eigen(hs(g), symmetric = TRUE)$values
    if (!all(is.finite(g)) || sqrt(sum(gr(g)^2)) > 1e-8 || max(ev) >= -1e-9 * max(abs(ev)) ||
        g[1] <= 0) next
    if (is.null(best) || ll(g) > best$ll + 1e-9) best <- list(g = g, ll = ll(g))
  }
  if (!is.null(best)) found <- found + 1
  if (k %in% c(1, 21, 135)) {
    if (is.null(best)) {
      cat(sprintf("set %d: no maximum\n", k))
    } else {
      sc <- ts / best$g[1]
      cat(sprintf("set %d: log-likelihood %.12g, scale %.12g, b0 %.12g, b1 %.12g\n", k, best$ll,
                  sc, tm - best$g[2] * sc, -best$g[3] * sc / xs))
    }
    res <- rbind(res, data.frame(set = k, time = sprintf("%.15g", t), failed = as.integer(s$failed),
                                 weight = w, x = sprintf("%.15g", x)))
  }
}
cat(sprintf("sets with a maximum: %d of 240\n", found))
write.csv(res, file.path(here, "..", "data", "signed_weights_sets.csv"), row.names = FALSE,
          quote = FALSE)
