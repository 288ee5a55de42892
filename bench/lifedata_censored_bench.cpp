// The least-squares fit then the maximum-likelihood fit from its estimates,
// as the parametric analyses run them, on randomly censored rows: Weibull
// (shape 1.5, scale 100) and lognormal (log-mean 4.5, log-sd 1) lifetimes,
// each row censored with probability 0.2 at its lifetime times U(0, 1).
// With LIFEFIT_DUMP=<dir> the rows are also written as CSV (time, failed) for
// timing survreg on them (bench/lifedata_censored_bench.R).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "foundation/constants.h"
#include "lifedata_engine/yReliability.h"

namespace {

using kovex::Array;
constexpr double MV = kovex::MissingValue;

void Rows(const std::string& dist, long n, Array<double>& SA, Array<double>& EA,
          Array<double>& FA) {
  std::mt19937_64 gen(dist == "Weibull" ? 41 : 42);
  std::uniform_real_distribution<double> u(0, 1);
  std::normal_distribution<double> z(0, 1);
  SA.ReDim(1, n);
  EA.ReDim(1, n);
  FA.ReDim(1, n);
  FA.Fill(1);
  for (long i = 1; i <= n; ++i) {
    const double t =
        dist == "Weibull" ? 100 * std::pow(-std::log(1 - u(gen)), 1 / 1.5) : std::exp(4.5 + z(gen));
    const bool censored = u(gen) < 0.2;
    const double c = t * u(gen);
    SA(i) = censored ? c : t;
    EA(i) = censored ? MV : t;
  }
  if (const char* dir = std::getenv("LIFEFIT_DUMP")) {
    std::ofstream out(std::string(dir) + "/" + dist + "_" + std::to_string(n) + ".csv");
    out.precision(17);
    for (long i = 1; i <= n; ++i)
      out << SA(i) << ',' << (EA(i) == MV ? 0 : 1) << '\n';
  }
}

void LSThenML(benchmark::State& state, const std::string& dist) {
  Array<double> SA, EA, FA;
  Rows(dist, state.range(0), SA, EA, FA);
  kovex::yReliability r;
  Array<double> P, PlotX, PlotY, MLO, FM;
  double corr;
  for (auto _ : state) {
    Array<double> hold = Array<double>::Of({MV, MV});
    Array<double> wSA = SA, wEA = EA, wFA = FA;
    r.Para_LS(wSA, wEA, wFA, "Median rank", dist, P, corr, PlotX, PlotY, MV);
    r.Para_ML(wSA, wEA, wFA, dist, P, MLO, FM, hold);
    benchmark::DoNotOptimize(P.data());
  }
  state.counters["p1"] = P(1);
  state.counters["p2"] = P(2);
}

void BM_CensoredFitsWeibull(benchmark::State& state) {
  LSThenML(state, "Weibull");
}
void BM_CensoredFitsLognormal(benchmark::State& state) {
  LSThenML(state, "Lognormal");
}
BENCHMARK(BM_CensoredFitsWeibull)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CensoredFitsLognormal)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
