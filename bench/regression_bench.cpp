/*
 * Times the least-squares fit through RegOutput, with and without residuals, and MatInverse on a
 * cross-product matrix. Each run takes its data from MakeData, whose generator uses a fixed seed,
 * so every run fits the same rows.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "foundation/matrix.h"
#include "foundation/yRegression.h"

namespace {

using kovex::Array;

// A design of n rows: the constant column and p - 1 uniform predictors, and a
// response linear in them with normal noise.
void MakeData(long n, long p, Array<double>& y, Array<double>& x) {
  // Fixed seed 42: the design and noise are the same on each run and for every benchmark size with
  // equal n and p.
  std::mt19937_64 gen(42);
  std::uniform_real_distribution<double> u(0, 10);
  std::normal_distribution<double> e(0, 1);
  x.ReDim(1, n, 1, p);
  y.ReDim(1, n, 1, 1);
  // Row i is 1, then uniforms on [0, 10), with y = 3 + sum of 0.5 j x(i, j) + N(0, 1); with p = 2
  // that is 3 + x(i, 2) + noise.
  for (long i = 1; i <= n; ++i) {
    double s = 3;
    x(i, 1) = 1;
    for (long j = 2; j <= p; ++j) {
      x(i, j) = u(gen);
      s += 0.5 * j * x(i, j);
    }
    y(i, 1) = s + e(gen);
  }
}

void BM_RegOutput(benchmark::State& state) {
  long n = state.range(0), p = state.range(1);
  Array<double> y, x;
  MakeData(n, p, y, x);
  kovex::yRegression reg;
  Array<double> coef, se, t, pv, fit, res, main;
  // The third benchmark argument turns the residuals flag on, so each size is timed both ways.
  bool residuals = state.range(2) != 0;
  for (auto _ : state) {
    reg.RegOutput(y, x, coef, se, t, pv, fit, res, main, true, residuals);
    benchmark::DoNotOptimize(main.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RegOutput)
    ->Args({10000, 10, 0})
    ->Args({10000, 10, 1})
    ->Args({100000, 10, 0})
    ->Args({100000, 10, 1})
    ->Args({1000000, 10, 0})
    ->Args({1000000, 10, 1})
    ->Unit(benchmark::kMillisecond);

void BM_MatInverse(benchmark::State& state) {
  long p = state.range(0);
  Array<double> x, y;
  // With p = 50 this makes 200 rows, and the product below is 50 x 50.
  MakeData(4 * p, p, y, x);
  Array<double> a = kovex::MatTransposeMultiply(x, x);  // symmetric positive definite
  for (auto _ : state)
    benchmark::DoNotOptimize(kovex::MatInverse(a).data());
}
BENCHMARK(BM_MatInverse)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
