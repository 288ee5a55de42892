// yReliability::LDROutput: Weibull, right-censored, m = 4 (weight, constant,
// two predictors), three percents at two new settings and two times; the same
// with eight predictors on ordinary data (Wide), on near-separated rows
// (NearSeparated) and on current-status rows whose failures barely depend on
// the time (Flat) or not at all (TimeFree), the latter also with weights 0
// and -1 among its rows (TimeFreeWeighted) and decided by one predictor
// (CurrentStatusSeparated; with every weight 1, ...SeparatedUnweighted).
// The counters give the time
// spent in maximum-likelihood attempts, failed ones included: "fit" the
// regression fit, "fits" every attempt (the pooled start fit and the two
// residual fits included); the rest is the method's own work.
// With LDR_DUMP=<dir> the rows are written as CSV for timing survreg on the
// same data (bench/ldr_bench.R).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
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
using Clock = std::chrono::steady_clock;

// Times every maximum-likelihood attempt.
class TimedFits : public kovex::yReliability {
 public:
  double regression_seconds = 0, all_seconds = 0;
  long long regression_evaluations = 0;

 protected:
  void FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& dist,
                  Array<double>& P, Array<double>& MLO, Array<double>& FM,
                  Array<double>& hold) override {
    auto t0 = Clock::now();
    long long e0 = kovex::LikelihoodEvaluations();
    // Attempts that fail count too.
    struct Count {
      TimedFits& self;
      const std::string& dist;
      Clock::time_point t0;
      long long e0;
      ~Count() {
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        self.all_seconds += s;
        if (dist.rfind("LDR", 0) == 0) {
          self.regression_seconds += s;
          self.regression_evaluations += kovex::LikelihoodEvaluations() - e0;
        }
      }
    } count{*this, dist, t0, e0};
    yReliability::FitAttempt(SA, EA, FA, dist, P, MLO, FM, hold);
  }
};

// Weibull lifetimes, shape 1.5, ln eta = 5 + 0.3 x1 - 0.2 x2 (x standard
// normal), stopped at exp(5.6) (about a fifth of the rows run out).
void Data(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA, Array<double>& XA) {
  std::mt19937_64 gen(35);
  std::normal_distribution<double> z(0, 1);
  std::uniform_real_distribution<double> u(0, 1);
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n);
  XA.ReDim(1, n, 1, 4);
  const double stop = std::exp(5.6);
  for (long i = 1; i <= n; ++i) {
    double x1 = z(gen), x2 = z(gen);
    double eta = std::exp(5 + 0.3 * x1 - 0.2 * x2);
    double t = eta * std::pow(-std::log(1 - u(gen)), 1 / 1.5);
    SA(i) = t < stop ? t : stop;
    EA(i) = t < stop ? t : MV;
    FA(i) = 1;
    XA(i, 1) = 1;
    XA(i, 2) = 1;
    XA(i, 3) = x1;
    XA(i, 4) = x2;
  }
  if (const char* dir = std::getenv("LDR_DUMP")) {
    std::ofstream out(std::string(dir) + "/ldr_" + std::to_string(n) + ".csv");
    out.precision(17);
    for (long i = 1; i <= n; ++i)
      out << SA(i) << ',' << (EA(i) == MV ? 0 : 1) << ',' << XA(i, 3) << ',' << XA(i, 4) << '\n';
  }
}

// Runs LDROutput (Weibull) on the rows once per iteration, with the times
// spent in fits as counters.
void RunLdr(benchmark::State& state, Array<double>& SA, Array<double>& EA, Array<double>& FA,
            Array<double>& XA, const Array<std::string>& XALabel) {
  kovex::EchoMessages(false);
  Array<std::string> labels_in = XALabel;
  Array<double> Percent = Array<double>::Of({10, 50, 90});
  Array<double> times = Array<double>::Of({100, 200});
  Array<double> XAnew(1, 2, 1, XA.UBound(2) - 2);
  for (long j = 1; j <= XA.UBound(2) - 2; ++j)
    XAnew(2, j) = j % 2 ? 1 : -1;
  Array<double> hold = Array<double>::Of({MV, MV});
  double fit = 0, fits = 0, evals = 0;
  for (auto _ : state) {
    TimedFits rel;
    Array<double> regtable, ptiletable, timestable, SRes, CSRes, PX, PY, PH, LRS, PXc, PYc, PHc,
        LRCS;
    Array<std::string> labels;
    rel.LDROutput(SA, EA, FA, XA, labels_in, 0.95, "Weibull", "Median rank", "Maximum likelihood",
                  Percent, times, XAnew, hold, regtable, labels, ptiletable, timestable, SRes,
                  CSRes, PX, PY, PH, LRS, PXc, PYc, PHc, LRCS);
    benchmark::DoNotOptimize(regtable);
    fit += rel.regression_seconds;
    fits += rel.all_seconds;
    evals += static_cast<double>(rel.regression_evaluations);
    if (regtable.IsDimmed()) {
      state.counters["shape"] = regtable(1, 1);
      state.counters["shape_se"] = regtable(1, 2);
    }
  }
  double iters = static_cast<double>(state.iterations());
  state.counters["fit_s"] = fit / iters;
  state.counters["fits_s"] = fits / iters;
  state.counters["fit_evals"] = evals / iters;
  state.counters["messages"] = static_cast<double>(kovex::Messages().size()) / iters;
  kovex::ClearMessages();
}

