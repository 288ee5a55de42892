// Binomial capability: proportion defective with exact bounds, and the
// cumulative, rate and binomial-plot charts.

#include "spc/yCapabilityB.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/resume.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "spc/capability_plot.h"

namespace kovex {

namespace {

constexpr double MV = MissingValue;

// -NormSInv(p): positive below one half. A proportion of exactly 0 or 1 has
// no Z value (MissingValue); one outside 0..1 fails in NormSInv.
double ZOf(Host& xl, double p) {
  if (p == 0 || p == 1) return MV;
  return -xl.NormSInv(p);
}

Array<double> Filled(long n, double v) {
  Array<double> a(1, n);
  a.Fill(v);
  return a;
}

}  // namespace

void yCapabilityB::CapabilityBOutput(Array<double>& dy, Array<double>& dxN, std::string Target,
                                     std::string HistP, Array<double>& Capability) {
  RequireOneSizePerCount(dy, dxN);
  Host& xl = *ExcelApp;
  Target = Trim(Target);
  HistP = Trim(HistP);
  const double target = Target.empty() ? MV : TextToNumber(Target);
  const double hist_p = HistP.empty() ? 0.0 : TextToNumber(HistP);

  const double defectives = GetSum(dy);
  const double Nt = GetSum(dxN);
  double p = Div(defectives, Nt);
  if (!HistP.empty()) p = hist_p;
  // The count the bounds are made for: the observed one (exact, not the
  // proportion times the total, which may fall short of a whole number), or
  // that of the historical proportion.
  const double X = HistP.empty() ? defectives : Mul(p, Nt);

  const double a = Mul(2, X), b = Mul(2, Nt - X + 1), c = Mul(2, X + 1), d = Mul(2, Nt - X);
  double fl = 0.988, fu = 1.012;
  ResumeAssign(fl, [&] { return xl.FInv(0.975, a, b); });
  ResumeAssign(fu, [&] { return xl.FInv(0.025, c, d); });
  const double pl = Div(Mul(a, fl), Add(Mul(a, fl), b));
  const double pu = Div(Mul(c, fu), Add(Mul(c, fu), d));

  Array<double> cap(1, 13);
  cap(1) = p;
  cap(2) = pl;
  cap(3) = pu;
  for (int i = 0; i < 3; ++i) {
    cap(4 + i) = Mul(cap(1 + i), 100);
    cap(7 + i) = Mul(cap(1 + i), 1000000);
  }
  // The Z values fall as the proportion rises: the lower Z bound is that of
  // the upper proportion bound.
  cap(10) = ZOf(xl, p);
  cap(11) = ZOf(xl, pu);
  cap(12) = ZOf(xl, pl);
  cap(13) = target;
  Capability = std::move(cap);
}

void yCapabilityB::CapabilityBPlotOutput(Array<double>& dy, Array<double>& dxN, std::string Target,
                                         std::string HistP, Array<double>& CumPDefX,
                                         Array<double>& CumPDefY, Array<double>& CumPDefAve,
                                         Array<double>& CumPDefLSL, Array<double>& CumPDefUSL,
                                         Array<double>& PDef, Array<double>& RateX1,
                                         Array<double>& RateX2, Array<double>& RateYLSL,
                                         Array<double>& RateYUSL, Array<double>& BPlotX,
                                         Array<double>& BPlotObs, Array<double>& BPlotExp,
                                         Array<std::string>& BPlotLabel) {
  Host& xl = *ExcelApp;
  Target = Trim(Target);
  HistP = Trim(HistP);
  if (!Target.empty()) TextToNumber(Target);
  if (!HistP.empty()) TextToNumber(HistP);
  Array<double> C;
  CapabilityBOutput(dy, dxN, Target, HistP, C);

  const long n = dy.UBound();
  Array<double> cum_x(1, n), cum_y(1, n), pdef(1, n);
  double defectives = 0.0, items = 0.0;
  for (long i = 1; i <= n; ++i) {
    pdef(i) = Mul(Div(dy(i), dxN(i)), 100);
    cum_x(i) = static_cast<double>(i);
    defectives = Add(defectives, dy(i));
    items = Add(items, dxN(i));
    cum_y(i) = Mul(Div(defectives, items), 100);
  }

  bool equal = true;
  const long sizes = dxN.UBound();
  for (long i = 1; i <= sizes && equal; ++i)
    equal = dxN(i) == dxN(1);

  Array<double> rate_x1, rate_x2, rate_lsl, rate_usl, bplot_x, bplot_obs, bplot_exp;
  Array<std::string> labels(1, 3);
  if (!equal) {
    // The limits depend on the sample size alone, so the sizes are sorted
    // once and each distinct size gets its exact limits once. A limit whose
    // F quantile fails (fewer than one degree of freedom) is 0 below and
    // 100 above, as for no defective and for every item defective.
    std::vector<double> sorted(static_cast<size_t>(n));
    for (long i = 1; i <= n; ++i)
      sorted[static_cast<size_t>(i - 1)] = dxN(i);
    rate_x1 = Array<double>::From(sorted);
    std::sort(sorted.begin(), sorted.end());
    rate_x2 = Array<double>::From(sorted);
    rate_lsl = Array<double>(1, n);
    rate_usl = Array<double>(1, n);
    double lower = 0.0, upper = 0.0;
    for (long i = 1; i <= n; ++i) {
      const double size = sorted[static_cast<size_t>(i - 1)];
      if (i == 1 || size != sorted[static_cast<size_t>(i - 2)]) {
        const double X = Mul(C(1), size);
        const double a = Mul(2, X), b = Mul(2, size - X + 1);
        const double c = Mul(2, X + 1), d = Mul(2, size - X);
        lower = 0.0;
        upper = 100.0;
        double f;
        if (ResumeAssign(f, [&] { return xl.FInv(0.975, a, b); }))
          lower = Mul(Div(Mul(a, f), Add(Mul(a, f), b)), 100);
        if (ResumeAssign(f, [&] { return xl.FInv(0.025, c, d); }))
          upper = Mul(Div(Mul(c, f), Add(Mul(c, f), d)), 100);
      }
      rate_lsl(i) = lower;
      rate_usl(i) = upper;
    }
    bplot_x = Filled(n, MV);
    bplot_obs = Filled(n, MV);
    bplot_exp = Filled(n, MV);
    labels(1) = "Rate of Defectives";
    labels(2) = "% Defectives";
    labels(3) = "Sample Size";
  } else {
    BuildBinomialPlot(dy, dxN, HistP, bplot_obs, bplot_exp);
    const long k = bplot_obs.UBound();
    bplot_x = Array<double>(1, k);
    for (long j = 1; j <= k; ++j)
      bplot_x(j) = static_cast<double>(j);
    rate_x1 = Filled(n, MV);
    rate_x2 = Filled(n, MV);
    rate_lsl = Filled(n, MV);
    rate_usl = Filled(n, MV);
    labels(1) = "Binomial Plot";
    labels(2) = "Expected Defectives";
    labels(3) = "Observed Defectives";
  }

  CumPDefX = std::move(cum_x);
  CumPDefY = std::move(cum_y);
  CumPDefAve = Filled(n, C(4));
  CumPDefLSL = Filled(n, C(5));
  CumPDefUSL = Filled(n, C(6));
  PDef = std::move(pdef);
  RateX1 = std::move(rate_x1);
  RateX2 = std::move(rate_x2);
  RateYLSL = std::move(rate_lsl);
  RateYUSL = std::move(rate_usl);
  BPlotX = std::move(bplot_x);
  BPlotObs = std::move(bplot_obs);
  BPlotExp = std::move(bplot_exp);
  BPlotLabel = std::move(labels);
}

void yCapabilityB::BuildBinomialPlot(Array<double>& dy, Array<double>& dxN, std::string HistP,
                                     Array<double>& observed, Array<double>& expected) {
  std::vector<double> values, q;
  CountPlotPositions(dy, values, q);
  const long n = dy.UBound();
  HistP = Trim(HistP);
  double p;
  if (!HistP.empty()) {
    p = TextToNumber(HistP);
  } else {
    Array<double> proportions(1, n);
    for (long i = 1; i <= n; ++i)
      proportions(i) = Div(dy(i), dxN(i));
    p = GetMean(proportions);
  }
  const double size = dxN(1);
  std::vector<double> exp(values.size(), MV);
  for (size_t j = 0; j < values.size(); ++j)
    ResumeAssign(exp[j], [&] { return FindBinomialQuantile(size, p, q[j]); });
  observed = Array<double>::From(std::move(values));
  expected = Array<double>::From(std::move(exp));
}

double yCapabilityB::FindBinomialQuantile(double n, double p, double q) {
  Host& xl = *ExcelApp;
  return SmallestWholeQuantile([&](double x) { return xl.BinomDist(x, n, p, true); }, q, n, true);
}

}  // namespace kovex
