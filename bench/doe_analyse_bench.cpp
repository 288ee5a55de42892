// Factorial analysis of a replicated 2^7 design and alias removal over every
// term of up to three letters of the largest stored fraction.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "doe/design_table.h"
#include "doe/yDOEAnalyse.h"

namespace {

using kovex::Array;
using kovex::Variant;
using kovex::Word;

// Every term of 1 to `order` letters over k factors.
Array<std::string> Terms(int k, int order) {
  std::vector<std::string> t;
  for (Word w = 1; w < (Word{1} << k); ++w)
    if (kovex::WordLength(w) <= order) t.push_back(kovex::WordCode(w));
  return Array<std::string>::From(t);
}

// 2^7 full factorial replicated to n runs (n a multiple of 128), settings
// 10 / 20, all 63 terms of up to three letters (uncoded fit on). With
// DOE_DUMP=<dir> the rows are also written as CSV (response, then the seven
// coded settings) for timing lm and anova on them (bench/doe_analyse_bench.R).
void BM_DOEAnaOutput_2to7(benchmark::State& state) {
  const long n = state.range(0);
  Array<double> dy(1, n, 1, 1), dc(1, n), db(1, n);
  Array<std::string> dx(1, n, 1, 7), name(1, 7), type(1, 7), lo(1, 7), hi(1, 7);
  unsigned seed = 7;
  for (long i = 1; i <= n; ++i) {
    seed = seed * 1103515245u + 12345u;
    dy(i, 1) = 50 + (i - 1) % 128 * 0.1 + (seed >> 16) % 1000 / 100.0;
    dc(i) = 1;
    db(i) = 1;
    for (int j = 1; j <= 7; ++j)
      dx(i, j) = ((i - 1) % 128 >> (j - 1) & 1) ? "20" : "10";
  }
  for (int j = 1; j <= 7; ++j) {
    name(j) = "X" + std::to_string(j);
    type(j) = "Numeric";
    lo(j) = "10";
    hi(j) = "20";
  }
  if (const char* dir = std::getenv("DOE_DUMP")) {
    std::ofstream out(std::string(dir) + "/doe_" + std::to_string(n) + ".csv");
    out.precision(17);
    for (long i = 1; i <= n; ++i) {
      out << dy(i, 1);
      for (int j = 1; j <= 7; ++j)
        out << ',' << (dx(i, j) == "20" ? 1 : -1);
      out << '\n';
    }
  }
  kovex::yDOEAnalyse a;
  for (auto _ : state) {
    Array<std::string> tsel = Terms(7, 3), terms, sources;
    Variant design_type(int16_t{1}), factor(int16_t{7}), design(int16_t{5}), center(int16_t{0}),
        rep(static_cast<int16_t>(n / 128)), block(int16_t{1}), ab(false), ac(false);
    Array<double> eff, coef, se, t, p, dof, seq, adj, f, fp, ucoef, others, fit, res;
    a.DOEAnaOutput(dy, dx, dc, db, tsel, name, type, lo, hi, design_type, factor, design, center,
                   rep, block, ab, ac, terms, eff, coef, se, t, p, sources, dof, seq, adj, f, fp,
                   ucoef, others, fit, res);
    benchmark::DoNotOptimize(ucoef.data());
  }
}
BENCHMARK(BM_DOEAnaOutput_2to7)
    ->Arg(1280)
    ->Arg(12800)
    ->Arg(99968)
    ->Arg(999936)
    ->Unit(benchmark::kMillisecond);

// 15 factors design 1 (16 runs, |G| = 2,048), all 575 terms of up to three letters.
void BM_RemoveAlias_15x575(benchmark::State& state) {
  kovex::yDOEAnalyse a;
  const Array<std::string> all = Terms(15, 3);
  for (auto _ : state) {
    Array<std::string> tsel = all;
    Variant factor(int16_t{15}), design(int16_t{1}), rep(int16_t{1}), block(int16_t{1}), ab(false);
    a.RemoveAlias(factor, design, rep, block, ab, tsel);
    benchmark::DoNotOptimize(tsel.data());
  }
}
BENCHMARK(BM_RemoveAlias_15x575)->Unit(benchmark::kMillisecond);

}  // namespace
