// Levels of a label column in the order the gage graphs use: sorted
// ascending with ExchangeSortS (by value when both labels are numeric,
// otherwise by the upper-cased texts).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/level_index.h"

namespace kovex {

struct SortedLevels {
  LevelIndex index;            // levels in order of first appearance
  Array<std::string> sorted;   // the same labels sorted, 1 to Count()
  std::vector<int32_t> place;  // level (order of first appearance) -> 0-based sorted place
  long Count() const { return index.Count(); }
  // 0-based sorted place of the label of row j (0-based).
  int32_t Of(long j) const {
    return place[static_cast<size_t>(index.row_level[static_cast<size_t>(j)])];
  }
};

// Sorts the levels of an indexed column. The labels are distinct, so each
// has one place.
SortedLevels SortLevels(LevelIndex index);

}  // namespace kovex
