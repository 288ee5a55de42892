/*
 * Times two regression services, GetPRESS and RegSOutput, on one Problem. The Problem constructor
 * draws the design and response and then runs RegOutput once with residuals on. This fills the
 * stored residual column before the timed loop, so that fit is not part of either timing.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "foundation/yRegression.h"

namespace {

using kovex::Array;

// n rows: the constant column and p - 1 normal predictors, a response linear
// in them with noise, and the residuals of its fit.
struct Problem {
  Array<double> y, x, residual;
  // Fixed seed 7. Predictors are 5 + 2z, and y = 1 + sum of x(i, j) / j + z.
  Problem(long n, long p) : y(1, n, 1, 1), x(1, n, 1, p) {
    std::mt19937_64 gen(7);
    std::normal_distribution<double> z(0, 1);
    for (long i = 1; i <= n; ++i) {
      x(i, 1) = 1;
      double s = 1;
      for (long j = 2; j <= p; ++j) {
        x(i, j) = 5 + 2 * z(gen);
        s += x(i, j) / static_cast<double>(j);
      }
      y(i, 1) = s + z(gen);
    }
    kovex::yRegression reg;
    Array<double> coef, se, t, pv, fit, main;
    bool residuals = true;
    // Runs once per benchmark, before timing starts. Only residual is kept; the other outputs are
    // dropped when the constructor returns.
    reg.RegOutput(y, x, coef, se, t, pv, fit, residual, main, true, residuals);
  }
};

void BM_GetPRESS(benchmark::State& state) {
  Problem d(state.range(0), state.range(1));
  kovex::yRegression reg;
  for (auto _ : state)
    benchmark::DoNotOptimize(reg.GetPRESS(d.residual, d.x, true));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GetPRESS)->Args({100000, 10})->Args({1000000, 10})->Unit(benchmark::kMillisecond);

void BM_RegSOutput(benchmark::State& state) {
  Problem d(state.range(0), state.range(1));
  kovex::yRegression reg;
  Array<double> fv, resi, order, lcl, ucl, lpl, upl;
  for (auto _ : state) {
    // Passes the raw y and x at level 0.95. The result is read back only through upl.
    reg.RegSOutput(d.y, d.x, 0.95, fv, resi, order, lcl, ucl, lpl, upl);
    benchmark::DoNotOptimize(upl.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegSOutput)->Args({100000, 10})->Args({1000000, 10})->Unit(benchmark::kMillisecond);

}  // namespace
