// yReliability::Para_ML: the top of a fit on internal coordinates.
#include "lifedata_engine/yReliability_ml_stages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/fault_hint.h"
#include "lifedata_engine/fdiff.h"
#include "lifedata_engine/lbfgs.h"
#include "lifedata_engine/regression_end.h"

namespace kovex::ml_fit {

namespace {

// The end point of a fit on internal coordinates (accelerated-life and
// regression models) that did not truly pass its own test: the minimiser,
// its continuation and the ridge steps all stopped short of a point whose
// relative Newton step is within the tolerance (rows whose scale must shrink
// by orders from the start, a slope barely fixed by one row). The
// coordinates are measured afresh at the point reached and the fit goes on,
// a few rounds while the objective falls; a point that still does not pass
// (below) fails the fit (5), so that no analysis reports a point short of
// the top and the analyses give their message instead. Returns whether FM
// holds the matrix at P.
constexpr int kInternalRounds = 6;
// A log-likelihood gain (a number free of the data's unit) that the fit
// need not make.
constexpr double kNegligibleGain = 1E-6;
// Newton steps from a point that fails those bounds.
constexpr int kFallbackNewtonSteps = 8;
// The longest multiple of a Newton step a ridge is followed by.
constexpr double kRidgeReach = 1 << 20;

// The length of the Newton step s = -H^-1 g in the metric of H, sqrt(s'H s)
// = sqrt(-g's): the largest share of its standard error (by H) by which the
// step moves any parameter, or any linear function of the parameters.
double StepInStandardErrors(const Array<double>& g, const RelativeNewtonStep& newton) {
  double slope = 0;  // g's, below 0 along a Newton step
  for (long i = 1; i <= g.UBound(1); ++i)
    slope += g(i) * newton.step[static_cast<size_t>(i)];
  return std::sqrt(std::max(0.0, -slope));
}

// How far, in standard errors (the metric of H), the rounding of the
// objective can move the Newton step at x: the gradient differenced with
// twice the step against g. On rows far from their fitted location in units
// of the scale (a scatter of a billionth of the times) the objective's
// rounding at the differencing steps is far above what a step of 1E-12
// shows.
double GradientRoundingInSE(const LikelihoodObjective& objective, Array<double>& x,
                            const Array<double>& g, const Array<double>& H,
                            const std::vector<double>& d) {
  const long n = x.UBound(1);
  std::vector<double> mags = d;
  if (const FitCoordinates* coords = objective.Coordinates()) mags = coords->StepMagnitudes(x);
  Array<double> g2(1, n), dg(1, n);
  double f = 0;
  try {
    EvalFuncGrad(objective, x, f, g2, 2 * CheckStepBase(), &mags);
  } catch (const Error&) {
    return 0;
  }
  for (long i = 1; i <= n; ++i)
    dg(i) = g(i) - g2(i);
  const RelativeNewtonStep r = NewtonStep(mags, 0, dg, H, d);
  if (!std::isfinite(r.largest)) return 0;
  return StepInStandardErrors(dg, r);
}

}  // namespace

// The minimiser from P on the objective; where it fails (a trial point that
// cannot be evaluated, a gradient of exactly 0) P is left where it was and
// false returned. Memory that runs out is passed on.
bool MinimizeOrStay(LikelihoodObjective& objective, Array<double>& P, int32_t& info,
                    int32_t& more) {
  const int32_t n32 = static_cast<int32_t>(P.UBound(1));
  const Array<double> from = P;
  try {
    LBFGSMinimize(objective, n32, n32, P, FitGradientTolerance(), FitDecreaseTolerance(),
                  FitGradientTolerance(), 100, info, more);
    return true;
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;
    P = from;
    return false;
  }
}

bool NegativeRowWeight(const std::string& dist, const Array<double>& FA) {
  if (!StartsWith(dist, "LDR") || !FA.IsDimmed() || FA.Rank() != 2) return false;
  for (long i = FA.LBound(1); i <= FA.UBound(1); ++i)
    if (FA(i, FA.LBound(2)) < 0) return true;
  return false;
}

bool CertifiedRegressionTop(const std::string& dist, const Array<double>& SA,
                            const Array<double>& EA, const Array<double>& FA,
                            const Array<double>& hold, const FitCoordinates& coords,
                            const Array<double>& caller, Array<double>& P, Array<double>& exact,
                            int& steps) {
  steps = 0;
  if (!coords.Active()) return false;
  for (long i = 1; i <= P.UBound(1); ++i)
    if (IsHeld(hold, i)) return false;  // the steps move every parameter
  Array<double> Q = P, information;
  coords.FromInternal(Q, caller);
  if (!FalseOnError(
          [&] { return CertifyRegressionMaximum(dist, SA, EA, FA, Q, information, steps); }))
    return false;
  coords.ToInternal(Q);
  P = Q;
  exact = information.IsDimmed() ? InformationToInternal(coords, information) : Array<double>();
  return true;
}

bool RegressionStartsAtMaximum(const std::string& dist, const Array<double>& SA,
                               const Array<double>& EA, const Array<double>& FA,
                               const Array<double>& hold, const FitCoordinates& coords,
                               const Array<double>& caller, const Array<double>& P,
                               Array<double>& exact) {
  if (!coords.Active()) return false;
  for (long i = 1; i <= P.UBound(1); ++i)
    if (IsHeld(hold, i)) return false;
  Array<double> Q = P, information;
  coords.FromInternal(Q, caller);
  RegressionEnd end = RegressionEnd::NotCovered;
  if (!FalseOnError([&] {
        end = JudgeRegressionEnd(dist, SA, EA, FA, Q, information);
        return true;
      }) ||
      end != RegressionEnd::AtMaximum)
    return false;
  exact = information.IsDimmed() ? InformationToInternal(coords, information) : Array<double>();
  return true;
}

bool ReachInternalMaximum(LikelihoodObjective& objective, Array<double>& hold, Array<double>& P,
                          Array<double>& FM, int32_t& iterations) {
  bool settled = false;
  for (int round = 0; round < kInternalRounds; ++round) {
    double before = INFINITY;
    try {
      before = objective(P);
    } catch (const Error&) {
      break;
    }
    // Measured afresh at the point reached (a factor of 1: whenever the
    // scale differs from the one the coefficients are measured in).
    objective.RemeasureCoordinates(P, 1);
    int32_t info = 0, more = 0;
    MinimizeOrStay(objective, P, info, more);
    iterations = Add32(iterations, more);
    const bool have_hessian = FollowUnit(objective, hold, P, FM, iterations, &settled);
    if (settled) return have_hessian;
    double after = INFINITY;
    try {
      after = objective(P);
    } catch (const Error&) {
    }
    if (!(after < before)) break;  // no progress left to make
  }
  // Where no round makes progress, the point is the top to the resolution of
  // the rows when the Newton step it leaves (the matrix positive definite)
  // moves no parameter by more than kNegligibleStepInSE of its standard
  // error (so promises a log-likelihood gain below half its square); the
  // step is taken where it lowers the objective. Else Newton steps carry the
  // point on while each lowers the objective (or leaves it within its
  // rounding noise while the next step is shorter): the gain a step promises
  // bounds no distance, and far along a flat ridge a point promises little.
  // Where a step no longer lowers the objective, the point is kept only if
  // that step promised a gain below kNegligibleGain: rows with a scatter of
  // a billionth of their times, whose z's are rounded to about 1E-7, cannot
  // tell the point from the maximum, and a step that promises a millionth
  // often rises when taken. Else the fit has stopped short and fails.
  const long n = P.UBound(1);
  Array<double> g(1, n);
  double f = 0;
  std::vector<double> d = NaturalScales(objective.Model(), P, hold);
  RelativeNewtonStep newton = Assess(objective, P, f, g, FM, d);
  for (int k = 0; k <= kFallbackNewtonSteps && std::isfinite(newton.largest) &&
                  FreeParametersCurved(objective, FM);
       ++k) {
    const double in_se = StepInStandardErrors(g, newton);
    const bool negligible_gain = 0.5 * in_se * in_se <= kNegligibleGain;
    Array<double> Q = P;
    for (long i = 1; i <= n; ++i)
      Q(i) = P(i) + newton.step[static_cast<size_t>(i)];
    // A step that small against the curvature at P says the point is the
    // top only where that curvature holds along the way: on a ridge whose
    // curvature falls away from P (a regression with its slopes all 1 % off
    // the maximum: 1.6 of their standard errors, a step of 6E-4 of one by
    // the curvature at P) the objective goes on falling along the step far
    // beyond it. The step is doubled while it does; a point so reached is
    // assessed afresh.
    if (in_se <= kNegligibleStepInSE && k < kFallbackNewtonSteps) {
      double reached = f;
      Array<double> R = P, best;
      for (double t = 2; t <= kRidgeReach; t *= 2) {
        for (long i = 1; i <= n; ++i)
          R(i) = P(i) + t * newton.step[static_cast<size_t>(i)];
        double fr = INFINITY;
        try {
          fr = objective(R);
        } catch (const Error&) {
        }
        if (!(fr < reached - kNoiseFloors * newton.noise)) break;
        reached = fr;
        best = R;
      }
      if (best.IsDimmed()) {
        P = best;
        d = NaturalScales(objective.Model(), P, hold);
        newton = Assess(objective, P, f, g, FM, d);
        iterations = Add32(iterations, 1);
        continue;
      }
    }
    if (in_se <= kNegligibleStepInSE) {
      try {
        if (objective(Q) < f) {
          P = Q;
          iterations = Add32(iterations, 1);
          return false;  // the matrix is formed at the point returned
        }
      } catch (const Error&) {
      }
      return true;
    }
    Array<double> gq(1, n), Hq(1, n, 1, n);
    double fq = 0;
    std::vector<double> dq = NaturalScales(objective.Model(), Q, hold);
    const RelativeNewtonStep nq = Assess(objective, Q, fq, gq, Hq, dq);
    const bool lower = std::isfinite(nq.largest) &&
                       (fq < f || (fq - f <= kNoiseFloors * std::max(newton.noise, nq.noise) &&
                                   StepInStandardErrors(gq, nq) < in_se));
    if (!lower) {
      if (negligible_gain || in_se <= kNoiseFloors * GradientRoundingInSE(objective, P, g, FM, d))
        return true;
      break;
    }
    P = Q;
    f = fq;
    g = gq;
    FM = Hq;
    newton = nq;
    iterations = Add32(iterations, 1);
  }
  RaiseWithHint(err::kInvalidArgument, kShortOfMaximum);
}

}  // namespace kovex::ml_fit
