// yReliability::Para_ML: the minimiser from the caller's start.
#include "lifedata_engine/yReliability_ml_stages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <vector>

#include "foundation/arith.h"
#include "foundation/fault_hint.h"
#include "lifedata_engine/exponential_maximum.h"
#include "lifedata_engine/fdiff.h"
#include "lifedata_engine/lbfgs.h"
#include "lifedata_engine/plain_maximum.h"

namespace kovex::ml_fit {

namespace {

// From this many rows a plain fit's first trial step is shortened.
constexpr long kManyRows = 512;
// The roundings of a sum over many rows the minimiser's decrease test allows.
constexpr double kSumRoundings = 16;
// The internal location coefficients are measured afresh in the scale a fit
// reaches where it lies more than this factor from the one they were
// measured in, a few times at most.
constexpr double kRemeasureFactor = 4;
constexpr int kRemeasureRounds = 8;

// Whether the start P is an exact stationary point that is a minimum: the
// gradient there, differenced as the minimiser differences it, is exactly 0
// (so the minimiser's first step 1/|g| cannot be formed), some parameter is
// free, and the information matrix (differenced as the fit's) is positive
// definite over the free parameters. A flat objective (all weights 0) or a
// fit with every parameter held is none.
bool StationaryMinimum(const LikelihoodObjective& objective, Array<double>& hold,
                       Array<double>& P) {
  const long n = P.UBound(1);
  const LikelihoodModel model = objective.Model();
  Array<double> g(1, n), H(1, n, 1, n);
  std::vector<double> d = NaturalScales(model, P, hold);
  double f = 0;
  bool any_free = false;
  try {
    EvalFuncGrad(objective, P, f, g);
    for (long i = 1; i <= n; ++i) {
      if (g(i) != 0) return false;
      any_free = any_free || !IsHeld(hold, i);
    }
    if (!any_free) return false;
    if (const FitCoordinates* coords = objective.Coordinates()) {
      std::vector<double> mags = coords->StepMagnitudes(P);
      EvalHessian(objective, P, H, &mags);
    } else if (model != LikelihoodModel::ArbTurnbull && model != LikelihoodModel::Unknown) {
      EvalHessian(objective, P, H, &d);  // as InformationAt
    } else {
      EvalHessian(objective, P, H);
    }
  } catch (const Error&) {
    return false;
  }
  // Every free parameter curved, and the Newton step's factorisation (over
  // the curved ones) goes through: positive definite over the free ones.
  return FreeParametersCurved(objective, H) && std::isfinite(NewtonStep(d, 0, g, H, d).largest);
}

// A plain fit's objective on the parameters divided by the powers of two
// that the rows' own scale gives (PlainRowScales): the minimiser's
// tolerances, first step and differences then see the same surface in any
// unit. Dividing by a power of two is exact, so a start and its differences
// are the caller's own, scaled.
struct RowScaledObjective {
  const LikelihoodObjective& base;
  const std::vector<double>& d;
  Array<double> ToParameters(const Array<double>& y) const {
    Array<double> x = y;
    for (long i = 1; i <= y.UBound(1); ++i)
      x(i) = y(i) * d[static_cast<size_t>(i)];
    return x;
  }
  double operator()(Array<double>& y) const {
    Array<double> x = ToParameters(y);
    return base(x);
  }
  int Workers() const { return base.Workers(); }
  bool LeavesParametersAlone() const { return true; }
  bool RepeatsItself() const { return true; }
  bool Batches(const Array<double>& y) const { return base.Batches(y); }
  // Near the maximum the line search's trial steps can differ by less than
  // the last digits of the parameters, so that it asks again for points it
  // has had (up to its limit of evaluations): the last few batches are kept
  // and given back, the same values, without another pass over the rows.
  struct Batch {
    std::vector<Array<double>> points;
    std::vector<double> val;
    std::vector<std::exception_ptr> fail;
  };
  static constexpr size_t kKeptBatches = 8;
  void EvalMany(std::vector<Array<double>>& Ys, std::vector<double>& val,
                std::vector<std::exception_ptr>& fail) const {
    for (const Batch& b : kept) {
      if (SamePoints(Ys, b.points)) {
        val = b.val;
        fail = b.fail;
        return;
      }
    }
    std::vector<Array<double>> Xs;
    Xs.reserve(Ys.size());
    for (const Array<double>& y : Ys)
      Xs.push_back(ToParameters(y));
    base.EvalMany(Xs, val, fail);
    if (kept.size() == kKeptBatches) kept.erase(kept.begin());
    kept.push_back({Ys, val, fail});
  }
  static bool SamePoints(const std::vector<Array<double>>& a, const std::vector<Array<double>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t p = 0; p < a.size(); ++p) {
      if (a[p].UBound(1) != b[p].UBound(1)) return false;
      for (long i = 1; i <= a[p].UBound(1); ++i)
        if (a[p](i) != b[p](i)) return false;
    }
    return true;
  }
  mutable std::vector<Batch> kept;
};

// The minimiser's first trial distance for a regression: 1 (the whole unit
// of the internal coordinates), but where a row weight is negative no more
// than 1 / sqrt(rows), a few standard errors. Such a likelihood is not
// bounded, and from a start at its local maximum (the binary form's, on
// current-status rows) a first trial a whole unit away can land on the
// rising ground beyond it and run off from there.
double RegressionFirstStep(const std::string& dist, const Array<double>& FA) {
  if (!NegativeRowWeight(dist, FA)) return 1;
  const long rows = FA.UBound(1) - FA.LBound(1) + 1;
  return std::min(1.0, 1 / std::sqrt(static_cast<double>(rows)));
}

}  // namespace

