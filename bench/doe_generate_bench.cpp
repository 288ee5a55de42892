// Design worksheet generation at the largest sizes the 16-bit run numbers
// allow.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "doe/yDOEGenerate.h"
#include "foundation/random.h"

namespace {

using kovex::Array;

struct Factors {
  Array<std::string> type, low, high, name;
  explicit Factors(int k) : type(1, k), low(1, k), high(1, k), name(1, k) {
    for (int j = 1; j <= k; ++j) {
      type(j) = "Numeric";
      low(j) = "10";
      high(j) = "20";
      name(j) = "X" + std::to_string(j);
    }
  }
};

// 7 factors, 128 runs, 250 replicates in one block, 2 centre points,
// randomised: 32,002 rows.
void BM_DOEGenOutput_128x250(benchmark::State& state) {
  kovex::yDOEGenerate gen;
  Factors f(7);
  kovex::Randomize(1.0);
  for (auto _ : state) {
    Array<std::string> m, h;
    gen.DOEGenOutput(7, 5, 250, 1, 2, true, f.type, f.low, f.high, f.name, m, h);
    benchmark::DoNotOptimize(m.data());
  }
}
BENCHMARK(BM_DOEGenOutput_128x250)->Unit(benchmark::kMillisecond);

// 48 runs, 600 replicates each a block, randomised: 28,800 rows, with 11
// and with all 47 factors.
void BM_DOEGenPBOutput_48x600(benchmark::State& state) {
  kovex::yDOEGenerate gen;
  const int k = static_cast<int>(state.range(0));
  Factors f(k);
  kovex::Randomize(1.0);
  for (auto _ : state) {
    Array<std::string> m, h;
    gen.DOEGenPBOutput(k, 48, 600, true, 0, true, f.type, f.low, f.high, f.name, m, h);
    benchmark::DoNotOptimize(m.data());
  }
}
BENCHMARK(BM_DOEGenPBOutput_48x600)->Arg(11)->Arg(47)->Unit(benchmark::kMillisecond);

}  // namespace
