// One- and two-way analysis of variance on 10^4 to 10^6 rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "hypothesis/yANOVA1.h"
#include "hypothesis/yANOVA2.h"

namespace {

using kovex::Array;

constexpr long kRows = 1000000;

// Balanced layout of k1 x k2 cells over `rows` rows (kRows by default),
// rows in random order. With additive, exactly additive: whole numbers, each
// cell's scatter summing to 0 (pairs +-u), so the interaction is exactly 0.
struct Data {
  Array<double> y;
  Array<std::string> f1, f2;
};
Data Make(long k1, long k2, long rows = kRows, bool additive = false) {
  std::mt19937_64 rng(7);
  std::vector<long> cell(rows);
  for (long j = 0; j < rows; ++j)
    cell[j] = j % (k1 * k2);
  std::shuffle(cell.begin(), cell.end(), rng);
  std::normal_distribution<double> noise(0, 1);
  std::vector<double> pending(k1 * k2, 0);
  Data d{Array<double>(1, rows), Array<std::string>(1, rows), Array<std::string>(1, rows)};
  for (long j = 0; j < rows; ++j) {
    long a = cell[j] / k2, b = cell[j] % k2;
    d.f1(j + 1) = "part-" + std::to_string(a);
    d.f2(j + 1) = "op-" + std::to_string(b);
    if (additive) {
      double& p = pending[cell[j]];
      const double u = p != 0 ? -p : 1 + std::fabs(std::round(10 * noise(rng)));
      p = p != 0 ? 0 : u;
      d.y(j + 1) = 1000 + 3 * a + 7 * b + u;
    } else {
      d.y(j + 1) = 100 + 0.01 * a + 0.02 * b + noise(rng);
    }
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

// Args: k1, k2, rows, and 1 for an exactly additive table.
void BM_TwoANOVAOutput(benchmark::State& state) {
  Data d = Make(state.range(0), state.range(1), state.range(2), state.range(3) != 0);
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
    ->Args({10, 10, 10000, 0})
    ->Args({10, 10, 100000, 0})
    ->Args({10, 10, kRows, 0})
    ->Args({1000, 10, kRows, 0})
    ->Args({1000, 1000, kRows, 0})
    ->Args({10, 10, kRows, 1})
    ->Args({1000, 100, kRows, 1})
    ->Unit(benchmark::kMillisecond);

// Args: k1, k2, rows, Additive, and the rows left out of the balanced layout
// (its last ones, so that the cells differ in size).
void BM_TwoANOVAResOutput(benchmark::State& state) {
  Data d = Make(state.range(0), state.range(1), state.range(2));
  const long rows = state.range(2) - state.range(4);
  d.y.ReDimPreserve(rows);
  d.f1.ReDimPreserve(rows);
  d.f2.ReDimPreserve(rows);
  kovex::yANOVA2 a;
  Array<double> res, fit;
  for (auto _ : state) {
    a.TwoANOVAResOutput(d.y, d.f1, d.f2, state.range(3) != 0, res, fit);
    benchmark::DoNotOptimize(res.data());
  }
}
BENCHMARK(BM_TwoANOVAResOutput)
    ->Args({10, 10, 10000, 0, 0})
    ->Args({10, 10, kRows, 0, 0})
    ->Args({10, 10, kRows, 1, 0})
    ->Args({1000, 1000, kRows, 0, 0})
    ->Args({10, 10, kRows, 0, 1})
    ->Args({10, 10, kRows, 1, 1})
    ->Args({1000, 10, kRows, 1, 1})
    ->Unit(benchmark::kMillisecond);

// The additive residuals of `rows` rows whose levels of both factors are
// drawn at random from `levels` each (args: levels, rows): most cells hold
// one row or none, and every level meets many of the other factor's.
void BM_TwoANOVAResOutputManyLevels(benchmark::State& state) {
  const long levels = state.range(0), rows = state.range(1);
  std::mt19937_64 rng(2);
  std::normal_distribution<double> noise(0, 1);
  Data d{Array<double>(1, rows), Array<std::string>(1, rows), Array<std::string>(1, rows)};
  for (long j = 1; j <= rows; ++j) {
    d.f1(j) = "a" + std::to_string(rng() % static_cast<unsigned long>(levels));
    d.f2(j) = "b" + std::to_string(rng() % static_cast<unsigned long>(levels));
    d.y(j) = 100 + noise(rng);
  }
  kovex::yANOVA2 a;
  Array<double> res, fit;
  for (auto _ : state) {
    a.TwoANOVAResOutput(d.y, d.f1, d.f2, true, res, fit);
    benchmark::DoNotOptimize(res.data());
  }
}
BENCHMARK(BM_TwoANOVAResOutputManyLevels)
    ->Args({1000, 100000})
    ->Args({4000, 100000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