void MinimiseFromStart(LikelihoodObjective& objective, LikelihoodModel named,
                       const std::string& dist, const Array<double>& SA, const Array<double>& EA,
                       const Array<double>& FA, Array<double>& hold, Array<double>& P,
                       const FitCoordinates& coords, int32_t& info, int32_t& iter) {
  const long n = P.UBound(1);
  const int32_t n32 = static_cast<int32_t>(n);
  // The termination code is not examined: a fit stopped by the iteration
  // limit or by the line search is returned like a converged one.
  try {
    // A plain exponential on rows that are all one-sided starts at its
    // maximum, the root of its score, found in a few passes
    // (exponential_maximum.h): from anywhere else the minimiser takes tens of
    // evaluations of the rows one by one (their terms have no pass) to get
    // near it. The end point's test goes on from there.
    const double theta =
        named == LikelihoodModel::Exponential && n == 1 && P.LBound(1) == 1 && !IsHeld(hold, 1)
            ? OneSidedExponentialStart(SA, EA, FA)
            : 0;
    // Likewise a plain fit on one-sided rows started at their maximum
    // (ParaAnalysis starts it there; one_sided_end.h): the minimiser would
    // only wander about it, on many rows for hundreds of evaluations, before
    // the end is judged against that maximum.
    Array<double> at_start = P;
    const OneSidedEnd one_sided = !(theta > 0) && IsPlainModel(named) && n == 2 && P.LBound(1) == 1
                                      ? JudgeOneSidedEnd(dist, SA, EA, FA, hold, at_start)
                                      : OneSidedEnd::NotOneSided;
    // A maximum no fit can report (a Weibull scale beyond a double) fails
    // at once (its shape and scale from the judgement kept).
    if (one_sided == OneSidedEnd::ScaleBeyondDouble) {
      OneSidedMaximum at;
      JudgeOneSidedEnd(dist, SA, EA, FA, hold, at_start, false, &at);
      RaiseWithHint(err::kInvalidArgument, OneSidedRefusalHint(one_sided, at));
    }
    if (theta > 0) {
      P(1) = theta;
      iter = 0;
    } else if (one_sided == OneSidedEnd::AtMaximum) {
      iter = 0;
    } else if (IsPlainModel(named) && n >= 1 && P.LBound(1) == 1) {
      // A plain fit: the minimiser on parameters in the rows' own unit.
      const std::vector<double> d = PlainRowScales(named, SA, EA, n);
      RowScaledObjective row_scaled{objective, d, {}};
      Array<double> y = P;
      for (long i = 1; i <= n; ++i)
        y(i) = P(i) / d[static_cast<size_t>(i)];
      // On many rows (those summed in one pass) the first trial goes as far
      // as a few standard errors (1 / sqrt of the number of rows, in the
      // rows' own unit), not a whole spread of the rows: a start that
      // already describes them (least squares) is that near.
      const long count = SA.IsDimmed() && SA.Rank() == 1 ? SA.UBound(1) : 0;
      const bool unit = std::all_of(d.begin(), d.end(), [](double v) { return v == 1; });
      double first = count >= kManyRows && !unit ? 1 / std::sqrt(static_cast<double>(count)) : 1;
      // A Weibull start of a large shape b: the scale's natural step is
      // 1/b of itself (ln eta moves by one location scale), and a first
      // trial of the scale's whole size (its scaled value is near 1)
      // overflows every term, as each halving of it does while b ln(t / eta)
      // exceeds ln of the largest double. The first trial goes no further
      // than the scale's natural step.
      if (named == LikelihoodModel::Weibull && n >= 2 && !IsHeld(hold, 1)) {
        const double shape = std::fabs(IsHeld(hold, 2) ? hold(2) : y(2) * d[2]);
        if (shape > kShapeOfOwnScale && std::isfinite(shape))
          first = std::min(first, std::fabs(y(1)) * kShapeOfOwnScale / shape);
      }
      // On many rows the sum's own rounding (about sqrt(rows) roundings of
      // it) exceeds the minimiser's decrease test, which then goes on by
      // steps of noise, each line search to its limit of evaluations: it
      // stops where an iteration gains no more than that rounding, and the
      // end-point check goes on from there by Newton steps.
      const double decrease =
          count >= kManyRows
              ? std::max(FitDecreaseTolerance(),
                         kSumRoundings * DBL_EPSILON * std::sqrt(static_cast<double>(count)))
              : FitDecreaseTolerance();
      try {
        LBFGSMinimize(row_scaled, n32, n32, y, FitGradientTolerance(), decrease,
                      FitGradientTolerance(), 100, info, iter, first);
      } catch (const Error&) {
        P = row_scaled.ToParameters(y);
        throw;
      }
      P = row_scaled.ToParameters(y);
    } else {
      LBFGSMinimize(objective, n32, n32, P, FitGradientTolerance(), FitDecreaseTolerance(),
                    FitGradientTolerance(), 100, info, iter, RegressionFirstStep(dist, FA));
    }
  } catch (const Error& e) {
    // A start at an exact minimum is the fit (no iteration); any other
    // zero gradient keeps the minimiser's division by zero.
    if (e.number() != err::kDivisionByZero || !StationaryMinimum(objective, hold, P)) throw;
    iter = 0;
  }
  // On internal coordinates the location coefficients are measured in the
  // start's scale. Where the fit has moved the scale far from it (a start
  // from the pooled rows, rows about a line with a tiny scatter), the
  // minimiser's steps, and its step and gradient tests, are no longer of
  // the scale's size: the coefficients are measured afresh in the scale
  // reached and the minimiser goes on from there. A minimiser whose line
  // search found no descent (its pairs no longer fit the surface) starts
  // afresh from where it stopped, while that lowers the objective.
  if (coords.Active()) {
    for (int round = 0; round < kRemeasureRounds; ++round) {
      const bool remeasured = objective.RemeasureCoordinates(P, kRemeasureFactor);
      if (!remeasured && info != -1) break;
      double before = INFINITY;
      if (!remeasured) before = objective(P);
      // A round that cannot go on (a gradient of exactly 0 where the
      // coefficients were measured afresh at the maximum, a trial point
      // that cannot be evaluated) leaves the point where it began.
      int32_t more = 0;
      if (!MinimizeOrStay(objective, P, info, more)) break;
      iter = Add32(iter, more);
      if (!remeasured && !(objective(P) < before)) break;
    }
  }
}

