// Builders of the moving-average and EWMA charts, for individual values and
// for subgroup means.
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "spc/chart_points.h"
#include "spc/subgroups.h"
#include "spc/yControlChart.h"

namespace kovex {

namespace {

// The values the chart averages: the rows themselves (sizes all 1) or the
// subgroup means with their sizes.
struct Series {
  std::vector<double> v;
  std::vector<double> n;  // empty for individual values
  long q() const { return static_cast<long>(v.size()); }
  double Size(long j) const { return n.empty() ? 1.0 : n[static_cast<size_t>(j)]; }
};

Series Individual(const PhaseRows& data) {
  return Series{std::vector<double>(data.y, data.y + data.r), {}};
}

// The plain average of the last min(i, a) values; the distance from the
// centre to the one-sigma lines is (sigma / k) sqrt(sum of 1/n_j) over the
// window. Each window is summed afresh, in order. The span is taken as a
// whole number (half to even); a span below 1 leaves the window empty and
// the division by its length fails.
void MovingAverage(const Series& x, double a, double sigma, double c, ChartColumns& out) {
  const double span = RoundHalfEven(a);
  if (span < 1) Raise(err::kOverflow);  // an empty window: 0 / 0
  const long q = x.q();
  for (long i = 1; i <= q; ++i) {
    const double di = static_cast<double>(i);
    const long s = di - span + 1 < 1 ? 1 : i - static_cast<long>(span) + 1;
    const double k = di - span + 1 < 1 ? di : span;
    double sum = 0.0, inv = 0.0;
    for (long j = s; j <= i; ++j) {
      sum = Add(sum, x.v[static_cast<size_t>(j - 1)]);
      inv = Add(inv, Div(1.0, x.Size(j - 1)));
    }
    out.plotted(i) = Div(sum, k);
    const double d = sigma == MissingValue ? 0 : Mul(Div(sigma, k), Sqrt(inv));
    out.SetLines(i, sigma, c, d);
  }
}

// z(1) = lambda v1 + (1 - lambda) c, z(i) = (1 - lambda) z(i-1) + lambda v_i.
// The variance factor S(1) = 1/n_1, S(i) = (1 - lambda)^2 S(i-1) + 1/n_i weights
// the newest subgroup most: Var z(i) = lambda^2 sigma^2 S(i).
void Ewma(const Series& x, double lambda, double sigma, double c, ChartColumns& out) {
  const double keep = 1 - lambda;
  const double decay = Mul(keep, keep);
  double z = 0.0, S = 0.0;
  for (long i = 1; i <= x.q(); ++i) {
    const double v = x.v[static_cast<size_t>(i - 1)];
    const double inv = Div(1.0, x.Size(i - 1));
    if (i == 1) {
      z = Add(Mul(lambda, v), Mul(keep, c));
      S = inv;
    } else {
      z = Add(Mul(keep, z), Mul(lambda, v));
      S = Add(Mul(decay, S), inv);
    }
    out.plotted(i) = z;
    const double d = sigma == MissingValue ? 0 : Mul(Mul(sigma, lambda), Sqrt(S));
    out.SetLines(i, sigma, c, d);
  }
}

}  // namespace

void yControlChart::BuildMAChartSub(Rows data, double a, Text estimator, Text HistMean, Text HistSD,
                                    D& plotted, D& centre, D& lower, D& upper) {
  const SubgroupSummary s = data.Subgroups();
  ChartColumns out(s.Count());
  const double sigma =
      Given(HistSD) ? TextToNumber(HistSD) : WithinSigma(estimator, s, kPooled | kSbar | kRbar);
  const double c = Given(HistMean) ? TextToNumber(HistMean) : data.Mean();
  MovingAverage(Series{s.mean, s.n}, a, sigma, c, out);
  out.MoveTo(plotted, centre, lower, upper);
}

void yControlChart::BuildMAChartInd(Rows data, double w, double a, Text estimator, Text HistMean,
                                    Text HistSD, D& plotted, D& centre, D& lower, D& upper) {
  Series x = Individual(data);
  ChartColumns out(x.q());
  const double sigma = Given(HistSD) ? TextToNumber(HistSD) : MovingRangeSigma(estimator, data, w);
  const double c = Given(HistMean) ? TextToNumber(HistMean) : data.Mean();
  MovingAverage(x, a, sigma, c, out);
  out.MoveTo(plotted, centre, lower, upper);
}

void yControlChart::BuildEWMAChartSub(Rows data, double lambda, Text estimator, Text HistMean,
                                      Text HistSD, D& plotted, D& centre, D& lower, D& upper) {
  const SubgroupSummary s = data.Subgroups();
  ChartColumns out(s.Count());
  const double sigma =
      Given(HistSD) ? TextToNumber(HistSD) : WithinSigma(estimator, s, kPooled | kSbar | kRbar);
  const double c = Given(HistMean) ? TextToNumber(HistMean) : data.Mean();
  Ewma(Series{s.mean, s.n}, lambda, sigma, c, out);
  out.MoveTo(plotted, centre, lower, upper);
}

void yControlChart::BuildEWMAChartInd(Rows data, double w, double lambda, Text estimator,
                                      Text HistMean, Text HistSD, D& plotted, D& centre, D& lower,
                                      D& upper) {
  Series x = Individual(data);
  ChartColumns out(x.q());
  const double sigma = Given(HistSD) ? TextToNumber(HistSD) : MovingRangeSigma(estimator, data, w);
  const double c = Given(HistMean) ? TextToNumber(HistMean) : data.Mean();
  Ewma(x, lambda, sigma, c, out);
  out.MoveTo(plotted, centre, lower, upper);
}

}  // namespace kovex
