// The graph classes on 10^6 values.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "descriptive/yBoxplot.h"
#include "descriptive/yHistogram.h"
#include "descriptive/yNormality.h"

namespace {

// 10^6 rows are shared by all three benchmarks.
constexpr long kRows = 1000000;

// Normal values with mean 50 and sd 10; each benchmark passes its own seed, so the columns differ
// but repeat from run to run.
kovex::DArray NormalColumn(long n, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> d(50, 10);
  kovex::DArray a(1, n);
  for (double& v : a)
    v = d(gen);
  return a;
}

void BM_HistogramOutput(benchmark::State& state) {
  kovex::yHistogram h;
  kovex::DArray dy = NormalColumn(kRows, 1);
  for (auto _ : state) {
    // Outputs are declared inside the loop, so every call starts from empty arrays.
    kovex::DArray gi, interval, frequency, normal;
    h.HistogramOutput(dy, gi, interval, frequency, normal);
    benchmark::DoNotOptimize(frequency.data());
  }
}
BENCHMARK(BM_HistogramOutput)->Unit(benchmark::kMillisecond);

void BM_NormTestOutput(benchmark::State& state) {
  kovex::yNormality t;
  kovex::DArray data = NormalColumn(kRows, 2);
  for (auto _ : state) {
    kovex::DArray value;
    t.NormTestOutput(data, value);
    benchmark::DoNotOptimize(value.data());
  }
}
BENCHMARK(BM_NormTestOutput)->Unit(benchmark::kMillisecond);

void BM_BoxplotOutput100Groups(benchmark::State& state) {
  kovex::DArray dy = NormalColumn(kRows, 3);
  kovex::Array<std::string> dx(1, kRows);
  std::mt19937 gen(4);
  // gen() % 100 gives labels "lot 0" to "lot 99" in random order, so up to 100 groups.
  for (std::string& s : dx)
    s = "lot " + std::to_string(gen() % 100);
  for (auto _ : state) {
    kovex::DArray x, y, ox, oy, nx, ny, my, ly;
    kovex::Array<std::string> lx;
    // A new yBoxplot is built on each iteration, so its construction is timed too.
    kovex::yBoxplot().BoxplotOutput(dy, dx, x, y, ox, oy, nx, ny, my, lx, ly);
    benchmark::DoNotOptimize(x.data());
  }
}
BENCHMARK(BM_BoxplotOutput100Groups)->Unit(benchmark::kMillisecond);

}  // namespace
