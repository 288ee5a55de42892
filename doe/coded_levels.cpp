#include "doe/coded_levels.h"

#include "foundation/level_index.h"
#include "foundation/shown_text.h"

namespace kovex {

namespace {

// The first setting of column j (coded 0) that differs from its low or high
// setting text only in surrounding blanks, as a clause of the warning.
std::string SettingApartByBlanks(const Array<std::string>& dx, long j,
                                 const std::vector<int8_t>& coded, long k, const std::string& lo,
                                 const std::string& hi) {
  const long n = dx.Extent(1);
  for (long i = 1; i <= n; ++i) {
    if (coded[static_cast<size_t>(i - 1) * static_cast<size_t>(k) + static_cast<size_t>(j - 1)])
      continue;
    const std::string_view s = WithoutEndBlanks(dx(i, j));
    for (const auto& [name, level] : {std::pair{"FLow", &lo}, std::pair{"FHigh", &hi}})
      if (s == WithoutEndBlanks(*level))
        return "dx column " + std::to_string(j) + " holds " + ShownName(dx(i, j)) + " and " + name +
               "(" + std::to_string(j) + ") " + ShownName(*level);
  }
  return "";
}

}  // namespace

std::vector<int8_t> CodeSettings(const Array<std::string>& dx, const Array<std::string>& FLow,
                                 const Array<std::string>& FHigh) {
  const long n = dx.Extent(1);
  const long k = dx.Extent(2);
  std::vector<int8_t> coded(static_cast<size_t>(n) * static_cast<size_t>(k));
  for (long j = 1; j <= k; ++j) {
    const std::string& lo = FLow(j);
    const std::string& hi = FHigh(j);
    for (long i = 1; i <= n; ++i)
      coded[static_cast<size_t>(i - 1) * static_cast<size_t>(k) + static_cast<size_t>(j - 1)] =
          static_cast<int8_t>(CodedLevel(dx(i, j), lo, hi));
  }
  // A setting apart from its level by blanks alone is read as neither level.
  std::string clauses;
  for (long j = 1; j <= k; ++j) {
    const std::string c = SettingApartByBlanks(dx, j, coded, k, FLow(j), FHigh(j));
    if (!c.empty()) clauses += (clauses.empty() ? "" : ", ") + c;
  }
  WarnBlankApart(clauses);
  return coded;
}

}  // namespace kovex
