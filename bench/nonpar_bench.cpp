// The product-limit and interval analyses and the merge of overlapping
// intervals at 10^5 and 10^6 rows (R timings on the same data: nonpar_bench.R).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "foundation/constants.h"
#include "lifedata_engine/yReliability.h"

namespace {

using kovex::Array;
constexpr double MV = kovex::MissingValue;

// n Weibull lifetimes (shape 1.5, scale 100) to one decimal, censored at 150.
void RightCensored(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA) {
  std::mt19937_64 gen(33);
  std::uniform_real_distribution<double> u(0, 1);
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n);
  for (long i = 1; i <= n; ++i) {
    double t = std::round(1000 * std::pow(-std::log(1 - u(gen)), 1 / 1.5)) / 10;
    SA(i) = t < 150 ? t : 150;
    EA(i) = t < 150 ? t : MV;
    FA(i) = 1;
  }
}

// The same lifetimes seen at inspections every 10 hours up to 150: the
// interval (10 j, 10 (j + 1)], or still running at 150.
void Inspections(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA) {
  RightCensored(n, SA, EA, FA);
  for (long i = 1; i <= n; ++i) {
    if (EA(i) == MV) continue;
    double j = std::floor(SA(i) / 10);
    SA(i) = 10 * j;
    EA(i) = 10 * (j + 1);
  }
}

void BM_NonParaR(benchmark::State& state) {
  Array<double> SA0, EA0, FA0;
  RightCensored(state.range(0), SA0, EA0, FA0);
  Array<double> NonPR, Harz, NonPara, SX, SY, SL, SU, FX, FY, FL, FU, HX, HY;
  kovex::yReliability r;
  for (auto _ : state) {
    Array<double> SA = SA0, EA = EA0, FA = FA0;  // the method sorts them
    r.NonParaR(SA, EA, FA, 0.95, NonPR, Harz, NonPara, SX, SY, SL, SU, FX, FY, FL, FU, HX, HY);
    benchmark::DoNotOptimize(NonPara.data());
  }
}
BENCHMARK(BM_NonParaR)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_NonParaA(benchmark::State& state) {
  Array<double> SA, EA, FA;
  Inspections(state.range(0), SA, EA, FA);
  Array<double> SEFS, ESSLU, NPA, hold = Array<double>::Of({MV}), X, Y, L, U, FX, FY, FL, FU;
  kovex::yReliability r;
  for (auto _ : state) {
    r.NonParaA(SA, EA, FA, 0.95, SEFS, ESSLU, NPA, hold, X, Y, L, U, FX, FY, FL, FU);
    benchmark::DoNotOptimize(ESSLU.data());
  }
}
BENCHMARK(BM_NonParaA)->Arg(100000)->Unit(benchmark::kMillisecond);

// Intervals of random start (0 to 10^6) and length (0 to 30): about half the
// rows overlap another.
void BM_HandleOverlap(benchmark::State& state) {
  long n = state.range(0);
  std::mt19937_64 gen(34);
  std::uniform_real_distribution<double> u(0, 1);
  Array<double> SA0(1, n), EA0(1, n), FA0(1, n);
  for (long i = 1; i <= n; ++i) {
    SA0(i) = std::round(1e6 * u(gen));
    EA0(i) = SA0(i) + std::round(30 * u(gen));
    FA0(i) = 1;
  }
  kovex::yReliability r;
  for (auto _ : state) {
    // Fresh copies of the rows (the call replaces them), outside the timing.
    state.PauseTiming();
    Array<double> SA = SA0, EA = EA0, FA = FA0;
    state.ResumeTiming();
    r.HandleOverlap(SA, EA, FA);
    benchmark::DoNotOptimize(SA.data());
  }
}
BENCHMARK(BM_HandleOverlap)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
