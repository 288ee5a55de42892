// Order statistics and the analyses built on them, on data R and NumPy can
// rebuild exactly (see order_statistics_bench.R / .py): value i is
// ((i * 7919) mod 1000003) / 1000, so on a grid of 0.001 with ties at 10^7;
// group of row i is (i * 104729) mod g.
#include <benchmark/benchmark.h>

#include <string>

#include "descriptive/yBoxCox.h"
#include "descriptive/yDStat.h"
#include "descriptive/yHistogram.h"
#include "foundation/confidence.h"
#include "foundation/statistics.h"
#include "foundation/yRegression.h"
#include "hypothesis/yHTest.h"

namespace {

using kovex::Array;

// Row i holds ((i * 7919) mod 1000003) / 1000, computed in long before the division. For i = 1
// that is 7.919, and for i = 127 it is 1005713 - 1000003 = 5710, so 5.71. Row i and row i +
// 1000003 get the same value.
Array<double> Values(long n) {
  Array<double> a(1, n);
  for (long i = 1; i <= n; ++i)
    a(i) = static_cast<double>((i * 7919) % 1000003) / 1000.0;
  return a;
}

// Gives at most g distinct labels. With g = 5, row 1 gets 104729 mod 5 = 4, so G4, and row 2 gets
// G3.
Array<std::string> Groups(long n, long g) {
  Array<std::string> x(1, n);
  for (long i = 1; i <= n; ++i)
    x(i) = "G" + std::to_string((i * 104729) % g);
  return x;
}

// The three public calls, each from its own copy.
void BM_MedianQ1Q3(benchmark::State& state) {
  // Built once, before timing starts, and never rebuilt inside the loop.
  Array<double> a = Values(state.range(0));
  for (auto _ : state) {
    // Each quartile's result is kept live separately, so none of the three calls can be dropped.
    benchmark::DoNotOptimize(kovex::GetQ1(a));
    benchmark::DoNotOptimize(kovex::GetMedian(a));
    benchmark::DoNotOptimize(kovex::GetQ3(a));
  }
}
BENCHMARK(BM_MedianQ1Q3)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// The three from one copy.
void BM_GetQuartiles(benchmark::State& state) {
  Array<double> a = Values(state.range(0));
  double q1, m, q3;
  for (auto _ : state) {
    // Fills q1, m and q3 through reference arguments. Only q3 is passed to DoNotOptimize.
    kovex::GetQuartiles(a, q1, m, q3);
    benchmark::DoNotOptimize(q3);
  }
}
BENCHMARK(BM_GetQuartiles)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_DesStatOutput(benchmark::State& state) {
  Array<double> a = Values(state.range(0)), out;
  kovex::yDStat d;
  for (auto _ : state) {
    // Writes into the same out array on every iteration.
    d.DesStatOutput(a, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_DesStatOutput)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_MoodsFiveGroups(benchmark::State& state) {
  const long n = state.range(0);
  Array<double> a = Values(n), vi, v;
  Array<std::string> g = Groups(n, 5), cat;
  kovex::yHTest h;
  // Passed to MoodsMOutput on each call and not read afterwards.
  bool lt6 = false;
  for (auto _ : state) {
    h.MoodsMOutput(a, g, vi, v, cat, lt6);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_MoodsFiveGroups)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_LeveneTenGroups(benchmark::State& state) {
  const long n = state.range(0);
  Array<double> a = Values(n), v;
  Array<std::string> g = Groups(n, 10), cat;
  kovex::yHTest h;
  for (auto _ : state) {
    // Ten groups at level 0.95. The group labels come from Groups with g = 10.
    h.LeveneOutput(a, g, 0.95, v, cat);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_LeveneTenGroups)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_KruskalFiveGroups(benchmark::State& state) {
  const long n = state.range(0);
  Array<double> a = Values(n), vi, v;
  Array<std::string> g = Groups(n, 5), cat;
  kovex::yHTest h;
  for (auto _ : state) {
    h.KruskalWOutput(a, g, vi, v, cat);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_KruskalFiveGroups)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Design: constant column and 9 columns (i * m_j) mod 1000003 / 1000.
Array<double> Design(long n, long p) {
  // Column j reads mult[j - 1], so p must be at most 10. Column 2 uses 7919 and so equals the
  // Values column.
  const long mult[] = {0,         7919,       104729,   1299709,  15485863,
                       179424673, 2038074743, 32452843, 49979687, 86028121};
  Array<double> x(1, n, 1, p);
  for (long i = 1; i <= n; ++i) {
    x(i, 1) = 1;
    for (long j = 2; j <= p; ++j)
      x(i, j) = static_cast<double>((i * mult[j - 1]) % 1000003) / 1000.0;
  }
  return x;
}

void BM_GetVIF(benchmark::State& state) {
  const long n = state.range(0), p = 10;
  Array<double> x = Design(n, p), vif;
  kovex::yRegression r;
  for (auto _ : state) {
    r.GetVIF(x, true, vif);
    benchmark::DoNotOptimize(vif.data());
  }
}
BENCHMARK(BM_GetVIF)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_HistogramValues(benchmark::State& state) {
  Array<double> a = Values(state.range(0)), gi, interval, freq, normal;
  kovex::yHistogram h;
  for (auto _ : state) {
    // Resets gi to an empty array before each call. That way every call starts from the same empty
    // gi, not from whatever an earlier call left in it.
    gi = Array<double>();
    h.HistogramOutput(a, gi, interval, freq, normal);
    benchmark::DoNotOptimize(freq.data());
  }
}
BENCHMARK(BM_HistogramValues)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One fit of the same design: response sum of j/2 x column j plus
// ((i * 7919) mod 1000) / 1000.
void BM_RegOutputDesign(benchmark::State& state) {
  const long n = state.range(0), p = 10;
  Array<double> x = Design(n, p), y(1, n, 1, 1), coef, se, t, pv, fit, res, main;
  for (long i = 1; i <= n; ++i) {
    // For row 1 this gives 919 / 1000 = 0.919, plus 0.5 j x(1, j) for each column j from 2 to 10.
    double s = static_cast<double>((i * 7919) % 1000) / 1000.0;
    for (long j = 2; j <= p; ++j)
      s += 0.5 * static_cast<double>(j) * x(i, j);
    y(i, 1) = s;
  }
  kovex::yRegression r;
  for (auto _ : state) {
    r.RegOutput(y, x, coef, se, t, pv, fit, res, main, true);
    benchmark::DoNotOptimize(main.data());
  }
}
BENCHMARK(BM_RegOutputDesign)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Single observations (distinct labels); the counter gives the lambdas
// evaluated, for a time per lambda.
void BM_BoxcoxValues(benchmark::State& state) {
  const long n = state.range(0);
  Array<double> a = Values(n), dataX, dataY, transformed;
  Array<std::string> labels(1, n);
  for (long i = 1; i <= n; ++i)
    labels(i) = std::to_string(i);
  kovex::yBoxCox bc;
  double lambda = 0, minSD = 0, cisd = 0, lo = 0, hi = 0;
  for (auto _ : state) {
    // The same inputs are passed on every iteration. The lambda, SD and interval outputs are
    // overwritten each time.
    bc.BoxcoxOutput(a, labels, false, "", lambda, minSD, cisd, lo, hi, dataX, dataY, transformed);
    benchmark::DoNotOptimize(transformed.data());
  }
  // Reads dataX from the last timed call, so it counts only that call's lambdas.
  state.counters["lambdas"] = static_cast<double>(dataX.size());
}
BENCHMARK(BM_BoxcoxValues)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
