#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "foundation/constants.h"
#include "lifedata_engine/yReliability.h"

namespace {

using kovex::Array;

// n Weibull times (shape 1.5, scale 100) from the sequence u(i) = frac(i * 0.618...),
// in that (unsorted) order; with suspensions every fifth row is still running.
// bench/plotting_positions_bench.R builds the same rows.
struct LifeRows {
  Array<double> SA, EA, FA;
  LifeRows(long n, bool suspensions) : SA(1, n), EA(1, n), FA(1, n) {
    for (long i = 1; i <= n; ++i) {
      double u = std::fmod(static_cast<double>(i) * 0.6180339887498949, 1.0);
      SA(i) = 100 * std::pow(-std::log(1 - u), 1 / 1.5);
      EA(i) = suspensions && i % 5 == 0 ? kovex::MissingValue : SA(i);
      FA(i) = 1;
    }
  }
};

// Para_LS on fresh copies of the rows (it sorts them in place).
void RunParaLS(benchmark::State& state, const std::string& dist, bool suspensions) {
  const LifeRows rows(state.range(0), suspensions);
  kovex::yReliability rel;
  Array<double> P, PlotX, PlotY;
  double corr = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LifeRows r = rows;
    state.ResumeTiming();
    rel.Para_LS(r.SA, r.EA, r.FA, "Median rank", dist, P, corr, PlotX, PlotY, kovex::MissingValue);
    benchmark::DoNotOptimize(P.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ParaLS_Weibull(benchmark::State& state) {
  RunParaLS(state, "Weibull", false);
}
BENCHMARK(BM_ParaLS_Weibull)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ParaLS_WeibullSuspensions(benchmark::State& state) {
  RunParaLS(state, "Weibull", true);
}
BENCHMARK(BM_ParaLS_WeibullSuspensions)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ParaLS_Normal(benchmark::State& state) {
  RunParaLS(state, "Normal", false);
}
BENCHMARK(BM_ParaLS_Normal)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