void BM_LDROutput(benchmark::State& state) {
  Array<double> SA, EA, FA, XA;
  Data(state.range(0), SA, EA, FA, XA);
  RunLdr(state, SA, EA, FA, XA, Array<std::string>::Of({"w", "Intercept", "x1", "x2"}));
}
BENCHMARK(BM_LDROutput)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

constexpr long kWidePredictors = 8;
const double kWideSlopes[kWidePredictors] = {0.3, -0.2, 0.1, 0.25, -0.15, 0.05, 0.2, -0.1};

Array<std::string> WideLabels() {
  Array<std::string> labels(1, kWidePredictors + 2);
  labels(1) = "w";
  labels(2) = "Intercept";
  for (long j = 1; j <= kWidePredictors; ++j)
    labels(j + 2) = "x" + std::to_string(j);
  return labels;
}

// Eight standard normal predictors in columns 3 to 10 (weight and constant
// 1); returns the linear part sum b_j x_j of row i.
double WideRow(std::mt19937_64& gen, Array<double>& XA, long i) {
  std::normal_distribution<double> z(0, 1);
  XA(i, 1) = 1;
  XA(i, 2) = 1;
  double lp = 0;
  for (long j = 0; j < kWidePredictors; ++j) {
    XA(i, j + 3) = z(gen);
    lp += kWideSlopes[j] * XA(i, j + 3);
  }
  return lp;
}

void DumpWide(const char* name, long n, const Array<double>& SA, const Array<double>& EA,
              const Array<double>& XA) {
  const char* dir = std::getenv("LDR_DUMP");
  if (!dir) return;
  std::ofstream out(std::string(dir) + "/" + name + "_" + std::to_string(n) + ".csv");
  out.precision(17);
  for (long i = 1; i <= n; ++i) {
    // time, status: 1 failed (exact or by the inspection), 0 running;
    // exact: whether the time is a failure time
    bool failed = EA(i) != MV;
    out << (failed ? EA(i) : SA(i)) << ',' << (failed ? 1 : 0) << ','
        << (SA(i) != MV && EA(i) != MV ? 1 : 0);
    for (long j = 3; j <= XA.UBound(2); ++j)
      out << ',' << XA(i, j);
    out << '\n';
  }
}

// The rows of a wide data set, before they are drawn.
void WideRows(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA, Array<double>& XA) {
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n);
  XA.ReDim(1, n, 1, kWidePredictors + 2);
}

// An ordinary regression of the same width: Weibull lifetimes, shape 1.5,
// ln eta = 5 + sum b_j x_j, stopped at exp(5.6).
void WideData(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA, Array<double>& XA) {
  std::mt19937_64 gen(36);
  std::uniform_real_distribution<double> u(0, 1);
  WideRows(n, SA, EA, FA, XA);
  const double stop = std::exp(5.6);
  for (long i = 1; i <= n; ++i) {
    double eta = std::exp(5 + WideRow(gen, XA, i));
    double t = eta * std::pow(-std::log(1 - u(gen)), 1 / 1.5);
    SA(i) = t < stop ? t : stop;
    EA(i) = t < stop ? t : MV;
    FA(i) = 1;
  }
  DumpWide("ldr_wide", n, SA, EA, XA);
}

