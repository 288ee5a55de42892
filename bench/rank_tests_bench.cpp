// The rank tests of yHTest on large columns (10^5 and 10^6 rows).
#include <benchmark/benchmark.h>

#include <string>

#include "hypothesis/yHTest.h"

namespace {

using kovex::Array;

// Values on a grid of 0.001 (so with ties), by a xorshift generator.
Array<double> Values(long n) {
  Array<double> a(1, n);
  // The seed adds n, so each size draws its own sequence and 10^5 rows are not a prefix of 10^6.
  unsigned long long s = 88172645463325252ull + static_cast<unsigned long long>(n);
  for (long i = 1; i <= n; ++i) {
    // One xorshift step with shifts 13, 7 and 17. All arithmetic is on unsigned 64 bits, so
    // overflow wraps.
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    // s mod 100000 over 1000 lies in 0 to 99.999.
    a(i) = static_cast<double>(s % 100000) / 1000.0;
  }
  return a;
}

// Labels of `groups` groups in scrambled order.
Array<std::string> Groups(long n, long groups) {
  Array<std::string> g(1, n);
  for (long i = 1; i <= n; ++i)
    g(i) = "G" + std::to_string((i * 7919) % groups);
  return g;
}

void BM_OneWilcoxonOutput(benchmark::State& state) {
  Array<double> dy = Values(state.range(0)), out;
  kovex::yHTest h;
  for (auto _ : state) {
    h.OneWilcoxonOutput(dy, 50, 0.95, "Not equals", out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_OneWilcoxonOutput)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_KruskalWOutput(benchmark::State& state) {
  Array<double> dy = Values(state.range(0)), rows, value;
  // The second benchmark argument is the group count. The run with 200 groups holds rows fixed at
  // 10^6 and varies only the number of groups.
  Array<std::string> dx = Groups(state.range(0), state.range(1)), cat;
  kovex::yHTest h;
  for (auto _ : state) {
    h.KruskalWOutput(dy, dx, rows, value, cat);
    benchmark::DoNotOptimize(value.data());
  }
}
BENCHMARK(BM_KruskalWOutput)
    ->Args({100000, 5})
    ->Args({1000000, 5})
    ->Args({1000000, 200})
    ->Unit(benchmark::kMillisecond);

void BM_MoodsMOutput(benchmark::State& state) {
  Array<double> dy = Values(state.range(0)), rows, value;
  Array<std::string> dx = Groups(state.range(0), 5), cat;
  kovex::yHTest h;
  bool less = false;
  for (auto _ : state) {
    h.MoodsMOutput(dy, dx, rows, value, cat, less);
    benchmark::DoNotOptimize(value.data());
  }
}
BENCHMARK(BM_MoodsMOutput)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_OneSignOutput(benchmark::State& state) {
  Array<double> dy = Values(state.range(0)), out;
  kovex::yHTest h;
  for (auto _ : state) {
    h.OneSignOutput(dy, 50, 0.95, "Not equals", out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_OneSignOutput)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FriedmanOutput(benchmark::State& state) {
  // Rounds the rows down to a multiple of 4, giving four treatments per block.
  const long blocks = state.range(0) / 4;
  Array<double> dy = Values(blocks * 4), rows, value;
  Array<std::string> trt(1, blocks * 4), blk(1, blocks * 4), cat;
  for (long i = 1; i <= blocks * 4; ++i) {
    // Row i gets treatment (i - 1) mod 4 and block (i - 1) / 4. For example, row 5 is T0 in B1.
    trt(i) = "T" + std::to_string((i - 1) % 4);
    blk(i) = "B" + std::to_string((i - 1) / 4);
  }
  kovex::yHTest h;
  for (auto _ : state) {
    h.FriedmanOutput(dy, trt, blk, rows, value, cat);
    benchmark::DoNotOptimize(value.data());
  }
}
BENCHMARK(BM_FriedmanOutput)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
