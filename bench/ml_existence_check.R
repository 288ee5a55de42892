# Random check of the life-data fits at the edge of existence, against
# survreg: data with an estimate (mixed censoring, one-parameter and held fits
# on interval and current-status data, accelerated tests with one inspection
# time per stress level, rows far from 0 against their scatter, an exact row
# just above a left-censored end) and data without one (separated by a
# predictor, a group whose units are all running, one inspection time, every
# left-censored row at or before every running one). Not run by CI.
#
#   Rscript bench/ml_existence_check.R OUT.jsonl [SETS] [SEED] [LATE] [FAR] [ZERO] [CLOSE] [HELD] [RESTART]
#   python3 bench/ml_existence_check.py OUT.jsonl build/kovex
#
# Rows far from 0 are made about 0 (location families) or with a scale of
# 0.02 on ln t about t = 1, fitted by survreg there, and then shifted by 1e6
# or 1e9 (multiplied by e^10 or e^15): the reference's intercept moves with
# them, nothing else changes.
#
# LATE more sets (0 by default, so that the SETS above are drawn as before)
# are exact rows with a small scatter about a line (1e-6 to 1e-9 of the
# times, or of ln t) beside one or two units found failed at an inspection
# far out (1e12, or 1e300 for ln t): the late rows say nothing of the others'
# rounding, and an estimate exists. The reference is survreg on the exact
# rows in units of their scatter (the late rows add ln F = 0 near the line),
# a log family fitted as its location family on ln t.
#
# FAR more sets are fits extrapolated far (ParaAnalysis): a few failures
# near t = 1 and many units running at 1000 (Weibull, Smallest Extreme Value,
# Logistic), or current-status rows about 1 with one unit found failed before
# 1000 (Logistic, Smallest Extreme Value), in units 1e-3, 1 or 1e3. Every
# failure is exact and at least two differ in the first design, so an
# estimate exists; the reference is survreg in unit 1, scaled (in the second
# design survreg on the rows without the far unit where it does not settle
# with it: that unit adds ln F = 0 to the double near their fit).
#
# ZERO more sets are mixed rows (any analysis) beside one to three rows of
# weight 0 (a failure at -5 or at 0, which no fit could read with a positive
# weight, a unit running or failed at 1e12, a copy of a row); a plain
# Exponential set always has the failure at -5. The fit is that of the other rows: the reference is
# survreg on them. A row of weight 0 whose term cannot be formed (ln t of a
# time at or below 0, an exponential beyond the range of a double) fails the
# fit all the same: such a call is expected to refuse ("fails").
#
# Each line of OUT.jsonl is one call: the analysis, its request, "fit" or
# "none", and for a fit survreg's estimates and standard errors in the
# analysis's own layout (ParaAnalysis: P and the square roots of var1,
# var2; LDROutput and ALTOutput: regtable columns 1 and 2) with the scale
# of the location (sigma on the model's time scale); "fails" where a row
# the model cannot form makes the call refuse, and the residual analyses not
# expected beside a fit ("unwritten").
suppressMessages(library(survival))
args <- commandArgs(trailingOnly = TRUE)
out <- if (length(args) >= 1) args[1] else "ml_existence_cases.jsonl"
sets <- if (length(args) >= 2) as.integer(args[2]) else 300
set.seed(if (length(args) >= 3) as.integer(args[3]) else 5701)

MV <- 1e99
num <- function(x) {
  x[is.na(x)] <- MV
  paste0("[", paste(sprintf("%.17g", x), collapse = ","), "]")
}
mat <- function(m) paste0("[", paste(apply(m, 1, num), collapse = ","), "]")
str <- function(s) paste0("\"", s, "\"")
obj <- function(...) {
  a <- list(...)
  paste0("{", paste(sprintf("\"%s\":%s", names(a), unlist(a)), collapse = ","), "}")
}

families <- c("Weibull", "Exponential", "Normal", "Lognormal", "Logistic", "Loglogistic",
              "Smallest Extreme Value")
survdist <- c(Weibull = "weibull", Exponential = "exponential", Normal = "gaussian",
              Lognormal = "lognormal", Logistic = "logistic", Loglogistic = "loglogistic",
              "Smallest Extreme Value" = "extreme")
logfam <- function(f) f %in% c("Weibull", "Exponential", "Lognormal", "Loglogistic")
rerr <- function(n, f) switch(f, Weibull = , Exponential = , "Smallest Extreme Value" =
                                log(-log(runif(n))), Normal = , Lognormal = rnorm(n), rlogis(n))

# Rows around y (model scale): exact, right, left and interval by the mix.
censor <- function(y, f, mix) {
  n <- length(y)
  kind <- sample(c("e", "r", "l", "i"), n, TRUE, prob = mix)
  d <- abs(rnorm(n)) + 0.05
  lo <- ifelse(kind %in% c("e", "i"), y - ifelse(kind == "i", d, 0), ifelse(kind == "r", y - d, NA))
  hi <- ifelse(kind %in% c("e"), y, ifelse(kind == "l", y + d, ifelse(kind == "i", y + d / 2, NA)))
  if (logfam(f)) { lo <- exp(lo); hi <- exp(hi) }
  list(l = lo, r = hi)
}

surv_of <- function(l, r) Surv(l, r, type = "interval2")

fit_ref <- function(f, l, r, X, w, fixed_scale = NULL) {
  d <- data.frame(l = l, r = r, w = w)
  if (ncol(X) > 0) d <- cbind(d, X)
  form <- if (ncol(X) > 0) as.formula(paste("surv_of(l, r) ~", paste(colnames(X), collapse = "+")))
          else surv_of(l, r) ~ 1
  ctl <- survreg.control(rel.tolerance = 1e-13, maxiter = 200)
  m <- tryCatch(if (is.null(fixed_scale))
                  survreg(form, data = d, weights = w, dist = survdist[[f]], control = ctl)
                else survreg(form, data = d, weights = w, dist = survdist[[f]], control = ctl,
                             scale = fixed_scale),
                warning = function(e) NULL, error = function(e) NULL)
  if (is.null(m) || m$iter >= 200) return(NULL)
  m
}

