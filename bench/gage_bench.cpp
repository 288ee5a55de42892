// Gage studies at 10^5 and 10^6 rows. The data are the same as those of
// bench/gage_bench.R (rows spread over the cells by a fixed permutation).
#include <benchmark/benchmark.h>

#include <string>

#include "msa/yGage.h"
#include "msa/yGageAtt.h"
#include "msa/yGageLB.h"

namespace {

using kovex::Array;

struct Crossed {
  Array<double> y;
  Array<std::string> part, op;
};

// n rows over parts x ops cells: row j (0-based) falls in cell
// ((j * 7919) mod n) mod (parts * ops).
Crossed MakeCrossed(long n, long parts, long ops) {
  Crossed d{Array<double>(1, n), Array<std::string>(1, n), Array<std::string>(1, n)};
  for (long j = 0; j < n; ++j) {
    long cell = ((j * 7919) % n) % (parts * ops);
    long a = cell / ops, b = cell % ops;
    d.part(j + 1) = "part-" + std::to_string(a);
    d.op(j + 1) = "op-" + std::to_string(b);
    d.y(j + 1) = 100 + 0.01 * a + 0.02 * b + ((j * 31) % 997) / 997.0;
  }
  return d;
}

void BM_GageCrossed(benchmark::State& state, const char* method) {
  Crossed d = MakeCrossed(state.range(0), state.range(1), state.range(2));
  kovex::yGage g;
  Array<double> an, vc;
  std::string err;
  for (auto _ : state) {
    g.GageCrossedOutput(d.y, d.part, d.op, "", "", method, an, vc, err);
    benchmark::DoNotOptimize(an);
  }
  if (!err.empty()) state.SkipWithError(err.c_str());
}
BENCHMARK_CAPTURE(BM_GageCrossed, Anova, "ANOVA")
    ->Args({100000, 10, 10})
    ->Args({100000, 100, 10})
    ->Args({1000000, 10000, 10})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GageCrossed, Ranges, "Xbar-R")
    ->Args({100000, 1000, 10})
    ->Unit(benchmark::kMillisecond);

void BM_GageCrossedPlot(benchmark::State& state) {
  Crossed d = MakeCrossed(state.range(0), state.range(1), state.range(2));
  kovex::yGage g;
  Array<double> px, pmy, ox, omy, opy, ny;
  Array<std::string> pmx, omx, np, no;
  for (auto _ : state) {
    g.GageCrossedPlotOutput(d.y, d.part, d.op, px, pmx, pmy, ox, omx, omy, opy, ny, np, no);
    benchmark::DoNotOptimize(ny);
  }
}
BENCHMARK(BM_GageCrossedPlot)->Args({100000, 1000, 10})->Unit(benchmark::kMillisecond);

// 10^5 rows over 100 parts at references 1..100 (part k at reference k).
void BM_GageLB(benchmark::State& state) {
  const long n = 100000, parts = 100;
  Array<double> y(1, n), ref(1, n);
  Array<std::string> part(1, n);
  for (long j = 0; j < n; ++j) {
    long k = ((j * 7919) % n) % parts;
    part(j + 1) = "P" + std::to_string(k + 1);
    ref(j + 1) = static_cast<double>(k + 1);
    y(j + 1) = ref(j + 1) * 1.001 + ((j * 31) % 997) / 9970.0;
  }
  kovex::yGageLB g;
  Array<double> lin, bias;
  std::string err;
  for (auto _ : state) {
    g.GageLBOutput(y, part, ref, "6", lin, bias, err);
    benchmark::DoNotOptimize(bias);
  }
  if (!err.empty()) state.SkipWithError(err.c_str());
}
BENCHMARK(BM_GageLB)->Unit(benchmark::kMillisecond);

// The attribute study: the eight parts of the reference example repeated,
// each repetition's reference values moved by 1e-9, so that every row has
// its own reference value (time grows as n log n).
void BM_GageAttribute(benchmark::State& state) {
  const long n = state.range(0);
  const double ref[8] = {9.94, 9.96, 9.98, 10.0, 10.02, 10.04, 10.06, 10.08};
  const double acc[8] = {0, 2, 5, 9, 13, 16, 19, 20};
  Array<std::string> part(1, n);
  Array<double> std(1, n), y(1, n), trials(1, n);
  for (long j = 0; j < n; ++j) {
    part(j + 1) = std::to_string(j % 8 + 1);
    std(j + 1) = ref[j % 8] + static_cast<double>(j / 8) * 1e-9;
    y(j + 1) = acc[j % 8];
    trials(j + 1) = 20;
  }
  kovex::yGageAtt g;
  Array<double> value, refs, z, fitted, prob;
  std::string err;
  for (auto _ : state) {
    g.GageAttributeOutput(part, std, y, trials, "Lower limit", 10.0, "Regression method", value,
                          refs, z, fitted, prob, err);
    benchmark::DoNotOptimize(value);
  }
  if (!err.empty()) state.SkipWithError(err.c_str());
}
BENCHMARK(BM_GageAttribute)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace
