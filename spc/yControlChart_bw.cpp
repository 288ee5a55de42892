// Builders of the first two between/within charts: the individuals chart of
// the subgroup means and the moving-range chart of those means. The frame
// hands them the between/within sigma as text.
#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "spc/chart_points.h"
#include "spc/constants.h"
#include "spc/subgroups.h"
#include "spc/yControlChart.h"

namespace kovex {

void yControlChart::BuildBWMeansChart(Rows data, Text HistMean, Text sigma, D& plotted, D& centre,
                                      D& lower, D& upper) {
  const SubgroupSummary s = data.Subgroups();
  const long k = s.Count();
  ChartColumns out(k);
  const double bw = TextToNumber(sigma);
  const double c = Given(HistMean) ? TextToNumber(HistMean) : data.Mean();
  for (long i = 1; i <= k; ++i) {
    out.SetLines(i, bw, c, bw);
    out.plotted(i) = s.mean[static_cast<size_t>(i - 1)];
  }
  out.MoveTo(plotted, centre, lower, upper);
}

void yControlChart::BuildBWMRChart(Rows data, double w, Text sigma, D& plotted, D& centre, D& lower,
                                   D& upper) {
  const SubgroupSummary s = data.Subgroups();
  const long k = s.Count();
  ChartColumns out(k);
  const double bw = TextToNumber(sigma);
  const double d2 = GetD2(w);
  const double d3 = GetD3(w).ToDouble();
  for (long i = 1; i <= k; ++i) {
    if (bw == MissingValue)
      out.SetLines(i, bw, 0, 0);
    else
      out.SetLines(i, bw, Mul(bw, d2), Mul(bw, d3));
  }
  out.plotted = MovingRangePoints(s.mean.data(), k, w);
  out.MoveTo(plotted, centre, lower, upper);
}

}  // namespace kovex
