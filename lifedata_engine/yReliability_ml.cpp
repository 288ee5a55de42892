// yReliability: the maximum-likelihood fit. Its stages (the minimiser from
// the start, the end point's test and continuation, the end judged on the
// rows, a failed minimiser's other routes, the information at the reported
// point) are in yReliability_ml_*.cpp (yReliability_ml_stages.h).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/text.h"
#include "lifedata_engine/counts.h"
#include "lifedata_engine/exponential_maximum.h"
#include "lifedata_engine/fdiff.h"
#include "lifedata_engine/fit_coordinates.h"
#include "lifedata_engine/fit_existence.h"
#include "lifedata_engine/held_location.h"
#include "lifedata_engine/held_values.h"
#include "lifedata_engine/life_options.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/log_scale_information.h"
#include "lifedata_engine/one_sided_end.h"
#include "lifedata_engine/plain_maximum.h"
#include "lifedata_engine/regression_end.h"
#include "lifedata_engine/yReliability.h"
#include "lifedata_engine/yReliability_ml_stages.h"

namespace kovex {

namespace {

using namespace ml_fit;

// The largest parameter vector whose information matrix is formed.
constexpr long kMaxParameters = 256;

// The likelihood reads scale and shape parameters through their absolute
// values; the estimates are returned with that sign.
void PositiveScales(const std::string& dist, Array<double>& P) {
  if (dist == "Weibull") {
    P(1) = std::fabs(P(1));
    P(2) = std::fabs(P(2));
  } else if (dist == "Smallest Extreme Value" || dist == "Normal" || dist == "Lognormal" ||
             dist == "Logistic" || dist == "Loglogistic") {
    P(2) = std::fabs(P(2));
  } else if (dist == "Exponential") {
    P(1) = std::fabs(P(1));
  } else {
    for (const char* prefix : {"Weibull|", "Smallest Extreme Value|", "Exponential|",
                               "Loglogistic|", "Logistic|", "Lognormal|", "Normal|"}) {
      if (StartsWith(dist, prefix)) {
        P(1) = std::fabs(P(1));
        break;
      }
    }
  }
}

// How a regression name reads FA, after `what` FA holds.
std::string RegressionDesignText(const std::string& dist, const std::string& what) {
  return "FA has " + what + "; a regression name (\"" + dist +
         "\") reads FA as the matrix of row weight, ones and predictors: one row per start, "
         "column 1 the row's weight, column 2 ones (the constant), then one column per predictor";
}

// "n entries" (one entry).
std::string Entries(long n) {
  return std::to_string(n) + (n == 1 ? " entry" : " entries");
}

// FA and P as the regression `dist` reads them: FA a matrix of at least the
// weight and the ones, P one entry per FA column (the shape or scale in
// column 1's place, the intercept, one coefficient per predictor). Fails
// with 9 and a hint naming what differs.
void RequireRegressionLayout(const std::string& dist, const Array<double>& FA,
                             const Array<double>& P) {
  if (!FA.IsDimmed()) return;
  if (FA.Rank() != 2)
    RaiseWithHint(
        err::kSubscript,
        RegressionDesignText(dist, FA.Rank() == 1 ? std::string("one dimension")
                                                  : std::to_string(FA.Rank()) + " dimensions"));
  const long columns = FA.UBound(2);
  if (columns < 2)
    RaiseWithHint(err::kSubscript,
                  RegressionDesignText(dist, columns == 1 ? std::string("one column")
                                                          : std::to_string(columns) + " columns"));
  const long n = P.IsDimmed() ? P.UBound(1) : 0;
  if (n != columns)
    RaiseWithHint(err::kSubscript,
                  "P has " + Entries(n) + " and the model \"" + dist + "\" has " +
                      std::to_string(columns) +
                      " parameters, one per FA column: the shape or scale in the place of "
                      "column 1 (the row weight), the intercept for column 2 (the ones), then "
                      "one coefficient per predictor");
}

// A regression name holds no parameter: hold is not read, and every
// parameter is fitted. Said where the caller gave a value other than 1E+99.
void WarnHoldNotRead(const std::string& dist, const Array<double>& hold) {
  if (!hold.IsDimmed() || hold.Rank() != 1) return;
  std::vector<long> given;
  for (long k = hold.LBound(1); k <= hold.UBound(1); ++k)
    if (hold(k) != MissingValue) given.push_back(k);
  if (given.empty()) return;
  std::string named = given.size() == 1 ? "hold entry " + std::to_string(given[0]) + " is " +
                                              NumToText(hold(given[0]))
                                        : "hold entries ";
  if (given.size() > 1) {
    for (size_t j = 0; j < given.size(); ++j)
      named += (j == 0 ? "" : j + 1 == given.size() ? " and " : ", ") + std::to_string(given[j]);
    named += " hold values other than 1E+99";
  }
  Warn(named + "; a regression name (\"" + dist +
       "\") holds no parameter: hold is not read, and every parameter is fitted");
}

// Whether hold holds every one of P's n places (none is 1E+99).
bool EveryPlaceHeld(const Array<double>& hold, long n) {
  if (n < 1) return false;
  for (long k = 1; k <= n; ++k)
    if (!IsHeld(hold, k)) return false;
  return true;
}

// The hint of a fit with every parameter held.
std::string EveryPlaceHeldText(LikelihoodModel named, long n) {
  std::string text = "every parameter is held (hold gives each of P's " + Entries(n) +
                     " a value other than 1E+99): nothing is left to fit, so there is no "
                     "maximum to find; leave at least one entry 1E+99";
  if (IsPlainModel(named))
    text += " (ParaAnalysis with this hold gives the model's tables at the held point)";
  return text;
}

// The warning of FM's cells beyond a double at the Weibull scale eta (L the
// information in ln eta and the shape).
std::string ScaleInformationBeyondDouble(long cells, double eta, const Array<double>& L) {
  return "FM: " + std::to_string(cells) +
         " cell(s) beyond the range of a double (below 2.2E-308 or above 1.8E+308) are written "
         "as 1E+99: at the Weibull scale " +
         NumToText(eta) +
         " the information in the scale is that in its logarithm divided by the scale (once per "
         "index 1), and no double holds it; the information in ln of the scale and the shape, "
         "which a double holds, is [[" +
         NumToText(L(1, 1)) + ", " + NumToText(L(1, 2)) + "], [" + NumToText(L(2, 1)) + ", " +
         NumToText(L(2, 2)) + "]]";
}

}  // namespace

void yReliability::Para_ML(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                           std::string dist, Array<double>& P, Array<double>& MLO,
                           Array<double>& FM, Array<double>& given_hold) {
  // FA holds row weights for the plain names (any finite value, fractions
  // and negative ones included: a weight multiplies its row's term), counts
  // for the interval masses, and stresses or covariates for the others.
  last_internal_ = nullptr;
  const LifeOptions options;  // the caller's words, said once
  last_log_scale_ = Array<double>();
  const LikelihoodModel named = ClassifyModel(dist);
  if (IsPlainModel(named)) CheckWeights(FA);
  if (named == LikelihoodModel::ArbTurnbull) CheckCounts(FA);
  // The held values as the fit takes them (a shape or scale at its size,
  // named); the caller's array is read only.
  Array<double> hold = HeldInEffect(dist, given_hold);
  MLO = Array<double>(1, 2);
  long n = P.UBound(1);
  if (n > kMaxParameters) Raise(err::kOutOfMemory);
  FM = Array<double>(1, n, 1, n);
  if (IsRegressionModel(named)) {
    RequireRegressionLayout(dist, FA, P);
    if (options.Outermost()) WarnHoldNotRead(dist, given_hold);
  }
  RequireEstimateExists(SA, EA, FA, dist, hold);
  LikelihoodObjective objective(SA, EA, FA, dist, hold);
  // Accelerated-life and regression models are fitted on internal
  // coordinates and carried back to the caller's parameters (also where a
  // fit fails).
  const Array<double> caller = P;
  const FitCoordinates& coords = objective.UseInternalCoordinates(P);
  int32_t info = 0, iter = 0;
  LogScaleInformation on_log;  // a plain Weibull's one-sided maximum's
  try {
    // A regression whose derivatives are in closed form goes to its maximum
    // by Newton steps on them where they certify it (from the start where it
    // lies within their reach, else from the minimiser's end): the
    // differenced steps creep along a ridge for thousands of evaluations and
    // may stop short of it. `exact` the information there.
    Array<double> exact;
    int certified_steps = 0;
    // With rows of negative weight the fit starts at a local maximum where
    // it found one (one-sided rows: their binary form's); judged there in
    // closed form, it is taken without the minimiser, whose differenced
    // gradients would spend tens of evaluations to stay about it.
    bool certified =
        NegativeRowWeight(dist, FA)
            ? RegressionStartsAtMaximum(dist, SA, EA, FA, hold, coords, caller, P, exact)
            : CertifiedRegressionTop(dist, SA, EA, FA, hold, coords, caller, P, exact,
                                     certified_steps);
    int32_t iterations = 0;
    bool have_hessian = false;
    LikelihoodModel model = objective.Model();
    bool scaled =
        n >= 1 && model != LikelihoodModel::ArbTurnbull && model != LikelihoodModel::Unknown;
    bool settled = false;
    // A plain fit whose maximum is known before it starts is judged there
    // first (KnownPoint); the minimiser runs where it does not settle.
    Array<double> known;
    if (!certified) known = KnownPoint(named, dist, SA, EA, FA, hold, P, hint_dist_, hint_at_);
    if (certified) {
      settled = true;
      iterations = certified_steps;
    } else if (SettlesAt(objective, hold, known, P, FM, iterations, have_hessian)) {
      settled = true;
    } else {
      MinimiseFromStart(objective, named, dist, SA, EA, FA, hold, P, coords, info, iter);
      certified =
          CertifiedRegressionTop(dist, SA, EA, FA, hold, coords, caller, P, exact, certified_steps);
      iterations = iter;
      if (certified) {
        settled = true;
        iterations = Add32(iterations, certified_steps);
      } else if (scaled) {
        have_hessian = FollowUnit(objective, hold, P, FM, iterations, &settled);
      }
    }
    // A fit on internal coordinates is at the top or fails.
    if (scaled && coords.Active() && !settled)
      have_hessian = ReachInternalMaximum(objective, hold, P, FM, iterations);
    // A plain exponential whose rows span far more than the minimiser's reach
    // (a failure at 1E+99 beside times near 100) stops short of its maximum:
    // the fit goes on from the maximum found on its score (its closed form
    // where there is one), and fails where none is found.
    if (named == LikelihoodModel::Exponential && !settled && n >= 1 && P.LBound(1) == 1 &&
        !IsHeld(hold, 1)) {
      // (KnownPoint's where it found the closed form.)
      const double theta = known.IsDimmed() ? known(1) : ExponentialMaximum(SA, EA, FA);
      if (!(theta > 0)) Raise(err::kInvalidArgument);
      P(1) = theta;
      have_hessian = FollowUnit(objective, hold, P, FM, iterations, &settled);
    }
    // The differenced matrix at P where the plain end check reads it (the
    // held scale's too).
    if (!have_hessian && !coords.Active()) {
      DifferencedInformation(objective, hold, P, FM);
      have_hessian = true;
    }
    // A plain location-scale fit whose own test did not pass at its end
    // point, or whose location is too fine for its own differences, is
    // checked once more on rows measured from that point (plain_maximum.h):
    // continued where it stopped short of the maximum, failed where it
    // cannot get there. One that passed is left as it is.
    if (IsPlainModel(model) && (!settled || PlainLocationUnresolved(model, P, hold)))
      ReachPlainMaximum(model, SA, EA, FA, hold, P, FM, iterations);
    // The end judged on the rows; `exact` the information in closed form at
    // the point it leaves, where the rows have one.
    // On one-sided rows the end is judged against their maximum, found on
    // their binary form, and the plateau of an infinite scale.
    const OneSidedEnd one_sided =
        OneSidedEndPoint(dist, SA, EA, FA, hold, objective, caller, P, exact, &on_log);
    if (one_sided == OneSidedEnd::Moved) {
      iterations = Add32(iterations, 1);
      certified = false;
    }
    if (one_sided == OneSidedEnd::Moved || one_sided == OneSidedEnd::AtMaximum)
      have_hessian = false;
    // A regression is judged once more by its derivatives in closed form: a
    // ridge far flatter than a differenced matrix can see hides the last
    // steps to its maximum from every differenced test. A point certified so
    // that has not moved since was judged there, its information with it.
    if (coords.Active() && !certified) {
      Array<double> closed;
      if (RegressionEndPoint(dist, SA, EA, FA, coords, caller, have_hessian ? &FM : nullptr, P,
                             closed)) {
        iterations = Add32(iterations, 1);
        exact = closed;
        have_hessian = false;
      } else if (closed.IsDimmed()) {
        exact = closed;
      }
    }
    HeldScaleEndPoint(model, SA, EA, FA, hold, P, FM);
    // A plain model's rows other than intervals have it in closed form too,
    // vouched for by the differenced matrix at P where that has been formed
    // and gives the same standard errors.
    if (!exact.IsDimmed() && IsPlainModel(model)) {
      const RegressionAgreement agrees = [&FM](const Array<double>& closed) {
        return StandardErrorsAgree(FM, closed);
      };
      PlainInformation(model, SA, EA, FA, hold, P, exact, have_hessian ? &agrees : nullptr,
                       objective.Rows());
    }
    ReportedInformation(objective, hold, P, have_hessian, exact, FM);
    MLO(1) = -objective(P) - coords.loglik_shift;
    MLO(2) = iterations;
  } catch (const Error& e) {
    coords.FromInternal(P, caller);
    // Rows that all weigh 0 leave the log-likelihood 0 everywhere: the
    // minimiser meets a gradient of 0 at the start and divides by it.
    if (e.number() == err::kDivisionByZero && FaultHint(e).empty()) {
      if (IsPlainModel(named) && EveryWeightZero(FA)) RaiseWithHint(e, EveryWeightZeroText("FA"));
      if (IsRegressionModel(named) && FA.IsDimmed() && FA.Rank() == 2 && FA.LBound(1) == 1 &&
          FA.LBound(2) == 1 && EveryWeightZero(FA.UBound(1), [&](long i) { return FA(i, 1); }))
        RaiseWithHint(e, EveryWeightZeroText("FA column 1"));
      // Every parameter held: the minimiser meets a gradient of exactly 0.
      if ((IsPlainModel(named) || IsAcceleratedModel(named)) && EveryPlaceHeld(hold, n))
        RaiseWithHint(e, EveryPlaceHeldText(named, n));
    }
    on_log = LogScaleInformation();
    if (!RecoverFailedFit(e, named, dist, SA, EA, FA, hold, objective, caller, iter, P, MLO, FM,
                          &on_log))
      throw;
  }
  const Array<double> phi = P;
  coords.FromInternal(P, caller);
  // The matrix as formed on the internal coordinates is kept beside the
  // caller's (variances of functions of the estimates are formed there).
  std::shared_ptr<InternalInformation> internal;
  if (coords.Active())
    internal = std::make_shared<InternalInformation>(
        InternalInformation{coords, FM, Array<double>(), {}, phi});
  coords.InformationFromInternal(FM);
  Array<double> signed_P = P;
  PositiveScales(dist, P);
  MirrorSigns(signed_P, P, FM);
  for (long i = FM.LBound(1); i <= FM.UBound(1); ++i)
    if (FM(i, i) == 0) FM(i, i) = 1E-8;
  // The information in ln eta, where FM was formed from it at this point.
  if (on_log.eta != 0 && on_log.eta == P(1)) {
    last_log_scale_ = on_log.information;
    if (on_log.beyond > 0 && quiet_information_ == 0)
      Warn(ScaleInformationBeyondDouble(on_log.beyond, P(1), on_log.information));
  }
  if (internal) {
    internal->P = P;
    internal->sign.assign(static_cast<size_t>(n) + 1, 1.0);
    for (long i = 1; i <= n; ++i)
      if (signed_P(i) != P(i)) internal->sign[static_cast<size_t>(i)] = -1;
    last_internal_ = std::move(internal);
  }
}

yReliability::MaximumHint::MaximumHint(yReliability& rel, const std::string& dist,
                                       const Array<double>& at)
    : rel_(rel), dist_(rel.hint_dist_), at_(rel.hint_at_) {
  rel.hint_dist_ = dist;
  rel.hint_at_ = at;
}

yReliability::MaximumHint::~MaximumHint() {
  rel_.hint_dist_ = std::move(dist_);
  rel_.hint_at_ = std::move(at_);
}

}  // namespace kovex
