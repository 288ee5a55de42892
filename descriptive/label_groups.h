// Rows of a label column grouped by label, in one pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/array.h"

namespace kovex {

struct LabelGroups {
  // The distinct labels in order of first appearance (GetUniqueS), bounds 1 to k.
  Array<std::string> labels;
  // group[j - 1] = the 0-based group of row j, j = 1 to UBound(dx).
  std::vector<int32_t> group;
  // size[g] = the number of rows of group g.
  std::vector<long> size;
};

// Groups rows 1..UBound(dx) by their label (exact, case-sensitive). Error 9
// when dx has no element 1.
LabelGroups GroupRowsByLabel(const Array<std::string>& dx);

}  // namespace kovex
