// Normal, binomial and Poisson capability with their charts. The data come
// from formulas that bench/capability_bench.R repeats, so R can be timed on
// the same columns.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "foundation/array.h"
#include "spc/yCapability.h"
#include "spc/yCapabilityB.h"
#include "spc/yCapabilityP.h"

namespace {

using D = kovex::Array<double>;
using S = kovex::Array<std::string>;

// Ten to the sixth rows, which Subgroups splits into 200,000 subgroups of 5.
constexpr long kRows = 1000000;

// Measurements around 10 with a wandering subgroup mean; subgroups of 5.
D Measurements() {
  D y(1, kRows);
  // Each value is 10, plus a fraction in [0, 1) from (7919 i) mod 1000003, plus 0.2 sin of the
  // subgroup index. The integer division (i - 1) / 5 gives all five rows of a subgroup the same
  // shift. Row 1 gives 10 + 7919/1000003 + 0.2 sin 0 ≈ 10.0079, and rows 6 to 10 all share 0.2 sin
  // 1 ≈ 0.168.
  for (long i = 1; i <= kRows; ++i)
    y(i) = 10 + static_cast<double>((i * 7919) % 1000003) / 1000003 +
           0.2 * std::sin(static_cast<double>((i - 1) / 5));
  return y;
}

S Subgroups() {
  S g(1, kRows);
  // Row i goes to subgroup (i - 1) / 5 as text, so rows 1 to 5 are "0" and row 10^6 is "199999",
  // the same grouping that Measurements shifts by.
  for (long i = 1; i <= kRows; ++i)
    g(i) = std::to_string((i - 1) / 5);
  return g;
}

void Capability(benchmark::State& state, bool bw) {
  D dy = Measurements();
  S dx = Subgroups();
  for (auto _ : state) {
    D cap;
    // The flag is set again on every pass, so each call starts with it at bw whatever an earlier
    // call did with it.
    bool flag = bw;
    // A new object on every pass keeps state from carrying between timed calls.
    kovex::yCapability c;
    c.CapabilityOutput(dy, dx, "Average Moving Range", "Pooled Std Dev", "", "11.2", "9.8", "10.5",
                       "", "", "", "", "", "", "", cap, flag);
    benchmark::DoNotOptimize(cap.data());
  }
}
void BM_CapabilityOutput(benchmark::State& state) {
  Capability(state, false);
}
void BM_CapabilityOutputBW(benchmark::State& state) {
  Capability(state, true);
}
BENCHMARK(BM_CapabilityOutput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CapabilityOutputBW)->Unit(benchmark::kMillisecond);

void BM_CapabilityChartoutput(benchmark::State& state) {
  D dy = Measurements();
  S dx = Subgroups();
  for (auto _ : state) {
    D x, y, within, overall, limit, lsl, usl, target;
    kovex::yCapability c;
    // The three numbers are fixed here rather than taken from a CapabilityOutput result, so this
    // benchmark times the chart alone.
    c.CapabilityChartoutput(dy, dx, "11.2", "9.8", "10.5", 10.5, 0.29, 0.33, x, y, within, overall,
                            limit, lsl, usl, target);
    benchmark::DoNotOptimize(y.data());
  }
}
BENCHMARK(BM_CapabilityChartoutput)->Unit(benchmark::kMillisecond);

// Binomial samples: sizes 100..10099 (all different, so 2 x 10^4 F
// quantiles) about 2 % defective, or 10^5 samples of 200.
void BM_CapabilityBPlotOutputRate(benchmark::State& state) {
  const long n = 10000;
  D dy(1, n), dxN(1, n);
  // 7919 shares no factor with 10^4, so (7919 i) mod 10^4 runs through every residue once for i =
  // 1 to 10^4 and every size is distinct. Row 1 has size 100 + 7919 = 8019 and floor(160.38) + 1 =
  // 161 defectives.
  for (long i = 1; i <= n; ++i) {
    dxN(i) = static_cast<double>(100 + (i * 7919) % n);
    dy(i) = std::floor(0.02 * dxN(i)) + static_cast<double>(i % 5);
  }
  for (auto _ : state) {
    D cx, cy, ca, cl, cu, pd, r1, r2, rl, ru, bx, bo, be;
    S label;
    kovex::yCapabilityB b;
    b.CapabilityBPlotOutput(dy, dxN, "", "", cx, cy, ca, cl, cu, pd, r1, r2, rl, ru, bx, bo, be,
                            label);
    benchmark::DoNotOptimize(ru.data());
  }
}
BENCHMARK(BM_CapabilityBPlotOutputRate)->Unit(benchmark::kMillisecond);

void BM_CapabilityBPlotOutputEqual(benchmark::State& state) {
  const long n = 100000;
  D dy(1, n), dxN(1, n);
  // 31 and 13 are coprime, so the counts cycle through 0 to 12 every 13 rows; row 1 gets 5.
  for (long i = 1; i <= n; ++i) {
    dxN(i) = 200;
    dy(i) = static_cast<double>((i * 31) % 13);
  }
  for (auto _ : state) {
    D cx, cy, ca, cl, cu, pd, r1, r2, rl, ru, bx, bo, be;
    S label;
    kovex::yCapabilityB b;
    b.CapabilityBPlotOutput(dy, dxN, "", "", cx, cy, ca, cl, cu, pd, r1, r2, rl, ru, bx, bo, be,
                            label);
    benchmark::DoNotOptimize(be.data());
  }
}
BENCHMARK(BM_CapabilityBPlotOutputEqual)->Unit(benchmark::kMillisecond);

// 10^5 samples of 5 units, 0 to 20 defects.
void BM_CapabilityPPlotOutput(benchmark::State& state) {
  const long n = 100000;
  D dy(1, n), dxN(1, n);
  // 17 and 21 are coprime, so every 21 consecutive rows hold each count from 0 to 20 once; row 1
  // gets 17.
  for (long i = 1; i <= n; ++i) {
    dxN(i) = 5;
    dy(i) = static_cast<double>((i * 17) % 21);
  }
  for (auto _ : state) {
    D cx, cy, ca, cl, cu, dpu, rx, ry, ra, po, pe;
    S label;
    kovex::yCapabilityP p;
    p.CapabilityPPlotOutput(dy, dxN, "", "", cx, cy, ca, cl, cu, dpu, rx, ry, ra, po, pe, label);
    benchmark::DoNotOptimize(pe.data());
  }
}
BENCHMARK(BM_CapabilityPPlotOutput)->Unit(benchmark::kMillisecond);

}  // namespace
