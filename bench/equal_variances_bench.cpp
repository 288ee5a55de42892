// Tests for equal variances on large label columns: 10^6 rows split into
// 2 groups (F test) or 10 to 10^4 groups (Bartlett, Levene).
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/array.h"
#include "hypothesis/yHTest.h"

namespace {

using kovex::Array;

// dy holds one value per row and dx the group label of that row.
struct Columns {
  Array<double> dy;
  Array<std::string> dx;
};

Columns MakeColumns(long rows, long groups) {
  Columns c{Array<double>(1, rows), Array<std::string>(1, rows)};
  // A 64-bit linear congruential step with a fixed start, so every benchmark builds the same
  // values.
  unsigned long long state = 12345;
  for (long i = 1; i <= rows; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits divided by 2^53 give a value in [0, 1), scaled here to [0, 100).
    c.dy(i) = static_cast<double>(state >> 11) / 9007199254740992.0 * 100.0;
    // With 2 groups, 7919 is odd, so odd rows get "part-1" and even rows "part-0"; with 10,000
    // groups, 10^6 rows give about 100 rows per group.
    c.dx(i) = "part-" + std::to_string((i * 7919) % groups);
  }
  return c;
}

void BM_FTestOutput(benchmark::State& state) {
  Columns c = MakeColumns(state.range(0), 2);
  kovex::yHTest t;
  Array<double> value;
  Array<std::string> category;
  // The outputs live outside the loop and are refilled by each call.
  for (auto _ : state)
    t.FTestOutput(c.dy, c.dx, 0.95, value, category);
}
BENCHMARK(BM_FTestOutput)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_BarlettOutput(benchmark::State& state) {
  Columns c = MakeColumns(1000000, state.range(0));
  kovex::yHTest t;
  Array<double> value;
  Array<std::string> category;
  for (auto _ : state)
    t.BarlettOutput(c.dy, c.dx, 0.95, value, category);
}
// 10 groups give 100,000 rows each, and 10,000 groups give 100 rows each.
BENCHMARK(BM_BarlettOutput)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LeveneOutput(benchmark::State& state) {
  Columns c = MakeColumns(1000000, state.range(0));
  kovex::yHTest t;
  Array<double> value;
  Array<std::string> category;
  for (auto _ : state)
    t.LeveneOutput(c.dy, c.dx, 0.95, value, category);
}
BENCHMARK(BM_LeveneOutput)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
