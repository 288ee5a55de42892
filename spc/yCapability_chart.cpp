// The normal capability chart: histogram classes, within and overall curves
// and the marker lines of the specification values.

#include <algorithm>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/plot_scales.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "spc/capability_plot.h"
#include "spc/yCapability.h"

namespace kovex {

namespace {

constexpr double MV = MissingValue;

// The normal curve of standard deviation sd at the midpoints, scaled to add
// up to N; values that round to 0 at 5 decimals are MissingValue (the line
// stops where it is flat). sd 0 or MissingValue draws no curve.
Array<double> Curve(Host& xl, const Array<double>& mids, double mean, double sd, double N) {
  const long m = mids.UBound();
  Array<double> curve(1, m);
  curve.Fill(MV);
  if (sd == 0 || sd == MV) return curve;
  std::vector<double> d(static_cast<size_t>(m));
  double sum = 0.0;
  for (long j = 1; j <= m; ++j) {
    d[static_cast<size_t>(j - 1)] = xl.NormDist(mids(j), mean, sd, false);
    sum = Add(sum, d[static_cast<size_t>(j - 1)]);
  }
  for (long j = 1; j <= m; ++j) {
    const double y = Mul(Div(d[static_cast<size_t>(j - 1)], sum), N);
    curve(j) = RoundHalfEven(y, 5) == 0 ? MV : y;
  }
  return curve;
}

}  // namespace

void yCapability::CapabilityChartoutput(Array<double>& dy, Array<std::string>& dx, std::string USL,
                                        std::string LSL, std::string Target, double dMean,
                                        double dSD1, double dSD2, Array<double>& PlotX,
                                        Array<double>& PlotY, Array<double>& PlotWithin,
                                        Array<double>& PlotOverall, Array<double>& PlotLimitY,
                                        Array<double>& PlotLSLX, Array<double>& PlotUSLX,
                                        Array<double>& PlotTargetX) {
  (void)dx;  // accepted for the caller's convenience; the chart reads no labels
  Host& xl = *ExcelApp;
  USL = Trim(USL);
  LSL = Trim(LSL);
  Target = Trim(Target);
  const bool has_u = !USL.empty(), has_l = !LSL.empty(), has_t = !Target.empty();
  const double usl = has_u ? TextToNumber(USL) : MV;
  const double lsl = has_l ? TextToNumber(LSL) : MV;
  const double tv = has_t ? TextToNumber(Target) : MV;
  const double N = GetCount(dy);

  // Range to cover: mean +- 3 standard deviations of each curve that is drawn
  // (a MissingValue deviation has no curve and widens nothing), then the
  // given specification values.
  double lo = dMean, hi = dMean;
  bool first = true;
  for (double sd : {dSD1, dSD2}) {
    if (sd == MV) continue;
    const double a = Add(dMean, -Mul(3, sd)), b = Add(dMean, Mul(3, sd));
    lo = first ? a : std::min(lo, a);
    hi = first ? b : std::max(hi, b);
    first = false;
  }
  if (has_l && lo > lsl) lo = lsl;
  if (has_t && lo > tv) lo = tv;
  if (has_u && hi < usl) hi = usl;
  if (has_t && hi < tv) hi = tv;

  // The two range ends only widen the classes; they are never counted.
  const long n = dy.UBound();
  Array<double> work(1, n + 2);
  for (long i = 1; i <= n; ++i)
    work(i) = dy(i);
  work(n + 1) = lo;
  work(n + 2) = hi;
  Array<double> mids = GetHistBins(work);
  const long m = mids.UBound();

  Array<double> freq(1, m), within, overall;
  freq.Fill(0.0);
  if (m != 1) {
    // Upper edge of every class but the last; a value on an edge belongs to
    // the class above. A binary search over the edges places each value.
    std::vector<double> edges(static_cast<size_t>(m - 1));
    for (long j = 1; j < m; ++j)
      edges[static_cast<size_t>(j - 1)] = mids(j) + (mids(j + 1) - mids(j)) / 2;
    const double* y = n > 0 ? &work(1) : nullptr;
    for (long i = 0; i < n; ++i) {
      const long cls = std::upper_bound(edges.begin(), edges.end(), y[i]) - edges.begin();
      freq(cls + 1) += 1;
    }
    within = Curve(xl, mids, dMean, dSD1, N);
    overall = Curve(xl, mids, dMean, dSD2, N);
  } else {
    freq(1) = static_cast<double>(n);
    within = Array<double>::Of({MV});
    overall = Array<double>::Of({MV});
  }

  Array<double> lsl_x = CapabilityMarkerLine(mids, has_l, lsl);
  Array<double> usl_x = CapabilityMarkerLine(mids, has_u, usl);
  Array<double> target_x = CapabilityMarkerLine(mids, has_t, tv);

  PlotX = std::move(mids);
  PlotY = std::move(freq);
  PlotWithin = std::move(within);
  PlotOverall = std::move(overall);
  PlotLimitY = CapabilityLimitY();
  PlotLSLX = std::move(lsl_x);
  PlotUSLX = std::move(usl_x);
  PlotTargetX = std::move(target_x);
}

}  // namespace kovex
