#include "descriptive/yDotplot.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/arith.h"
#include "foundation/level_index.h"
#include "foundation/statistics.h"
#include "foundation/text.h"

namespace kovex {

namespace {
constexpr int kBins = 101;
}

void yDotplot::DotplotOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& DotX,
                             Array<double>& DotY, Array<std::string>& DotName) {
  LevelIndex groups = IndexLevels(dx);
  WarnLevelsApartByBlanks({{"dx", &groups}});
  long k = groups.Count();
  long n = dx.UBound();

  double mn = GetMin(dy), mx = GetMax(dy);
  double range = Finite(mx - mn);
  double s = range > 0 ? range / 100 : 1;
  std::array<double, kBins> centre, lower, upper;
  centre[0] = mn;
  for (int j = 1; j < kBins; ++j)
    centre[j] = Add(centre[j - 1], s);
  for (int j = 0; j < kBins; ++j) {
    lower[j] = centre[j] - s / 2;
    upper[j] = centre[j] + s / 2;
  }

  // count[g * kBins + j]: the values of group g in bin j. Both bin edges are
  // nondecreasing, so the first bin that holds v is the first whose upper
  // edge lies above v, when its lower edge is not above v (binary search in
  // place of a scan from bin 1, same bins).
  const double* y = &dy(1);
  (void)dy(n);  // error 9 when dy is shorter than dx
  std::vector<long> count(static_cast<size_t>(k) * kBins, 0);
  long tallest = 0;
  for (long i = 0; i < n; ++i) {
    double v = y[i];
    int j = static_cast<int>(std::upper_bound(upper.begin(), upper.end(), v) - upper.begin());
    if (j == kBins || !(lower[j] <= v)) continue;
    long& c = count[static_cast<size_t>(groups.row_level[static_cast<size_t>(i)]) * kBins +
                    static_cast<size_t>(j)];
    if (++c > tallest) tallest = c;
  }

  double t = static_cast<double>(tallest);
  if (t > 50) {
    double f = RoundHalfEven(t / 50);
    for (long& c : count)
      c = static_cast<long>(RoundHalfEven(static_cast<double>(c) / f));
    t = t / f;
  }
  double e = Div(0.89, t);
  if (0.016 * static_cast<double>(k) < e) e = 0.016 * static_cast<double>(k);

  long dots = 0;
  for (long c : count)
    dots += c;
  Array<double> dotX(1, dots), dotY(1, dots);
  long p = 0;
  double kk = static_cast<double>(k);
  for (long g = 0; g < k; ++g) {
    for (int j = 0; j < kBins; ++j) {
      long c = count[static_cast<size_t>(g) * kBins + static_cast<size_t>(j)];
      for (long d = 1; d <= c; ++d) {
        ++p;
        dotX(p) = centre[j];
        dotY(p) = (static_cast<double>(g) + 0.01 + static_cast<double>(d - 1) * e) / kk;
      }
    }
  }

  DotX = dotX;
  DotY = dotY;
  DotName = groups.levels;
}

}  // namespace kovex
