#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "models/yLogistic.h"

namespace {

using kovex::Array;
using kovex::Variant;

// The minimal-standard generator (exact in doubles, so R draws the same
// numbers: bench data of logistic_ref.R's timing section).
struct ParkMiller {
  double s = 12345;
  double Next() {
    s = std::fmod(16807 * s, 2147483647.0);
    return s / 2147483647.0;
  }
};

enum class Response { Binary, Ordinal, Nominal };

// n rows: the constant and four standard normal predictors (every row its
// own pattern), eta = 0.5 x1 - 0.3 x2 + 0.2 x3 + 0.1 x4 and a uniform u per
// row. Binary: 1 when u < F(eta) (logistic F). Ordinal and nominal: eta plus
// logistic noise F^-1(u) cut at -1.5, -0.5, 0.5, 1.5 (5 levels) or at -0.8,
// 0, 0.8 (4 levels). The ordinal design leaves the constant out.
void MakeData(long n, Response kind, Variant& Y, Variant& X) {
  ParkMiller g;
  const long c0 = kind == Response::Ordinal ? 0 : 1;
  Array<double> x(1, n, 1, 4 + c0), y(1, n, 1, 1);
  const double b[4] = {0.5, -0.3, 0.2, 0.1};
  for (long i = 1; i <= n; ++i) {
    if (c0) x(i, 1) = 1;
    double eta = 0;
    for (int c = 0; c < 4; ++c) {
      const double u1 = g.Next(), u2 = g.Next();
      x(i, c + 1 + c0) = std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
      eta += b[c] * x(i, c + 1 + c0);
    }
    const double u = g.Next(), s = eta + std::log(u / (1 - u));
    switch (kind) {
      case Response::Binary:
        y(i, 1) = u < 1 / (1 + std::exp(-eta)) ? 1 : 0;
        break;
      case Response::Ordinal:
        y(i, 1) = 1 + (s >= -1.5) + (s >= -0.5) + (s >= 0.5) + (s >= 1.5);
        break;
      case Response::Nominal:
        y(i, 1) = 1 + (s >= -0.8) + (s >= 0) + (s >= 0.8);
        break;
    }
  }
  Y = Variant(y);
  X = Variant(x);
}

void BM_BinaryRegression(benchmark::State& state, const char* link) {
  const long n = state.range(0);
  Variant Y, X;
  MakeData(n, Response::Binary, Y, X);
  kovex::yLogistic lr;
  Array<std::string> names(1, 5);
  Array<double> reg, gof, assoc, sum, lev, prob, dcs, ddev, dbs, db;
  double ll = 0;
  for (auto _ : state) {
    lr.Binary_regression(Y, X, names, link, reg, ll, gof, assoc, sum, lev, prob, dcs, ddev, dbs,
                         db);
    benchmark::DoNotOptimize(ll);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK_CAPTURE(BM_BinaryRegression, Logit, "Logit")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BinaryRegression, Normit, "Normit")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_OrdinalRegression(benchmark::State& state) {
  const long n = state.range(0);
  Variant Y, X;
  MakeData(n, Response::Ordinal, Y, X);
  kovex::yLogistic lr;
  Array<std::string> names(1, 4);
  Array<double> reg, gof, assoc, sum;
  double ll = 0;
  int16_t K = 0;
  for (auto _ : state) {
    lr.Ordinal_regression(Y, X, names, "Logit", reg, ll, gof, assoc, sum, K);
    benchmark::DoNotOptimize(ll);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OrdinalRegression)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_NominalRegression(benchmark::State& state) {
  const long n = state.range(0);
  Variant Y, X;
  MakeData(n, Response::Nominal, Y, X);
  kovex::yLogistic lr;
  Array<std::string> names(1, 5), levels;
  Array<double> reg, gof;
  double ll = 0;
  for (auto _ : state) {
    lr.Nominal_regression(Y, X, names, "1", reg, ll, gof, levels);
    benchmark::DoNotOptimize(ll);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_NominalRegression)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
