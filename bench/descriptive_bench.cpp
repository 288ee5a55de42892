// Run tests, Box-Cox search and random tables at the sizes of real columns.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "descriptive/yBoxCox.h"
#include "descriptive/yRandom.h"
#include "descriptive/yRunTest.h"
#include "foundation/array.h"

namespace {

// n lognormal values (positive, right-skewed).
kovex::Array<double> Skewed(long n, uint32_t seed) {
  // A fixed seed gives every run the same column, so timings compare between builds; lognormal
  // values with log-mean 1 and log-sd 0.5 are always positive.
  std::mt19937_64 gen(seed);
  std::lognormal_distribution<double> d(1.0, 0.5);
  kovex::Array<double> a(1, n);
  for (long i = 1; i <= n; ++i)
    a(i) = d(gen);
  return a;
}

// Labels 1..n (single observations), or runs of `size` equal labels.
kovex::Array<std::string> Labels(long n, long size) {
  kovex::Array<std::string> x(1, n);
  for (long i = 1; i <= n; ++i)
    x(i) = std::to_string((i - 1) / size + 1);
  return x;
}

void BM_RunTestOutput(benchmark::State& state) {
  kovex::yRunTest rt;
  // out is made once and refilled by each call.
  kovex::Array<double> dy = Skewed(state.range(0), 1), out;
  for (auto _ : state) {
    rt.RunTestOutput(dy, out);
    // Keeps the output from being optimised away.
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RunTestOutput)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Subgroup size 1 gives single observations (moving ranges); size 5 gives
// labelled subgroups, whose degrees of freedom must stay within 16 bits.
void BM_BoxcoxOutput(benchmark::State& state) {
  kovex::yBoxCox bc;
  const long n = state.range(0);
  kovex::Array<double> dy = Skewed(n, 2), dataX, dataY, transformed;
  // range(1) is the subgroup size passed to Labels.
  kovex::Array<std::string> dx = Labels(n, state.range(1));
  double lambda = 0, minSD = 0, cisd = 0, lo = 0, hi = 0;
  for (auto _ : state) {
    // The scalar and array outputs are overwritten on each call.
    bc.BoxcoxOutput(dy, dx, false, "", lambda, minSD, cisd, lo, hi, dataX, dataY, transformed);
    benchmark::DoNotOptimize(transformed.data());
  }
  // Reports how many points the last call produced.
  state.counters["points"] = static_cast<double>(dataX.size());
}
// 40,000 rows in subgroups of 5 give 8,000 subgroups; 40,000 minus 8,000 is 32,000, which fits in
// a signed 16-bit value.
BENCHMARK(BM_BoxcoxOutput)->Args({1000000, 1})->Args({40000, 5})->Unit(benchmark::kMillisecond);

// 10^5 cells: 1000 rows, 100 columns.
void BM_RandomOutput(benchmark::State& state, const char* dist, const char* p1, const char* p2,
                     const char* p3) {
  kovex::yRandom rnd;
  kovex::Array<double> value, prob, out;
  for (auto _ : state) {
    // All sizes and distribution parameters go in as text; unused parameters are passed as empty
    // strings.
    rnd.RandomOutput(dist, "100", "1000", p1, p2, p3, value, prob, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK_CAPTURE(BM_RandomOutput, Poisson1000, "Poisson", "1000", "", "")
    ->Unit(benchmark::kMillisecond);
// A mean of 1E+8 written in exponent form, far above the 1000 of the case before.
BENCHMARK_CAPTURE(BM_RandomOutput, PoissonMean1E8, "Poisson", "1E+8", "", "")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RandomOutput, Hypergeometric, "Hypergeometric", "100000", "40000", "5000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RandomOutput, Normal, "Normal", "0", "1", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RandomOutput, Binomial1E8, "Binomial", "1E+8", "0.3", "")
    ->Unit(benchmark::kMillisecond);
// A population of 4E+9 is beyond the range of a signed 32-bit integer.
BENCHMARK_CAPTURE(BM_RandomOutput, HypergeometricPopulation4E9, "Hypergeometric", "4E+9", "2E+9",
                  "2E+9")
    ->Unit(benchmark::kMillisecond);

}  // namespace
