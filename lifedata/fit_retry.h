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
// Only the attempt is retried: a failure of a later step (a table, the
// residuals) cannot be cured by another start and is the caller's to report.
// Out of memory (7) is never retried.
#pragma once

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
