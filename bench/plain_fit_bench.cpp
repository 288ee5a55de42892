// Plain maximum-likelihood fits (Para_ML from the least-squares estimates,
// and the whole ParaAnalysis) of Normal, Weibull and Lognormal rows that are
// all exact, 25 % right-censored at a common stop (the 75 % quantile), or
// 25 % left-censored at a detection limit (the 25 % quantile). The rows are
// the distribution's quantiles at evenly spread probabilities in a scrambled
// order, so a run is the same on every build. The cost of the fit's
// information matrix is part of every one of them; ALTOutput and LDROutput
// are in alt_bench.cpp and ldr_bench.cpp.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"

namespace {

using kovex::Array;
constexpr double MV = kovex::MissingValue;

enum Censoring : int { kExact = 0, kRight = 1, kLeft = 2 };

// The standard normal quantile (Acklam's rational approximation refined by
// one Halley step): the rows need only be the same on every build.
double NormalQuantile(double p) {
  static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                             1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
  static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                             6.680131188771972e+01, -1.328068155288572e+01};
  static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                             -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
  static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                             3.754408661907416e+00};
  double x;
  if (p < 0.02425) {
    const double q = std::sqrt(-2 * std::log(p));
    x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  } else if (p > 1 - 0.02425) {
    const double q = std::sqrt(-2 * std::log(1 - p));
    x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  } else {
    const double q = p - 0.5, r = q * q;
    x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
        (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
  }
  const double e = 0.5 * std::erfc(-x / std::sqrt(2.0)) - p;
  const double u = e * std::sqrt(2 * M_PI) * std::exp(x * x / 2);
  return x - u / (1 + x * u / 2);
}

// The quantile at p: Normal (mean 100, sd 15), Weibull (scale 100, shape
// 1.5), Lognormal (log-mean 4.5, log-sd 1).
double Quantile(const std::string& dist, double p) {
  if (dist == "Normal") return 100 + 15 * NormalQuantile(p);
  if (dist == "Weibull") return 100 * std::pow(-std::log1p(-p), 1 / 1.5);
  return std::exp(4.5 + NormalQuantile(p));
}

void Rows(const std::string& dist, int censoring, long n, Array<double>& SA, Array<double>& EA,
          Array<double>& FA) {
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n);
  FA.Fill(1);
  const double stop = Quantile(dist, 0.75), limit = Quantile(dist, 0.25);
  for (long i = 1; i <= n; ++i) {
    const double p = (static_cast<double>((i * 7919) % n) + 0.5) / static_cast<double>(n);
    const double t = Quantile(dist, p);
    SA(i) = EA(i) = t;
    if (censoring == kRight && t > stop) {
      SA(i) = stop;
      EA(i) = MV;
    } else if (censoring == kLeft && t < limit) {
      SA(i) = MV;
      EA(i) = limit;
    }
  }
}

const char* const kDists[] = {"Normal", "Weibull", "Lognormal"};

// Args: family (0 Normal, 1 Weibull, 2 Lognormal), censoring, rows.
void BM_PlainParaML(benchmark::State& state) {
  const std::string dist = kDists[state.range(0)];
  Array<double> SA, EA, FA;
  Rows(dist, static_cast<int>(state.range(1)), state.range(2), SA, EA, FA);
  kovex::yReliability r;
  Array<double> start, PlotX, PlotY, MLO, FM, P;
  double corr;
  {
    Array<double> wSA = SA, wEA = EA, wFA = FA;
    r.Para_LS(wSA, wEA, wFA, "Median rank", dist, start, corr, PlotX, PlotY, MV);
  }
  for (auto _ : state) {
    Array<double> hold = Array<double>::Of({MV, MV});
    P = start;
    r.Para_ML(SA, EA, FA, dist, P, MLO, FM, hold);
    benchmark::DoNotOptimize(FM.data());
  }
  state.counters["p1"] = P(1);
  state.counters["p2"] = P(2);
  state.counters["fm11"] = FM(1, 1);
  state.counters["fm12"] = FM(1, 2);
  state.counters["fm22"] = FM(2, 2);
}

void BM_PlainParaAnalysis(benchmark::State& state) {
  kovex::EchoMessages(false);
  const std::string dist = kDists[state.range(0)];
  Array<double> SA, EA, FA;
  Rows(dist, static_cast<int>(state.range(1)), state.range(2), SA, EA, FA);
  kovex::yReliability r;
  Array<double> Percent, times, P, PM, PMM, Para, PlotX, PlotY, ParaEst, SurvTable;
  Array<std::string> PMS;
  double corr, var1, var2, var3, covar12, covar13, covar23;
  for (auto _ : state) {
    Array<double> hold = Array<double>::Of({MV, MV});
    r.ParaAnalysis(SA, EA, FA, dist, "Median rank", "MLE", Percent, times, P, PM, PMS, PMM, Para,
                   corr, PlotX, PlotY, ParaEst, SurvTable, hold, var1, var2, var3, covar12, covar13,
                   covar23);
    benchmark::DoNotOptimize(P.data());
  }
  state.counters["p1"] = P(1);
  state.counters["p2"] = P(2);
  state.counters["var1"] = var1;
  state.counters["var2"] = var2;
  state.counters["covar12"] = covar12;
}

void PlainArgs(benchmark::internal::Benchmark* b) {
  for (long n : {10000L, 100000L, 1000000L})
    for (int family = 0; family < 3; ++family)
      for (int censoring : {kExact, kRight, kLeft})
        b->Args({family, censoring, n});
  b->ArgNames({"family", "censoring", "rows"});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PlainParaML)->Apply(PlainArgs);
BENCHMARK(BM_PlainParaAnalysis)->Apply(PlainArgs);

}  // namespace
