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

// n lifetimes from a Weibull (shape 1.5, scale 100), censored at 150 (about
// 16 % of the rows run out).
void MakeData(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA) {
  std::mt19937_64 gen(15);
  std::uniform_real_distribution<double> u(0, 1);
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n);
  for (long i = 1; i <= n; ++i) {
    double t = 100 * std::pow(-std::log(1 - u(gen)), 1 / 1.5);
    SA(i) = t < 150 ? t : 150;
    EA(i) = t < 150 ? t : kovex::MissingValue;
    FA(i) = 1;
  }
}

void BM_WeibullEvaluation(benchmark::State& state) {
  Array<double> SA, EA, FA;
  MakeData(state.range(0), SA, EA, FA);
  Array<double> P = Array<double>::Of({100, 1.5});
  Array<double> hold = Array<double>::Of({kovex::MissingValue, kovex::MissingValue});
  for (auto _ : state)
    benchmark::DoNotOptimize(kovex::NegLogLikelihood(P, SA, EA, FA, "Weibull", hold));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_LognormalEvaluation(benchmark::State& state) {
  Array<double> SA, EA, FA;
  MakeData(state.range(0), SA, EA, FA);
  Array<double> P = Array<double>::Of({4.5, 1.0});
  Array<double> hold = Array<double>::Of({kovex::MissingValue, kovex::MissingValue});
  kovex::LikelihoodObjective objective(SA, EA, FA, "Lognormal", hold);
  for (auto _ : state)
    benchmark::DoNotOptimize(objective(P));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LognormalEvaluation)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WeibullEvaluation)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_ParaML(benchmark::State& state, const char* dist, double p1, double p2) {
  Array<double> SA, EA, FA;
  MakeData(state.range(0), SA, EA, FA);
  Array<double> hold = Array<double>::Of({kovex::MissingValue, kovex::MissingValue});
  kovex::yReliability r;
  Array<double> MLO, FM;
  for (auto _ : state) {
    Array<double> P = Array<double>::Of({p1, p2});
    r.Para_ML(SA, EA, FA, dist, P, MLO, FM, hold);
    benchmark::DoNotOptimize(MLO.data());
  }
  state.counters["iterations"] = MLO(2);
}
BENCHMARK_CAPTURE(BM_ParaML, Weibull, "Weibull", 80, 1.0)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParaML, Lognormal, "Lognormal", 4.5, 1.0)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// n lifetimes from a normal (mean 100, SD 20), censored at 120 (about 16 %
// of the rows run out). With LIFEDATA_DUMP=<dir> the rows are written as CSV
// (time, status) for timing survreg on them (bench/lifedata_engine_bench.R).
void MakeNormalData(long n, Array<double>& SA, Array<double>& EA, Array<double>& FA) {
  std::mt19937_64 gen(16);
  std::normal_distribution<double> z(0, 1);
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n);
  for (long i = 1; i <= n; ++i) {
    double t = 100 + 20 * z(gen);
    SA(i) = t < 120 ? t : 120;
    EA(i) = t < 120 ? t : kovex::MissingValue;
    FA(i) = 1;
  }
  if (const char* dir = std::getenv("LIFEDATA_DUMP")) {
    std::ofstream out(std::string(dir) + "/normal_" + std::to_string(n) + ".csv");
    out.precision(17);
    for (long i = 1; i <= n; ++i)
      out << SA(i) << ',' << (EA(i) == kovex::MissingValue ? 0 : 1) << '\n';
  }
}

// A normal fit with its scale held at 20 (range(1) = 1) or free (0), from
// a start 2 away from the mean: the held fit should cost what the free one
// does, less its scale.
void BM_ParaMLNormalScaleHeld(benchmark::State& state) {
  Array<double> SA, EA, FA;
  MakeNormalData(state.range(0), SA, EA, FA);
  const double MV = kovex::MissingValue;
  Array<double> hold = Array<double>::Of({MV, state.range(1) ? 20.0 : MV});
  kovex::yReliability r;
  Array<double> MLO, FM;
  for (auto _ : state) {
    Array<double> P = Array<double>::Of({98, 20});
    r.Para_ML(SA, EA, FA, "Normal", P, MLO, FM, hold);
    benchmark::DoNotOptimize(MLO.data());
  }
  state.counters["iterations"] = MLO(2);
}
BENCHMARK(BM_ParaMLNormalScaleHeld)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
