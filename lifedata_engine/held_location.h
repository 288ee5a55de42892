// The location of a plain location-scale fit whose scale is held, on rows
// that are exact or running only: the root of its score, found by halving.
//
// With the scale held the log-likelihood is concave in the location (every
// family here has a log-concave density and survival), so its score falls as
// the location rises and has one root where some failure is exact. The
// score's terms are formed directly (no difference of two log-likelihoods),
// so the root keeps its digits where the rows lie hundreds of thousands of
// scales from it (units running far beyond the failures): there each term of
// the log-likelihood is of the size of z^2, and its rounding hides steps of
// thousandths of a standard error from any differenced derivative.
#pragma once

#include "foundation/array.h"
#include "lifedata_engine/likelihood.h"

namespace kovex {

// The root for Smallest Extreme Value, Normal, Logistic (on t), Lognormal and
// Loglogistic (on ln t) with the scale `sigma`: true with `location` set and
// `information` the location's information there (the score's slope, formed
// from its terms as well: the differenced one is lost in the same rounding);
// false for another model, a row that is neither exact nor running (or not
// above 0 on ln t), a negative weight, no exact failure, or a score whose
// sign does not change.
//
// With `reached` (the point a fit has reached and its own information
// there) the root is sought only where it is needed: where the score's
// Newton step from that point, with a bound on the rounding of the score's
// sum, is within `reached.within` standard errors and the score's slope
// there within `reached.share` of that information, the point stands and
// the result is false. That costs one pass over the rows instead of a copy of
// them and the halving's sixty passes and more.
struct HeldScalePoint {
  double location = 0, information = 0;
  double within = 0, share = 0;
};
bool HeldScaleLocation(LikelihoodModel model, const Array<double>& SA, const Array<double>& EA,
                       const Array<double>& FA, double sigma, double& location, double& information,
                       const HeldScalePoint* reached = nullptr);

}  // namespace kovex
