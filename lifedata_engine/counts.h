// Row frequencies (the FA column of life data): each must be a count the
// arithmetic can hold exactly.
#pragma once

#include "foundation/array.h"

namespace kovex {

// Fails with 5 when an element of a dimensioned array (every element, any
// rank) is not a finite number from 0 to below 2^53; an array without bounds
// is left to the caller's own checks.
void CheckCounts(const Array<double>& counts);

// Fails with 5 when an element of a dimensioned array is not finite (row
// weights: fractional, negative and large ones are taken as they are).
void CheckWeights(const Array<double>& weights);

}  // namespace kovex
