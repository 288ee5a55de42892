// The retry rule of the regression-type maximum-likelihood fits (accelerated
// life testing, life-data regression).
//
// An attempt is the fit and what is formed straight from it (the covariance
// matrix and the standard errors). When an attempt raises a run-time error, P
// is scaled by 0.9 (the first time the saved start vector, afterwards what the
// failed attempt left in P), the held entries are put back, and the attempt is
// repeated. Ten attempts fail: the message "Cannot Find solution" is shown
// once and the caller returns normally without the fit.
//
// The attempt is the fit and every step after it (the tables, the
// residuals): a later step that fails is run again after the next fit. Out of
// memory (7) is never retried. Inputs that no start can cure are checked by
// the callers before the first attempt (the checks below), so that they fail
// at once with the error that their table raises, nothing written.
#pragma once

#include <string>
#include <utility>

#include "foundation/array.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/host.h"

namespace kovex {

inline constexpr int kFitAttempts = 10;
inline constexpr double kFitRetryScale = 0.9;
inline const char* const kFitGiveUpMessage = "Cannot Find solution";

// Writes every entry of `held` that is not MissingValue (at an index that P
// has) into P. An undimensioned `held` holds nothing.
inline void ApplyHeld(Array<double>& P, const Array<double>& held) {
  if (!held.IsDimmed() || held.Rank() != 1 || !P.IsDimmed()) return;
  for (long k = P.LBound(1); k <= P.UBound(1); ++k)
    if (k >= held.LBound(1) && k <= held.UBound(1) && held(k) != MissingValue) P(k) = held(k);
}

// The error that a percentile table of the family `dist` raises at the
// probability p (a percent / 100) outside (0, 1), 0 inside it. The standard
// quantile fails first (ln 0 or of a negative value, the host's normal
// quantile, p / (1 - p) at p = 1); the exponential's quantile at p = 0 is a
// percentile of 0, which fails later in its table with `exponential_zero`.
inline int PercentTableError(const std::string& dist, double p, int exponential_zero) {
  if (p > 0 && p < 1) return 0;
  if (dist == "Normal" || dist == "Lognormal") return err::kHostFunction;
  if (dist == "Logistic" || dist == "Loglogistic")
    return p == 1 ? err::kDivisionByZero : err::kInvalidArgument;
  if (dist == "Exponential") return p == 0 ? exponential_zero : err::kInvalidArgument;
  if (dist == "Weibull" || dist == "Smallest Extreme Value") return err::kInvalidArgument;
  return 0;  // no family: the tables form no value
}

// The error that a survival table of a log-time family raises at a time of
// 0 or below (ln t; the host's lognormal distribution function where it comes
// first), 0 for a positive time or a family on t itself.
inline int TimeTableError(const std::string& dist, double t, bool lognormal_host_first) {
  if (t > 0) return 0;
  if (dist == "Lognormal") return lognormal_host_first ? err::kHostFunction : err::kInvalidArgument;
  if (dist == "Weibull" || dist == "Exponential" || dist == "Loglogistic")
    return err::kInvalidArgument;
  return 0;
}

// Runs attempt(P) (P holds the start vector on entry; the attempt overwrites it
// with its fit) until it returns without raising kovex::Error, at most ten
// times. Before every attempt the held entries of `held` are put into P.
// Returns true when an attempt succeeded (P then holds its results); false
// after ten failures, with the message shown once and P as the tenth attempt
// left it.
template <class Attempt>
bool FitRetry(Array<double>& P, const Array<double>& held, Attempt&& attempt) {
  const Array<double> start = P;
  for (int count = 1;; ++count) {
    ApplyHeld(P, held);
    try {
      attempt(P);
      return true;
    } catch (const Error& e) {
      if (e.number() == err::kOutOfMemory) throw;
      if (count >= kFitAttempts) {
        MsgBox(kFitGiveUpMessage);
        return false;
      }
      const Array<double>& from = count == 1 ? start : P;
      Array<double> next = from;
      if (next.IsDimmed())
        for (long k = next.LBound(1); k <= next.UBound(1); ++k)
          next(k) = kFitRetryScale * from(k);
      P = std::move(next);
    }
  }
}

}  // namespace kovex
