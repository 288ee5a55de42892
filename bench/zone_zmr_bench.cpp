// Zone chart and Z-MR chart on columns of 10^6 rows.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "spc/yControlChart.h"

namespace {

using D = kovex::Array<double>;
using S = kovex::Array<std::string>;

constexpr long kRows = 1000000;

// The fixed seed gives the same column on every run, drawn from a normal distribution with mean 10
// and standard deviation 1.
D Normal(long n, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> z(10, 1);
  D a(1, n);
  for (long i = 1; i <= n; ++i)
    a(i) = z(gen);
  return a;
}

// 1,000 parts, interleaved in runs of 10 rows: parts 0, 1, ..., 999, 0, 1, ...
void ZMR(benchmark::State& state, const std::string& group) {
  D dy = Normal(kRows, 1);
  S dx(1, kRows);
  for (long i = 1; i <= kRows; ++i)
    dx(i) = "P" + std::to_string(((i - 1) / 10) % 1000);
  // The empty array is passed for both trailing arguments.
  D none;
  for (auto _ : state) {
    // The outputs and the chart are made inside the loop, so every call starts from empty arrays
    // and a new object.
    D y1, c1, l1, u1, y2, c2, l2, u2, x, px, py;
    kovex::yControlChart chart;
    chart.ZMROutput(dy, dx, group, "Average Moving Range", 2, y1, c1, l1, u1, y2, c2, l2, u2, x, px,
                    py, "1,2,3", "0", "", none, none);
    benchmark::DoNotOptimize(y1.data());
  }
}
void BM_ZMRByParts(benchmark::State& state) {
  ZMR(state, "By parts");
}
void BM_ZMRByRuns(benchmark::State& state) {
  ZMR(state, "By runs");
}
BENCHMARK(BM_ZMRByParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZMRByRuns)->Unit(benchmark::kMillisecond);

void Zone(benchmark::State& state, long subgroup) {
  D dy = Normal(kRows, 2);
  S dx(1, kRows), dp(1, kRows);
  for (long i = 1; i <= kRows; ++i) {
    // Consecutive rows share a label: with a subgroup of 5, rows 1 to 5 give "0" and rows 6 to 10
    // give "1", while a subgroup of 1 gives each row its own label.
    dx(i) = std::to_string((i - 1) / subgroup);
    // Every row gets the same value, "1", in dp.
    dp(i) = "1";
  }
  for (auto _ : state) {
    D x, y, failed, ccl, lcl, ucl, cum, px, py;
    kovex::yControlChart chart;
    chart.ZoneChartOutput(dy, dx, dp, "Average Moving Range>Pooled Std Dev", "2", false, 0, 2, 4, 8,
                          "", "", "1,2,3", x, y, failed, ccl, lcl, ucl, cum, px, py);
    benchmark::DoNotOptimize(y.data());
  }
}
void BM_ZoneIndividual(benchmark::State& state) {
  Zone(state, 1);
}
void BM_ZoneSubgroups(benchmark::State& state) {
  Zone(state, 5);
}
BENCHMARK(BM_ZoneIndividual)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoneSubgroups)->Unit(benchmark::kMillisecond);

}  // namespace
