// Pieces shared by the capability charts: the vertical marker lines of the
// specification values on a histogram's category axis, and the normal-score
// plots of observed counts against a discrete distribution (binomial and
// Poisson capability).
#pragma once

#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/array.h"

namespace kovex {

// The counts dy and the sample sizes dxN of the binomial and Poisson
// capabilities hold one cell per sample: columns of different lengths fail
// with subscript out of range (9), naming both lengths, before anything is
// computed. A column that is not dimensioned fails at its first read.
void RequireOneSizePerCount(const Array<double>& dy, const Array<double>& dxN);

// A vertical marker line at value v on a category axis of the classes with
// midpoints PlotX(1..m), as two equal cells (1 to 2) holding a fraction of
// the plot width: ((v - PlotX(1)) / (PlotX(2) - PlotX(1)) + 0.5) / m, not
// clamped. A value that is not given holds MissingValue in both cells. With a
// single class (m = 1) there is no class width: a value equal to the
// midpoint sits in the middle (0.5), any other value gets MissingValue.
Array<double> CapabilityMarkerLine(const Array<double>& PlotX, bool given, double v);

// The bottom and top of every marker line as fractions of the plot height:
// (0, 1).
Array<double> CapabilityLimitY();

// The distinct values of counts(1..n) in ascending order and the plotting
// position of each: q = (mid rank - 0.375) / (n + 0.25), the mid rank being
// the average rank of the tied values. One hashed pass counts the values.
void CountPlotPositions(const Array<double>& counts, std::vector<double>& values,
                        std::vector<double>& q);

// The smallest whole x >= 0 with cdf(x) >= q for a non-decreasing cdf of
// whole x. With bounded, x is sought in 0..top (top itself when no smaller x
// qualifies); otherwise the search grows an upper end from top (at least 1)
// by doubling. A failing cdf call ends the search with its error.
template <class F>
double SmallestWholeQuantile(F&& cdf, double q, double top, bool bounded) {
  if (cdf(0.0) >= q) return 0.0;
  // Invariant: cdf(lo) < q; cdf(hi) >= q, or hi is the last whole x allowed.
  double lo = 0.0;
  double hi = std::trunc(top);
  if (bounded) {
    if (hi <= 0) return 0.0;
  } else {
    if (hi < 1) hi = 1;
    // Doubling stays within the float range: about a thousand steps at most.
    while (cdf(hi) < q) {
      lo = hi;
      hi = Mul(hi, 2.0);
    }
  }
  // Bisection on whole numbers; it also ends where whole numbers are no
  // longer apart in double precision.
  while (hi - lo > 1) {
    const double mid = std::floor(lo + (hi - lo) / 2);
    if (mid <= lo || mid >= hi) break;
    if (cdf(mid) >= q)
      hi = mid;
    else
      lo = mid;
  }
  return hi;
}

}  // namespace kovex
