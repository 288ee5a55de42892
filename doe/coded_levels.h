// The coded level of a factor setting, shared by the factorial analysis and
// plots: +1 for the high setting text (tested first), -1 for the low one, 0
// for anything else (a centre point or an unknown text). Exact,
// case-sensitive comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/array.h"

namespace kovex {

inline int CodedLevel(const std::string& setting, const std::string& low, const std::string& high) {
  if (setting == high) return 1;
  if (setting == low) return -1;
  return 0;
}

// Says, in the warning of labels apart by blanks, which settings of dx
// (rows 1..n, columns 1..k) differ from FLow(j) or FHigh(j) only in
// surrounding blanks: they are read as neither level (the first of each
// column). CodeSettings says it too.
void WarnSettingsApartByBlanks(const Array<std::string>& dx, const Array<std::string>& FLow,
                               const Array<std::string>& FHigh);

// The coded table of the settings dx (rows 1..n, columns 1..k) against
// FLow(1..k) and FHigh(1..k): row-major, n x k.
std::vector<int8_t> CodeSettings(const Array<std::string>& dx, const Array<std::string>& FLow,
                                 const Array<std::string>& FHigh);

}  // namespace kovex
