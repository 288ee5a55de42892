/*
 * Sorts an indexed column's level labels with ExchangeSortS and records, for each level in order
 * of first appearance, its 0-based place in the sorted list.
 */
#include "msa/sorted_levels.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "foundation/sorting.h"

namespace kovex {

SortedLevels SortLevels(LevelIndex index) {
  SortedLevels s;
  s.index = std::move(index);
  s.sorted = s.index.levels;
  ExchangeSortS(s.sorted, true);
  // Views into s.sorted's labels, mapping each to its 0-based sorted place.
  std::unordered_map<std::string_view, int32_t> pos;
  for (long k = 1; k <= s.sorted.UBound(); ++k)
    pos.emplace(s.sorted(k), static_cast<int32_t>(k - 1));
  s.place.resize(static_cast<size_t>(s.Count()));
  for (long c = 1; c <= s.Count(); ++c)
    s.place[static_cast<size_t>(c - 1)] = pos.at(s.index.levels(c));
  return s;
}

}  // namespace kovex
