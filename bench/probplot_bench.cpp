#include <benchmark/benchmark.h>

#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <string>

#include "lifedata/yProbability.h"

namespace {

using kovex::Array;

// n normal values (mean 10, SD 2): the normal quantiles of the sequence
// u(i) = frac(i * 0.618...); bench/probplot_bench.R builds the same values and
// times ad.test on them.
Array<double> NormalSample(long n) {
  Array<double> y(1, n);
  const boost::math::normal standard;
  for (long i = 1; i <= n; ++i) {
    double u = std::fmod(static_cast<double>(i) * 0.6180339887498949, 1.0);
    y(i) = 10 + 2 * boost::math::quantile(standard, u <= 0 ? 0.5 : u);
  }
  return y;
}

void BM_ProbPlotOutput(benchmark::State& state, const std::string& dist, const std::string& h1) {
  Array<double> y = NormalSample(state.range(0));
  kovex::yProbability obj;
  Array<double> pp, PlotX, PlotY, PlotHVLU;
  std::string Pvalue;
  for (auto _ : state) {
    std::string h2;
    obj.ProbPlotOutput(y, dist, h1, h2, 0.95, pp, Pvalue, PlotX, PlotY, PlotHVLU);
    benchmark::DoNotOptimize(pp.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ProbPlotOutput_Normal(benchmark::State& state) {
  BM_ProbPlotOutput(state, "Normal", "");
}
BENCHMARK(BM_ProbPlotOutput_Normal)->Arg(100000)->Unit(benchmark::kMillisecond);

// The Weibull fit with both parameters free, for comparison.
void BM_ProbPlotOutput_Weibull(benchmark::State& state) {
  BM_ProbPlotOutput(state, "Weibull", "");
}
BENCHMARK(BM_ProbPlotOutput_Weibull)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
