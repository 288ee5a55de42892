// Poisson capability: defects per unit with chi-square bounds, and the
// cumulative, defect-rate and Poisson-plot charts.

#include "spc/yCapabilityP.h"

#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/resume.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "spc/capability_plot.h"

namespace kovex {

namespace {

constexpr double MV = MissingValue;

// A 1-based row of n copies of v, used for the flat lines of the charts and for the
// all-MissingValue series of whichever chart is not drawn.
Array<double> Filled(long n, double v) {
  Array<double> a(1, n);
  a.Fill(v);
  return a;
}

}  // namespace

void yCapabilityP::CapabilityPOutput(Array<double>& dy, Array<double>& dxN, std::string Target,
                                     std::string HistMu, Array<double>& Capability) {
  RequireOneSizePerCount(dy, dxN);
  Host& xl = *ExcelApp;
  Target = Trim(Target);
  HistMu = Trim(HistMu);
  // A blank Target becomes MissingValue in cell 6. A blank HistMu gives 0, but that 0 is never
  // used because the pooled DPU stays in place.
  const double target = Target.empty() ? MV : TextToNumber(Target);
  const double hist_mu = HistMu.empty() ? 0.0 : TextToNumber(HistMu);

  // The pooled DPU is total defects over total units. For example, dy {2, 3} and dxN {10, 10} give
  // 5 / 20 = 0.25.
  double u = Div(GetSum(dy), GetSum(dxN));
  if (!HistMu.empty()) u = hist_mu;
  const long n = dy.UBound();
  Array<double> dpu(1, n);
  for (long i = 1; i <= n; ++i)
    dpu(i) = Div(dy(i), dxN(i));
  const double D = GetSum(dy), Nt = GetSum(dxN);

  // Normal approximations of the chi-square quantiles stand where the exact
  // quantile fails (no defect: no lower quantile, L stays 0).
  double L = Add(2 * D, Mul(Sqrt(4 * D), xl.NormSInv(1 - 0.975)));
  double U = Add(2 * (D + 1), Mul(Sqrt(4 * (D + 1)), xl.NormSInv(1 - 0.025)));
  // ChiInv takes the upper-tail area, so 0.975 gives the lower 2.5% quantile and 0.025 gives the
  // upper one. The exact values overwrite the approximations only where the host's call succeeds.
  ResumeAssign(L, [&] { return xl.ChiInv(0.975, 2 * D); });
  ResumeAssign(U, [&] { return xl.ChiInv(0.025, 2 * (D + 1)); });

  Array<double> cap(1, 6);
  cap(1) = u;
  // Half the chi-square quantile over total units gives the bound on DPU. With D = 5 and Nt = 20,
  // ChiInv(0.975, 10) ≈ 3.247 gives ≈ 0.081, and ChiInv(0.025, 12) ≈ 23.337 gives ≈ 0.583.
  cap(2) = Div(0.5 * L, Nt);
  cap(3) = Div(0.5 * U, Nt);
  cap(4) = GetMin(dpu);
  cap(5) = GetMax(dpu);
  cap(6) = target;
  Capability = std::move(cap);
}

void yCapabilityP::CapabilityPPlotOutput(Array<double>& dy, Array<double>& dxN, std::string Target,
                                         std::string HistMu, Array<double>& CumDPUX,
                                         Array<double>& CumDPUY, Array<double>& CumDPUAve,
                                         Array<double>& CumDPULSL, Array<double>& CumDPUUSL,
                                         Array<double>& DPU, Array<double>& DRateX,
                                         Array<double>& DRateY, Array<double>& DRateAve,
                                         Array<double>& PPlotObs, Array<double>& PPlotExp,
                                         Array<std::string>& PPlotLabel) {
  Target = Trim(Target);
  HistMu = Trim(HistMu);
  // The converted values are discarded, and CapabilityPOutput converts the same trimmed texts
  // again.
  if (!Target.empty()) TextToNumber(Target);
  if (!HistMu.empty()) TextToNumber(HistMu);
  Array<double> C;
  CapabilityPOutput(dy, dxN, Target, HistMu, C);

  const long n = dy.UBound();
  Array<double> cum_x(1, n), cum_y(1, n), dpu(1, n);
  double defects = 0.0, units = 0.0;
  for (long i = 1; i <= n; ++i) {
    dpu(i) = Div(dy(i), dxN(i));
    cum_x(i) = static_cast<double>(i);
    defects = Add(defects, dy(i));
    units = Add(units, dxN(i));
    // This is the DPU of all samples up to i. The example above gives 0.2, then 0.25.
    cum_y(i) = Div(defects, units);
  }

  bool equal = true;
  const long sizes = dxN.UBound();
  // The loop stops at the first size that differs from the first sample's size.
  for (long i = 1; i <= sizes && equal; ++i)
    equal = dxN(i) == dxN(1);

  Array<double> rate_x, rate_y, rate_ave, obs, exp;
  Array<std::string> labels(1, 3);
  if (!equal) {
    rate_x = Array<double>(1, sizes);
    for (long i = 1; i <= sizes; ++i)
      rate_x(i) = dxN(i);
    rate_y = dpu;
    // The average line is C(1), which is HistMu when one is given, not the pooled DPU.
    rate_ave = Filled(sizes, C(1));
    obs = Filled(n, MV);
    exp = Filled(n, MV);
    labels(1) = "Defect Rate";
    labels(2) = "DPU";
    labels(3) = "Sample";
  } else {
    BuildPoissonPlot(dy, dxN, HistMu, obs, exp);
    rate_x = Filled(n, MV);
    rate_y = Filled(n, MV);
    rate_ave = Filled(n, MV);
    labels(1) = "Poisson Plot";
    labels(2) = "Expected Defects";
    labels(3) = "Observed Defects";
  }

  CumDPUX = std::move(cum_x);
  CumDPUY = std::move(cum_y);
  CumDPUAve = Filled(n, C(1));
  // The lower and upper lines repeat the chi-square bounds of the total DPU. They come from all
  // samples, not from each cumulative point.
  CumDPULSL = Filled(n, C(2));
  CumDPUUSL = Filled(n, C(3));
  DPU = std::move(dpu);
  DRateX = std::move(rate_x);
  DRateY = std::move(rate_y);
  DRateAve = std::move(rate_ave);
  PPlotObs = std::move(obs);
  PPlotExp = std::move(exp);
  PPlotLabel = std::move(labels);
}

void yCapabilityP::BuildPoissonPlot(Array<double>& dy, Array<double>& dxN, std::string HistMu,
                                    Array<double>& observed, Array<double>& expected) {
  std::vector<double> values, q;
  CountPlotPositions(dy, values, q);
  HistMu = Trim(HistMu);
  // All samples have the size of the first: the historical DPU per sample.
  const double mean = HistMu.empty() ? GetMean(dy) : Mul(TextToNumber(HistMu), dxN(1));
  // The counts are ascending, so the last one is the largest observed count.
  const double top = values.back();
  std::vector<double> exp(values.size());
  for (size_t j = 0; j < values.size(); ++j)
    exp[j] = FindPoissonQuantile(top, mean, q[j]);
  observed = Array<double>::From(std::move(values));
  expected = Array<double>::From(std::move(exp));
}

double yCapabilityP::FindPoissonQuantile(double top, double mean, double q) {
  Host& xl = *ExcelApp;
  // This searches the host's cumulative Poisson. For example, with mean 2.5 and q 0.5, P(X ≤ 1) ≈
  // 0.287 and P(X ≤ 2) ≈ 0.544, so the result is 2.
  return SmallestWholeQuantile([&](double x) { return xl.Poisson(x, mean, true); }, q, top, false);
}

}  // namespace kovex
