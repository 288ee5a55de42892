/*
 * Checks and adjusts the values a caller holds before a fit. HeldPlaces gives how many leading
 * places the model reads from hold, and ScaleAt names those that are a shape or scale.
 * HeldInEffect walks those places on a copy: it raises on a value that is not finite, or on a
 * shape or scale of 0 or -MissingValue, and holds any other negative shape or scale at its size
 * with a warning.
 */
#include "lifedata_engine/held_values.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// What place k of the model holds where it is a shape or scale; nullptr for
// a location or coefficient.
const char* ScaleAt(const std::string& dist, long k) {
  // A '|' marks a model with a stress relationship, where only place 1 is a shape or scale;
  // "Weibull|..." names it the Weibull shape.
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
  // Counts: 0 for LDR names and ArbTurnbull, 3 with a stress relationship, 1 for Exponential, and
  // 2 for Weibull and the five location-scale names (ScaleAt is non-null at place 2); 0 for an
  // unknown name.
  if (dist.starts_with("LDR") || dist == "ArbTurnbull") return 0;
  if (dist.find('|') != std::string::npos) return 3;
  if (dist == "Exponential") return 1;
  return ScaleAt(dist, 2) ? 2 : 0;
}

}  // namespace

std::string ScalePlace(const std::string& dist, long k) {
  const char* scale = ScaleAt(dist, k);
  return scale ? scale : "";
}

Array<double> HeldInEffect(const std::string& dist, const Array<double>& hold) {
  Array<double> held = hold;
  // A hold that is not dimensioned, or not of rank 1, comes back as the unchanged copy.
  if (!held.IsDimmed() || held.Rank() != 1) return held;
  const long places = HeldPlaces(dist);
  // Visits only places both the model reads and hold covers: hold(0 To 5) under Weibull visits 1
  // and 2.
  for (long k = std::max(1L, held.LBound(1)); k <= std::min(places, held.UBound(1)); ++k) {
    const double h = held(k);
    // MissingValue leaves the parameter free, so it skips the finiteness test.
    if (h == MissingValue) continue;
    const std::string entry = "hold entry " + std::to_string(k);
    if (!std::isfinite(h))
      RaiseWithHint(err::kInvalidArgument,
                    entry +
                        " is not a finite number; a held value is a finite number (1E+99 "
                        "leaves the parameter free)");
    const char* scale = ScaleAt(dist, k);
    if (!scale || h > 0) continue;
    const std::string named = entry + " (" + scale + ") is " + NumToText(h);
    if (h == 0)
      RaiseWithHint(err::kInvalidArgument,
                    named +
                        "; a held shape or scale is a size other than 0, read at its size "
                        "(1E+99 leaves it free)");
    // Its size would be the mark of a free parameter, not a value to hold.
    if (h == -MissingValue)
      RaiseWithHint(err::kInvalidArgument,
                    named +
                        "; a held shape or scale is read at its size, and 1E+99 is the mark of "
                        "a free parameter, not a size: hold it at a size other than 0, or give "
                        "1E+99 to leave it free");
    // Any remaining negative shape or scale is held at its size, e.g. -3 at 3.
    held(k) = std::fabs(h);
    Warn(named + "; a held shape or scale is read at its size: it is held at " +
         NumToText(held(k)));
  }
  return held;
}

}  // namespace kovex
