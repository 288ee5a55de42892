#include <benchmark/benchmark.h>

#include <cmath>

#include "foundation/constants.h"
#include "lifedata_engine/yReliability.h"

namespace {

using kovex::Array;

// n Weibull times (shape 2, scale 100) from u(i) = frac(i * 0.618...), rounded
// to 0.1 so that many times are equal; three rows in ten are still running.
// With sorted, the rows come in ascending order of time.
struct LifeRows {
  Array<double> SA, EA, FA;
  LifeRows(long n, bool sorted) : SA(1, n), EA(1, n), FA(1, n) {
    for (long i = 1; i <= n; ++i) {
      double u =
          sorted ? (i - 0.5) / n : std::fmod(static_cast<double>(i) * 0.6180339887498949, 1.0);
      SA(i) = std::round(1000 * std::pow(-std::log(1 - u), 0.5)) / 10;
      EA(i) = i % 10 < 3 ? kovex::MissingValue : SA(i);
      FA(i) = 1;
    }
  }
};

// CalPara on fresh copies of the rows (it sorts them in place).
void RunCalPara(benchmark::State& state, bool sorted) {
  const LifeRows rows(state.range(0), sorted);
  kovex::yReliability rel;
  Array<double> para;
  double eta = 100, beta = 2;
  for (auto _ : state) {
    state.PauseTiming();
    LifeRows r = rows;
    state.ResumeTiming();
    rel.CalPara(r.SA, r.EA, r.FA, "Median rank", "Weibull", eta, beta, para);
    benchmark::DoNotOptimize(para.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CalPara_Weibull(benchmark::State& state) {
  RunCalPara(state, false);
}
BENCHMARK(BM_CalPara_Weibull)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_CalPara_WeibullSortedInput(benchmark::State& state) {
  RunCalPara(state, true);
}
BENCHMARK(BM_CalPara_WeibullSortedInput)->Arg(1000000)->Unit(benchmark::kMillisecond);

// CalTimes at 10^5 times from 1 to 300 with the covariance of a Weibull fit.
void BM_CalTimes_Weibull(benchmark::State& state) {
  const long n = state.range(0);
  Array<double> times(1, n), table;
  for (long i = 1; i <= n; ++i)
    times(i) = 1 + 299.0 * (i - 1) / (n - 1);
  kovex::yReliability rel;
  for (auto _ : state) {
    rel.CalTimes(0.95, 128.361530384158, 2.79214607579282, "Weibull", 353.340107786732,
                 0.867271022736781, 0.975486586861090, times, table);
    benchmark::DoNotOptimize(table.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CalTimes_Weibull)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
