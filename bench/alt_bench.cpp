// The accelerated life test analysis (ALTOutput), "Weibull" with "Arrhenius":
// three stress levels, about 30 % of the units still running at the end of
// their level's test. With ALT_BENCH_DUMP=<dir> the rows are also written as
// CSV (time, failed, stress) for timing survreg on them (bench/alt_bench.R).
// ALTOutputCurrentStatus: the same model with every unit inspected once
// (alt_current_status.py writes such rows as a request for `kovex call`).
// ALTOutputOwnStress: every unit at a stress of its own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/yReliability.h"

namespace {

using kovex::Array;
constexpr double MV = kovex::MissingValue;

// Shape 2, ln eta = -12.65 + 0.615 x with x the Arrhenius transform; each
// unit at the stress stress(i) of its row, stopped at its 70 % quantile.
template <class Stress>
void StoppedRows(long n, Stress stress, Array<double>& SA, Array<double>& EA, Array<double>& FA,
                 Array<double>& AA) {
  std::mt19937_64 gen(34);
  std::uniform_real_distribution<double> u(0, 1);
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n);
  AA.ReDim(1, n);
  FA.Fill(1);
  for (long i = 1; i <= n; ++i) {
    const double s = stress(i);
    const double eta = std::exp(-12.65 + 0.615 * 11604.83 / (s + 273.16));
    const double t = eta * std::pow(-std::log(1 - u(gen)), 0.5);
    const double stop = eta * std::pow(-std::log(0.3), 0.5);
    SA(i) = t < stop ? t : stop;
    EA(i) = t < stop ? t : MV;
    AA(i) = s;
  }
}

// StoppedRows at three stress levels.
void Rows(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA, Array<double>& AA) {
  const double levels[] = {60, 80, 100};
  StoppedRows(
      n, [&](long i) { return levels[i % 3]; }, SA, EA, FA, AA);
  if (const char* dir = std::getenv("ALT_BENCH_DUMP")) {
    std::ofstream out(std::string(dir) + "/alt_" + std::to_string(n) + ".csv");
    out.precision(17);
    for (long i = 1; i <= n; ++i)
      out << SA(i) << ',' << (EA(i) == MV ? 0 : 1) << ',' << AA(i) << '\n';
  }
}

// The same model, each unit inspected once at U(0.3, 1.7) times its level's
// median: failed by then, the row (0, t]; still running, (t, 1E+99).
void CurrentStatusRows(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA,
                       Array<double>& AA) {
  std::mt19937_64 gen(70014);
  std::uniform_real_distribution<double> u(0, 1), at(0.3, 1.7);
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n);
  AA.ReDim(1, n);
  FA.Fill(1);
  const double levels[] = {60, 80, 100};
  for (long i = 1; i <= n; ++i) {
    const double s = levels[i % 3];
    const double eta = std::exp(-12.65 + 0.615 * 11604.83 / (s + 273.16));
    const double t = eta * std::pow(-std::log(1 - u(gen)), 0.5);
    const double c = at(gen) * eta * std::sqrt(std::log(2.0));
    SA(i) = t <= c ? 0 : c;
    EA(i) = t <= c ? c : MV;
    AA(i) = s;
  }
}

// The model of Rows with every unit at a stress of its own, spread evenly
// over 60 to 100: no level has rows enough for a fit of its own.
void OwnStressRows(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA,
                   Array<double>& AA) {
  StoppedRows(
      n, [n](long i) { return 60 + 40 * static_cast<double>(i - 1) / static_cast<double>(n - 1); },
      SA, EA, FA, AA);
}

void RunALTOutput(benchmark::State& state, Array<double>& SA, Array<double>& EA, Array<double>& FA,
                  Array<double>& AA) {
  kovex::EchoMessages(false);
  Array<double> Percent = Array<double>::Of({10, 50}), relpercent = Percent;
  Array<double> predictT = Array<double>::Of({40}), times = Array<double>::Of({10000});
  Array<double> hold = Array<double>::Of({MV, MV, MV});
  Array<double> idvl, regtable, modelf, SRes, CSRes, ptile, tt, PlotXi, PlotYi, PlotHi, PlotVi,
      PlotLi, PlotUi, PlotLinei, LineXYm, XRS, YRS, HRS, XRCS, YRCS, HRCS, RelX, RelA, RelL, RelU;
  kovex::yReliability r;
  long long before = kovex::LikelihoodEvaluations();
  for (auto _ : state) {
    r.ALTOutput(SA, EA, FA, AA, 0.95, "Weibull", "Median rank", "Maximum likelihood", "Arrhenius",
                Percent, relpercent, predictT, times, hold, idvl, regtable, modelf, SRes, CSRes,
                ptile, tt, PlotXi, PlotYi, PlotHi, PlotVi, PlotLi, PlotUi, PlotLinei, LineXYm, XRS,
                YRS, HRS, XRCS, YRCS, HRCS, RelX, RelA, RelL, RelU);
    benchmark::DoNotOptimize(regtable.data());
  }
  // Six maximum-likelihood fits per call: the model, three levels and the
  // two residual fits.
  const double evaluations =
      static_cast<double>(kovex::LikelihoodEvaluations() - before) / state.iterations();
  state.counters["evals_per_fit"] = evaluations / 6;
  state.counters["shape"] = regtable(1, 1);
  state.counters["slope"] = regtable(3, 1);
}

void BM_ALTOutput(benchmark::State& state) {
  Array<double> SA, EA, FA, AA;
  Rows(state.range(0), SA, EA, FA, AA);
  RunALTOutput(state, SA, EA, FA, AA);
}
BENCHMARK(BM_ALTOutput)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ALTOutputCurrentStatus(benchmark::State& state) {
  Array<double> SA, EA, FA, AA;
  CurrentStatusRows(state.range(0), SA, EA, FA, AA);
  RunALTOutput(state, SA, EA, FA, AA);
}
void BM_ALTOutputOwnStress(benchmark::State& state) {
  Array<double> SA, EA, FA, AA;
  OwnStressRows(state.range(0), SA, EA, FA, AA);
  RunALTOutput(state, SA, EA, FA, AA);
}
BENCHMARK(BM_ALTOutputOwnStress)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ALTOutputCurrentStatus)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
