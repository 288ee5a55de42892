// Main-effects, interaction and cube plots over large run tables.
#include <benchmark/benchmark.h>

#include <string>

#include "doe/yFactorial.h"

namespace {

using kovex::Array;

struct Runs {
  Array<double> dy, dc;
  Array<std::string> dx, name, low, high;
  // n runs of k factors: settings "10" / "20" by a fixed pseudo-random pattern,
  // every 50th run a centre point at "15".
  Runs(long n, int k) : dy(1, n), dc(1, n), dx(1, n, 1, k), name(1, k), low(1, k), high(1, k) {
    // One generator state runs through all rows and factors, so the factor columns differ from
    // each other.
    unsigned s = 12345;
    for (long i = 1; i <= n; ++i) {
      // Rows 50, 100, 150 and so on are centre points, 2% of the runs.
      const bool centre = i % 50 == 0;
      // dc is 0 for a centre point and 1 for a corner run.
      dc(i) = centre ? 0 : 1;
      for (int j = 1; j <= k; ++j) {
        s = s * 1103515245u + 12345u;
        // Bit 16 of the new state picks the high or the low setting.
        dx(i, j) = centre ? "15" : (s >> 16 & 1) ? "20" : "10";
      }
      // Bits 8 to 17 of the last state give 0 to 1023, so dy runs from 0 to 102.3.
      dy(i) = static_cast<double>(s >> 8 & 1023) / 10.0;
    }
    for (int j = 1; j <= k; ++j) {
      name(j) = "X" + std::to_string(j);
      low(j) = "10";
      high(j) = "20";
    }
  }
};

void BM_CubeOutput_8x1e5(benchmark::State& state) {
  // The table is built once, before the timed loop.
  Runs r(100000, 8);
  kovex::yFactorial f;
  for (auto _ : state) {
    Array<std::string> cx, cy, px, py, pl, lx, ly, ll;
    // Every cube output comes back as text.
    f.CubeOutput(r.dy, r.dx, r.dc, r.name, r.low, r.high, cx, cy, px, py, pl, lx, ly, ll);
    benchmark::DoNotOptimize(pl.data());
  }
}
BENCHMARK(BM_CubeOutput_8x1e5)->Unit(benchmark::kMillisecond);

void BM_InteractionsOutput_11x1e5(benchmark::State& state) {
  // 11 factors make 55 pairs for the interaction plot.
  Runs r(100000, 11);
  kovex::yFactorial f;
  for (auto _ : state) {
    Array<double> px, y1, y2, y1c, y2c, gy, gx, ax, ay, axis, lx, ly;
    Array<std::string> labels;
    f.InteractionsOutput(r.dy, r.dx, r.dc, r.name, r.low, r.high, px, y1, y2, y1c, y2c, gy, gx, ax,
                         ay, axis, lx, ly, labels);
    benchmark::DoNotOptimize(y1.data());
  }
}
BENCHMARK(BM_InteractionsOutput_11x1e5)->Unit(benchmark::kMillisecond);

void BM_MainEffectsOutput_11x1e6(benchmark::State& state) {
  // Ten times the rows of the other two benchmarks, with the same 11 factors.
  Runs r(1000000, 11);
  kovex::yFactorial f;
  for (auto _ : state) {
    Array<std::string> x, xm;
    Array<double> y, yc, ym;
    f.MainEffectsOutput(r.dy, r.dx, r.dc, r.name, r.low, r.high, x, y, yc, xm, ym);
    benchmark::DoNotOptimize(y.data());
  }
}
BENCHMARK(BM_MainEffectsOutput_11x1e6)->Unit(benchmark::kMillisecond);

}  // namespace
