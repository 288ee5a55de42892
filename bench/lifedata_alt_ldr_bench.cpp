// Maximum-likelihood fits of an accelerated-life and a regression model.
// With ALT_LDR_DUMP=<dir> the data are also written as CSV for timing survreg
// on the same rows (bench/lifedata_alt_ldr_bench.R).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "foundation/constants.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/yReliability.h"

namespace {

using kovex::Array;
constexpr double MV = kovex::MissingValue;

void Dump(const std::string& name, long n, const Array<double>& SA, const Array<double>& EA,
          const Array<double>& FA) {
  const char* dir = std::getenv("ALT_LDR_DUMP");
  if (!dir) return;
  std::ofstream out(std::string(dir) + "/" + name + "_" + std::to_string(n) + ".csv");
  out.precision(17);
  for (long i = 1; i <= n; ++i) {
    out << SA(i) << ',' << (EA(i) == MV ? 0 : 1);
    if (FA.Rank() == 1) {
      out << ',' << FA(i);
    } else {
      for (long j = 3; j <= FA.UBound(2); ++j)
        out << ',' << FA(i, j);
    }
    out << '\n';
  }
}

// Weibull lifetimes (shape 2) at 40, 60, 80, 100 degrees, ln eta = -10 + 0.5 x
// with x the Arrhenius transform; each level stopped at its 80 % quantile.
void AltData(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA) {
  std::mt19937_64 gen(16);
  std::uniform_real_distribution<double> u(0, 1);
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n);
  const double levels[] = {40, 60, 80, 100};
  for (long i = 1; i <= n; ++i) {
    double s = levels[i % 4];
    double eta = std::exp(-10 + 0.5 * 11604.83 / (s + 273.16));
    double t = eta * std::pow(-std::log(1 - u(gen)), 0.5);
    double stop = eta * std::pow(-std::log(0.2), 0.5);
    SA(i) = t < stop ? t : stop;
    EA(i) = t < stop ? t : MV;
    FA(i) = s;
  }
  Dump("paraml_alt", n, SA, EA, FA);
}

// Lognormal lifetimes on five standard normal predictors, sigma 0.6, stopped
// at exp(5.69) (about 20 % of the rows run out).
void LdrData(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA) {
  std::mt19937_64 gen(17);
  std::normal_distribution<double> z(0, 1);
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n, 1, 7);
  const double b[] = {0.3, -0.2, 0.1, 0.4, -0.1};
  const double stop = std::exp(5.69);
  for (long i = 1; i <= n; ++i) {
    FA(i, 1) = 1;
    FA(i, 2) = 1;
    double mu = 5;
    for (long j = 0; j < 5; ++j) {
      FA(i, j + 3) = z(gen);
      mu += b[j] * FA(i, j + 3);
    }
    double t = std::exp(mu + 0.6 * z(gen));
    SA(i) = t < stop ? t : stop;
    EA(i) = t < stop ? t : MV;
  }
  Dump("paraml_ldr", n, SA, EA, FA);
}

void BM_ParaMLAlt(benchmark::State& state) {
  Array<double> SA, EA, FA;
  AltData(state.range(0), SA, EA, FA);
  Array<double> hold = Array<double>::Of({MV, MV, MV});
  kovex::yReliability r;
  Array<double> MLO, FM, P;
  for (auto _ : state) {
    P = Array<double>::Of({1.5, -9, 0.45});
    r.Para_ML(SA, EA, FA, "Weibull|Arrhenius", P, MLO, FM, hold);
    benchmark::DoNotOptimize(MLO.data());
  }
  state.counters["iterations"] = MLO(2);
  state.counters["shape"] = P(1);
  state.counters["slope"] = P(3);
}
BENCHMARK(BM_ParaMLAlt)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ParaMLLdr(benchmark::State& state) {
  Array<double> SA, EA, FA;
  LdrData(state.range(0), SA, EA, FA);
  Array<double> hold(1, 7);
  kovex::yReliability r;
  Array<double> MLO, FM, P;
  for (auto _ : state) {
    P = Array<double>::Of({1, 4.5, 0, 0, 0, 0, 0});
    r.Para_ML(SA, EA, FA, "LDRLognormal", P, MLO, FM, hold);
    benchmark::DoNotOptimize(MLO.data());
  }
  state.counters["iterations"] = MLO(2);
  state.counters["scale"] = P(1);
  state.counters["b4"] = P(6);
}
BENCHMARK(BM_ParaMLLdr)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One evaluation of the regression likelihood on prepared rows, near the
// optimum: the cost of a point of a gradient or Hessian.
void BM_LdrEvaluation(benchmark::State& state) {
  Array<double> SA, EA, FA;
  LdrData(state.range(0), SA, EA, FA);
  Array<double> hold(1, 7);
  kovex::LikelihoodObjective f(SA, EA, FA, "LDRLognormal", hold);
  Array<double> P = Array<double>::Of({0.6, 5, 0.3, -0.2, 0.1, 0.4, -0.1});
  for (auto _ : state)
    benchmark::DoNotOptimize(f(P));
}
BENCHMARK(BM_LdrEvaluation)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
