#include "descriptive/yHistogram.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/distinct.h"
#include "foundation/plot_scales.h"
#include "foundation/statistics.h"

namespace kovex {

namespace {

// The class of a value: the number of upper boundaries b (nondecreasing,
// finite) at or below it, as a binary search would find it. The class is
// guessed from the mean class width and then checked against the two
// boundaries around it (and those of the neighbouring classes, where
// rounding in the guess lands one off); a value that is none of these, or
// NaN, goes to the binary search.
class ClassFinder {
 public:
  explicit ClassFinder(const std::vector<double>& b) : b_(b), last_(static_cast<long>(b.size())) {
    if (last_ >= 2) {
      const double span = b.back() - b.front();
      if (span > 0 && std::isfinite(span)) scale_ = static_cast<double>(last_ - 1) / span;
    }
  }

  long operator()(double y) const {
    if (scale_ > 0) {
      const double t = (y - b_.front()) * scale_;
      long k;
      if (t < 0)
        k = 0;
      else if (t < static_cast<double>(last_ - 1))
        k = 1 + static_cast<long>(t);
      else
        k = last_;
      for (long c : {k, k - 1, k + 1})
        if (c >= 0 && c <= last_ && Holds(c, y)) return c;
    }
    return std::upper_bound(b_.begin(), b_.end(), y) - b_.begin();
  }

 private:
  // Class c (0 to last_) holds y: b[c - 1] <= y < b[c], with no boundary
  // below class 0 and none above the last class.
  bool Holds(long c, double y) const {
    const double* b = b_.data();
    return (c == 0 || b[c - 1] <= y) && (c == last_ || y < b[c]);
  }

  const std::vector<double>& b_;
  long last_;
  double scale_ = 0;  // classes per unit; 0 when the guess is not used
};

}  // namespace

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
    // above it (the last class when none does).
    std::vector<long> count(static_cast<size_t>(m), 0);
    if (n >= 1) {
      const double* y = &dy(1);
      const ClassFinder find(b);
      for (long i = 0; i < n; ++i)
        ++count[static_cast<size_t>(find(y[i]))];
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
