// Values formed from the information of a plain Weibull fit on ln eta
// (yReliability::LastLogScaleInformation), carried over to eta: at a scale
// far from 1 a cell in eta can lie beyond a double while its value in ln eta
// does not.
#pragma once

namespace kovex {

// Whether v, the value formed for a nonzero `exact` (or for a 0), is a
// double of its own: finite, and not rounded into or below the subnormal
// range.
bool WithinDoubleRange(double v, double exact);

}  // namespace kovex
