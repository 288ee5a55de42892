// Whether a number read as a count is a whole number to its own rounding.
#pragma once

#include <cmath>
#include <limits>

namespace kovex {

// 0.07 x 100 gives 7.000000000000001, a whole count.
inline bool WholeToRounding(double x) {
  return std::fabs(x - std::nearbyint(x)) <=
         16 * std::numeric_limits<double>::epsilon() * std::fabs(x);
}

}  // namespace kovex
