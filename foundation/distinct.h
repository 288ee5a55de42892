// Distinct values of a column, dimension tests, greatest common divisor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/variant.h"

namespace kovex {

// u = the distinct values of a(1..UBound(a)) in order of first appearance,
// bounds 1 to m. Exact equality (0 and -0 are one value; texts are
// case-sensitive, the empty text is a value). No element at index 1 (not
// dimensioned, lower bound above 1, upper bound below 1) raises error 9 and
// leaves u as it was.
void GetUniqueD(const Array<double>& a, Array<double>& u);
void GetUniqueS(const Array<std::string>& a, Array<std::string>& u);

// The distinct values of a(1..UBound(a)) as GetUniqueD lists them, with the
// number of times each occurs in a(1..UBound(a)); the same failures.
void GetUniqueCountsD(const Array<double>& a, std::vector<double>& values,
                      std::vector<long>& counts);

// True when the array has bounds; never fails.
bool IsDimmedD(const Array<double>& a);
bool IsDimmedS(const Array<std::string>& a);

// Greatest common divisor of |a| and |b| as a 16-bit integer variant; when
// either argument is 0, the text "ERROR: Argument(s) must be non-zero".
Variant GetGCD(int16_t a, int16_t b);

}  // namespace kovex
