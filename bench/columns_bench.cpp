// Shared column routines on columns of 10^6 rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "foundation/array.h"
#include "foundation/distinct.h"
#include "foundation/sorting.h"
#include "foundation/statistics.h"

namespace {

// Rows in every column, and how many values LevelColumn draws from.
constexpr long kRows = 1000000;
constexpr long kDistinct = 100000;

kovex::Array<double> RandomColumn(long n, uint32_t seed) {
  // A fixed seed gives the same column on every run, with values uniform over [0, 1000).
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(0.0, 1000.0);
  kovex::Array<double> a(1, n);
  for (long i = 1; i <= n; ++i)
    a(i) = u(gen);
  return a;
}

// 10^6 rows drawn from 10^5 distinct values.
kovex::Array<double> LevelColumn(uint32_t seed) {
  std::mt19937_64 gen(seed);
  std::uniform_int_distribution<long> pick(0, kDistinct - 1);
  kovex::Array<double> a(1, kRows);
  // The values are halves from 0 to 49999.5, each exactly representable. With ten draws per value
  // on average, nearly all 10^5 values occur, most of them repeated.
  for (long i = 1; i <= kRows; ++i)
    a(i) = static_cast<double>(pick(gen)) * 0.5;
  return a;
}

// 1, 2, ..., n/2, n/2, ..., 2, 1.
kovex::Array<double> OrganPipe(long n) {
  kovex::Array<double> a(1, n);
  // For n = 6 this gives 1, 2, 3, 3, 2, 1; for odd n = 5 it gives 1, 2, 3, 2, 1.
  for (long i = 1; i <= n; ++i)
    a(i) = static_cast<double>(i <= n / 2 ? i : n - i + 1);
  return a;
}

void BM_GetUniqueS(benchmark::State& state) {
  kovex::Array<double> levels = LevelColumn(7);
  kovex::Array<std::string> labels(1, kRows);
  // Doubling undoes the 0.5 step, so the labels name the same levels as the numeric column: 3.5
  // becomes "PN-7".
  for (long i = 1; i <= kRows; ++i)
    labels(i) = "PN-" + std::to_string(static_cast<long>(levels(i) * 2));
  for (auto _ : state) {
    kovex::Array<std::string> u;
    kovex::GetUniqueS(labels, u);
    benchmark::DoNotOptimize(u.data());
  }
}
BENCHMARK(BM_GetUniqueS)->Unit(benchmark::kMillisecond);

void BM_GetUniqueD(benchmark::State& state) {
  kovex::Array<double> a = LevelColumn(11);
  for (auto _ : state) {
    kovex::Array<double> u;
    kovex::GetUniqueD(a, u);
    benchmark::DoNotOptimize(u.data());
  }
}
BENCHMARK(BM_GetUniqueD)->Unit(benchmark::kMillisecond);

void BM_GetMode(benchmark::State& state) {
  kovex::Array<double> a = LevelColumn(3);
  for (auto _ : state)
    benchmark::DoNotOptimize(kovex::GetMode(a));
}
BENCHMARK(BM_GetMode)->Unit(benchmark::kMillisecond);

void SortCopies(benchmark::State& state, const kovex::Array<double>& keys) {
  // A second column of the same length, passed to QuickSortD1 with the keys.
  kovex::Array<double> companion(1, keys.UBound());
  for (auto _ : state) {
    // Copies of the unsorted keys are made while the timer is paused. Each call therefore sorts
    // the same input order rather than whatever an earlier pass left, and the copying is not
    // counted.
    state.PauseTiming();
    kovex::Array<double> k = keys, c = companion;
    state.ResumeTiming();
    kovex::QuickSortD1(k, c, 0, 0, true);
    benchmark::DoNotOptimize(k.data());
  }
}

void BM_QuickSortD1_Random(benchmark::State& state) {
  SortCopies(state, RandomColumn(kRows, 5));
}
BENCHMARK(BM_QuickSortD1_Random)->Unit(benchmark::kMillisecond);

void BM_QuickSortD1_OrganPipe(benchmark::State& state) {
  SortCopies(state, OrganPipe(kRows));
}
BENCHMARK(BM_QuickSortD1_OrganPipe)->Unit(benchmark::kMillisecond);

void BM_GetMedian(benchmark::State& state) {
  kovex::Array<double> a = RandomColumn(kRows, 9);
  for (auto _ : state)
    benchmark::DoNotOptimize(kovex::GetMedian(a));
}
BENCHMARK(BM_GetMedian)->Unit(benchmark::kMillisecond);

}  // namespace
