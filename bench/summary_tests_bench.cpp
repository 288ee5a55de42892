// The descriptive summary, the confidence bounds and the tests of means on
// large columns (10^5 and 10^6 rows).
#include <benchmark/benchmark.h>

#include "descriptive/yDStat.h"
#include "foundation/confidence.h"
#include "hypothesis/yHTest.h"

namespace {

using kovex::Array;

// Xorshift steps (shifts 13, 7, 17) seeded from a fixed constant plus n, so a run always gets the
// same column and columns of different lengths get different values; s % 100000 / 1000 puts each
// value in [shift, shift + 99.999] in steps of 0.001, e.g. a remainder of 12345 gives shift +
// 12.345.
Array<double> Column(long n, double shift) {
  Array<double> a(1, n);
  unsigned long long s = 88172645463325252ull + static_cast<unsigned long long>(n);
  for (long i = 1; i <= n; ++i) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    a(i) = shift + static_cast<double>(s % 100000) / 1000.0;
  }
  return a;
}

void BM_GetMedianCI(benchmark::State& state) {
  Array<double> a = Column(state.range(0), 0);
  double lo = 0, hi = 0;
  for (auto _ : state) {
    // The level is given here in percent (95), while the t tests below take it as a fraction
    // (0.95).
    kovex::GetMedianCI(a, 95, lo, hi);
    benchmark::DoNotOptimize(lo);
  }
}
BENCHMARK(BM_GetMedianCI)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_DesStatOutput(benchmark::State& state) {
  Array<double> a = Column(state.range(0), 0), out;
  kovex::yDStat d;
  for (auto _ : state) {
    d.DesStatOutput(a, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_DesStatOutput)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TwoTOutput(benchmark::State& state) {
  // b is seeded from n + 1, so it does not repeat a, and it is lifted by 0.5, so the two-sample
  // test compares columns of unequal length whose means differ.
  Array<double> a = Column(state.range(0), 0), b = Column(state.range(0) + 1, 0.5), out;
  kovex::yHTest h;
  for (auto _ : state) {
    h.TwoTOutput(a, b, 0, 0.95, "Not equals", false, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_TwoTOutput)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PairedTOutput(benchmark::State& state) {
  Array<double> a = Column(state.range(0), 0), b = Column(state.range(0) + 1, 0.5), out, diff;
  kovex::yHTest h;
  for (auto _ : state) {
    h.PairedTOutput(a, b, 0, 0.95, "Not equals", out, diff);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PairedTOutput)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
