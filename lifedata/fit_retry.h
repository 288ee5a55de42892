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
// residuals). Out of memory (7) is never retried. A step after a fit that
// returned (Para_ML at its maximum, a positive definite information matrix)
// that fails is not cured by another start: the callers tell FitRetry so,
// and it gives up at once with the message, the fit's tables kept, instead of
// refitting nine times away from the maximum. LaterPhases names the step
// that failed and what it left unwritten in a warning. Data without a maximum-likelihood estimate
// make the analyses give up at once, before any fit (ml_existence.h), and no analysis reports a fit
// whose information matrix is not positive definite (InformationPositiveDefinite).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "foundation/array.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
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

// True when f() raises kovex::Error (out of memory passes through).
template <class F>
bool StepFails(F&& f) {
  try {
    f();
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;
    return true;
  }
  return false;
}

// Whether the information matrix FM (1 to n, 1 to n) is positive definite
// over the parameters k with free(k): a Cholesky factorisation of that part,
// in which a diagonal entry of exactly 1E-8 (the fit's placeholder for a
// zero diagonal) counts as 0.
template <class Free>
bool InformationPositiveDefinite(const Array<double>& FM, Free&& free) {
  if (!FM.IsDimmed() || FM.Rank() != 2) return false;
  std::vector<long> idx;
  for (long k = FM.LBound(1); k <= FM.UBound(1); ++k)
    if (free(k)) idx.push_back(k);
  const size_t n = idx.size();
  std::vector<double> L(n * n, 0.0);
  for (size_t j = 0; j < n; ++j) {
    const double fjj = FM(idx[j], idx[j]);
    if (fjj == 1E-8) return false;
    double d = fjj;
    for (size_t k = 0; k < j; ++k)
      d -= L[j * n + k] * L[j * n + k];
    if (!(d > 0) || !std::isfinite(d)) return false;
    L[j * n + j] = std::sqrt(d);
    for (size_t i = j + 1; i < n; ++i) {
      double v = FM(idx[i], idx[j]);
      for (size_t k = 0; k < j; ++k)
        v -= L[i * n + k] * L[j * n + k];
      L[i * n + j] = v / L[j * n + j];
    }
  }
  return true;
}

// The steps after a fit, run inside its attempt: each one runs under Run,
// which records the step and what it and the later steps leave unwritten (a
// clause: "ptiletable and timestable are not written") when it fails (and passes the error on to
// the retry). After a retry that gave up, Warn says which step failed at the fitted model.
class LaterPhases {
 public:
  template <class F>
  void Run(const char* phase, std::string unwritten, F&& step) {
    try {
      step();
    } catch (const Error& e) {
      if (e.number() != err::kOutOfMemory) {
        phase_ = phase;
        unwritten_ = std::move(unwritten);
        error_ = e.number();
        hint_ = FaultHint(e);
      }
      throw;
    }
  }
  // Forgets a failure recorded by an earlier attempt.
  void Reset() { error_ = 0; }
  bool Failed() const { return error_ != 0; }
  // The warning of a recorded failure (none without one): its cause where
  // the failure named one.
  void Warn() const {
    if (!Failed()) return;
    const std::string kept = " at the fitted model, which is kept and not refitted (the \"" +
                             std::string(kFitGiveUpMessage) + "\" is this step's): ";
    if (!hint_.empty())
      kovex::Warn(phase_ + " could not be run" + kept + hint_ + "; " + unwritten_);
    else
      kovex::Warn(phase_ + " failed with error " + std::to_string(error_) + kept + unwritten_);
  }

 private:
  std::string phase_, unwritten_, hint_;
  int error_ = 0;
};

// Shows the message of a fit that gives up.
inline void GiveUpFit() {
  MsgBox(kFitGiveUpMessage);
}

// Runs attempt(P) (P holds the start vector on entry; the attempt overwrites it
// with its fit) until it returns without raising kovex::Error, at most ten
// times. Before every attempt the held entries of `held` are put into P.
// Returns true when an attempt succeeded (P then holds its results); false
// after ten failures, with the message shown once and P as the tenth attempt
// left it. `settled()`, asked after a failure, tells that every later pass
// would fail the same way (the caller's inputs, not the start, decide it):
// the retry then gives up at once, with the results of that pass.
template <class Attempt, class Settled>
bool FitRetry(Array<double>& P, const Array<double>& held, Attempt&& attempt, Settled&& settled) {
  const Array<double> start = P;
  for (int count = 1;; ++count) {
    ApplyHeld(P, held);
    try {
      attempt(P);
      return true;
    } catch (const Error& e) {
      if (e.number() == err::kOutOfMemory) throw;
      if (count >= kFitAttempts || settled()) {
        GiveUpFit();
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

template <class Attempt>
bool FitRetry(Array<double>& P, const Array<double>& held, Attempt&& attempt) {
  return FitRetry(P, held, std::forward<Attempt>(attempt), [] { return false; });
}

}  // namespace kovex
