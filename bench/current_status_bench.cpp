// Life-data analyses of current-status rows, every unit inspected once and
// found failed (left-censored at the inspection) or still running:
// LDROutput with a Weibull regression on two predictors (also with the row
// weight -1 on every eleventh row), and ParaAnalysis of
// a plain Weibull sample with every table on. With CS_DUMP=<dir> the rows are
// written as CSV for timing survreg on the same data
// (bench/current_status_bench.R).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"

namespace {

using kovex::Array;
constexpr double MV = kovex::MissingValue;

// CSV rows: inspection time, 1 when found failed, then the predictors.
void Dump(const std::string& name, long n, const Array<double>& SA, const Array<double>& EA,
          const Array<double>* XA) {
  const char* dir = std::getenv("CS_DUMP");
  if (!dir) return;
  std::ofstream out(std::string(dir) + "/" + name + "_" + std::to_string(n) + ".csv");
  out.precision(17);
  for (long i = 1; i <= n; ++i) {
    const bool failed = SA(i) == MV;
    out << (failed ? EA(i) : SA(i)) << ',' << (failed ? 1 : 0);
    if (XA)
      for (long j = 3; j <= XA->UBound(2); ++j)
        out << ',' << (*XA)(i, j);
    out << '\n';
  }
}

// One unit with characteristic life eta, shape 1.5, inspected at U(0.3, 1.7)
// times its median.
void Inspect(std::mt19937_64& gen, double eta, Array<double>& SA, Array<double>& EA, long i) {
  std::uniform_real_distribution<double> u(0, 1), at(0.3, 1.7);
  const double t = eta * std::pow(-std::log(1 - u(gen)), 1 / 1.5);
  const double c = at(gen) * eta * std::pow(std::log(2.0), 1 / 1.5);
  SA(i) = t <= c ? MV : c;
  EA(i) = t <= c ? c : MV;
}

// ln eta = 5 + 0.3 x1 - 0.2 x2 (x standard normal), as bench/ldr_bench.cpp's
// ordinary rows.
void RegressionRows(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA,
                    Array<double>& XA) {
  std::mt19937_64 gen(41);
  std::normal_distribution<double> z(0, 1);
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n);
  XA.ReDim(1, n, 1, 4);
  FA.Fill(1);
  for (long i = 1; i <= n; ++i) {
    const double x1 = z(gen), x2 = z(gen);
    XA(i, 1) = XA(i, 2) = 1;
    XA(i, 3) = x1;
    XA(i, 4) = x2;
    Inspect(gen, std::exp(5 + 0.3 * x1 - 0.2 * x2), SA, EA, i);
  }
  Dump("cs_ldr", n, SA, EA, &XA);
}

// The calls alone, apart from drawing the rows (callgrind's --toggle-collect
// takes the function's name).
[[gnu::noinline]] void RunStatusLdr(benchmark::State& state, Array<double>& SA, Array<double>& EA,
                                    Array<double>& FA, Array<double>& XA) {
  kovex::EchoMessages(false);
  Array<std::string> labels_in = Array<std::string>::Of({"w", "Intercept", "x1", "x2"});
  Array<double> Percent = Array<double>::Of({10, 50, 90});
  Array<double> times = Array<double>::Of({100, 200});
  Array<double> XAnew(1, 2, 1, 2);
  XAnew(2, 1) = 1;
  XAnew(2, 2) = -1;
  for (auto _ : state) {
    kovex::yReliability rel;
    Array<double> hold = Array<double>::Of({MV, MV});
    Array<double> regtable, ptiletable, timestable, SRes, CSRes, PX, PY, PH, LRS, PXc, PYc, PHc,
        LRCS;
    Array<std::string> labels;
    rel.LDROutput(SA, EA, FA, XA, labels_in, 0.95, "Weibull", "Median rank", "Maximum likelihood",
                  Percent, times, XAnew, hold, regtable, labels, ptiletable, timestable, SRes,
                  CSRes, PX, PY, PH, LRS, PXc, PYc, PHc, LRCS);
    benchmark::DoNotOptimize(regtable);
    if (regtable.IsDimmed()) {
      state.counters["shape"] = regtable(1, 1);
      state.counters["shape_se"] = regtable(1, 2);
    }
  }
  state.counters["messages"] =
      static_cast<double>(kovex::Messages().size()) / static_cast<double>(state.iterations());
  kovex::ClearMessages();
}

void BM_LDROutputCurrentStatus(benchmark::State& state) {
  Array<double> SA, EA, FA, XA;
  RegressionRows(state.range(0), SA, EA, FA, XA);
  RunStatusLdr(state, SA, EA, FA, XA);
}
BENCHMARK(BM_LDROutputCurrentStatus)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The same rows with the row weight -1 on every eleventh row: the
// likelihood is no longer concave, the fit starts at the local maximum of
// the binary form and the minimiser confirms it on differenced derivatives.
void BM_LDROutputCurrentStatusSigned(benchmark::State& state) {
  Array<double> SA, EA, FA, XA;
  RegressionRows(state.range(0), SA, EA, FA, XA);
  for (long i = 11; i <= XA.UBound(1); i += 11)
    XA(i, 1) = -1;
  RunStatusLdr(state, SA, EA, FA, XA);
}
BENCHMARK(BM_LDROutputCurrentStatusSigned)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A plain sample of characteristic life 100.
void PlainRows(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA) {
  std::mt19937_64 gen(42);
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n);
  FA.Fill(1);
  for (long i = 1; i <= n; ++i)
    Inspect(gen, 100, SA, EA, i);
  Dump("cs_plain", n, SA, EA, nullptr);
}

[[gnu::noinline]] void RunParaAnalysis(benchmark::State& state, Array<double>& SA,
                                       Array<double>& EA, Array<double>& FA) {
  kovex::EchoMessages(false);
  Array<double> Percent = Array<double>::Of({10, 50}), times = Array<double>::Of({50, 100});
  for (auto _ : state) {
    kovex::yReliability r;
    Array<double> P, PM, PMM, Para, PlotX, PlotY, ParaEst, SurvTable;
    Array<std::string> PMS;
    double corr = 0, var1 = 0, var2 = 0, var3 = 0, covar12 = 0, covar13 = 0, covar23 = 0;
    Array<double> hold = Array<double>::Of({MV, MV});
    r.ParaAnalysis(SA, EA, FA, "Weibull", "Median rank", "Maximum likelihood", Percent, times, P,
                   PM, PMS, PMM, Para, corr, PlotX, PlotY, ParaEst, SurvTable, hold, var1, var2,
                   var3, covar12, covar13, covar23, true, true, true, true);
    benchmark::DoNotOptimize(P.data());
    state.counters["scale"] = P(1);
    state.counters["shape"] = P(2);
  }
  kovex::ClearMessages();
}

void BM_ParaAnalysisCurrentStatus(benchmark::State& state) {
  Array<double> SA, EA, FA;
  PlainRows(state.range(0), SA, EA, FA);
  RunParaAnalysis(state, SA, EA, FA);
}
BENCHMARK(BM_ParaAnalysisCurrentStatus)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