namespace {

// Whether every row is exact (start equal to end) or running (no end): the
// rows on which the exponential's maximum has its closed form. On others
// ExponentialMaximum seeks the root of the score, which costs passes over
// all the rows.
bool ExactOrRunning(const Array<double>& SA, const Array<double>& EA) {
  if (!SA.IsDimmed() || !EA.IsDimmed() || SA.Rank() != 1 || EA.Rank() != 1 ||
      EA.LBound(1) > SA.LBound(1) || EA.UBound(1) < SA.UBound(1))
    return false;
  for (long i = SA.LBound(1); i <= SA.UBound(1); ++i)
    if (SA(i) != EA(i) && EA(i) != MissingValue) return false;
  return true;
}

}  // namespace

// A point where the plain fit's maximum may already stand: for the
// exponential with its mean free on exact and running rows, its maximum in
// closed form (ExponentialMaximum), else the
// MaximumHint's point for `dist` where every parameter is free; not dimmed
// where there is none.
Array<double> KnownPoint(LikelihoodModel named, const std::string& dist, const Array<double>& SA,
                         const Array<double>& EA, const Array<double>& FA,
                         const Array<double>& hold, const Array<double>& P,
                         const std::string& hint_dist, const Array<double>& hint_at) {
  if (!IsPlainModel(named) || P.LBound(1) != 1 || P.UBound(1) < 1) return {};
  for (long i = 1; i <= P.UBound(1); ++i)
    if (IsHeld(hold, i)) return {};
  if (named == LikelihoodModel::Exponential) {
    const double theta = ExactOrRunning(SA, EA) ? ExponentialMaximum(SA, EA, FA) : 0;
    if (!(theta > 0)) return {};
    Array<double> Q = P;
    Q(1) = theta;
    return Q;
  }
  if (dist != hint_dist || !hint_at.IsDimmed() || hint_at.Rank() != 1 || hint_at.LBound(1) != 1 ||
      hint_at.UBound(1) != P.UBound(1))
    return {};
  return hint_at;
}

// Where the point Q (KnownPoint) passes the end point's test, the fit is
// that point and the minimiser is not run: from a start near the maximum
// (the least-squares line of a residual set) it spends line search after
// line search in the rounding of the sum, for some tens of evaluations that
// turn on its last bits. True with P, FM (where `have_hessian`) and
// `iterations` of that point; false, with them as they were, where it does
// not settle.
bool SettlesAt(const LikelihoodObjective& objective, Array<double>& hold, Array<double> Q,
               Array<double>& P, Array<double>& FM, int32_t& iterations, bool& have_hessian) {
  if (!Q.IsDimmed()) return false;
  Array<double> FQ = FM;
  int32_t steps = 0;
  bool settled = false, formed = false;
  if (!FalseOnError([&] {
        formed = FollowUnit(objective, hold, Q, FQ, steps, &settled);
        return settled;
      }))
    return false;
  P = Q;
  FM = FQ;
  iterations = steps;
  have_hessian = formed;
  return true;
}

}  // namespace kovex::ml_fit
