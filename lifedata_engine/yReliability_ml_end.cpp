// yReliability::Para_ML: the end judged on the rows.
#include "lifedata_engine/yReliability_ml_stages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "foundation/constants.h"
#include "foundation/fault_hint.h"
#include "lifedata_engine/held_location.h"
#include "lifedata_engine/log_scale_information.h"
#include "lifedata_engine/one_sided_end.h"
#include "lifedata_engine/regression_end.h"

namespace kovex::ml_fit {

// The information of one-sided rows at their maximum (one_sided_end.h), on
// the objective's coordinates: J' I J of the binary form, its Jacobian
// carried to those coordinates row by row. A plain Weibull's is formed on
// ln eta too (`log_scale`, where given) and carried to eta cell by cell:
// I(eta, eta) = I(ln eta, ln eta) / eta^2 and I(eta, shape) = I(ln eta,
// shape) / eta, each divided step by step, so that a cell beyond a double
// (below its smallest normal value, or above its largest) is told, not
// rounded to 0 or infinity. Such a cell is MissingValue, counted in
// `beyond`.
Array<double> OneSidedInformation(const LikelihoodObjective& objective, const OneSidedMaximum& at,
                                  LogScaleInformation* log_scale) {
  std::vector<std::vector<double>> rows = at.jacobian;
  const FitCoordinates* coords = objective.Coordinates();
  const bool internal = coords && coords->Active();
  const double eta = internal ? 0 : at.log_scale_of;
  std::vector<std::vector<double>> on_log;
  if (eta != 0) {
    on_log = rows;
    const double chain = 1 / eta;
    for (std::vector<double>& r : rows)
      r[1] = std::isfinite(chain) ? r[1] * chain : 0;
  } else if (at.log_scale_of != 0) {
    for (std::vector<double>& r : rows)
      r[1] = r[1] * (1 / at.log_scale_of);
  }
  if (coords)
    for (std::vector<double>& r : rows)
      r = coords->GradientToInternal(r);
  Array<double> FM = at.Information(rows);
  if (eta == 0) return FM;
  const Array<double> L = at.Information(on_log);
  long beyond = 0;
  for (long i = FM.LBound(1); i <= FM.UBound(1); ++i)
    for (long l = FM.LBound(2); l <= FM.UBound(2); ++l) {
      double v = L(i, l);
      if (i == 1) v /= eta;
      if (l == 1) v /= eta;
      const double formed = FM(i, l);
      if (!WithinDoubleRange(v, L(i, l))) {
        FM(i, l) = MissingValue;
        ++beyond;
      } else if (!(std::fabs(formed - v) <= 1E-9 * std::fabs(v))) {
        FM(i, l) = v;
      }
    }
  if (log_scale) *log_scale = LogScaleInformation{L, eta, beyond};
  return FM;
}

void OneSidedPoint(const LikelihoodObjective& objective, const OneSidedMaximum& at,
                   Array<double>& Q, Array<double>& P, Array<double>& FM,
                   LogScaleInformation* log_scale) {
  if (const FitCoordinates* coords = objective.Coordinates()) coords->ToInternal(Q);
  FM = OneSidedInformation(objective, at, log_scale);
  P = Q;
}

OneSidedEnd OneSidedEndPoint(const std::string& dist, const Array<double>& SA,
                             const Array<double>& EA, const Array<double>& FA, Array<double>& hold,
                             const LikelihoodObjective& objective, const Array<double>& caller,
                             Array<double>& P, Array<double>& exact,
                             LogScaleInformation* log_scale) {
  Array<double> Q = P;
  if (const FitCoordinates* coords = objective.Coordinates()) coords->FromInternal(Q, caller);
  OneSidedMaximum at;
  const OneSidedEnd end = JudgeOneSidedEnd(dist, SA, EA, FA, hold, Q, false, &at);
  if (OneSidedRefused(end)) RaiseWithHint(err::kInvalidArgument, OneSidedRefusalHint(end, at));
  // An end moved, or within the tolerance of the maximum, is the maximum:
  // point and information.
  if (end == OneSidedEnd::Moved || end == OneSidedEnd::AtMaximum)
    OneSidedPoint(objective, at, Q, P, exact, log_scale);
  return end;
}

// The end P (on the objective's internal coordinates) of an extreme-value
// regression judged by the log-likelihood's derivatives in closed form
// (regression_end.h): a point more than 1E-3 of a standard error from the
// maximum moves there, or the fit fails (5) where Newton steps cannot carry
// it there. `exact` receives the information in closed form at the point
// returned, on the internal coordinates (not dimmed where the rows are not
// covered). True where P moved.
bool RegressionEndPoint(const std::string& dist, const Array<double>& SA, const Array<double>& EA,
                        const Array<double>& FA, const FitCoordinates& coords,
                        const Array<double>& caller, const Array<double>* differenced,
                        Array<double>& P, Array<double>& exact) {
  Array<double> Q = P, information;
  coords.FromInternal(Q, caller);
  // The differenced matrix vouches for the closed form where they agree.
  const RegressionAgreement agrees = [&](const Array<double>& closed) {
    return differenced && StandardErrorsAgree(*differenced, InformationToInternal(coords, closed));
  };
  const RegressionEnd end = JudgeRegressionEnd(dist, SA, EA, FA, Q, information, &agrees);
  if (end == RegressionEnd::Short) RaiseWithHint(err::kInvalidArgument, kShortOfMaximum);
  if (end == RegressionEnd::NotCovered) return false;
  if (information.IsDimmed()) exact = InformationToInternal(coords, information);
  if (end != RegressionEnd::Moved) return false;
  coords.ToInternal(Q);
  P = Q;
  return true;
}

// A held-scale location this far from its score's root, in standard
// errors, is moved there.
constexpr double kHeldLocationInSE = 1E-4;
constexpr double kHeldInformationShare = 1E-3;

// A plain fit with its scale held, on exact and running rows, moves to the
// root of its score where it lies more than kHeldLocationInSE of a
// standard error from the point reached, or where the differenced
// information is more than kHeldInformationShare off the score's slope
// (held_location.h); it then takes that slope as its information. The
// root is sought only where the point reached may be off it: where the
// score's Newton step and slope at that point are not within half those
// distances.
void HeldScaleEndPoint(LikelihoodModel model, const Array<double>& SA, const Array<double>& EA,
                       const Array<double>& FA, Array<double>& hold, Array<double>& P,
                       Array<double>& FM) {
  if (!(IsPlainModel(model) && P.UBound(1) == 2 && P.LBound(1) == 1 && IsHeld(hold, 2) &&
        !IsHeld(hold, 1)))
    return;
  double mu = 0, information = 0;
  const HeldScalePoint reached{P(1), FM(1, 1), kHeldLocationInSE / 2, kHeldInformationShare / 2};
  if (HeldScaleLocation(model, SA, EA, FA, std::fabs(hold(2)), mu, information, &reached) &&
      (std::fabs(mu - P(1)) * std::sqrt(information) > kHeldLocationInSE ||
       !(std::fabs(FM(1, 1) - information) <= kHeldInformationShare * information))) {
    P(1) = mu;
    FM(1, 1) = information;
    FM(1, 2) = FM(2, 1) = FM(2, 2) = 0;
  }
}

}  // namespace kovex::ml_fit
