// yReliability::LDROutput: Weibull, right-censored, m = 4 (weight, constant,
// two predictors), three percents at two new settings and two times. The
// counters give the time spent in maximum-likelihood attempts: "fit" the
// regression fit, "fits" every attempt (the pooled start fit and the two
// residual fits included); the rest is the method's own work.
// With LDR_DUMP=<dir> the rows are written as CSV for timing survreg on the
// same data (bench/ldr_bench.R).
#include <benchmark/benchmark.h>

#include <chrono>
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
    yReliability::FitAttempt(SA, EA, FA, dist, P, MLO, FM, hold);
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    all_seconds += s;
    if (dist.rfind("LDR", 0) == 0) {
      regression_seconds += s;
      regression_evaluations += kovex::LikelihoodEvaluations() - e0;
    }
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

void BM_LDROutput(benchmark::State& state) {
  kovex::EchoMessages(false);
  long n = state.range(0);
  Array<double> SA, EA, FA, XA;
  Data(n, SA, EA, FA, XA);
  Array<std::string> XALabel = Array<std::string>::Of({"w", "Intercept", "x1", "x2"});
  Array<double> Percent = Array<double>::Of({10, 50, 90});
  Array<double> times = Array<double>::Of({100, 200});
  Array<double> XAnew = Array<double>::FromRows({{0, 0}, {1, -1}});
  Array<double> hold = Array<double>::Of({MV, MV});
  double fit = 0, fits = 0, evals = 0;
  for (auto _ : state) {
    TimedFits rel;
    Array<double> regtable, ptiletable, timestable, SRes, CSRes, PX, PY, PH, LRS, PXc, PYc, PHc,
        LRCS;
    Array<std::string> labels;
    rel.LDROutput(SA, EA, FA, XA, XALabel, 0.95, "Weibull", "Median rank", "Maximum likelihood",
                  Percent, times, XAnew, hold, regtable, labels, ptiletable, timestable, SRes,
                  CSRes, PX, PY, PH, LRS, PXc, PYc, PHc, LRCS);
    benchmark::DoNotOptimize(regtable);
    fit += rel.regression_seconds;
    fits += rel.all_seconds;
    evals += static_cast<double>(rel.regression_evaluations);
  }
  double iters = static_cast<double>(state.iterations());
  state.counters["fit_s"] = fit / iters;
  state.counters["fits_s"] = fits / iters;
  state.counters["fit_evals"] = evals / iters;
  kovex::ClearMessages();
}
BENCHMARK(BM_LDROutput)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