# survreg's fit in the layout of a regression table: row 1 shape or scale,
# then the coefficients; column 2 their standard errors.
reg_layout <- function(m, f, held_scale) {
  b <- coef(m); V <- vcov(m); k <- length(b)
  se <- sqrt(diag(V))[seq_len(k)]
  s <- m$scale
  sls <- if (held_scale || f == "Exponential") NA else sqrt(V[k + 1, k + 1])
  p1 <- if (f == "Weibull") 1 / s else if (f == "Exponential") 1 else s
  se1 <- if (is.na(sls)) NA else p1 * sls
  list(est = c(p1, b), se = c(se1, se), scale = s)
}

plain_layout <- function(m, f, held_scale) {
  b <- coef(m)[[1]]; V <- vcov(m); s <- m$scale
  se_mu <- sqrt(V[1, 1])
  sls <- if (held_scale || f == "Exponential") NA else sqrt(V[2, 2])
  if (f == "Exponential") return(list(est = exp(b), se = exp(b) * se_mu, scale = 1))
  if (f == "Weibull") return(list(est = c(exp(b), 1 / s), se = c(exp(b) * se_mu, (1 / s) * sls),
                                  scale = s))
  list(est = c(b, s), se = c(se_mu, s * sls), scale = s)
}

lines <- character(0)
# Each unit inspected once at a random time: failed before it or running.
current_status <- function(y, f) {
  C <- y + rnorm(length(y)) * 1.5
  fail <- y < C
  if (logfam(f)) C <- exp(C)
  list(l = ifelse(fail, NA, C), r = ifelse(fail, C, NA))
}
# survreg decides: a converged fit is a reference; where it does not
# converge the call is listed as "unsure" (no estimate expected).
# One inspection time per level, three levels, the location b0 + b1 s: with
# every level's proportion found failed strictly between 0 and 1, the model
# matches the three proportions exactly (z_s = (y_s - b0 - b1 s) / sigma), so
# an estimate exists where that solution has 1 / sigma > 0 and not otherwise
# (the supremum then lies at an infinite scale). With a level all failed or
# all running the outcome is not decided here ("unsure").
per_level_expect <- function(f, cr, s, w) {
  fail <- is.na(cr$l)
  t <- ifelse(fail, cr$r, cr$l)
  lev <- sort(unique(s))
  if (length(lev) != 3) return("unsure")
  p <- sapply(lev, function(v) sum(w[s == v & fail]) / sum(w[s == v]))
  # The Exponential: a binary model of two coefficients with every level's
  # proportion inside (0, 1), which has its maximum.
  if (f == "Exponential") return(if (all(p > 0 & p < 1)) "fit" else "unsure")
  y <- sapply(lev, function(v) t[s == v][1])
  if (logfam(f)) y <- log(y)
  if (any(p <= 0 | p >= 1)) return("unsure")
  z <- switch(f, Normal = , Lognormal = qnorm(p), Logistic = , Loglogistic = qlogis(p),
              log(-log(1 - p)))
  a <- solve(cbind(y, -1, -lev), z)[1]
  if (a > 0) "fit" else "none"
}
emit_survreg <- function(member, req, f, m, layout, kind) {
  if (is.null(m) || m$scale > 1e4) emit(member, req, "unsure", kind = kind)
  else emit(member, req, "fit", layout(m), kind)
}
# unwritten: residual analyses that are not expected beside the fit (their
# set has no estimate by the analysis's own rules).
emit <- function(member, request, expect, ref = NULL, kind = "", unwritten = character(0)) {
  r <- if (is.null(ref)) "null" else obj(est = num(ref$est), se = num(ref$se), scale = sprintf("%.17g", ref$scale))
  u <- paste0("[", paste(sapply(unwritten, str), collapse = ","), "]")
  lines[length(lines) + 1] <<- obj(member = str(member), kind = str(kind), expect = str(expect),
                                   request = request, ref = r, unwritten = u)
}
# Current-status rows (failed before l, or running at r: one end NA) with
# every running unit inspected before every unit found failed: a location
# between the two (any predictors) and a scale heading to 0 give every row
# probability 1, so no estimate exists.
cs_separated <- function(cr) {
  run <- cr$l[!is.na(cr$l) & is.na(cr$r)]; failed <- cr$r[is.na(cr$l) & !is.na(cr$r)]
  length(run) > 0 && length(failed) > 0 && max(run) < min(failed)
}
sa_ea <- function(l, r) {  # kovex rows from survreg's interval2 ends
  sa <- ifelse(is.na(l), MV, l); ea <- ifelse(is.na(r), MV, r)
  list(sa = sa, ea = ea)
}

para_request <- function(f, l, r, w, hold) {
  e <- sa_ea(l, r)
  obj(SA0 = num(e$sa), EA0 = num(e$ea), FA0 = num(w), dist = str(f), pMtd = str("Median rank"),
      estimate = str("Maximum likelihood"), hold = num(hold), BCalPara = "true")
}
ldr_request <- function(f, l, r, w, X, fa = rep(1, length(w))) {
  e <- sa_ea(l, r)
  XA <- cbind(w, 1, X)
  obj(SA = num(e$sa), EA = num(e$ea), FA = num(fa), XA = mat(XA),
      XALabel = paste0("[", paste(str(c("w", "c", colnames(X))), collapse = ","), "]"),
      CLevel = "0.95", Distribution = str(f), pMtd = str("Median rank"),
      estimate = str("Maximum likelihood"), hold = num(c(NA, NA)))
}
alt_request <- function(f, l, r, w, s, hold) {
  e <- sa_ea(l, r)
  obj(SA = num(e$sa), EA = num(e$ea), FA = num(w), AA = num(s), CLevel = "0.95", dist = str(f),
      pMtd = str("Median rank"), estimate = str("Maximum likelihood"), accf = str("Linear"),
      Percent = num(c(10, 50)), relpercent = num(c(50)), hold = num(hold))
}

