// The parametric life-data analysis against its two fits run by hand on the
// same rows. The peer timing (survreg) is lifedata_bench.R.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "foundation/constants.h"
#include "lifedata_engine/yReliability.h"

namespace {

using kovex::Array;
using kovex::MissingValue;

// n Weibull lifetimes (scale 100, shape 1.5) at evenly spread quantiles in a
// scrambled order; every fifth row is right-censored at its time (20 %).
// lifedata_bench.R builds the same rows.
void MakeRows(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA) {
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n);
  for (long i = 1; i <= n; ++i) {
    const double u = (static_cast<double>((i * 7919) % n) + 0.5) / static_cast<double>(n);
    const double t = 100 * std::pow(-std::log(1 - u), 1 / 1.5);
    SA(i) = t;
    EA(i) = i % 5 == 0 ? MissingValue : t;
    FA(i) = 1;
  }
}

void BM_ParaAnalysisWeibull(benchmark::State& state) {
  Array<double> SA, EA, FA;
  MakeRows(state.range(0), SA, EA, FA);
  kovex::yReliability r;
  Array<double> Percent, times, P, PM, PMM, Para, PlotX, PlotY, ParaEst, SurvTable;
  Array<std::string> PMS;
  double corr, var1, var2, var3, covar12, covar13, covar23;
  for (auto _ : state) {
    Array<double> hold = Array<double>::Of({MissingValue, MissingValue});
    r.ParaAnalysis(SA, EA, FA, "Weibull", "Median rank", "MLE", Percent, times, P, PM, PMS, PMM,
                   Para, corr, PlotX, PlotY, ParaEst, SurvTable, hold, var1, var2, var3, covar12,
                   covar13, covar23);
    benchmark::DoNotOptimize(P.data());
  }
  state.counters["scale"] = P(1);
  state.counters["shape"] = P(2);
}
BENCHMARK(BM_ParaAnalysisWeibull)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What the analysis is built on: the least-squares fit on copies of the rows,
// then the maximum-likelihood fit from its estimates.
void BM_ParaLSThenParaML(benchmark::State& state) {
  Array<double> SA, EA, FA;
  MakeRows(state.range(0), SA, EA, FA);
  kovex::yReliability r;
  Array<double> P, PlotX, PlotY, MLO, FM;
  Array<double> hold = Array<double>::Of({MissingValue, MissingValue});
  double corr;
  for (auto _ : state) {
    Array<double> wSA = SA, wEA = EA, wFA = FA;
    r.Para_LS(wSA, wEA, wFA, "Median rank", "Weibull", P, corr, PlotX, PlotY, MissingValue);
    r.Para_ML(wSA, wEA, wFA, "Weibull", P, MLO, FM, hold);
    benchmark::DoNotOptimize(P.data());
  }
}
BENCHMARK(BM_ParaLSThenParaML)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
