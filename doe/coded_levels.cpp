#include "doe/coded_levels.h"

#include "foundation/level_index.h"
#include "foundation/shown_text.h"

namespace kovex {

void WarnSettingsApartByBlanks(const Array<std::string>& dx, const Array<std::string>& FLow,
                               const Array<std::string>& FHigh) {
  const long n = dx.Extent(1);
  const long k = dx.Extent(2);
  std::string clauses;
  for (long j = 1; j <= k; ++j) {
    const std::string& lo = FLow(j);
    const std::string& hi = FHigh(j);
    for (long i = 1; i <= n; ++i) {
      const std::string& s = dx(i, j);
      if (CodedLevel(s, lo, hi) != 0) continue;
      const std::string_view bare = WithoutEndBlanks(s);
      const std::string* level = bare == WithoutEndBlanks(hi)   ? &hi
                                 : bare == WithoutEndBlanks(lo) ? &lo
                                                                : nullptr;
      if (!level) continue;
      clauses += (clauses.empty() ? "dx column " : ", dx column ") + std::to_string(j) + " holds " +
                 ShownName(s) + " and " + (level == &hi ? "FHigh(" : "FLow(") + std::to_string(j) +
                 ") " + ShownName(*level);
      break;
    }
  }
  WarnBlankApart(clauses);
}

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
  WarnSettingsApartByBlanks(dx, FLow, FHigh);
  return coded;
}

}  // namespace kovex
