// The stages of yReliability::Para_ML, each in a file of its own:
//   yReliability_ml_start.cpp        the minimiser from the caller's start
//   yReliability_ml_settle.cpp       the end point's relative test and its continuation
//   yReliability_ml_internal.cpp     the top of a fit on internal coordinates, or a failure
//   yReliability_ml_end.cpp          the end judged on the rows (one-sided, regression, plain)
//   yReliability_ml_recover.cpp      the routes a failed minimiser goes on by
//   yReliability_ml_information.cpp  the information matrix at the reported point
// and yReliability_ml.cpp, which runs them in that order.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "lifedata_engine/fit_coordinates.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/one_sided_end.h"

namespace kovex::ml_fit {

inline bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

inline bool IsHeld(const Array<double>& hold, long i) {
  return hold.IsDimmed() && hold.Rank() == 1 && i >= hold.LBound(1) && i <= hold.UBound(1) &&
         hold(i) != MissingValue;
}

// Up to this Weibull shape the scale's natural scale is its own magnitude.
constexpr double kShapeOfOwnScale = 10;
// Multiples of the objective's rounding noise within which two values are
// the same.
constexpr double kNoiseFloors = 2;
// A step, in standard errors, that the fit need not take.
constexpr double kNegligibleStepInSE = 1E-3;
// The hint of a fit that ends short of its maximum.
constexpr const char* kShortOfMaximum =
    "the fit ended where the log-likelihood still rises (on a ridge, or towards a limit it never "
    "reaches): its Newton step is more than 1E-3 of a standard error and the steps from there "
    "did not settle, so no point is reported as the maximum";

// Runs try_point, a try at another end point: an error there (other than
// memory that runs out, which is passed on) makes it false.
template <class F>
bool FalseOnError(F&& try_point) {
  try {
    return try_point();
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;
    return false;
  }
}

// --- start (yReliability_ml_start.cpp)

// The minimiser from the caller's start P (on the objective's coordinates),
// with the coefficients of a fit on internal coordinates measured afresh
// where it moves the scale far from the start's; `info` and `iter` as the
// minimiser leaves them (also where it fails).
void MinimiseFromStart(LikelihoodObjective& objective, LikelihoodModel named,
                       const std::string& dist, const Array<double>& SA, const Array<double>& EA,
                       const Array<double>& FA, Array<double>& hold, Array<double>& P,
                       const FitCoordinates& coords, int32_t& info, int32_t& iter);

// A point where the plain fit's maximum may already stand: for the
// exponential with its mean free on exact and running rows, its maximum in
// closed form (ExponentialMaximum), else the MaximumHint's point (hint_at,
// for hint_dist) where every parameter is free; not dimmed where there is
// none.
Array<double> KnownPoint(LikelihoodModel named, const std::string& dist, const Array<double>& SA,
                         const Array<double>& EA, const Array<double>& FA,
                         const Array<double>& hold, const Array<double>& P,
                         const std::string& hint_dist, const Array<double>& hint_at);

// Where the point Q (KnownPoint) passes the end point's test, the fit is
// that point and the minimiser is not run. True with P, FM (where
// `have_hessian`) and `iterations` of that point; false, with them as they
// were, where it does not settle.
bool SettlesAt(const LikelihoodObjective& objective, Array<double>& hold, Array<double> Q,
               Array<double>& P, Array<double>& FM, int32_t& iterations, bool& have_hessian);

// The minimiser from P on the objective; where it fails (a trial point that
// cannot be evaluated, a gradient of exactly 0) P is left where it was and
// false returned. Memory that runs out is passed on.
bool MinimizeOrStay(LikelihoodObjective& objective, Array<double>& P, int32_t& info, int32_t& more);

// --- settle (yReliability_ml_settle.cpp)

// The natural scale of each parameter at x (1 for a held parameter and
// wherever the scale is 0).
std::vector<double> NaturalScales(LikelihoodModel model, Array<double>& x, Array<double>& hold);

// The Newton step -H^-1 g on the free parameters (those with a nonzero
// curvature), relative to their natural scale: its largest entry (the test)
// and its length (the first step of a continuation). Infinity when the matrix
// is not positive definite on them.
struct RelativeNewtonStep {
  double largest = INFINITY;
  double length = INFINITY;
  std::vector<double> step;        // -H^-1 g by index (0 for the other parameters)
  double noise = 0;                // the rounding noise of the objective at the point
  double beyond_noise = INFINITY;  // largest, not counting steps within the noise floor as 0
  // The largest step, relative to the natural scales, that the rounding noise
  // of the objective could hide (kNoiseFloors times the floor).
  double hidden = INFINITY;
};

RelativeNewtonStep NewtonStep(const std::vector<double>& mags, double noise, const Array<double>& g,
                              const Array<double>& H, const std::vector<double>& d);

// Whether every parameter the objective reads has a curvature in H.
bool FreeParametersCurved(const LikelihoodObjective& objective, const Array<double>& H);

// f, g and H at x and the Newton step there (yReliability_ml_settle.cpp).
RelativeNewtonStep Assess(const LikelihoodObjective& objective, Array<double>& x, double& f,
                          Array<double>& g, Array<double>& H, const std::vector<double>& d);

// The end point's relative test and the continuation of a fit that fails
// it; whether H holds the matrix at the final P (yReliability_ml_settle.cpp).
bool FollowUnit(const LikelihoodObjective& objective, Array<double>& hold, Array<double>& P,
                Array<double>& H, int32_t& iterations, bool* settled = nullptr);

// --- internal coordinates (yReliability_ml_internal.cpp)

// The top of a fit on internal coordinates that did not pass its own test,
// or error 5; whether FM holds the matrix at P.
bool ReachInternalMaximum(LikelihoodObjective& objective, Array<double>& hold, Array<double>& P,
                          Array<double>& FM, int32_t& iterations);

// Whether a regression has a row of negative weight (a likelihood not
// bounded, whose local maxima a start keeps to).
bool NegativeRowWeight(const std::string& dist, const Array<double>& FA);

// A regression (every parameter free) carried from P (on the internal
// coordinates) to its maximum by Newton steps in closed form, where they
// certify it (CertifyRegressionMaximum, regression_end.h): true with P
// there, `steps` the steps taken and `exact` the information in closed form
// on the internal coordinates (not dimmed where it is not to be trusted);
// false with P as it was.
bool CertifiedRegressionTop(const std::string& dist, const Array<double>& SA,
                            const Array<double>& EA, const Array<double>& FA,
                            const Array<double>& hold, const FitCoordinates& coords,
                            const Array<double>& caller, Array<double>& P, Array<double>& exact,
                            int& steps);

// A regression with a row of negative weight (which takes no certified
// steps: its log-likelihood need not be concave) whose start P (on the
// internal coordinates, every parameter free) the judge in closed form
// (JudgeRegressionEnd) finds within 1E-3 of a standard error of a maximum:
// true with P as it was and `exact` as CertifiedRegressionTop leaves it;
// false otherwise.
bool RegressionStartsAtMaximum(const std::string& dist, const Array<double>& SA,
                               const Array<double>& EA, const Array<double>& FA,
                               const Array<double>& hold, const FitCoordinates& coords,
                               const Array<double>& caller, const Array<double>& P,
                               Array<double>& exact);

// --- the end judged on the rows (yReliability_ml_end.cpp)

// The information of a plain Weibull's one-sided maximum on ln eta, beside
// the one reported in eta: `information` (1 to 2, 1 to 2) in (ln eta,
// shape) at the scale `eta`, and the number of cells of the matrix in eta
// that lie beyond a double (written as MissingValue).
struct LogScaleInformation {
  Array<double> information;
  double eta = 0;
  long beyond = 0;
};

// Where every row of a fit is one-sided, its end P (on the objective's
// coordinates; `caller` the caller's start, whose held entries P keeps) is
// judged against the maximum of those rows (one_sided_end.h): a point short
// of it, or within the tolerance of it, becomes that maximum; rows whose
// maximum lies at an infinite scale, or within the sum's rounding of its
// plateau, fail (5). Moved where P was short of the maximum, AtMaximum where
// it lay within the tolerance; `exact` then receives the information of the
// maximum (not dimmed where the rows are not covered).
OneSidedEnd OneSidedEndPoint(const std::string& dist, const Array<double>& SA,
                             const Array<double>& EA, const Array<double>& FA, Array<double>& hold,
                             const LikelihoodObjective& objective, const Array<double>& caller,
                             Array<double>& P, Array<double>& exact,
                             LogScaleInformation* log_scale = nullptr);

// The end P of a regression judged by its derivatives in closed form: true
// where P moved; `exact` the information in closed form at the point
// returned (not dimmed where the rows are not covered, or where it is not
// to be trusted). `differenced`, where given, is the differenced matrix at
// P: the closed form is trusted where P stays and they agree, else where it
// agrees with its own gradient differenced (regression_end.h).
bool RegressionEndPoint(const std::string& dist, const Array<double>& SA, const Array<double>& EA,
                        const Array<double>& FA, const FitCoordinates& coords,
                        const Array<double>& caller, const Array<double>* differenced,
                        Array<double>& P, Array<double>& exact);

// The information of one-sided rows at their maximum `at`, on the
// objective's coordinates (a plain Weibull's cells beyond a double
// MissingValue, its matrix on ln eta in `log_scale`, where given).
Array<double> OneSidedInformation(const LikelihoodObjective& objective, const OneSidedMaximum& at,
                                  LogScaleInformation* log_scale = nullptr);

// Q (the caller's parameters at the maximum of one-sided rows) becomes the
// fit's point on the objective's coordinates, with the information there.
void OneSidedPoint(const LikelihoodObjective& objective, const OneSidedMaximum& at,
                   Array<double>& Q, Array<double>& P, Array<double>& FM,
                   LogScaleInformation* log_scale = nullptr);

// A plain fit with its scale held moved to the root of its score where the
// point reached is off it (held_location.h).
void HeldScaleEndPoint(LikelihoodModel model, const Array<double>& SA, const Array<double>& EA,
                       const Array<double>& FA, Array<double>& hold, Array<double>& P,
                       Array<double>& FM);

// --- a failed minimiser's other routes (yReliability_ml_recover.cpp)

// Where the fit failed with `failure` (P already in the caller's
// parameters), the routes that may still reach the maximum: true with P (on
// the objective's coordinates), MLO and FM there; false where the failure
// stands.
bool RecoverFailedFit(const Error& failure, LikelihoodModel named, const std::string& dist,
                      const Array<double>& SA, const Array<double>& EA, const Array<double>& FA,
                      Array<double>& hold, const LikelihoodObjective& objective,
                      const Array<double>& caller, int32_t iter, Array<double>& P,
                      Array<double>& MLO, Array<double>& FM,
                      LogScaleInformation* log_scale = nullptr);

// --- the information (yReliability_ml_information.cpp)

// The differenced information at P: on internal coordinates with steps of
// the natural scale, where the end point's test covers the model with its
// steps (InformationAt), else with the plain steps.
void DifferencedInformation(const LikelihoodObjective& objective, Array<double>& hold,
                            Array<double>& P, Array<double>& FM);

// The information matrix reported with the point P (on the objective's
// coordinates), formed once there, by one rule for every path: the observed
// information at P. Where the rows have it in closed form (`exact`: every
// row one-sided, on their binary form; a regression on exact, running and
// left-censored rows, checked against its own gradient; a plain model on
// such rows, PlainInformation in regression_end.h; a held scale's score),
// that is FM. Elsewhere FM is the differenced matrix at P (as the
// end point's test formed it where `formed`, else formed here), on internal
// coordinates differenced afresh where the log-likelihood's rounding swamps
// it.
void ReportedInformation(const LikelihoodObjective& objective, Array<double>& hold,
                         Array<double>& P, bool formed, const Array<double>& exact,
                         Array<double>& FM);

// The information matrix at P, differenced as the end point's test does.
void InformationAt(const LikelihoodObjective& objective, Array<double>& hold, Array<double>& P,
                   Array<double>& FM);

// The information on internal coordinates re-differenced where the
// log-likelihood's rounding swamps it.
void InformationAboveRounding(const LikelihoodObjective& objective, Array<double>& P,
                              Array<double>& FM);

// The information in the caller's parameters carried to internal coordinates.
Array<double> InformationToInternal(const FitCoordinates& coords, const Array<double>& information);

// Whether the standard errors of FM agree with those of `exact` (both on
// the same coordinates) within 1E-3; not where FM is not positive definite
// and `exact` is.
bool StandardErrorsAgree(const Array<double>& FM, const Array<double>& exact);

// The matrix at the estimates as returned (signs of dropped scales).
void MirrorSigns(const Array<double>& signed_P, const Array<double>& P, Array<double>& FM);

}  // namespace kovex::ml_fit
