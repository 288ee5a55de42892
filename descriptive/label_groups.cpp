/*
 * Assigns each row of a label column a 0-based group: the distinct labels are indexed by position,
 * then one pass records each row's group and counts the rows of each group.
 */
#include "descriptive/label_groups.h"

#include <string_view>
#include <unordered_map>

#include "foundation/distinct.h"

namespace kovex {

LabelGroups GroupRowsByLabel(const Array<std::string>& dx) {
  LabelGroups r;
  GetUniqueS(dx, r.labels);
  long k = r.labels.UBound();
  // The keys view the strings held in r.labels, which stay unchanged while the map is used.
  std::unordered_map<std::string_view, int32_t> index;
  index.reserve(static_cast<size_t>(k));
  for (long g = 1; g <= k; ++g)
    index.emplace(r.labels(g), static_cast<int32_t>(g - 1));
  long n = dx.UBound();
  r.group.resize(static_cast<size_t>(n));
  r.size.assign(static_cast<size_t>(k), 0);
  const std::string* x = &dx(1);
  for (long j = 0; j < n; ++j) {
    // For example, labels "b", "a", "b" give groups 0, 1, 0 and sizes 2, 1.
    int32_t g = index.at(x[j]);
    r.group[static_cast<size_t>(j)] = g;
    ++r.size[static_cast<size_t>(g)];
  }
  return r;
}

}  // namespace kovex
