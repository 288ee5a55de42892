#include "doe/coded_levels.h"

namespace kovex {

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
  return coded;
}

}  // namespace kovex
