// Builders of the attribute charts: proportion defective (P), number
// defective (NP), defects (C) and defects per unit (U). The lines follow the
// binomial and Poisson standard errors at each row's sample size; nothing is
// bounded here, so a lower line may be negative.
#include "foundation/arith.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "spc/chart_points.h"
#include "spc/yControlChart.h"

namespace kovex {

namespace {

// Total counts over total sizes, or the historical value.
double Ratio(const PhaseRows& data, const Array<double>& sizes, const std::string& HistMean) {
  return Given(HistMean) ? TextToNumber(HistMean) : Div(data.Sum(), GetSum(sizes));
}

}  // namespace

void yControlChart::BuildPChart(Rows data, const D& sizes, Text HistMean, D& plotted, D& centre,
                                D& lower, D& upper) {
  const long r = data.r;
  ChartColumns out(r);
  const double p = Ratio(data, sizes, HistMean);
  for (long i = 1; i <= r; ++i) {
    out.plotted(i) = Div(data(i), sizes(i));
    out.SetLines(i, 0, p, Pow(Div(Mul(1 - p, p), sizes(i)), 0.5));
  }
  out.MoveTo(plotted, centre, lower, upper);
}

void yControlChart::BuildNPChart(Rows data, const D& sizes, Text HistMean, D& plotted, D& centre,
                                 D& lower, D& upper) {
  const long r = data.r;
  ChartColumns out(r);
  const double p = Ratio(data, sizes, HistMean);
  for (long i = 1; i <= r; ++i) {
    out.plotted(i) = data(i);
    out.SetLines(i, 0, Mul(p, sizes(i)), Pow(Mul(Mul(1 - p, p), sizes(i)), 0.5));
  }
  out.MoveTo(plotted, centre, lower, upper);
}

void yControlChart::BuildCChart(Rows data, Text HistMean, D& plotted, D& centre, D& lower,
                                D& upper) {
  const long r = data.r;
  ChartColumns out(r);
  const double c = Given(HistMean) ? TextToNumber(HistMean) : data.Mean();
  for (long i = 1; i <= r; ++i) {
    out.plotted(i) = data(i);
    out.SetLines(i, 0, c, Pow(c, 0.5));
  }
  out.MoveTo(plotted, centre, lower, upper);
}

void yControlChart::BuildUChart(Rows data, const D& sizes, Text HistMean, D& plotted, D& centre,
                                D& lower, D& upper) {
  const long r = data.r;
  ChartColumns out(r);
  const double u = Ratio(data, sizes, HistMean);
  for (long i = 1; i <= r; ++i) {
    out.plotted(i) = Div(data(i), sizes(i));
    out.SetLines(i, 0, u, Pow(Div(u, sizes(i)), 0.5));
  }
  out.MoveTo(plotted, centre, lower, upper);
}

}  // namespace kovex
