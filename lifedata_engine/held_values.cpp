#include "lifedata_engine/held_values.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// What place k of the model holds where it is a shape or scale; nullptr for
// a location or coefficient.
const char* ScaleAt(const std::string& dist, long k) {
  const bool accelerated = dist.find('|') != std::string::npos;
  if (accelerated) {
    if (k != 1) return nullptr;
    return dist.rfind("Weibull|", 0) == 0 ? "the Weibull shape" : "the scale";
  }
  if (dist == "Weibull")
    return k == 1 ? "the Weibull scale" : k == 2 ? "the Weibull shape" : nullptr;
  if (dist == "Exponential") return k == 1 ? "the Exponential mean" : nullptr;
  if (dist == "Smallest Extreme Value" || dist == "Normal" || dist == "Logistic" ||
      dist == "Lognormal" || dist == "Loglogistic")
    return k == 2 ? "the scale" : nullptr;
  return nullptr;
}

// The places the model reads from hold.
long HeldPlaces(const std::string& dist) {
  if (dist.rfind("LDR", 0) == 0 || dist == "ArbTurnbull") return 0;
  if (dist.find('|') != std::string::npos) return 3;
  if (dist == "Exponential") return 1;
  return ScaleAt(dist, 2) ? 2 : 0;
}

}  // namespace

bool IsScalePlace(const std::string& dist, long k) {
  return ScaleAt(dist, k) != nullptr;
}

void RequireHeldValues(const std::string& dist, const Array<double>& hold) {
  if (!hold.IsDimmed() || hold.Rank() != 1) return;
  const long places = HeldPlaces(dist);
  for (long k = std::max(1L, hold.LBound(1)); k <= std::min(places, hold.UBound(1)); ++k) {
    const double h = hold(k);
    if (h == MissingValue) continue;
    const std::string entry = "hold entry " + std::to_string(k);
    if (!std::isfinite(h))
      RaiseWithHint(err::kInvalidArgument,
                    entry +
                        " is not a finite number; a held value is a finite number (1E+99 "
                        "leaves the parameter free)");
    const char* scale = ScaleAt(dist, k);
    if (scale && !(h > 0))
      RaiseWithHint(err::kInvalidArgument,
                    entry + " (" + scale + ") is " + NumToText(h) +
                        "; a held shape or scale is a number above 0 (1E+99 leaves it free)");
  }
}

}  // namespace kovex
