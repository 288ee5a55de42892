#include "foundation/level_index.h"

#include <string_view>
#include <unordered_map>

#include "foundation/error.h"

namespace kovex {

LevelIndex IndexLevels(const Array<std::string>& labels) {
  long ub = labels.UBound();  // error 9 when not dimensioned
  (void)labels(1);            // error 9 when there is no element 1
  LevelIndex li;
  li.row_level.resize(static_cast<size_t>(ub));
  std::unordered_map<std::string_view, int32_t> pos;
  std::vector<const std::string*> order;
  const std::string* base = &labels(1);
  // Consecutive rows often share a label: remember the last one looked up.
  std::string_view last;
  int32_t last_code = -1;
  for (long j = 0; j < ub; ++j) {
    std::string_view s(base[j]);
    if (last_code >= 0 && s == last) {
      li.row_level[static_cast<size_t>(j)] = last_code;
      continue;
    }
    auto [it, fresh] = pos.try_emplace(s, static_cast<int32_t>(order.size()));
    if (fresh) order.push_back(&base[j]);
    last = s;
    last_code = it->second;
    li.row_level[static_cast<size_t>(j)] = last_code;
  }
  li.levels.ReDim(1, static_cast<long>(order.size()));
  for (size_t i = 0; i < order.size(); ++i)
    li.levels(static_cast<long>(i) + 1) = *order[i];
  return li;
}

void RequireRows(const Array<double>& y, long rows) {
  if (rows < 1) return;
  if (y.LBound() > 1 || y.UBound() < rows) Raise(err::kSubscript);
}

std::vector<Array<double>> GatherByCode(const std::vector<int32_t>& code, long groups,
                                        const Array<double>& y) {
  long rows = static_cast<long>(code.size());
  RequireRows(y, rows);
  std::vector<long> count(static_cast<size_t>(groups), 0);
  for (int32_t c : code)
    ++count[static_cast<size_t>(c)];
  std::vector<Array<double>> out(static_cast<size_t>(groups));
  std::vector<double*> cursor(static_cast<size_t>(groups));
  for (size_t g = 0; g < out.size(); ++g) {
    out[g].ReDim(1, count[g]);
    cursor[g] = out[g].data();
  }
  const double* py = rows ? &y(1) : nullptr;
  for (long j = 0; j < rows; ++j)
    *cursor[static_cast<size_t>(code[static_cast<size_t>(j)])]++ = py[j];
  return out;
}

}  // namespace kovex
