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

// n rows: the constant and four standard normal predictors (every row its
// own pattern), and a 0/1 response from the logistic model
// eta = 0.5 x1 - 0.3 x2 + 0.2 x3 + 0.1 x4.
void MakeData(long n, Variant& Y, Variant& X) {
  ParkMiller g;
  Array<double> x(1, n, 1, 5), y(1, n, 1, 1);
  const double b[4] = {0.5, -0.3, 0.2, 0.1};
  for (long i = 1; i <= n; ++i) {
    x(i, 1) = 1;
    double eta = 0;
    for (int c = 0; c < 4; ++c) {
      const double u1 = g.Next(), u2 = g.Next();
      x(i, c + 2) = std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
      eta += b[c] * x(i, c + 2);
    }
    y(i, 1) = g.Next() < 1 / (1 + std::exp(-eta)) ? 1 : 0;
  }
  Y = Variant(y);
  X = Variant(x);
}

void BM_BinaryRegression(benchmark::State& state, const char* link) {
  const long n = state.range(0);
  Variant Y, X;
  MakeData(n, Y, X);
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

}  // namespace
