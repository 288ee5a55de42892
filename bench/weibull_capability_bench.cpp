// Weibull capability analysis and chart. The measurements are Weibull(2, 40)
// quantiles at a permutation of the plotting positions, a formula that
// bench/weibull_capability_bench.R repeats so R can be timed on the same data.
#include <benchmark/benchmark.h>

#include <cmath>

#include "foundation/array.h"
#include "spc/yCapabilityW.h"

namespace {

using D = kovex::Array<double>;

D Measurements(long n) {
  D y(1, n);
  for (long i = 1; i <= n; ++i) {
    const double u = (static_cast<double>((i * 7919) % n) + 0.5) / static_cast<double>(n);
    y(i) = 40 * std::sqrt(-std::log(1 - u));
  }
  return y;
}

void BM_CapabilityWeibullOutput(benchmark::State& state) {
  D dy = Measurements(state.range(0));
  for (auto _ : state) {
    D cap;
    kovex::yCapabilityW w;
    w.CapabilityWeibullOutput(dy, "90", "5", "", "", "", "Pp", "Parts per million", cap);
    benchmark::DoNotOptimize(cap.data());
  }
}
BENCHMARK(BM_CapabilityWeibullOutput)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CapWChartOutput(benchmark::State& state) {
  D dy = Measurements(state.range(0));
  for (auto _ : state) {
    D x, y, w, ly, lsl, usl, t;
    kovex::yCapabilityW c;
    c.CapWChartOutput(dy, 2, 40, "5", "90", "", x, y, w, ly, lsl, usl, t);
    benchmark::DoNotOptimize(w.data());
  }
}
BENCHMARK(BM_CapWChartOutput)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
