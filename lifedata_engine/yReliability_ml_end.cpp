// yReliability::Para_ML: the end judged on the rows.
#include "lifedata_engine/yReliability_ml_stages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "foundation/fault_hint.h"
#include "lifedata_engine/held_location.h"
#include "lifedata_engine/one_sided_end.h"
#include "lifedata_engine/regression_end.h"

namespace kovex::ml_fit {

// The information of one-sided rows at their maximum (one_sided_end.h), on
// the objective's coordinates: J' I J of the binary form, its Jacobian
// carried to those coordinates row by row.
Array<double> OneSidedInformation(const LikelihoodObjective& objective, const OneSidedMaximum& at) {
  std::vector<std::vector<double>> rows = at.jacobian;
  if (const FitCoordinates* coords = objective.Coordinates())
    for (std::vector<double>& r : rows)
      r = coords->GradientToInternal(r);
  return at.Information(rows);
}

void OneSidedPoint(const LikelihoodObjective& objective, const OneSidedMaximum& at,
                   Array<double>& Q, Array<double>& P, Array<double>& FM) {
  if (const FitCoordinates* coords = objective.Coordinates()) coords->ToInternal(Q);
  FM = OneSidedInformation(objective, at);
  P = Q;
}

OneSidedEnd OneSidedEndPoint(const std::string& dist, const Array<double>& SA,
                             const Array<double>& EA, const Array<double>& FA, Array<double>& hold,
                             const LikelihoodObjective& objective, const Array<double>& caller,
                             Array<double>& P, Array<double>& exact) {
  Array<double> Q = P;
  if (const FitCoordinates* coords = objective.Coordinates()) coords->FromInternal(Q, caller);
  OneSidedMaximum at;
  const OneSidedEnd end = JudgeOneSidedEnd(dist, SA, EA, FA, hold, Q, false, &at);
  if (OneSidedRefused(end)) RaiseWithHint(err::kInvalidArgument, OneSidedRefusalHint(end, at));
  // An end moved, or within the tolerance of the maximum, is the maximum:
  // point and information.
  if (end == OneSidedEnd::Moved || end == OneSidedEnd::AtMaximum)
    OneSidedPoint(objective, at, Q, P, exact);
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