// Current-status rows on the same predictors: every unit inspected once, at
// 10 or at 1000 (alternately), and found failed (left-censored at the
// inspection) or running. The failures barely depend on the time: Weibull
// with shape 0.01, so that cloglog P(failed) = 0.01 ln t - 0.3 + sum b_j x_j,
// a likelihood nearly flat along beta -> 0 with beta * ln eta fixed.
void FlatData(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA, Array<double>& XA) {
  std::mt19937_64 gen(37);
  std::uniform_real_distribution<double> u(0, 1);
  WideRows(n, SA, EA, FA, XA);
  for (long i = 1; i <= n; ++i) {
    double t = i % 2 ? 10 : 1000;
    double eta = 0.01 * std::log(t) - 0.3 + WideRow(gen, XA, i);
    bool failed = u(gen) < -std::expm1(-std::exp(eta));
    SA(i) = failed ? MV : t;
    EA(i) = failed ? t : MV;
    FA(i) = 1;
  }
  DumpWide("ldr_flat", n, SA, EA, XA);
}

constexpr std::uint64_t kFreeSeed = 38;

// The same design with failures that do not depend on the time at all: the
// maximum has a shape of about 0.002 and coefficients in the hundreds, so
// that the percentiles at the new settings lie beyond the range of a double.
void FreeData(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA, Array<double>& XA) {
  std::mt19937_64 gen(kFreeSeed);
  std::uniform_real_distribution<double> u(0, 1);
  WideRows(n, SA, EA, FA, XA);
  for (long i = 1; i <= n; ++i) {
    double t = i % 2 ? 10 : 1000;
    double eta = -0.3 + WideRow(gen, XA, i);
    bool failed = u(gen) < -std::expm1(-std::exp(eta));
    SA(i) = failed ? MV : t;
    EA(i) = failed ? t : MV;
    FA(i) = 1;
  }
  DumpWide("ldr_free", n, SA, EA, XA);
}

// Near-separated rows on the same predictors (formed by a formula, not drawn,
// so that tests/life_regression/near_separated_ref.R builds the same doubles):
// a tenth of the rows exact with ln t on the plane 5 + sum b_j x_j and their
// predictors gathered within 1 % of the others' spread, row n running 0.01
// above the plane, the others running 0.02 to 2.02 below it. Without that row
// there is no estimate (the scale heads to 0); with it the shape is in the
// tens of thousands and the likelihood nearly flat along the slopes that tilt
// the plane towards it.
void NearSeparatedData(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA,
                       Array<double>& XA) {
  const double p[kWidePredictors] = {2, 3, 5, 7, 11, 13, 17, 19};
  WideRows(n, SA, EA, FA, XA);
  auto frac = [](double v) { return v - std::floor(v); };
  for (long i = 1; i <= n; ++i) {
    const double di = static_cast<double>(i);
    XA(i, 1) = XA(i, 2) = FA(i) = 1;
    double lp = 5;
    for (long j = 0; j < kWidePredictors; ++j) {
      const double x = (2 * frac(di * std::sqrt(p[j])) - 1) * (i <= n / 10 ? 0.01 : 1);
      XA(i, j + 3) = x;
      lp += kWideSlopes[j] * x;
    }
    const double below = i == n ? -0.01 : 0.02 + 2 * frac(di * std::sqrt(23.0));
    SA(i) = i <= n / 10 ? std::exp(lp) : std::exp(lp - below);
    EA(i) = i <= n / 10 ? SA(i) : MV;
  }
  DumpWide("ldr_nearsep", n, SA, EA, XA);
}

void BM_LDROutputWide(benchmark::State& state) {
  Array<double> SA, EA, FA, XA;
  WideData(state.range(0), SA, EA, FA, XA);
  RunLdr(state, SA, EA, FA, XA, WideLabels());
}
BENCHMARK(BM_LDROutputWide)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LDROutputFlat(benchmark::State& state) {
  Array<double> SA, EA, FA, XA;
  FlatData(state.range(0), SA, EA, FA, XA);
  RunLdr(state, SA, EA, FA, XA, WideLabels());
}
BENCHMARK(BM_LDROutputFlat)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LDROutputNearSeparated(benchmark::State& state) {
  Array<double> SA, EA, FA, XA;
  NearSeparatedData(state.range(0), SA, EA, FA, XA);
  RunLdr(state, SA, EA, FA, XA, WideLabels());
}
BENCHMARK(BM_LDROutputNearSeparated)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

void BM_LDROutputTimeFree(benchmark::State& state) {
  Array<double> SA, EA, FA, XA;
  FreeData(state.range(0), SA, EA, FA, XA);
  RunLdr(state, SA, EA, FA, XA, WideLabels());
}
BENCHMARK(BM_LDROutputTimeFree)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

