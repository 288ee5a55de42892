// The methods whose grouping of text labels is followed by the check for
// labels that differ only in end blanks, on clean labels where the check
// finds nothing: many distinct labels, many changes of subgroup or phase,
// and a factorial level text of 200,000 blanks. The whole call is timed, so
// the figures compare with those of a build without the check.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "descriptive/yMultiVari.h"
#include "doe/yFactorial.h"
#include "foundation/array.h"
#include "hypothesis/yANOVA1.h"
#include "msa/yGage.h"
#include "spc/yCapability.h"
#include "spc/yControlChart.h"

namespace {

using D = kovex::Array<double>;
using S = kovex::Array<std::string>;

constexpr long kRows = 1000000;

// A response that is no function of the labels alone.
D Response(long n) {
  D y(1, n);
  for (long i = 1; i <= n; ++i)
    y(i) = 10 + static_cast<double>((i * 7919) % 1000003) / 1000003 +
           0.2 * std::sin(static_cast<double>(i) / 7);
  return y;
}

// Four factors of 10, 5, 4 and 3 levels, each level listed once.
void BM_MultivariOutput(benchmark::State& state) {
  const long levels[] = {10, 5, 4, 3};
  D y = Response(kRows);
  S f[4], u[4];
  for (int k = 0; k < 4; ++k) {
    f[k].ReDim(1, kRows);
    u[k].ReDim(1, levels[k]);
    for (long a = 1; a <= levels[k]; ++a)
      u[k](a) = "F" + std::to_string(k + 1) + "-" + std::to_string(a);
    for (long i = 1; i <= kRows; ++i)
      f[k](i) = u[k](1 + (i * (k + 3) / (k + 1)) % levels[k]);
  }
  for (auto _ : state) {
    S x1, x2, x3, x4;
    D y1, y2, y3, y4;
    kovex::yMultiVari m;
    m.MultivariOutput(y, f[0], f[1], f[2], f[3], u[0], u[1], u[2], u[3], 4, x1, y1, x2, y2, x3, y3,
                      x4, y4);
    benchmark::DoNotOptimize(y1.data());
  }
}
BENCHMARK(BM_MultivariOutput)->Unit(benchmark::kMillisecond);

// Subgroups of 2: half a million changes of subgroup.
void BM_CapabilityOutputPairs(benchmark::State& state) {
  D dy = Response(kRows);
  S dx(1, kRows);
  for (long i = 1; i <= kRows; ++i)
    dx(i) = std::to_string((i - 1) / 2);
  for (auto _ : state) {
    D cap;
    bool bw = false;
    kovex::yCapability c;
    c.CapabilityOutput(dy, dx, "Average Moving Range", "Pooled Std Dev", "", "11.2", "9.8", "10.5",
                       "", "", "", "", "", "", "", cap, bw);
    benchmark::DoNotOptimize(cap.data());
  }
}
BENCHMARK(BM_CapabilityOutputPairs)->Unit(benchmark::kMillisecond);

// 10^5 parts by 5 operators, 2 replicates.
void BM_GageCrossedOutputParts(benchmark::State& state) {
  D dy(1, kRows);
  S part(1, kRows), op(1, kRows);
  for (long j = 0; j < kRows; ++j) {
    const long cell = (j * 7919) % (kRows / 2);
    const long a = cell / 5, b = cell % 5;
    part(j + 1) = "part-" + std::to_string(a);
    op(j + 1) = "op-" + std::to_string(b);
    dy(j + 1) = 100 + 0.01 * static_cast<double>(a % 100) + 0.02 * static_cast<double>(b) +
                static_cast<double>((j * 31) % 997) / 997.0;
  }
  for (auto _ : state) {
    D an, vc;
    std::string err;
    kovex::yGage g;
    g.GageCrossedOutput(dy, part, op, "", "", "ANOVA", an, vc, err);
    benchmark::DoNotOptimize(an.data());
  }
}
BENCHMARK(BM_GageCrossedOutputParts)->Unit(benchmark::kMillisecond);

// 10^5 phases of 10 rows: a chart of individual values, and one of
// subgroups of 5.
void Chart(benchmark::State& state, const std::string& type, const std::string& estimate) {
  D dy = Response(kRows);
  S dx(1, kRows), dp(1, kRows);
  for (long i = 1; i <= kRows; ++i) {
    dx(i) = std::to_string(type == "INDIVIDUAL" ? i : (i - 1) / 5);
    dp(i) = "phase " + std::to_string((i - 1) / 10);
  }
  for (auto _ : state) {
    D DataX, DataY, CCL, LCL, UCL, PhaseX, PhaseY;
    S FailedTest;
    kovex::yControlChart chart;
    chart.ControlChartOutput(type, dy, dx, dp, DataX, DataY, CCL, LCL, UCL, PhaseX, PhaseY,
                             FailedTest, "1,2,3", "", "", estimate, "", "", "", "", "", "", "", "",
                             "", "", "2", "", "");
    benchmark::DoNotOptimize(UCL.data());
  }
}
void BM_ControlChartOutputPhases(benchmark::State& state) {
  Chart(state, "INDIVIDUAL", "Average Moving Range");
}
BENCHMARK(BM_ControlChartOutputPhases)->Unit(benchmark::kMillisecond);
void BM_ControlChartOutputPhasesXbar(benchmark::State& state) {
  Chart(state, "XBAR", "Pooled Std Dev");
}
BENCHMARK(BM_ControlChartOutputPhasesXbar)->Unit(benchmark::kMillisecond);

// 10^5 labels of 10 rows each, spread over the column.
void BM_OneANOVAOutputLabels(benchmark::State& state) {
  D dy = Response(kRows);
  S dx(1, kRows);
  for (long i = 1; i <= kRows; ++i)
    dx(i) = "g" + std::to_string((i * 7919) % 100000);
  for (auto _ : state) {
    D table, rows;
    S labels;
    kovex::yANOVA1 a;
    a.OneANOVAOutput(dy, dx, 0.95, table, rows, labels);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_OneANOVAOutputLabels)->Unit(benchmark::kMillisecond);

// Two factors, low "-" and high "+", the first one's high text after
// 200,000 blanks; every second run a centre point of the first factor
// ("0", neither level). `n` runs: 4,000 as in the request file
// factorial-long-blank-high-level, and 10^6.
void MainEffects(benchmark::State& state, long n) {
  D dy(1, n), dc(1, n);
  S dx(1, n, 1, 2), name(1, 2), low(1, 2), high(1, 2);
  for (long i = 1; i <= n; ++i) {
    dy(i) = static_cast<double>((i - 1) % 7);
    dc(i) = 1;
    dx(i, 1) = i % 2 == 1 ? "-" : "0";
    dx(i, 2) = "-";
  }
  name(1) = "A";
  name(2) = "B";
  low(1) = low(2) = "-";
  high(1) = std::string(200000, ' ') + "+";
  high(2) = "+";
  for (auto _ : state) {
    S x, xm;
    D y, yc, ym;
    kovex::yFactorial f;
    f.MainEffectsOutput(dy, dx, dc, name, low, high, x, y, yc, xm, ym);
    benchmark::DoNotOptimize(y.data());
  }
}
void BM_MainEffectsLongLevel(benchmark::State& state) {
  MainEffects(state, 4000);
}
BENCHMARK(BM_MainEffectsLongLevel)->Unit(benchmark::kMillisecond);
void BM_MainEffectsLongLevelRows(benchmark::State& state) {
  MainEffects(state, kRows);
}
BENCHMARK(BM_MainEffectsLongLevelRows)->Unit(benchmark::kMillisecond);

}  // namespace
