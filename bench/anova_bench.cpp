// One- and two-way analysis of variance on 10^6 rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "hypothesis/yANOVA1.h"
#include "hypothesis/yANOVA2.h"

namespace {

using kovex::Array;

constexpr long kRows = 1000000;

// Balanced layout of k1 x k2 cells over kRows rows, rows in random order.
struct Data {
  Array<double> y;
  Array<std::string> f1, f2;
};
Data Make(long k1, long k2) {
  std::mt19937_64 rng(7);
  std::vector<long> cell(kRows);
  for (long j = 0; j < kRows; ++j)
    cell[j] = j % (k1 * k2);
  std::shuffle(cell.begin(), cell.end(), rng);
  std::normal_distribution<double> noise(0, 1);
  Data d{Array<double>(1, kRows), Array<std::string>(1, kRows), Array<std::string>(1, kRows)};
  for (long j = 0; j < kRows; ++j) {
    long a = cell[j] / k2, b = cell[j] % k2;
    d.f1(j + 1) = "part-" + std::to_string(a);
    d.f2(j + 1) = "op-" + std::to_string(b);
    d.y(j + 1) = 100 + 0.01 * a + 0.02 * b + noise(rng);
  }
  return d;
}

void BM_OneANOVAOutput(benchmark::State& state) {
  Data d = Make(state.range(0), 1);
  kovex::yANOVA1 a;
  Array<double> table, rows;
  Array<std::string> labels;
  for (auto _ : state) {
    a.OneANOVAOutput(d.y, d.f1, 0.95, table, rows, labels);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_OneANOVAOutput)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_TwoANOVAOutput(benchmark::State& state) {
  Data d = Make(state.range(0), state.range(1));
  kovex::yANOVA2 a;
  Array<double> table, i1, i2;
  Array<std::string> u1, u2;
  std::string error;
  for (auto _ : state) {
    a.TwoANOVAOutput(d.y, d.f1, d.f2, false, 0.95, table, i1, i2, u1, u2, error);
    benchmark::DoNotOptimize(table.data());
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_TwoANOVAOutput)
    ->Args({10, 10})
    ->Args({1000, 10})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMillisecond);

void BM_TwoANOVAResOutput(benchmark::State& state) {
  Data d = Make(state.range(0), state.range(1));
  kovex::yANOVA2 a;
  Array<double> res, fit;
  for (auto _ : state) {
    a.TwoANOVAResOutput(d.y, d.f1, d.f2, false, res, fit);
    benchmark::DoNotOptimize(res.data());
  }
}
BENCHMARK(BM_TwoANOVAResOutput)->Args({10, 10})->Args({1000, 1000})->Unit(benchmark::kMillisecond);

}  // namespace
