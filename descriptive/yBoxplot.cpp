#include "descriptive/yBoxplot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/level_index.h"
#include "foundation/sorting.h"
#include "foundation/statistics.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// The decimal exponent of x > 0: 10^e <= x < 10^(e + 1).
int DecimalExponent(double x) {
  int e = static_cast<int>(std::floor(std::log10(x)));
  if (std::pow(10.0, e) > x)
    --e;
  else if (std::pow(10.0, e + 1) <= x)
    ++e;
  return e;
}

// The decimals of the median and mean labels: 4, and more where the data's
// spread (largest less smallest value) is below 0.1, so that a label's step
// is at most a thousandth of the spread: a label keeps at least 4
// significant digits of the spread in any unit and however far the data lie
// from 0. Data whose values are all equal are judged by their magnitude
// instead.
int LabelDecimals(double spread, double maxAbs) {
  const double scale = spread > 0 ? spread : maxAbs;
  if (!(scale > 0) || !std::isfinite(scale)) return 4;
  return std::max(4, 3 - DecimalExponent(scale));
}

}  // namespace

void yBoxplot::BoxplotOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& BoxX,
                             Array<double>& BoxY, Array<double>& BoxOX, Array<double>& BoxOY,
                             Array<double>& BoxNX, Array<double>& BoxNY, Array<double>& BoxMY,
                             Array<std::string>& BoxLX, Array<double>& BoxLY) {
  LevelIndex groups = IndexLevels(dx);
  WarnLevelsApartByBlanks({{"dx", &groups}});
  long k = groups.Count();
  const std::vector<long> sizes = groups.Sizes();
  long n = dx.UBound();
  const double* y = &dy(1);
  (void)dy(n);  // error 9 when dy is shorter than dx

  // The values of each group in data order, gathered in one pass.
  std::vector<long> start(static_cast<size_t>(k) + 1, 0);
  for (long g = 0; g < k; ++g)
    start[static_cast<size_t>(g) + 1] =
        start[static_cast<size_t>(g)] + sizes[static_cast<size_t>(g)];
  std::vector<double> values(static_cast<size_t>(n));
  {
    std::vector<long> next(start.begin(), start.end() - 1);
    for (long j = 0; j < n; ++j)
      values[static_cast<size_t>(
          next[static_cast<size_t>(groups.row_level[static_cast<size_t>(j)])]++)] = y[j];
  }

  Array<double> boxX(1, 13 * k), boxY(1, 13 * k);
  Array<double> boxNX(1, k), boxNY(1, k), boxMY(1, k), boxLY(1, k);
  Array<std::string> boxLX(1, k);
  std::vector<double> outX, outY;
  double maxAbs = 0, low = 0, high = 0;
  for (size_t j = 0; j < values.size(); ++j) {
    const double v = values[j];
    maxAbs = std::max(maxAbs, std::fabs(v));
    low = j == 0 ? v : std::min(low, v);
    high = j == 0 ? v : std::max(high, v);
  }
  const int decimals = LabelDecimals(high - low, maxAbs);
  long p = 0;
  for (long i = 1; i <= k; ++i) {
    size_t lo0 = static_cast<size_t>(start[static_cast<size_t>(i - 1)]);
    size_t hi0 = static_cast<size_t>(start[static_cast<size_t>(i)]);
    Array<double> v =
        Array<double>::From(std::vector<double>(values.begin() + lo0, values.begin() + hi0));
    double mn = GetMin(v), mx = GetMax(v);
    double mean = GetMean(v);
    // The order statistics sort their own copy; handing them the values
    // already sorted once makes those sorts cheap.
    Array<double> sorted = v;
    QuickSortD(sorted, 0, 0, true);
    double q1 = GetQ1(sorted), med = GetMedian(sorted), q3 = GetQ3(sorted);
    double iqr = Finite(q3 - q1);
    double lo = Finite(q1 - 1.5 * iqr);
    if (lo < mn) lo = mn;
    double hi = Finite(q3 + 1.5 * iqr);
    if (hi > mx) hi = mx;

    double o = 4.0 * static_cast<double>(i - 1);
    for (double x : v)
      if (x < lo || x > hi) {
        outX.push_back(o + 3);
        outY.push_back(x);
      }

    const double px[13] = {o + 2, o + 2, o + 3, o + 3, o + 3, o + 4, o + 4,
                           o + 3, o + 3, o + 3, o + 2, o + 2, o + 4};
    const double py[13] = {med, q3, q3, hi, q3, q3, q1, q1, lo, q1, q1, med, med};
    for (int t = 0; t < 13; ++t) {
      ++p;
      boxY(p) = py[t];
      boxX(p) = px[t];
    }
    boxNX(i) = o + 3;
    boxNY(i) = RoundHalfEven(med, decimals);
    boxMY(i) = RoundHalfEven(mean, decimals);
    boxLX(i) = groups.levels(i);
    boxLY(i) = med;
  }

  double width = 4.0 * static_cast<double>(k);
  for (double& x : boxX)
    x = (x - 1) / width;
  for (double& x : outX)
    x = (x - 1) / width;

  BoxX = boxX;
  BoxY = boxY;
  if (outX.empty()) {
    BoxOX = Array<double>();
    BoxOY = Array<double>();
  } else {
    BoxOX = Array<double>::From(std::move(outX));
    BoxOY = Array<double>::From(std::move(outY));
  }
  BoxNX = boxNX;
  BoxNY = boxNY;
  BoxMY = boxMY;
  BoxLX = boxLX;
  BoxLY = boxLY;
}

}  // namespace kovex
