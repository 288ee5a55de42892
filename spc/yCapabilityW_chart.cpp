// Weibull capability chart: histogram, expected class frequencies under the
// given Weibull distribution and the marker lines of the specification.

#include <algorithm>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/option_text.h"
#include "foundation/plot_scales.h"
#include "foundation/text.h"
#include "spc/capability_plot.h"
#include "spc/yCapabilityW.h"

namespace kovex {

namespace {

constexpr double MV = MissingValue;

// A chart specification value counts as given unless its text is exactly
// empty; a given text is converted after trimming (blanks alone fail, named).
double ChartValue(const char* name, const std::string& text) {
  if (text.empty()) return MV;
  const std::string trimmed = Trim(text);
  return trimmed.empty() ? GivenNumber(name, text) : TextToNumber(trimmed);
}

}  // namespace

void yCapabilityW::CapWChartOutput(Array<double>& dy, double dshape, double dscale, std::string LSL,
                                   std::string USL, std::string Target, Array<double>& PlotX,
                                   Array<double>& PlotY, Array<double>& PlotWeibull,
                                   Array<double>& PlotLimitY, Array<double>& PlotLSLX,
                                   Array<double>& PlotUSLX, Array<double>& PlotTargetX) {
  const bool has_l = !LSL.empty(), has_u = !USL.empty(), has_t = !Target.empty();
  const double lsl = ChartValue("LSL", LSL), usl = ChartValue("USL", USL),
               tv = ChartValue("Target", Target);

  // The central range of the distribution: from the point with 1 - 0.99865
  // below it to the point with 0.99865 below it, widened to the limits.
  const double inv_shape = Div(1.0, dshape);
  const double upper = Mul(dscale, Pow(-Log(1 - 0.99865), inv_shape));
  const double lower = Mul(dscale, Pow(-Log(0.99865), inv_shape));
  const double lo = has_l ? std::min(lsl, lower) : lower;
  const double hi = has_u ? std::max(usl, upper) : upper;

  // The two range ends only widen the classes; they are never counted.
  const long n = dy.UBound();
  Array<double> work(1, n + 2);
  for (long i = 1; i <= n; ++i)
    work(i) = dy(i);
  work(n + 1) = lo;
  work(n + 2) = hi;
  Array<double> mids = GetHistBins(work);
  const long m = mids.UBound();
  const double N = static_cast<double>(n);

  Array<double> freq(1, m), expected(1, m);
  freq.Fill(0.0);
  expected.Fill(0.0);
  if (m == 1) {
    freq(1) = N;
    expected(1) = MV;
  } else {
    // Upper edge of every class but the last; a value on an edge belongs to
    // the class above, and everything from the last inner edge upwards to
    // the last class, so the frequencies add up to n.
    const double w = mids(2) - mids(1);
    std::vector<double> edges(static_cast<size_t>(m - 1));
    for (long j = 1; j < m; ++j)
      edges[static_cast<size_t>(j - 1)] = mids(j) + w / 2;
    for (long i = 1; i <= n; ++i) {
      const long cls = std::upper_bound(edges.begin(), edges.end(), dy(i)) - edges.begin();
      freq(cls + 1) += 1;
    }
    // Expected numbers between consecutive midpoints (below the first one
    // for class 1); no mass lies below 0.
    double prev = 0.0;  // n * F at the previous midpoint
    for (long j = 1; j <= m; ++j) {
      if (mids(j) < 0) continue;
      double x = mids(j);
      if (x == 0 && dshape < 1) x = 1e-6;
      const double cum = Mul(N, WeibullCdf(x, dshape, dscale));
      const double before = j == 1 ? 0.0 : prev;
      expected(j) = cum - before;
      prev = Mul(N, WeibullCdf(mids(j), dshape, dscale));
    }
  }

  Array<double> lsl_x = CapabilityMarkerLine(mids, has_l, lsl);
  Array<double> usl_x = CapabilityMarkerLine(mids, has_u, usl);
  Array<double> target_x = CapabilityMarkerLine(mids, has_t, tv);

  PlotX = std::move(mids);
  PlotY = std::move(freq);
  PlotWeibull = std::move(expected);
  PlotLimitY = CapabilityLimitY();
  PlotLSLX = std::move(lsl_x);
  PlotUSLX = std::move(usl_x);
  PlotTargetX = std::move(target_x);
}

}  // namespace kovex
