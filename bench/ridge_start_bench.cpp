// yReliability::Para_ML on a regression started beside its maximum along a
// ridge: the rows of the case file
// tests/data/cases/life/regression-10000-rows-8-predictors-start-slopes-x1.01.Para_ML.json
// (Weibull, 10^4 rows, 8 nearly collinear predictors), started with every
// slope at the maximum's times the benchmark's argument in thousandths (1010:
// the file's own start, 1.6 standard errors along the ridge), and the same
// rows refitted as a lognormal regression. Counters: the likelihood
// evaluations of a fit and its log-likelihood.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/constants.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/yReliability.h"

namespace {

using kovex::Array;

struct RidgeRows {
  Array<double> SA, EA, FA;
};

const RidgeRows& Rows() {
  static const RidgeRows rows = [] {
    const std::filesystem::path file =
        std::filesystem::path(KOVEX_SOURCE_DIR) / "tests" / "data" / "cases" / "life" /
        "regression-10000-rows-8-predictors-start-slopes-x1.01.Para_ML.json";
    std::ifstream in(file);
    const nlohmann::json j = nlohmann::json::parse(in);
    RidgeRows r;
    const long n = static_cast<long>(j["SA"].size());
    const long m = static_cast<long>(j["FA"][0].size());
    r.SA.ReDim(1, n);
    r.EA.ReDim(1, n);
    r.FA.ReDim(1, n, 1, m);
    for (long i = 1; i <= n; ++i) {
      const size_t k = static_cast<size_t>(i - 1);
      r.SA(i) = j["SA"][k].get<double>();
      r.EA(i) = j["EA"][k].get<double>();
      for (long c = 1; c <= m; ++c)
        r.FA(i, c) = j["FA"][k][static_cast<size_t>(c - 1)].get<double>();
    }
    return r;
  }();
  return rows;
}

// The maxima (the Weibull's from the case file's README, the lognormal's
// from regression_end_families_test.cpp).
constexpr double kWeibullTop[10] = {2.499406334082278, 2.9895624738387303,  460.44754290112024,
                                    460.4454974370332, -230.21960969550665, -690.6616192080681,
                                    460.4432721808504, 460.4471531912862,   230.21950344226602,
                                    230.2211790887216};
constexpr double kLognormalTop[10] = {0.52418257440367022, 2.7553998693057702,  478.8819637980954,
                                      478.882466466442,    -239.43547738342568, -718.31883819163863,
                                      478.88189833525752,  478.89296603886692,  239.43263661850185,
                                      239.44018993034692};

void FitFromRidge(benchmark::State& state, const char* dist, const double (&top)[10]) {
  const RidgeRows& rows = Rows();
  Array<double> SA = rows.SA, EA = rows.EA, FA = rows.FA;
  Array<double> hold(1, 10), MLO, FM, P(1, 10);
  for (long k = 1; k <= 10; ++k)
    hold(k) = kovex::MissingValue;
  const double factor = static_cast<double>(state.range(0)) / 1000;
  kovex::yReliability r;
  long long evaluations = 0;
  for (auto _ : state) {
    for (long k = 1; k <= 10; ++k)
      P(k) = k <= 2 ? top[k - 1] : top[k - 1] * factor;
    const long long before = kovex::LikelihoodEvaluations();
    r.Para_ML(SA, EA, FA, dist, P, MLO, FM, hold);
    evaluations += kovex::LikelihoodEvaluations() - before;
    benchmark::DoNotOptimize(MLO.data());
  }
  state.counters["evaluations"] =
      static_cast<double>(evaluations) / static_cast<double>(state.iterations());
  state.counters["loglik"] = MLO(1);
}

void BM_ParaMLRidgeWeibull(benchmark::State& state) {
  FitFromRidge(state, "LDRWeibull", kWeibullTop);
}
BENCHMARK(BM_ParaMLRidgeWeibull)
    ->Arg(800)
    ->Arg(1000)
    ->Arg(1010)
    ->Arg(1200)
    ->Unit(benchmark::kMillisecond);

void BM_ParaMLRidgeLognormal(benchmark::State& state) {
  FitFromRidge(state, "LDRLognormal", kLognormalTop);
}
BENCHMARK(BM_ParaMLRidgeLognormal)->Arg(990)->Arg(1200)->Unit(benchmark::kMillisecond);

}  // namespace
