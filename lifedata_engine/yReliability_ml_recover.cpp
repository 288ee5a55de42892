// yReliability::Para_ML: the routes a failed minimiser goes on by.
#include "lifedata_engine/yReliability_ml_stages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/fault_hint.h"
#include "lifedata_engine/exponential_maximum.h"
#include "lifedata_engine/held_location.h"
#include "lifedata_engine/one_sided_end.h"
#include "lifedata_engine/plain_maximum.h"
#include "lifedata_engine/regression_end.h"

namespace kovex::ml_fit {

namespace {

// Q, with its information FQ after the given iterations, becomes the fit's
// point where the log-likelihood is finite there: true with P, MLO and FM
// set; false (they as they were) otherwise.
bool KeepFinitePoint(const LikelihoodObjective& objective, const Array<double>& Q,
                     const Array<double>& FQ, int32_t iterations, Array<double>& P,
                     Array<double>& MLO, Array<double>& FM) {
  Array<double> R = Q;
  const double f = objective(R);
  if (!std::isfinite(f)) return false;
  P = Q;
  FM = FQ;
  MLO(1) = -f;
  MLO(2) = iterations;
  return true;
}

// The end-point check run from the start P0 of a plain two-parameter fit:
// true, with P, MLO and FM of the point it reached, where it moved there and
// settled; false where it did not (P, MLO and FM then as they were).
bool FromStartByNewton(LikelihoodModel model, const Array<double>& SA, const Array<double>& EA,
                       const Array<double>& FA, const Array<double>& hold, const Array<double>& P0,
                       const LikelihoodObjective& objective, Array<double>& P, Array<double>& MLO,
                       Array<double>& FM) {
  Array<double> Q = P0, FQ(1, 2, 1, 2);
  int32_t iterations = 0;
  return FalseOnError([&] {
    return ReachPlainMaximum(model, SA, EA, FA, hold, Q, FQ, iterations) == PlainEndPoint::Moved &&
           KeepFinitePoint(objective, Q, FQ, iterations, P, MLO, FM);
  });
}

// A regression whose fit failed short of its maximum (P, the
// point reached, in the caller's parameters): where Newton steps in closed
// form from there certify the maximum (regression_end.h), P (on the internal
// coordinates), MLO and FM (the information in closed form) become that
// point's and true is returned; else (also where a parameter is held) false,
// P as it was.
bool CertifiedFromFailedFit(const std::string& dist, const Array<double>& SA,
                            const Array<double>& EA, const Array<double>& FA, Array<double>& hold,
                            const LikelihoodObjective& objective, int32_t iterations,
                            Array<double>& P, Array<double>& MLO, Array<double>& FM) {
  const FitCoordinates* coords = objective.Coordinates();
  if (!coords) return false;
  for (long i = 1; i <= P.UBound(1); ++i)
    if (IsHeld(hold, i)) return false;  // the steps move every parameter
  Array<double> Q = P, information;
  int steps = 0;
  if (!CertifyRegressionMaximum(dist, SA, EA, FA, Q, information, steps)) return false;
  return FalseOnError([&] {
    Array<double> R = Q;
    coords->ToInternal(R);
    const double f = objective(R);
    if (!std::isfinite(f)) return false;
    Array<double> FR = FM;
    if (information.IsDimmed())
      FR = InformationToInternal(*coords, information);
    else
      ReportedInformation(objective, hold, R, false, Array<double>(), FR);
    FM = FR;
    P = R;
    MLO(1) = -f - coords->loglik_shift;
    MLO(2) = Add32(iterations, steps);
    return true;
  });
}

// A fit on one-sided rows whose minimiser failed: the maximum of those rows
// is its point (P on the objective's coordinates, MLO and FM there), 1;
// rows without an estimate fail (5) with the hint that says why; rows the
// check does not cover, or a maximum the objective cannot evaluate, 0 (P,
// MLO and FM as they were).
int OneSidedFromStart(const std::string& dist, const Array<double>& SA, const Array<double>& EA,
                      const Array<double>& FA, Array<double>& hold,
                      const LikelihoodObjective& objective, const Array<double>& caller,
                      Array<double>& P, Array<double>& MLO, Array<double>& FM,
                      LogScaleInformation* log_scale) {
  Array<double> Q = caller;
  OneSidedMaximum at;
  const OneSidedEnd end = JudgeOneSidedEnd(dist, SA, EA, FA, hold, Q, true, &at);
  if (OneSidedRefused(end)) RaiseWithHint(err::kInvalidArgument, OneSidedRefusalHint(end, at));
  if (end != OneSidedEnd::Moved) return 0;
  return FalseOnError([&] {
    Array<double> R = P, FR = FM;
    LogScaleInformation on_log;
    OneSidedPoint(objective, at, Q, R, FR, &on_log);
    const double f = objective(R);
    if (!std::isfinite(f)) return false;
    const FitCoordinates* coords = objective.Coordinates();
    P = R;
    FM = FR;
    if (log_scale) *log_scale = on_log;
    MLO(1) = -f - (coords ? coords->loglik_shift : 0);
    MLO(2) = 1;
    return true;
  })
             ? 1
             : 0;
}

// A Weibull fit with its shape b held is the exponential fit of the times
// raised to b: F(t) = 1 - exp(-t^b / theta), theta = eta^b, for every kind of
// row. Where the minimiser fails (units running hundreds of scales beyond
// the failures, whose terms overflow along its path), the scale comes from
// the exponential's maximum (ExponentialMaximum) on the times divided by the
// largest of them and raised to b, and the end-point check goes on from
// there: true, with P, MLO and FM, where that point settles; false otherwise
// (P, MLO and FM then as they were).
bool HeldShapeByExponential(LikelihoodModel model, const Array<double>& SA, const Array<double>& EA,
                            const Array<double>& FA, Array<double>& hold,
                            const LikelihoodObjective& objective, Array<double>& P,
                            Array<double>& MLO, Array<double>& FM) {
  if (model != LikelihoodModel::Weibull || !IsHeld(hold, 2) || IsHeld(hold, 1)) return false;
  const double b = std::fabs(hold(2));
  if (!(b > 0) || !std::isfinite(b) || !SA.IsDimmed() || !EA.IsDimmed() || SA.Rank() != 1 ||
      EA.Rank() != 1)
    return false;
  double c = 0;
  for (const Array<double>* a : {&SA, &EA})
    for (long i = a->LBound(1); i <= a->UBound(1); ++i)
      if ((*a)(i) != MissingValue && std::isfinite((*a)(i))) c = std::max(c, (*a)(i));
  if (!(c > 0)) return false;
  auto raised = [&](const Array<double>& a) {
    Array<double> r = a;
    for (long i = a.LBound(1); i <= a.UBound(1); ++i)
      if (a(i) != MissingValue) r(i) = a(i) > 0 ? std::pow(a(i) / c, b) : a(i);
    return r;
  };
  const double theta = ExponentialMaximum(raised(SA), raised(EA), FA);
  if (!(theta > 0)) return false;
  Array<double> Q = P, FQ = FM;
  Q(1) = c * std::pow(theta, 1 / b);
  Q(2) = hold(2);
  if (!std::isfinite(Q(1))) return false;
  return FalseOnError([&] {
    int32_t iterations = 0;
    bool settled = false;
    const bool have_hessian = FollowUnit(objective, hold, Q, FQ, iterations, &settled);
    if (!settled) return false;
    if (!have_hessian) InformationAt(objective, hold, Q, FQ);
    return KeepFinitePoint(objective, Q, FQ, iterations, P, MLO, FM);
  });
}

// Where the minimiser of a plain fit with its scale held fails (units
// running billions of scales beyond the failures), the location is the root
// of its score and the information the score's slope (held_location.h):
// true with P, MLO and FM there; false for other fits or rows (P, MLO and FM
// then as they were).
bool HeldLocationFromScore(LikelihoodModel model, const Array<double>& SA, const Array<double>& EA,
                           const Array<double>& FA, Array<double>& hold,
                           const LikelihoodObjective& objective, Array<double>& P,
                           Array<double>& MLO, Array<double>& FM) {
  if (!IsHeld(hold, 2) || IsHeld(hold, 1)) return false;
  double mu = 0, information = 0;
  if (!HeldScaleLocation(model, SA, EA, FA, std::fabs(hold(2)), mu, information)) return false;
  Array<double> Q = P, FQ(1, 2, 1, 2);
  Q(1) = mu;
  Q(2) = hold(2);
  FQ(1, 1) = information;
  return FalseOnError([&] { return KeepFinitePoint(objective, Q, FQ, 0, P, MLO, FM); });
}

}  // namespace

bool RecoverFailedFit(const Error& failure, LikelihoodModel named, const std::string& dist,
                      const Array<double>& SA, const Array<double>& EA, const Array<double>& FA,
                      Array<double>& hold, const LikelihoodObjective& objective,
                      const Array<double>& caller, int32_t iter, Array<double>& P,
                      Array<double>& MLO, Array<double>& FM, LogScaleInformation* log_scale) {
  const long n = P.UBound(1);
  const FitCoordinates* coords = objective.Coordinates();
  const bool active = coords && coords->Active();
  // A fit on one-sided rows that fails goes on from the maximum of those
  // rows (one_sided_end.h); where they have none the failure stands.
  const int one_sided =
      failure.number() == err::kOutOfMemory
          ? 0
          : OneSidedFromStart(dist, SA, EA, FA, hold, objective, caller, P, MLO, FM, log_scale);
  if (one_sided != 0) return one_sided > 0;
  // A regression that stopped short of its maximum on a
  // ridge (the differenced gradient's rounding swamping it) goes on by
  // Newton steps in closed form, and answers only where they certify the
  // maximum; a separation, or any other failure, stands.
  if (failure.number() == err::kInvalidArgument && active &&
      CertifiedFromFailedFit(dist, SA, EA, FA, hold, objective, iter, P, MLO, FM))
    return true;
  // A plain location-scale fit whose minimiser ran off to the flat limit of
  // a vanishing or infinite scale (current-status rows at inspection times
  // close beside the maximum's scale) goes once more from its start by the
  // damped Newton steps of the end-point check, on rows measured from each
  // point: the fit is the point that check reaches, or the failure stands.
  // One with its scale held on exact and running rows takes the root of its
  // score first, a Weibull with its shape held the exponential's maximum
  // last.
  if (failure.number() == err::kOutOfMemory || active || !IsPlainModel(named) ||
      named == LikelihoodModel::Exponential || n != 2 || P.LBound(1) != 1)
    return false;
  if (!HeldLocationFromScore(named, SA, EA, FA, hold, objective, P, MLO, FM) &&
      !FromStartByNewton(named, SA, EA, FA, hold, caller, objective, P, MLO, FM) &&
      !HeldShapeByExponential(named, SA, EA, FA, hold, objective, P, MLO, FM))
    return false;
  // The information at the point reached, in closed form where the rows
  // have it, as on the fit's own path.
  PlainInformation(named, SA, EA, FA, hold, P, FM);
  return true;
}

}  // namespace kovex::ml_fit
