#include "descriptive/yHistogram.h"

#include <algorithm>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/distinct.h"
#include "foundation/plot_scales.h"
#include "foundation/statistics.h"

namespace kovex {

void yHistogram::HistogramOutput(Array<double>& dy, Array<double>& GI, Array<double>& Interval,
                                 Array<double>& Frequency, Array<double>& Normal) {
  if (!IsDimmedD(GI)) GI = GetHistBins(dy);

  long m = GI.UBound();
  if (m < 1) Raise(err::kSubscript);
  const double* g = &GI(1);  // midpoints g[0..m-1]; error 9 when GI has no element 1
  for (long j = 0; j + 1 < m; ++j)
    if (!(g[j + 1] > g[j]))
      Raise(err::kInvalidArgument, "Class midpoints GI must be strictly increasing");

  Array<double> freq(1, m), normal(1, m);
  double mean = GetMean(dy);
  double s = GetStdDev(dy);
  long n = dy.UBound();

  if (m == 1) {
    freq(1) = static_cast<double>(n);
    normal(1) = MissingValue;
  } else {
    // Upper class boundaries b[0..m-2]; nondecreasing because the midpoints increase.
    std::vector<double> b(static_cast<size_t>(m - 1));
    for (long j = 0; j + 1 < m; ++j)
      b[static_cast<size_t>(j)] = g[j] + Finite(g[j + 1] - g[j]) / 2;
    // Each value goes into the first class whose upper boundary lies strictly
    // above it (the last class when none does), found by binary search.
    std::vector<long> count(static_cast<size_t>(m), 0);
    if (n >= 1) {
      const double* y = &dy(1);
      for (long i = 0; i < n; ++i)
        ++count[static_cast<size_t>(std::upper_bound(b.begin(), b.end(), y[i]) - b.begin())];
    }
    for (long j = 0; j < m; ++j)
      freq(j + 1) = static_cast<double>(count[static_cast<size_t>(j)]);

    if (s == 0) {
      normal.Fill(MissingValue);
    } else {
      double total = 0;
      for (long j = 0; j < m; ++j) {
        normal(j + 1) = ExcelApp->NormDist(g[j], mean, s, false);
        total = Add(total, normal(j + 1));
      }
      for (long j = 1; j <= m; ++j)
        normal(j) = Div(normal(j), total) * static_cast<double>(n);
    }
  }

  Interval = GI;
  Frequency = freq;
  Normal = normal;
}

}  // namespace kovex
