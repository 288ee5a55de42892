// Builders of the individuals, moving-range, Xbar, R and S charts.
#include <cmath>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "spc/chart_points.h"
#include "spc/constants.h"
#include "spc/sigma_estimators.h"
#include "spc/subgroups.h"
#include "spc/yControlChart.h"

namespace kovex {

// Plots each row's own value against a flat centre and one-sigma line. A given historical mean and
// a given historical SD each replace their computed value independently: one can be given without
// the other.
void yControlChart::BuildIChart(Rows data, double w, Text estimator, Text HistMean, Text HistSD,
                                D& plotted, D& centre, D& lower, D& upper) {
  const long r = data.r;
  ChartColumns out(r);
  const double sigma = Given(HistSD) ? TextToNumber(HistSD) : MovingRangeSigma(estimator, data, w);
  const double c = Given(HistMean) ? TextToNumber(HistMean) : data.Mean();
  for (long i = 1; i <= r; ++i)
    out.SetLines(i, sigma, c, sigma);
  for (long i = 1; i <= r; ++i)
    out.plotted(i) = data(i);
  out.MoveTo(plotted, centre, lower, upper);
}

void yControlChart::BuildMRChart(Rows data, double w, Text estimator, Text HistSD, D& plotted,
                                 D& centre, D& lower, D& upper) {
  const long r = data.r;
  ChartColumns out(r);
  const double sigma = Given(HistSD) ? TextToNumber(HistSD) : MovingRangeSigma(estimator, data, w);
  // The MR centre is d2·sigma and its one-sigma distance is d3·sigma, both taken at the span w.
  // For example, a historical SD of 2 gives a centre of 2·d2(w).
  const double d2 = GetD2(w);
  const double d3 = GetD3(w).ToDouble();
  if (sigma != MissingValue) {
    const double c = Mul(sigma, d2), d = Mul(sigma, d3);
    for (long i = 1; i <= r; ++i)
      out.SetLines(i, sigma, c, d);
  } else {
    // Without a sigma, the centre and distance are written as 0, while sigma itself is still
    // passed on as MissingValue.
    for (long i = 1; i <= r; ++i)
      out.SetLines(i, sigma, 0, 0);
  }
  // The points come from the raw values with the same span w as the constants, so the points and
  // the lines describe the same window.
  out.plotted = MovingRangePoints(data.y, r, w);
  out.MoveTo(plotted, centre, lower, upper);
}

void yControlChart::BuildXbarChart(Rows data, Text estimator, Text HistMean, Text HistSD,
                                   D& plotted, D& centre, D& lower, D& upper) {
  const SubgroupSummary s = data.Subgroups();
  const long k = s.Count();
  ChartColumns out(k);
  double sigma;
  // With no subgroup of two or more values, no within-subgroup estimate can be formed. Sigma then
  // falls back to the average moving range of all rows at span 2, and the estimator text is not
  // used.
  if (Given(HistSD))
    sigma = TextToNumber(HistSD);
  else if (s.AnyReplicated())
    sigma = WithinSigma(estimator, s, kPooled | kSbar | kRbar);
  else
    sigma = GetSigmaAMR(data.y, data.r, 2);
  const double c = Given(HistMean) ? TextToNumber(HistMean) : data.Mean();
  for (long i = 1; i <= k; ++i) {
    const size_t g = static_cast<size_t>(i - 1);
    // The one-sigma distance shrinks with each subgroup's size: sigma 3 with n = 4 gives 3 / 2 =
    // 1.5, so the lines move in and out from point to point.
    out.SetLines(i, sigma, c, sigma == MissingValue ? 0 : Div(sigma, std::sqrt(s.n[g])));
    out.plotted(i) = s.mean[g];
  }
  out.MoveTo(plotted, centre, lower, upper);
}

namespace {

// The R and S charts: centre a(n_i) sigma, one-sigma lines at b(n_i) sigma
// from it, with (a, b) = (d2, d3) or (c4, c5) at each subgroup's own size.
template <class Constants>
void SpreadChart(const SubgroupSummary& s, double sigma, const std::vector<double>& stat,
                 Constants constants, Array<double>& plotted, Array<double>& centre,
                 Array<double>& lower, Array<double>& upper) {
  const long k = s.Count();
  ChartColumns out(k);
  for (long i = 1; i <= k; ++i) {
    const size_t g = static_cast<size_t>(i - 1);
    double a, b;
    // The constants are looked up at each subgroup's own size, so subgroups of unequal size get
    // their own centre and width.
    constants(s.n[g], a, b);
    if (sigma == MissingValue)
      out.SetLines(i, sigma, 0, 0);
    else
      out.SetLines(i, sigma, Mul(sigma, a), Mul(sigma, b));
    out.plotted(i) = stat[g];
  }
  out.MoveTo(plotted, centre, lower, upper);
}

// The sigma of a spread chart: the historical one when given, none when no
// subgroup has two values, else the named within-subgroup estimate.
double SpreadSigma(const std::string& HistSD, const std::string& estimator,
                   const SubgroupSummary& s, unsigned accepted) {
  if (Given(HistSD)) return TextToNumber(HistSD);
  // When every subgroup holds one value there is no spread to estimate, so this returns no sigma
  // instead of the moving-range fallback the Xbar chart uses.
  if (!s.AnyReplicated()) return MissingValue;
  return WithinSigma(estimator, s, accepted);
}

}  // namespace

void yControlChart::BuildRChart(Rows data, Text estimator, Text HistSD, D& plotted, D& centre,
                                D& lower, D& upper) {
  const SubgroupSummary s = data.Subgroups();
  // Only pooled and Rbar are passed as accepted estimators for the R chart.
  const double sigma = SpreadSigma(HistSD, estimator, s, kPooled | kRbar);
  SpreadChart(
      s, sigma, s.range,
      [](double n, double& a, double& b) {
        a = GetD2(n);
        b = GetD3(n).ToDouble();
      },
      plotted, centre, lower, upper);
}

void yControlChart::BuildSChart(Rows data, Text estimator, Text HistSD, D& plotted, D& centre,
                                D& lower, D& upper) {
  const SubgroupSummary s = data.Subgroups();
  // The S chart accepts pooled and Sbar instead, and plots each subgroup's standard deviation
  // against c4 and c5.
  const double sigma = SpreadSigma(HistSD, estimator, s, kPooled | kSbar);
  SpreadChart(
      s, sigma, s.sd,
      [](double n, double& a, double& b) {
        a = GetC4(n);
        b = GetC5(n);
      },
      plotted, centre, lower, upper);
}

}  // namespace kovex