true_y <- function(f, mu, n, s = if (logfam(f)) 0.5 else 1) mu + s * rerr(n, f)

# The reference of rows moved by S (added to t, or ln t for the log
# families): the location's intercept (entry `at` of the layout) moves by S,
# a Weibull or Exponential scale parameter is multiplied by e^S with its
# standard error.
shifted <- function(ref, f, S, at) {
  if (is.null(ref) || S == 0) return(ref)
  if (at == 1 && f %in% c("Weibull", "Exponential")) {
    ref$est[1] <- ref$est[1] * exp(S); ref$se[1] <- ref$se[1] * exp(S)
  } else {
    ref$est[at] <- ref$est[at] + S
  }
  ref
}
move <- function(cr, f, S) {
  if (S == 0) return(cr)
  if (logfam(f)) list(l = cr$l * exp(S), r = cr$r * exp(S)) else list(l = cr$l + S, r = cr$r + S)
}
# A left-censored end at 20 (e^3 on ln t), an exact failure d above it
# (relatively), units running below it, a few more rows about them.
near_end <- function(f, n) {
  T <- if (logfam(f)) exp(3) else 20
  d <- sample(c(1e-3, 1e-6, 1e-9), 1)
  k <- sample(1:3, 1)
  run <- if (logfam(f)) T * runif(k, 0.3, 0.9) else T - 10 * runif(k, 0.1, 1)
  l <- c(NA, T * (1 + d), run); r <- c(T, T * (1 + d), rep(NA, k))
  extra <- n - length(l)
  if (extra > 0) {
    cr <- censor(true_y(f, if (logfam(f)) 3 else 20, extra), f, c(0.4, 0.3, 0.15, 0.15))
    l <- c(l, cr$l); r <- c(r, cr$r)
  }
  list(l = l, r = r)
}

