// GLMOutput on generated data (glm_bench.R times R on the same data).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/array.h"
#include "models/yGLM.h"

namespace {

using kovex::Array;

struct Data {
  Array<double> dy, dc;
  Array<std::string> df, dfn, dCn, model;
};

// Row i = 1..n: A = i mod 5 (5 levels), B = (i div 3) mod 4 (4 levels),
// X = (7919 i mod 1000) / 100, noise = (104729 i mod 1009) / 1009 - 0.5.
Data Crossed(long n) {
  Data d;
  // ReDim(1, n, 1, 1) makes an n by 1 column; df gets two columns, one per factor.
  d.dy.ReDim(1, n, 1, 1);
  d.dc.ReDim(1, n, 1, 1);
  d.df.ReDim(1, n, 1, 2);
  for (long i = 1; i <= n; ++i) {
    // For i = 7: a = 2 and b = (7 / 3) mod 4 = 2.
    const long a = i % 5, b = (i / 3) % 4;
    // x runs from 0 to 9.99 in steps of 0.01.
    const double x = static_cast<double>((7919 * i) % 1000) / 100;
    // e lies in [-0.5, 0.5).
    const double e = static_cast<double>((104729 * i) % 1009) / 1009 - 0.5;
    d.df(i, 1) = "a" + std::to_string(a);
    d.df(i, 2) = "b" + std::to_string(b);
    d.dc(i, 1) = x;
    // The response has main effects, an A*B term and a slope of 0.3 in X, matching the model list
    // below.
    d.dy(i, 1) = 10 + a + 0.5 * b + 0.1 * a * b + 0.3 * x + e;
  }
  d.dfn = Array<std::string>::Of({"A", "B"});
  d.dCn = Array<std::string>::Of({"X"});
  d.model = Array<std::string>::Of({"A", "B", "A*B", "X"});
  return d;
}

// Fully nested: A (5 levels), B within A (4 each), C within B (2 each),
// 2500 rows in each of the 40 cells of 10^5 rows.
Data Nested(long n) {
  // Nested leaves dc and dCn empty: there is no covariate.
  Data d;
  d.dy.ReDim(1, n, 1, 1);
  d.df.ReDim(1, n, 1, 3);
  for (long i = 1; i <= n; ++i) {
    // cell 13 gives a = 1, b = 6 mod 4 = 2, c = 1; rows 1 to 40 meet each of the 40 cells once.
    const long cell = (i - 1) % 40, a = cell / 8, b = cell / 2 % 4, c = cell % 2;
    const double e = static_cast<double>((104729 * i) % 1009) / 1009 - 0.5;
    d.df(i, 1) = std::to_string(a + 1);
    d.df(i, 2) = std::to_string(b + 1);
    d.df(i, 3) = std::to_string(c + 1);
    d.dy(i, 1) = 50 + 2 * a + 0.7 * b + 0.2 * c + e;
  }
  d.dfn = Array<std::string>::Of({"A", "B", "C"});
  // B(A) and C(B) state the nesting; the call gets nested = true.
  d.model = Array<std::string>::Of({"A", "B(A)", "C(B)"});
  return d;
}

void Run(benchmark::State& state, Data& d, bool nested) {
  kovex::yGLM glm;
  for (auto _ : state) {
    Array<double> anova, reg, fit, res, varcomp;
    Array<std::string> anovaLabel, regLabel, mterm, model2;
    // Scalar outputs are reset on every iteration.
    double s = 0, r2 = 0, r2a = 0;
    std::string error;
    glm.GLMOutput(d.dy, "y", d.df, d.dfn, d.dc, d.dCn, d.model, anova, anovaLabel, reg, regLabel, s,
                  r2, r2a, fit, res, mterm, model2, varcomp, nested, error);
    // An error message from the call marks the benchmark as failed.
    if (!error.empty()) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(anova.data());
  }
  // UBound(1) is the row count n, so the rate counts rows per second.
  state.SetItemsProcessed(state.iterations() * d.dy.UBound(1));
}

void BM_GLMOutput(benchmark::State& state) {
  Data d = Crossed(state.range(0));
  // Crossed data go in with nested = false.
  Run(state, d, false);
}
BENCHMARK(BM_GLMOutput)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_GLMOutputFullyNested(benchmark::State& state) {
  Data d = Nested(state.range(0));
  Run(state, d, true);
}
BENCHMARK(BM_GLMOutputFullyNested)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
