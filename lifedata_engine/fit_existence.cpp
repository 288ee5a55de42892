// The existence test of a fit by Para_ML (fit_existence.h): the model name
// read into the test's model, then ml_existence.h.
#include "lifedata_engine/fit_existence.h"

#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/ml_existence.h"
#include "lifedata_engine/stress_relationship.h"

namespace kovex {

namespace {

// The rows of the innermost RowsJudged in scope on this thread.
thread_local const Array<double>* judged[3] = {nullptr, nullptr, nullptr};

// hold(k), MissingValue (free) where hold has no entry k.
double HeldAt(const Array<double>& hold, long k) {
  if (!hold.IsDimmed() || hold.Rank() != 1 || k < hold.LBound(1) || k > hold.UBound(1))
    return MissingValue;
  return hold(k);
}

// "<distribution>|<relationship>": P = (shape or scale, b0, b1) on the
// location b0 + b1 g(stress); FA the stress column (every row weighs 1) or
// (weight, stress) rows. The scale is free unless hold(1) holds it (the
// likelihood reads P(1) for "Exponential|..." too).
NoEstimateCause AcceleratedCause(const Array<double>& SA, const Array<double>& EA,
                                 const Array<double>& FA, const std::string& dist,
                                 const Array<double>& hold) {
  ExistenceModel m = ExistenceModelOf(dist.substr(0, dist.find('|')));
  m.scale_free = HeldAt(hold, 1) == MissingValue;
  m.held = {HeldAt(hold, 2), HeldAt(hold, 3)};
  const StressRelationship rel = StressRelationshipOfModel(dist);
  // A name whose relationship is not found gives every row x = 0: P(3) is
  // no parameter of the likelihood then, and no coefficient of the test.
  if (rel == StressRelationship::None) m.held[1] = 0;
  const bool weighted = FA.IsDimmed() && FA.Rank() == 2;
  return WhyNoMaximumLikelihood(
      SA, EA, [&](long i) { return weighted ? FA(i, 1) : 1.0; },
      [&](long i, long j) {
        return j == 1 ? 1.0 : TransformStress(rel, weighted ? FA(i, 2) : FA(i));
      },
      m);
}

// "LDR<distribution>": FA holds (weight, design columns); hold is not read.
NoEstimateCause RegressionCause(const Array<double>& SA, const Array<double>& EA,
                                const Array<double>& FA, const std::string& dist) {
  if (!FA.IsDimmed() || FA.Rank() != 2 || FA.UBound(2) < 2) return NoEstimateCause::kNone;
  ExistenceModel m = ExistenceModelOf(dist.substr(3));
  m.held.assign(static_cast<size_t>(FA.UBound(2) - 1), MissingValue);
  return WhyNoMaximumLikelihood(
      SA, EA, [&](long i) { return FA(i, 1); }, [&](long i, long j) { return FA(i, j + 1); }, m);
}

const char* HintOf(NoEstimateCause cause) {
  switch (cause) {
    case NoEstimateCause::kUnbounded:
      return "these rows have no maximum-likelihood estimate: the coefficients can move the "
             "location of every unit still running up and of every unit found failed before "
             "its time down, with every exact failure in place, so the log-likelihood rises "
             "without end as a coefficient grows without bound, from any start; no fit was "
             "made";
    case NoEstimateCause::kScaleToZero:
      return "these rows have no maximum-likelihood estimate: one location lies within every "
             "row's times (the exact failures on it), so the log-likelihood grows without "
             "bound as the scale shrinks to 0, from any start; no fit was made";
    case NoEstimateCause::kScaleToInfinity:
      return "these rows have no maximum-likelihood estimate: each unit is known only to have "
             "failed before or to run beyond its inspection, and the likelihood is highest at "
             "an infinite scale (no fit beats that plateau), from any start; no fit was made";
    case NoEstimateCause::kPlateauWithinRounding:
      return "these rows have no maximum-likelihood estimate that a fit can tell apart: each "
             "unit is known only to have failed before or to run beyond its inspection, and the "
             "likelihood's highest point at a finite scale beats the plateau of an infinite "
             "scale by no more than the rounding of the log-likelihood's sum, so no point can "
             "be told from that plateau, from any start; no fit was made";
    default:
      return "";
  }
}

}  // namespace

RowsJudged::RowsJudged(const Array<double>& SA, const Array<double>& EA, const Array<double>& FA)
    : before_{judged[0], judged[1], judged[2]} {
  judged[0] = &SA;
  judged[1] = &EA;
  judged[2] = &FA;
}

RowsJudged::~RowsJudged() {
  for (int k = 0; k < 3; ++k)
    judged[k] = before_[k];
}

void RequireEstimateExists(const Array<double>& SA, const Array<double>& EA,
                           const Array<double>& FA, const std::string& dist,
                           const Array<double>& hold) {
  if (&SA == judged[0] && &EA == judged[1] && &FA == judged[2]) return;
  const LikelihoodModel model = ClassifyModel(dist);
  NoEstimateCause cause = NoEstimateCause::kNone;
  try {
    if (IsPlainModel(model))
      cause = WhyPlainFitHasNoEstimate(SA, EA, FA, dist, hold);
    else if (IsAcceleratedModel(model))
      cause = AcceleratedCause(SA, EA, FA, dist, hold);
    else if (IsRegressionModel(model))
      cause = RegressionCause(SA, EA, FA, dist);
  } catch (const Error& e) {
    // Arguments the test cannot read are left to the fit, which meets them
    // with its own error.
    if (e.number() == err::kOutOfMemory) throw;
    return;
  }
  // Rows of no weight at all leave the objective flat: the minimiser meets
  // that with its own error.
  if (cause != NoEstimateCause::kNone && cause != NoEstimateCause::kNoWeight)
    RaiseWithHint(err::kInvalidArgument, HintOf(cause));
}

}  // namespace kovex
