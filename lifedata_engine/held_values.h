// The values a caller holds in `hold`: a held shape or scale is above 0.
//
// The likelihood reads a shape or scale through its absolute value (and a
// log-time scale of 0 as 5E-16), so a held -3 would fit as a held 3 and a
// held 0 as a scale no data can have: such a hold is refused instead. A held
// location or coefficient may be any finite number; MissingValue (1E+99)
// leaves a parameter free.
#pragma once

#include <string>

#include "foundation/array.h"

namespace kovex {

// Fails with 5, the hint naming hold, the entry and its value, where `hold`
// holds a value that is not finite, or a shape or scale of the model `dist`
// (a distribution name, or one with a stress relationship, "Weibull|...")
// that is not above 0. Entries beyond hold's bounds, and names whose model
// reads no held value (the regressions, the interval masses, an unknown
// name), are left alone.
void RequireHeldValues(const std::string& dist, const Array<double>& hold);

// Whether place k of the model `dist` is a shape or scale.
bool IsScalePlace(const std::string& dist, long k);

}  // namespace kovex
