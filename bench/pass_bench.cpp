// Power and sample size: the two series, a 20 x 20 grid of two-sample t
// sample sizes, the alternative-proportion scans and the ANOVA difference
// search.
#include <benchmark/benchmark.h>

#include <string>

#include "power/yPASS.h"
#include "power/yPASS_seam.h"

namespace {

using kovex::Array;
using kovex::yPASS;
using kovex::yPASSProbe;

// "first, first + step, ..." with count items.
std::string List(double first, double step, int count) {
  std::string s;
  for (int i = 0; i < count; ++i)
    s += (i ? "," : "") + std::to_string(first + i * step);
  return s;
}

void BM_NonCentralTCdf(benchmark::State& state) {
  yPASS pass;
  for (auto _ : state)
    benchmark::DoNotOptimize(yPASSProbe::NonCentralTCdf(pass, 2, 30, 3));
}
BENCHMARK(BM_NonCentralTCdf);

void BM_NonCentralFCdf(benchmark::State& state) {
  yPASS pass;
  for (auto _ : state)
    benchmark::DoNotOptimize(yPASSProbe::NonCentralFCdf(pass, 3, 3, 40, 20));
}
BENCHMARK(BM_NonCentralFCdf);

// 400 sample-size searches: differences 0.3 to 2.2, powers 0.5 to 0.975.
void BM_TwoTSampleSizeGrid(benchmark::State& state) {
  yPASS pass;
  const std::string diff = List(0.3, 0.1, 20), power = List(0.5, 0.025, 20);
  Array<double> r;
  for (auto _ : state) {
    pass.PASSTwoTOutput("1", "", diff, power, 1, "Not equals", 0.05, r);
    benchmark::DoNotOptimize(r.data());
  }
}
BENCHMARK(BM_TwoTSampleSizeGrid)->Unit(benchmark::kMillisecond);

// One row whose size no pair of candidates encloses: both scans run to 0 and 1.
void BM_OnePAlternativeScans(benchmark::State& state) {
  yPASS pass;
  Array<double> r;
  for (auto _ : state) {
    pass.PASSOnePOutput("2", "0.001", "", "0.8", 0.5, "Not equals", 0.05, r);
    benchmark::DoNotOptimize(r.data());
  }
}
BENCHMARK(BM_OnePAlternativeScans)->Unit(benchmark::kMicrosecond);

// Ten difference searches, sizes 5 to 50 per level.
void BM_AnovaDifference(benchmark::State& state) {
  yPASS pass;
  const std::string sizes = List(5, 5, 10);
  Array<double> r;
  for (auto _ : state) {
    pass.PASSOneANOVAOutput("2", sizes, "", "0.8", 1, 0.05, 4, r);
    benchmark::DoNotOptimize(r.data());
  }
}
BENCHMARK(BM_AnovaDifference)->Unit(benchmark::kMillisecond);

}  // namespace