namespace {

// Row weights (XA column 1) 0 on every third row and -1 on every eleventh:
// with a negative weight the likelihood is neither concave nor bounded, the
// data are not judged before the fit, and the fit starts from the local
// maximum Newton's method finds on the binary response (or ends at once
// where that has a shape of 0 or below, or where it finds none). At 10^5
// rows the time-free maximum has a shape below 0 (the message).
void WeightRows(Array<double>& XA) {
  for (long i = XA.LBound(1); i <= XA.UBound(1); ++i)
    XA(i, 1) = i % 11 == 0 ? -1 : (i % 3 == 0 ? 0 : 1);
}

// Current-status rows at 10 and 1000 whose failure is decided by the first
// predictor up to a noise of 1e-6, independent of the time (the benchmarks
// add the weights of WeightRows or leave every weight 1).
void SeparatedData(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA,
                   Array<double>& XA, std::uint64_t seed = 39, double noise = 1e-6) {
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> z(0, 1);
  WideRows(n, SA, EA, FA, XA);
  for (long i = 1; i <= n; ++i) {
    double t = i % 2 ? 10 : 1000;
    WideRow(gen, XA, i);
    bool failed = XA(i, 3) + noise * z(gen) > 0;
    SA(i) = failed ? MV : t;
    EA(i) = failed ? t : MV;
    FA(i) = 1;
  }
}

}  // namespace

void BM_LDROutputTimeFreeWeighted(benchmark::State& state) {
  Array<double> SA, EA, FA, XA;
  FreeData(state.range(0), SA, EA, FA, XA);
  WeightRows(XA);
  RunLdr(state, SA, EA, FA, XA, WideLabels());
}
BENCHMARK(BM_LDROutputTimeFreeWeighted)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The same with the early inspection on the odd rows: by chance more units
// are found failed early than late at 10^4 and 3x10^4 rows, and the
// likelihood rises as the shape runs down to 0 (no finite shape, the
// message); at 10^5 rows the local maximum has a shape of about 0.004.
void BM_LDROutputTimeFreeFalling(benchmark::State& state) {
  Array<double> SA, EA, FA, XA;
  FreeData(state.range(0), SA, EA, FA, XA);
  for (long i = 1; i <= SA.UBound(1); ++i) {
    double t = i % 2 ? 1000 : 10;
    (SA(i) == MV ? EA(i) : SA(i)) = t;
  }
  WeightRows(XA);
  RunLdr(state, SA, EA, FA, XA, WideLabels());
}
BENCHMARK(BM_LDROutputTimeFreeFalling)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_LDROutputCurrentStatusSeparated(benchmark::State& state) {
  Array<double> SA, EA, FA, XA;
  SeparatedData(state.range(0), SA, EA, FA, XA);
  WeightRows(XA);
  RunLdr(state, SA, EA, FA, XA, WideLabels());
}
BENCHMARK(BM_LDROutputCurrentStatusSeparated)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Such rows with every weight 1, drawn afresh: parted by the first predictor
// at every size, so there is no estimate, decided from the rows before any
// fit with one message. The pooled rows are nearly time-free; before, their
// start fit still ran (the regression's data were judged after it), at
// 5x10^4 rows for 49,037 evaluations (37 s) towards a shape near 0, and gave
// up with a message of its own beside the call's.
void BM_LDROutputCurrentStatusSeparatedUnweighted(benchmark::State& state) {
  Array<double> SA, EA, FA, XA;
  SeparatedData(state.range(0), SA, EA, FA, XA, 5);
  RunLdr(state, SA, EA, FA, XA, WideLabels());
}
BENCHMARK(BM_LDROutputCurrentStatusSeparatedUnweighted)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// With a noise of 1e-3 a few units cross to the other side from 3x10^4 rows
// on: at 3x10^4 and 10^5 rows the likelihood has a maximum (a shape near
// 0.05, x1's coefficient near -2e4), reached from the binary form's maximum;
// at 10^4 and 5x10^4 that maximum lies at an infinite scale (the message).
// Before, a unit found failed far above its location made the binary form's
// curvature NaN: no start, and a fit from the pooled start of 34.5 s at
// 3x10^4 rows (two messages), over a minute at 5x10^4, 49 s at 10^5.
void BM_LDROutputCurrentStatusCrossing(benchmark::State& state) {
  Array<double> SA, EA, FA, XA;
  SeparatedData(state.range(0), SA, EA, FA, XA, 1, 1e-3);
  DumpWide("ldr_crossing", state.range(0), SA, EA, XA);
  RunLdr(state, SA, EA, FA, XA, WideLabels());
}
BENCHMARK(BM_LDROutputCurrentStatusCrossing)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