for (k in seq_len(sets)) {
  f <- sample(families, 1)
  member <- sample(c("ParaAnalysis", "LDROutput", "ALTOutput"), 1)
  kind <- sample(c("mixed", "mixed", "interval one-parameter", "separated", "group running",
                   "one inspection time", "left before running", "current status",
                   "current status per level", "far from 0", "far from 0",
                   "exact near a censored end"), 1)
  if (kind == "exact near a censored end") member <- "ParaAnalysis"
  if (kind == "current status per level") member <- "ALTOutput"
  n <- if (kind == "exact near a censored end") sample(3:8, 1) else sample(20:80, 1)
  w <- sample(1:2, n, TRUE)
  far <- kind == "far from 0"
  if (far && f == "Exponential") f <- "Weibull"
  # far: the rows about 0 (ln t about 0 with a scale of 0.02), moved by S.
  S <- if (!far) 0 else if (logfam(f)) sample(c(10, 15), 1) else sample(c(1e6, 1e9), 1)
  sd_y <- if (far && logfam(f)) 0.02 else if (logfam(f)) 0.5 else 1
  base <- if (far) 0 else if (logfam(f)) 3 else 10
  if (member == "ParaAnalysis") {
    if (kind %in% c("separated", "group running")) kind <- "left before running"
    held_shape <- kind == "interval one-parameter" && f != "Exponential"
    if (kind == "interval one-parameter" && !(f %in% c("Exponential", "Weibull"))) f <- "Weibull"
    y <- true_y(f, base, n, sd_y)
    if (kind %in% c("mixed", "far from 0")) {
      cr <- censor(y, f, c(0.4, 0.3, 0.15, 0.15))
    } else if (kind == "exact near a censored end") {
      cr <- near_end(f, n)
      n <- length(cr$l); w <- sample(1:2, n, TRUE)
    } else if (kind == "interval one-parameter") {
      cr <- censor(y, f, c(0, 0.3, 0.3, 0.4)); cr$r[!is.na(cr$l) & !is.na(cr$r) & cr$l == cr$r] <- NA
    } else if (kind == "one inspection time") {
      T <- if (logfam(f)) exp(base) else base
      fail <- runif(n) < 0.4
      cr <- list(l = ifelse(fail, NA, T), r = ifelse(fail, T, NA))
    } else if (kind == "current status") {
      cr <- current_status(y, f)
    } else {  # left before running
      T <- if (logfam(f)) exp(base) else base
      fail <- runif(n) < 0.4
      cr <- list(l = ifelse(fail, NA, T + abs(rnorm(n))), r = ifelse(fail, T - abs(rnorm(n)), NA))
    }
    hold <- if (held_shape) c(NA, 2) else c(NA, NA)
    mv <- move(cr, f, S)
    req <- para_request(f, mv$l, mv$r, w, hold)
    if (kind %in% c("one inspection time", "left before running") && f != "Exponential") {
      emit(member, req, "none", kind = kind)
    } else if (kind == "exact near a censored end") {
      # An estimate exists (the exact row lies outside the left-censored set
      # and no row is on both sides); survreg's where it converged.
      m <- fit_ref(f, cr$l, cr$r, matrix(nrow = n, ncol = 0), w)
      emit(member, req, "fit", if (is.null(m)) NULL else plain_layout(m, f, FALSE), kind)
    } else if (kind == "current status" && cs_separated(cr)) {
      emit(member, req, "none", kind = kind)
    } else if (kind == "current status") {
      m <- fit_ref(f, cr$l, cr$r, matrix(nrow = n, ncol = 0), w)
      emit_survreg(member, req, f, m, function(m) plain_layout(m, f, FALSE), kind)
    } else {
      m <- fit_ref(f, cr$l, cr$r, matrix(nrow = n, ncol = 0), w, if (held_shape) 0.5 else NULL)
      if (!is.null(m)) emit(member, req, "fit", shifted(plain_layout(m, f, held_shape), f, S, 1), kind)
    }
    next
  }
  if (member == "LDROutput") {
    p <- sample(1:3, 1)
    X <- matrix(rnorm(n * p), n, p, dimnames = list(NULL, paste0("x", 1:p)))
    y <- true_y(f, base + X %*% rep(if (far && logfam(f)) 0.01 else 0.3, p), n, sd_y)
    if (kind %in% c("mixed", "far from 0")) {
      cr <- censor(y, f, c(0.4, 0.3, 0.15, 0.15))
    } else if (kind == "interval one-parameter") {
      f <- "Exponential"
      y <- true_y(f, base + X %*% rep(0.3, p), n)
      cr <- censor(y, f, c(0, 0.2, 0.2, 0.6))
    } else if (kind == "separated") {
      # Left-censored below a value of x1, running above it (exact failures
      # at several values of x1 would hold the slope).
      cut <- median(X[, 1])
      cr <- censor(y, f, c(0, 0, 1, 0))
      up <- X[, 1] > cut
      cr$l[up] <- cr$r[up]; cr$r[up] <- NA
    } else if (kind == "group running") {
      X[, 1] <- as.numeric(runif(n) < 0.4)
      cr <- censor(y, f, c(0.6, 0.4, 0, 0))
      cr$r[X[, 1] == 1] <- NA
    } else if (kind == "current status") {
      cr <- current_status(y, f)
    } else {  # one inspection time (and left before running as such)
      T <- if (logfam(f)) exp(base) else base
      fail <- runif(n) < 0.4
      cr <- list(l = ifelse(fail, NA, T), r = ifelse(fail, T, NA))
      kind <- "one inspection time"
    }
    mv <- move(cr, f, S)
    req <- ldr_request(f, mv$l, mv$r, w, X)
    # With the scale fixed (Exponential), one inspection time has an estimate.
    if (kind %in% c("separated", "group running") || (kind == "one inspection time" && f != "Exponential") ||
        (kind == "current status" && cs_separated(cr))) {
      emit(member, req, "none", kind = kind)
    } else if (kind == "current status") {
      emit_survreg(member, req, f, fit_ref(f, cr$l, cr$r, X, w),
                   function(m) reg_layout(m, f, FALSE), kind)
    } else {
      m <- fit_ref(f, cr$l, cr$r, X, w)
      if (!is.null(m)) emit(member, req, "fit", shifted(reg_layout(m, f, FALSE), f, S, 2), kind)
    }
    next
  }
  # ALTOutput, stresses 1 to 3 (the "Linear" relationship: x = stress).
  s <- sample(1:3, n, TRUE)
  held_shape <- FALSE
  if (kind == "interval one-parameter") {
    if (f != "Exponential") { f <- "Weibull"; held_shape <- TRUE }
  }
  y <- true_y(f, base + (if (far && logfam(f)) 0.01 else 0.4) * s, n, sd_y)
  if (kind %in% c("mixed", "far from 0")) {
    cr <- censor(y, f, c(0.4, 0.3, 0.15, 0.15))
  } else if (kind == "current status per level") {
    # Each level's units inspected once, at one time per level off the
    # model's line: failed before it or running.
    T <- (base + 0.4 * (1:3) + rnorm(3, 0, 0.7))[s]
    fail <- y < T
    if (logfam(f)) T <- exp(T)
    cr <- list(l = ifelse(fail, NA, T), r = ifelse(fail, T, NA))
  } else if (kind == "interval one-parameter") {
    cr <- censor(y, f, c(0, 0.2, 0.2, 0.6))
  } else if (kind %in% c("separated", "group running")) {
    # Failed before their inspection at stresses 1 and 2, running at 3.
    cr <- censor(y, f, c(0, 0, 1, 0))
    cr$l[s == 3] <- cr$r[s == 3]; cr$r[s == 3] <- NA
    kind <- "separated"
  } else if (kind == "current status") {
    cr <- current_status(y, f)
  } else {  # one inspection time per level, on a line
    T <- if (logfam(f)) exp(base + 0.2 * s) else base + 0.2 * s
    fail <- runif(n) < 0.4
    cr <- list(l = ifelse(fail, NA, T), r = ifelse(fail, T, NA))
    kind <- "one inspection time"
  }
  hold <- if (held_shape) c(2, NA, NA) else c(NA, NA, NA)
  mv <- move(cr, f, S)
  req <- alt_request(f, mv$l, mv$r, w, s, hold)
  if (kind == "separated" || (kind == "one inspection time" && f != "Exponential") ||
      (kind == "current status" && cs_separated(cr))) {
    emit(member, req, "none", kind = kind)
  } else if (kind == "current status per level" && per_level_expect(f, cr, s, w) != "fit") {
    # survreg reports convergence on many such sets without an estimate (a
    # level all failed or all running, a scale heading to 0 with a standard
    # error hundreds of times its size): the outcome is decided from the
    # levels' proportions instead.
    emit(member, req, per_level_expect(f, cr, s, w), kind = kind)
  } else if (kind %in% c("current status", "current status per level")) {
    emit_survreg(member, req, f, fit_ref(f, cr$l, cr$r, data.frame(s = s), w, NULL),
                 function(m) reg_layout(m, f, FALSE), kind)
  } else {
    m <- fit_ref(f, cr$l, cr$r, data.frame(s = s), w, if (held_shape) 0.5 else NULL)
    if (!is.null(m)) emit(member, req, "fit", shifted(reg_layout(m, f, held_shape), f, S, 2), kind)
  }
}
late_sets <- if (length(args) >= 4) as.integer(args[4]) else 0
for (k in seq_len(late_sets)) {
  f <- sample(setdiff(families, "Exponential"), 1)
  member <- sample(c("LDROutput", "ALTOutput"), 1)
  n <- sample(10:40, 1)
  w <- sample(1:2, n, TRUE)
  c0 <- if (logfam(f)) 3 else 1000
  D <- c0 * sample(c(1e-6, 1e-8, 1e-9), 1)
  if (member == "LDROutput") {
    p <- sample(1:2, 1)
    X <- matrix(rnorm(n * p), n, p, dimnames = list(NULL, paste0("x", 1:p)))
  } else {
    X <- matrix(sample(1:3, n, TRUE), n, 1, dimnames = list(NULL, "s"))
  }
  e <- rerr(n, f)
  z <- as.vector(X %*% rep(0.5, ncol(X))) + e  # y in units of D about c0
  y <- c0 + D * z
  late <- sample(1:2, 1)
  T <- if (logfam(f)) 1e300 else 1e12
  l <- c(if (logfam(f)) exp(y) else y, rep(NA, late))
  r <- c(if (logfam(f)) exp(y) else y, rep(T, late))
  XL <- rbind(X, X[seq_len(late), , drop = FALSE])
  wl <- c(w, sample(1:2, late, TRUE))
  # The reference: the exact rows as the family's location form in units of
  # D, mapped back (intercept c0 + D b0, slopes D b, scale D s).
  loc <- c(Weibull = "extreme", Lognormal = "gaussian", Loglogistic = "logistic",
           Normal = "gaussian", Logistic = "logistic", "Smallest Extreme Value" = "extreme")[[f]]
  zy <- ((if (logfam(f)) log(r[1:n]) else r[1:n]) - c0) / D
  d <- data.frame(zy = zy, w = w, X)
  m <- tryCatch(survreg(as.formula(paste("Surv(zy) ~", paste(colnames(X), collapse = "+"))),
                        data = d, weights = w, dist = loc,
                        control = survreg.control(rel.tolerance = 1e-13, maxiter = 200)),
                warning = function(e) NULL, error = function(e) NULL)
  if (is.null(m)) next
  b <- coef(m); V <- vcov(m); kk <- length(b); s <- D * m$scale
  b <- D * b; b[1] <- b[1] + c0
  se <- D * sqrt(diag(V))[seq_len(kk)]
  p1 <- if (f == "Weibull") 1 / s else s
  ref <- list(est = c(p1, b), se = c(p1 * sqrt(V[kk + 1, kk + 1]), se), scale = s)
  req <- if (member == "LDROutput") ldr_request(f, l, r, wl, XL)
         else alt_request(f, l, r, wl, XL[, 1], c(NA, NA, NA))
  # The regression's residual sets take a unit found failed before T as an
  # exact residual at T: with the Weibull and smallest extreme value tails its
  # Cox-Snell residual e^z lies beyond the range of a double, and that set
  # has no estimate.
  emit(member, req, "fit", ref, "late inspection",
       if (member == "LDROutput" && f %in% c("Weibull", "Smallest Extreme Value")) "CSResitable"
       else character(0))
}
# The plain layout of rows in unit u: a Weibull scale, or a location
# family's location and scale, multiplied by u with its standard error.
in_unit <- function(ref, f, u) {
  if (is.null(ref) || u == 1) return(ref)
  if (f == "Weibull") { ref$est[1] <- ref$est[1] * u; ref$se[1] <- ref$se[1] * u; return(ref) }
  list(est = ref$est * u, se = ref$se * u, scale = ref$scale * u)
}
far_sets <- if (length(args) >= 5) as.integer(args[5]) else 0
for (k in seq_len(far_sets)) {
  u <- sample(c(1e-3, 1, 1e3), 1)
  if (runif(1) < 0.6) {
    kind <- "far extrapolation"
    f <- sample(c("Weibull", "Smallest Extreme Value", "Logistic"), 1)
    k1 <- sample(2:8, 1); k2 <- sample(1:4, 1)
    l <- c(runif(k1, 0.5, 2), rep(1000, k2)); r <- c(l[1:k1], rep(NA, k2))
    w <- c(rep(1, k1), sample(10:40, k2, TRUE))
  } else {
    kind <- "current status, one far left-censored"
    f <- sample(c("Logistic", "Smallest Extreme Value"), 1)
    n <- sample(20:60, 1)
    y <- 1 + 0.2 * rerr(n, f)
    C <- 1 + 0.3 * rnorm(n)
    l <- c(ifelse(y < C, NA, C), NA); r <- c(ifelse(y < C, C, NA), 1000)
    w <- sample(1:2, n + 1, TRUE)
  }
  n <- length(l)
  m <- fit_ref(f, l, r, matrix(nrow = n, ncol = 0), w)
  # survreg seldom settles beside the unit at 1000, which adds ln F = 0 (to
  # the double) near the other rows' fit: that fit is then the reference.
  if (is.null(m) && kind != "far extrapolation")
    m <- fit_ref(f, l[-n], r[-n], matrix(nrow = n - 1, ncol = 0), w[-n])
  req <- para_request(f, l * u, r * u, w, c(NA, NA))
  if (kind == "far extrapolation") {
    emit("ParaAnalysis", req, "fit", if (is.null(m)) NULL else in_unit(plain_layout(m, f, FALSE), f, u), kind)
  } else {
    emit_survreg("ParaAnalysis", req, f, m, function(m) in_unit(plain_layout(m, f, FALSE), f, u), kind)
  }
}
zero_sets <- if (length(args) >= 6) as.integer(args[6]) else 0
for (k in seq_len(zero_sets)) {
  f <- sample(families, 1)
  member <- sample(c("ParaAnalysis", "LDROutput", "ALTOutput"), 1)
  n <- sample(20:60, 1)
  w <- sample(1:2, n, TRUE)
  base <- if (logfam(f)) 3 else 10
  X <- if (member == "LDROutput") {
    p <- sample(1:2, 1)
    matrix(rnorm(n * p), n, p, dimnames = list(NULL, paste0("x", 1:p)))
  } else if (member == "ALTOutput") matrix(sample(1:3, n, TRUE), n, 1, dimnames = list(NULL, "s"))
  else matrix(nrow = n, ncol = 0)
  y <- true_y(f, base + X %*% rep(0.3, ncol(X)), n)
  cr <- censor(y, f, c(0.4, 0.3, 0.15, 0.15))
  m <- fit_ref(f, cr$l, cr$r, X, w)
  if (is.null(m)) next
  ref <- if (member == "ParaAnalysis") plain_layout(m, f, FALSE) else reg_layout(m, f, FALSE)
  # The rows of weight 0: a failure at -5 or 0, a unit running or failed at
  # 1e12, a copy of a row.
  odd <- list(c(-5, -5), c(0, 0), c(1e12, NA), c(1e12, 1e12), c(cr$l[1], cr$r[1]))
  pick <- if (member == "ParaAnalysis" && f == "Exponential") c(1, sample(2:5, sample(0:2, 1)))
          else sample(1:5, sample(1:3, 1))
  z <- length(pick)
  kind <- if (any(pick <= 2)) "weight 0, a row at or below 0" else "weight 0"
  l <- c(cr$l, sapply(odd[pick], `[`, 1)); r <- c(cr$r, sapply(odd[pick], `[`, 2))
  wz <- c(w, rep(0, z))
  Xz <- rbind(X, X[sample(n, z), , drop = FALSE])
  o <- sample(n + z)  # the rows of weight 0 anywhere
  l <- l[o]; r <- r[o]; wz <- wz[o]; Xz <- Xz[o, , drop = FALSE]
  req <- switch(member, ParaAnalysis = para_request(f, l, r, wz, c(NA, NA)),
                LDROutput = ldr_request(f, l, r, wz, Xz, wz),
                ALTOutput = alt_request(f, l, r, wz, Xz[, 1], c(NA, NA, NA)))
  # A weight of 0 removes a term that can be formed; a row whose term cannot
  # be formed still fails the fit. The log-time fits take ln t of every time
  # (the plain Lognormal and Loglogistic leave a time of 0 out, the plain
  # Exponential forms -t/theta at any t), and the smallest extreme value's
  # e^z overflows at 1e12. Beside an accelerated-life fit of a location
  # family a row at 1e12 is a standardized residual near 1e12 of weight 0 in
  # the smallest extreme value fit of the residuals, which fails the same way.
  fails <- if (member == "ParaAnalysis") {
    (f == "Weibull" && any(pick <= 2)) || (f %in% c("Lognormal", "Loglogistic") && 1 %in% pick)
  } else logfam(f) && any(pick <= 2)
  fails <- fails || (f == "Smallest Extreme Value" && any(pick %in% 3:4))
  if (fails) {
    emit(member, req, "fails", kind = kind)
  } else {
    emit(member, req, "fit", ref, kind,
         if (member == "ALTOutput" && !logfam(f) && any(pick %in% 3:4)) c("SResitable")
         else character(0))
  }
}
# CLOSE more sets are current-status rows at close inspection times: m times
# c0 (1 + h j), j = 0 .. m - 1, relative spacing h from 1e-7 to 1e-3, in
# units c0 from 1e-6 to 1e6, every family, plain (ParaAnalysis) or at each of
# the stresses 60, 80, 100 of an accelerated test (ALTOutput, "Linear"); the
# fraction found failed moves with the time about as far as the noise lets
# it (the shape is about 1 / h). The reference is the binary response's
# maximum: glm with the family's link (cloglog, probit, logit) on the time
# (ln t, or t) measured from c0 in units of the spacing and the stress
# centred and scaled, mapped back. An estimate exists where glm's
# coefficient of the time is above 0 (else the supremum lies at an infinite
# scale, or at an exponential's only parameter); an accelerated test's
# levels are fitted each on their own as well (idvl), checked where the
# level's own binary fit has its maximum.
link_of <- function(f) switch(f, Weibull = , Exponential = , "Smallest Extreme Value" = "cloglog",
                              Normal = , Lognormal = "probit", "logit")
