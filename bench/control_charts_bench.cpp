// Control charts and the tests for special causes on large columns.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "spc/yControlChart.h"
#include "spc/yControlTest.h"

namespace {

using D = kovex::Array<double>;
using S = kovex::Array<std::string>;

// Rows in each generated column; the p chart uses a tenth of them.
constexpr long kRows = 1000000;

D Normal(long n, unsigned seed, double mean = 10, double sd = 1) {
  // Seeded draws, so each benchmark sees the same values on every run.
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> z(mean, sd);
  D a(1, n);
  for (long i = 1; i <= n; ++i)
    a(i) = z(gen);
  return a;
}

// Values dy, labels dx that group the rows into subgroups or samples, and phase labels dp, as each
// benchmark fills them.
struct Columns {
  D dy;
  S dx, dp;
};

void Chart(benchmark::State& state, const std::string& type, const Columns& c,
           const std::string& estimate, const std::vector<std::string>& k,
           const std::string& mr = "", const std::string& weight = "") {
  // The method only reads dy, dx and dp.
  D& dy = const_cast<D&>(c.dy);
  S& dx = const_cast<S&>(c.dx);
  S& dp = const_cast<S&>(c.dp);
  for (auto _ : state) {
    // The outputs and the chart object are new on every pass, so no result of an earlier call is
    // reused.
    D DataX, DataY, CCL, LCL, UCL, PhaseX, PhaseY;
    S FailedTest;
    kovex::yControlChart chart;
    chart.ControlChartOutput(type, dy, dx, dp, DataX, DataY, CCL, LCL, UCL, PhaseX, PhaseY,
                             FailedTest, "1,2,3", "", "", estimate, k[0], k[1], k[2], k[3], k[4],
                             k[5], k[6], k[7], "", "", mr, "", weight);
    benchmark::DoNotOptimize(UCL.data());
  }
}

// One entry for each of the eight k slots that ControlChartOutput takes; kNoTests holds eight
// empty strings for the charts run without them.
const std::vector<std::string> kAllTests = {"3", "9", "6", "14", "2", "4", "15", "8"};
const std::vector<std::string> kNoTests(8);

// Subgroups of 5, two phases of half a million rows each.
void BM_Xbar(benchmark::State& state) {
  Columns c{Normal(kRows, 1), S(1, kRows), S(1, kRows)};
  for (long i = 1; i <= kRows; ++i) {
    c.dx(i) = std::to_string((i - 1) / 5);
    // The phase changes at row 500,001, which starts subgroup 100,000, so no subgroup straddles
    // the two phases.
    c.dp(i) = i <= kRows / 2 ? "before" : "after";
  }
  Chart(state, "XBAR", c, "Pooled Std Dev", kAllTests);
}
BENCHMARK(BM_Xbar)->Unit(benchmark::kMillisecond);

Columns Individual() {
  Columns c{Normal(kRows, 2), S(1, kRows), S(1, kRows)};
  for (long i = 1; i <= kRows; ++i) {
    // Every row gets a label of its own and all rows share one phase, the layout used by the
    // individual and EWMA charts.
    c.dx(i) = std::to_string(i);
    c.dp(i) = "1";
  }
  return c;
}

void BM_Individual(benchmark::State& state) {
  Chart(state, "INDIVIDUAL", Individual(), "Average Moving Range", kNoTests, "2");
}
BENCHMARK(BM_Individual)->Unit(benchmark::kMillisecond);

void BM_Ewma(benchmark::State& state) {
  Chart(state, "EWMA", Individual(), "Average Moving Range", kNoTests, "2", "0.2");
}
BENCHMARK(BM_Ewma)->Unit(benchmark::kMillisecond);

void BM_PChart(benchmark::State& state) {
  const long n = kRows / 10;
  std::mt19937_64 gen(3);
  // Binomial counts with mean 200 x 0.05 = 10, each row labelled with the 200 trials it was drawn
  // from.
  std::binomial_distribution<int> defects(200, 0.05);
  Columns c{D(1, n), S(1, n), S(1, n)};
  for (long i = 1; i <= n; ++i) {
    c.dy(i) = defects(gen);
    c.dx(i) = "200";
    c.dp(i) = "1";
  }
  Chart(state, "PChart", c, "", kAllTests);
}
BENCHMARK(BM_PChart)->Unit(benchmark::kMillisecond);

void BM_CCTest(benchmark::State& state) {
  D x = Normal(kRows, 4, 0, 1), c(1, kRows), l(1, kRows), u(1, kRows);
  S dp(1, kRows);
  for (long i = 1; i <= kRows; ++i) {
    // Limits of -1 and 1 around standard normal points leave about 32 % of the points beyond a
    // limit.
    l(i) = -1;
    u(i) = 1;
    dp(i) = "0";
  }
  for (auto _ : state) {
    S failed;
    kovex::yControlTest t;
    t.CCTest(c, l, u, x, dp, failed, "3", "1000", "6", "14", "2", "4", "15", "8");
    benchmark::DoNotOptimize(failed.data());
  }
}
BENCHMARK(BM_CCTest)->Unit(benchmark::kMillisecond);

}  // namespace
