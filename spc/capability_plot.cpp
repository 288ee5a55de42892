/*
 * Implements the capability-chart helpers declared in the header. These cover a length check that
 * pairs counts with sample sizes, the horizontal position of a specification marker on a
 * histogram's category axis, and normal-score plotting positions for the distinct observed counts.
 */
#include "spc/capability_plot.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "foundation/constants.h"
#include "foundation/distinct.h"
#include "foundation/error.h"

namespace kovex {

void RequireOneSizePerCount(const Array<double>& dy, const Array<double>& dxN) {
  if (!dy.IsDimmed() || !dxN.IsDimmed() || dy.size() == dxN.size()) return;
  Raise(err::kSubscript, "dy holds " + std::to_string(dy.size()) + " samples and dxN " +
                             std::to_string(dxN.size()) +
                             ": give one count and one sample size for every sample");
}

Array<double> CapabilityMarkerLine(const Array<double>& PlotX, bool given, double v) {
  Array<double> line(1, 2);
  line.Fill(MissingValue);
  if (!given) return line;
  const long m = PlotX.UBound();
  if (m == 1) {
    if (v == PlotX(1)) line.Fill(0.5);
    return line;
  }
  // Only PlotX(1) and PlotX(2) are read, so the class width is the distance between the first two
  // midpoints. For example, with PlotX = 10, 12, 14 (m = 3) and v = 13, classes = 3 / 2 = 1.5.
  const double classes = Div(Add(v, -PlotX(1)), Add(PlotX(2), -PlotX(1)));
  // Continuing the example, (1.5 + 0.5) / 3 = 0.667: the marker sits two thirds of the way across
  // the plot, halfway between the second and third class centres.
  line.Fill(Div(classes + 0.5, static_cast<double>(m)));
  return line;
}

Array<double> CapabilityLimitY() {
  return Array<double>::Of({0.0, 1.0});
}

void CountPlotPositions(const Array<double>& counts, std::vector<double>& values,
                        std::vector<double>& q) {
  std::vector<double> distinct;
  std::vector<long> times;
  GetUniqueCountsD(counts, distinct, times);
  // Distinct values have one ascending order, whatever sort finds it.
  std::vector<size_t> order(distinct.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return distinct[a] < distinct[b]; });
  // n comes from UBound, so counts is taken to run from cell 1; first tracks the rank of the first
  // copy of the current value.
  const double n = static_cast<double>(counts.UBound());
  values.assign(order.size(), 0.0);
  q.assign(order.size(), 0.0);
  double first = 1;
  for (size_t j = 0; j < order.size(); ++j) {
    const double c = static_cast<double>(times[order[j]]);
    // For example, counts 5, 3, 5, 7 (n = 4) give 3 at mid rank 1 with q = 0.625 / 4.25 = 0.147,
    // then 5 with c = 2 at mid rank 2.5 and q = 0.5, then 7 at mid rank 4 with q = 0.853.
    const double mid = (2 * first + c - 1) / 2;
    values[j] = distinct[order[j]];
    q[j] = (mid - 0.375) / (n + 0.25);
    first += c;
  }
}

}  // namespace kovex
