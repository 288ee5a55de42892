// The values a caller holds in `hold`, as the fits take them.
//
// A shape or scale is a size: a held -3 is held at 3 (the likelihood reads
// it through its absolute value, and the tables and the other steps of the
// fit take the same 3), and the call says so. A held 0 is a scale no data
// can have, a value that is not finite no size at all, and -1E+99 one whose
// size is the mark of a free parameter: such a hold is refused. A held location or coefficient may
// be any finite number; MissingValue (1E+99) leaves a parameter free.
#pragma once

#include <string>

#include "foundation/array.h"

namespace kovex {

// `hold` as the model `dist` (a distribution name, or one with a stress
// relationship, "Weibull|...") fits with it: a copy in which a held shape or
// scale below 0 stands at its size, each such entry named in a warning with
// the size used. Fails with 5, the hint naming hold, the entry and its value,
// where `hold` holds a value that is not finite, or a shape or scale of 0 or
// -1E+99.
// Entries beyond hold's bounds, and names whose model reads no held value
// (the regressions, the interval masses, an unknown name), are left as given.
Array<double> HeldInEffect(const std::string& dist, const Array<double>& hold);

// What place k of the model `dist` holds where it is a shape or scale ("the
// Weibull shape", "the scale", "the Exponential mean"); "" for a location or
// coefficient.
std::string ScalePlace(const std::string& dist, long k);

}  // namespace kovex