# glm on cells (time index u, stress x): returns the reference in the
# analysis's layout, "none", or NULL (glm did not settle).
binary_ref <- function(f, nf, n, u, D, y0, x = NULL, layout = "plain") {
  xs <- if (is.null(x)) NULL else (x - 80) / 20
  d <- data.frame(nf = nf, nr = n - nf, u = u)
  if (!is.null(xs)) d$xs <- xs
  ctl <- glm.control(epsilon = 1e-13, maxit = 400)
  fam <- binomial(link = link_of(f))
  m <- tryCatch(if (f == "Exponential") {
                  # ln t moves by D u: the offset of a scale held at 1.
                  glm(if (is.null(xs)) cbind(nf, nr) ~ 1 + offset(D * u)
                      else cbind(nf, nr) ~ xs + offset(D * u), data = d, family = fam, control = ctl)
                } else {
                  glm(if (is.null(xs)) cbind(nf, nr) ~ u else cbind(nf, nr) ~ u + xs,
                      data = d, family = fam, control = ctl)
                }, warning = function(e) NULL, error = function(e) NULL)
  if (is.null(m) || !m$converged) return(NULL)
  b <- coef(m); V <- vcov(m)
  if (f != "Exponential" && !(b[["u"]] > 0)) return("none")
  # The model's parameters from glm's: sigma = D / b_u, mu(80) = y0 - a sigma,
  # b1 = -g sigma / 20; the map's Jacobian carries the covariance.
  map <- function(b) {
    sg <- if (f == "Exponential") 1 else D / b[["u"]]
    g <- if (is.null(xs)) 0 else b[["xs"]]
    b1 <- -g * sg / 20
    mu80 <- y0 - b[["(Intercept)"]] * sg
    if (layout == "plain") {
      if (f == "Exponential") return(exp(mu80))
      if (f == "Weibull") return(c(exp(mu80), 1 / sg))
      return(c(mu80, sg))
    }
    c(if (f == "Weibull") 1 / sg else if (f == "Exponential") 1 else sg, mu80 - 80 * b1, b1)
  }
  est <- map(b)
  # The Jacobian by differences relative to each coefficient's standard error.
  J <- sapply(seq_along(b), function(k) {
    e <- sqrt(V[k, k]) * 1e-4; bp <- b; bm <- b; bp[k] <- bp[k] + e; bm[k] <- bm[k] - e
    (map(bp) - map(bm)) / (2 * e)
  })
  J <- matrix(J, nrow = length(est))
  se <- sqrt(pmax(0, diag(J %*% V %*% t(J))))
  if (layout != "plain" && f == "Exponential") se[1] <- NA
  list(est = est, se = se, scale = if (f == "Exponential") 1 else D / b[["u"]])
}
close_sets <- if (length(args) >= 7) as.integer(args[7]) else 0
for (k in seq_len(close_sets)) {
  f <- sample(families, 1)
  member <- sample(c("ParaAnalysis", "ALTOutput"), 1)
  h <- 10^-sample(3:7, 1)
  c0 <- 10^sample(c(-6, -3, 0, 3, 6), 1)
  m <- sample(2:6, 1)
  ts <- c0 * (1 + h * (0:(m - 1)))
  # The time as the model reads it, measured from c0 in units of D.
  y0 <- if (logfam(f)) log(c0) else c0
  D <- if (logfam(f)) h else c0 * h
  u <- if (logfam(f)) log1p(h * (0:(m - 1))) / h else (0:(m - 1))
  bu <- runif(1, 0.2, 2) / max(1, m - 1)  # the time's effect over the spacing
  levels <- if (member == "ALTOutput") c(60, 80, 100) else 80
  cells <- expand.grid(j = seq_len(m), s = levels)
  n <- sample(c(50, 100, 200, 300), 1)
  g <- if (member == "ALTOutput") runif(1, -1, 1) else 0
  eta <- qlogis(runif(1, 0.3, 0.7))
  lin <- eta + bu * (u[cells$j] - mean(u)) + g * (cells$s - 80) / 20
  p <- switch(link_of(f), cloglog = -expm1(-exp(lin)), probit = pnorm(lin), plogis(lin))
  nf <- rbinom(nrow(cells), n, p)
  ref <- binary_ref(f, nf, rep(n, nrow(cells)), u[cells$j], D, y0,
                    if (member == "ALTOutput") cells$s else NULL,
                    if (member == "ALTOutput") "alt" else "plain")
  # Rows: each unit inspected once, found failed (left-censored) or running.
  l <- r <- s <- numeric(0)
  for (c in seq_len(nrow(cells))) {
    t <- ts[cells$j[c]]
    l <- c(l, rep(NA, nf[c]), rep(t, n - nf[c]))
    r <- c(r, rep(t, nf[c]), rep(NA, n - nf[c]))
    s <- c(s, rep(cells$s[c], n))
  }
  w <- rep(1, length(l))
  kind <- paste0("close inspections", if (member == "ALTOutput") " per level" else "")
  req <- if (member == "ParaAnalysis") para_request(f, l, r, w, c(NA, NA))
         else alt_request(f, l, r, w, s, c(NA, NA, NA))
  if (is.null(ref)) {
    emit(member, req, "unsure", kind = kind)
  } else if (identical(ref, "none")) {
    emit(member, req, "none", kind = kind)
  } else {
    # Each level's own fit where its binary maximum exists.
    lv <- if (member == "ALTOutput") sapply(levels, function(v) {
      a <- cells$s == v
      rl <- binary_ref(f, nf[a], rep(n, sum(a)), u[cells$j[a]], D, y0)
      !is.null(rl) && !identical(rl, "none")
    }) else logical(0)
    line <- length(lines) + 1
    emit(member, req, "fit", ref, kind)
    if (length(lv)) lines[line] <- sub("}$", paste0(",\"levels\":[", paste(tolower(lv), collapse = ","),
                                                    "]}"), lines[line])
  }
}
# HELD more sets hold the scale (a Weibull shape) beside one to three units
# running far out (1e2 to 1e6 scales above the failures), plain
# (ParaAnalysis), every family but the Exponential, units 1e-3 to 1e3: two to
# five exact failures near 1 (e^0 on ln t). The location's maximum is the
# root of its score (log-concave families: one root), found by halving on
# the score formed from the log tails; its standard error from the score's
# slope.
# The normal hazard f / (1 - F); beyond z = 8 by the continued fraction of
# the Mills ratio (the difference of the two logarithms cancels there).
normal_hazard <- function(z) {
  far <- z > 8
  h <- exp(dnorm(z, log = TRUE) - pnorm(z, lower.tail = FALSE, log.p = TRUE))
  zf <- z[far]; cf <- zf
  for (k in 40:1) cf <- zf + k / cf
  h[far] <- cf
  h
}
# The score in the location times sg, and (info = TRUE) the information
# times sg^2. The extreme-value and logistic terms are near -1, 0 or 1 far
# from the location: whole numbers and small parts are summed apart, so that
# the score keeps its sign where the whole numbers cancel.
# h - z, by itself far out (h = z + 1 / (z + 2 / (z + ...))).
normal_excess <- function(z) {
  e <- normal_hazard(z) - z
  far <- z > 8
  zf <- z[far]; cf <- zf
  for (k in 40:2) cf <- zf + k / cf
  e[far] <- 1 / cf
  e
}
score_mu <- function(f, mu, y, run, sg, w, info = FALSE) {
  z <- (y - mu) / sg
  fam <- switch(link_of(f), cloglog = "sev", probit = "norm", "logis")
  if (fam == "sev") {
    k <- ifelse(!run & z < 0, -1, 0)
    g <- ifelse(run | z < 0, exp(z), expm1(z))
    dg <- exp(z)
  } else if (fam == "norm") {
    k <- 0
    h <- normal_hazard(z)
    g <- ifelse(run, h, z)
    dg <- ifelse(run, h * normal_excess(z), 1)
  } else {
    Fz <- plogis(z); Sz <- plogis(-z)
    k <- ifelse(run, ifelse(z < 0, 0, 1), ifelse(z < 0, -1, 1))
    g <- ifelse(run, ifelse(z < 0, Fz, -Sz), ifelse(z < 0, 2 * Fz, -2 * Sz))
    dg <- ifelse(run, 1, 2) * Fz * Sz
  }
  if (info) return(sum(w * dg))
  sum(w * k) + sum(w * g)
}
held_sets <- if (length(args) >= 8) as.integer(args[8]) else 0
for (k in seq_len(held_sets)) {
  f <- sample(setdiff(families, "Exponential"), 1)
  u0 <- 10^sample(c(-3, 0, 3), 1)
  sg <- sample(c(0.5, 1, 2), 1) * (if (logfam(f)) 0.5 else 1)
  ne <- sample(2:5, 1); nr <- sample(1:3, 1)
  far <- 10^sample(2:6, 1)
  ye <- rnorm(ne, 0, 0.01) * sg
  yr <- far * sg * runif(nr, 1, 2)
  # ln t up to 300: a Weibull scale above about 1e154 has a variance beyond
  # the doubles, and its fit gives the message.
  if (logfam(f)) yr <- pmin(yr, 300)
  y <- c(ye, yr); run <- c(rep(FALSE, ne), rep(TRUE, nr)); w <- sample(1:2, ne + nr, TRUE)
  # y about 0 in units of the model's time (ln t, or t / u0 for a location
  # family); the caller's rows in unit u0.
  sc <- function(mu) score_mu(f, mu, y, run, sg, w)
  lo <- min(y) - 50 * sg; hi <- max(y) + 50 * sg
  if (!(sc(lo) > 0 && sc(hi) < 0)) next
  # Halved to the last digits (the score may be infinite at the low end).
  for (it in 1:400) {
    mid <- (lo + hi) / 2
    if (mid <= lo || mid >= hi) break
    if (sc(mid) > 0) lo <- mid else hi <- mid
  }
  mu <- (lo + hi) / 2
  se_mu <- sg / sqrt(score_mu(f, mu, y, run, sg, w, info = TRUE))
  if (logfam(f)) {
    t <- u0 * exp(y)
    est <- if (f == "Weibull") c(u0 * exp(mu), 1 / sg) else c(mu + log(u0), sg)
    se <- if (f == "Weibull") c(u0 * exp(mu) * se_mu, NA) else c(se_mu, NA)
  } else {
    t <- u0 * y
    est <- c(u0 * mu, u0 * sg); se <- c(u0 * se_mu, NA)
  }
  l <- ifelse(run, t, t); r <- ifelse(run, NA, t)
  hold <- c(NA, if (f == "Weibull") 1 / sg else if (logfam(f)) sg else u0 * sg)
  req <- para_request(f, l, r, w, hold)
  emit("ParaAnalysis", req, "fit", list(est = est, se = se, scale = if (logfam(f)) sg else u0 * sg),
       "held scale beside far running units")
}
# RESTART more sets are regressions on near-separated current-status rows
# (LDR, two to four predictors; a unit failed by its inspection mostly as
# its first predictor decides, a few units on the other side): Para_ML is
# started from the maximum (glm on the binary response, ln t and the
# predictors) with every slope multiplied by 1 - 1e-2, 1 - 1e-3, 1 + 1e-3
# or 1 + 1e-2; it must return that maximum (within 1e-3 standard errors in
# every parameter) and not fail.
restart_sets <- if (length(args) >= 9) as.integer(args[9]) else 0
for (k in seq_len(restart_sets)) {
  f <- sample(setdiff(families, "Exponential"), 1)
  n <- sample(c(100, 300, 1000), 1)
  p <- sample(2:4, 1)
  X <- matrix(rnorm(n * p), n, p)
  # The noise, and the time's effect over its spread, 1/3 to 1/30 of the
  # first predictor's.
  sgap <- 4 * 10^-runif(1, 0.5, 1.5)
  C <- runif(n, 0.5, 1.5)
  yc <- if (logfam(f)) log(C) else C
  lin <- 4 * X[, 1] + 0.3 * rowSums(X[, -1, drop = FALSE]) + rerr(n, f) * sgap
  fail <- lin + sgap * (yc - mean(yc)) / sd(yc) > 0
  d <- data.frame(fail = as.numeric(fail), yc = yc, X)
  # Near separation, fitted probabilities of 0 or 1 are expected; any other
  # warning (no convergence) leaves the set out.
  m <- tryCatch(withCallingHandlers(
                  glm(fail ~ ., data = d, family = binomial(link = link_of(f)),
                      control = glm.control(epsilon = 1e-13, maxit = 400)),
                  warning = function(w) if (grepl("fitted probabilities", conditionMessage(w)))
                                          invokeRestart("muffleWarning")),
                warning = function(e) NULL, error = function(e) NULL)
  if (is.null(m) || !m$converged || !(coef(m)[["yc"]] > 0)) next
  b <- coef(m); V <- vcov(m)
  # z = (y - x'beta) / sigma: sigma = 1 / b_y, beta = -b_x sigma, intercept -a sigma.
  map <- function(b) {
    sg <- 1 / b[["yc"]]
    c(if (f == "Weibull") 1 / sg else sg, -b[["(Intercept)"]] * sg, -b[-(1:2)] * sg)
  }
  est <- map(b)
  # Near separation without an estimate leaves glm's coefficients at the
  # size of their standard errors: such sets are left out.
  if (!(sqrt(V[2, 2]) < 0.25 * b[["yc"]])) next
  J <- sapply(seq_along(b), function(k) {
    e <- sqrt(V[k, k]) * 1e-4; bp <- b; bm <- b; bp[k] <- bp[k] + e; bm[k] <- bm[k] - e
    (map(bp) - map(bm)) / (2 * e)
  })
  se <- sqrt(pmax(0, diag(J %*% V %*% t(J))))
  t <- C
  l <- ifelse(fail, NA, t); r <- ifelse(fail, t, NA)
  e <- sa_ea(l, r)
  XA <- cbind(1, 1, X)
  for (mult in c(1 - 1e-2, 1 - 1e-3, 1 + 1e-3, 1 + 1e-2)) {
    P0 <- est; P0[-(1:2)] <- P0[-(1:2)] * mult
    req <- obj(SA = num(e$sa), EA = num(e$ea), FA = mat(XA), dist = str(paste0("LDR", f)),
               P = num(P0), hold = num(rep(NA, length(P0))))
    emit("Para_ML", req, "fit", list(est = est, se = se, scale = 1 / b[["yc"]]),
         sprintf("restart, slopes x %g", mult))
  }
}
writeLines(lines, out)
cat(length(lines), "calls written to", out, "\n")
