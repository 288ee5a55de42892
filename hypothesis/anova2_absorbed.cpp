// The additive two-way fit of a table with many levels on both factors: the
// normal equations of one factor's effects once the other is absorbed, a
// matrix of the levels of one factor (never one of rows by levels).
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "foundation/dense_cholesky.h"
#include "foundation/memory_scratch.h"
#include "hypothesis/anova2_fit.h"

namespace kovex::anova2 {
namespace {

constexpr int kMaxSteps = 12;
constexpr double kEps = std::numeric_limits<double>::epsilon();

// The connected sets of the other factor's levels (two levels are joined by
// a level of the absorbed factor that holds both), each with a block of the
// normal equations: the levels met in levels of more than one cell, numbered
// as met within their set, but for the first of each set (held at 0, which
// leaves each block positive definite).
struct Blocks {
  std::vector<long> set, column;  // per level: its set and column (-1: none)
  std::vector<long> width, lead;  // per set: columns and leading dimension
  std::vector<size_t> at;         // per set: where its block starts
  std::vector<long> first;        // per set: its first column among all sets'

  Blocks(const CellIndex& cells, const CellsByLevel& byLevel, long ks)
      : set(static_cast<size_t>(ks), -1), column(set.size(), -1) {
    std::vector<long> parent(set.size());
    std::iota(parent.begin(), parent.end(), 0L);
    auto root = [&](long b) {
      while (parent[b] != b)
        b = parent[b] = parent[parent[b]];
      return b;
    };
    const long kb = static_cast<long>(byLevel.first.size()) - 1;
    for (long g = 0; g < kb; ++g) {
      if (byLevel.Count(g) < 2) continue;
      const long head = root(cells.cell_b[byLevel.list[byLevel.first[g]]]);
      for (long p = byLevel.first[g] + 1; p < byLevel.first[g + 1]; ++p) {
        const long r = root(cells.cell_b[byLevel.list[p]]);
        if (r != head) parent[r] = head;
      }
    }
    std::vector<long> setOfRoot(set.size(), -1);
    for (long q = 0; q < cells.Observed(); ++q) {
      if (byLevel.Count(cells.cell_a[q]) < 2) continue;
      const long b = cells.cell_b[q];
      if (set[b] >= 0) continue;
      long& s = setOfRoot[root(b)];
      if (s < 0) {
        s = static_cast<long>(width.size());
        width.push_back(0);
      } else {
        column[b] = width[s]++;
      }
      set[b] = s;
    }
    at.push_back(0);
    first.push_back(0);
    for (long w : width) {
      lead.push_back(CholeskyLeading(w));
      at.push_back(at.back() + static_cast<size_t>(lead.back() * lead.back()));
      first.push_back(first.back() + w);
    }
  }
  // The position of level b's column among all sets' (-1: none).
  long Position(long b) const { return column[b] < 0 ? -1 : first[set[b]] + column[b]; }
  long Sets() const { return static_cast<long>(width.size()); }
  // Entry (i, j) of set s's block.
  size_t Entry(long s, long i, long j) const {
    return at[s] + static_cast<size_t>(i + j * lead[s]);
  }
};

}  // namespace

std::optional<std::vector<double>> AbsorbedEffects(const CellIndex& cells,
                                                   const CellsByLevel& byLevel,
                                                   const std::vector<long>& count,
                                                   const std::vector<double>& sum,
                                                   const std::vector<double>& size, long ks) {
  const long m = cells.Observed(), kb = static_cast<long>(size.size());
  const Blocks blocks(cells, byLevel, ks);
  auto live = [&](long g) { return byLevel.Count(g) >= 2; };
  auto cellsOf = [&](long g, auto&& f) {
    for (long p = byLevel.first[g]; p < byLevel.first[g + 1]; ++p)
      f(byLevel.list[p]);
  };

  // The normal equations, block by block: each level g of the absorbed
  // factor adds diag(n_b) - n n' / n_g over its cells' levels b (the
  // diagonal as n_b (n_g - n_b) / n_g, with nothing cancelled).
  GuardScratch(blocks.at.back() + static_cast<size_t>(4 * m + 2 * kb + 4 * ks), sizeof(double));
  std::vector<double> a(blocks.at.back(), 0.0);
  for (long g = 0; g < kb; ++g) {
    if (!live(g)) continue;
    const double ng = size[g];
    cellsOf(g, [&](long p) {
      const long bp = cells.cell_b[p], cp = blocks.column[bp], s = blocks.set[bp];
      if (cp < 0) return;
      const double np = static_cast<double>(count[p]);
      a[blocks.Entry(s, cp, cp)] += np * (ng - np) / ng;
      cellsOf(g, [&](long q) {
        const long cq = blocks.column[cells.cell_b[q]];
        if (cq < 0 || cq >= cp) return;
        a[blocks.Entry(s, cp, cq)] -= np * static_cast<double>(count[q]) / ng;
      });
    });
  }
  for (long s = 0; s < blocks.Sets(); ++s)
    if (!CholeskyLowerInPlace(a.data() + blocks.at[s], blocks.width[s], blocks.lead[s], 64 * kEps))
      return std::nullopt;

  // Corrected semi-normal equations: the residuals of the cells' means from
  // the effects so far, the equations' residual from those, and the step
  // that the factor gives for it, until a step moves no cell's fit beyond
  // the rounding of the terms it is formed from. A step that no longer
  // shrinks is the rounding of the equations themselves.
  std::vector<double> mean(static_cast<size_t>(m), 0.0), beta(static_cast<size_t>(ks), 0.0);
  for (long q = 0; q < m; ++q)
    mean[q] = sum[q] / static_cast<double>(count[q]);
  std::vector<double> e(static_cast<size_t>(m)), level(static_cast<size_t>(kb));
  std::vector<double> step(static_cast<size_t>(ks)), x(static_cast<size_t>(blocks.first.back()));
  std::vector<long> position(static_cast<size_t>(ks));
  for (long b = 0; b < ks; ++b)
    position[b] = blocks.Position(b);
  // The level means of v over each live level's cells, weighted by size.
  auto levelMeans = [&](const std::vector<double>& v) {
    for (long g = 0; g < kb; ++g) {
      if (!live(g)) continue;
      double t = 0;
      cellsOf(g, [&](long q) { t += static_cast<double>(count[q]) * v[cells.cell_b[q]]; });
      level[g] = t / size[g];
    }
  };
  double last = std::numeric_limits<double>::infinity();
  bool settled = false;
  for (int k = 0; k < kMaxSteps && !settled; ++k) {
    levelMeans(beta);
    std::fill(x.begin(), x.end(), 0.0);
    for (long g = 0; g < kb; ++g) {
      if (!live(g)) continue;
      double t = 0;
      cellsOf(g, [&](long q) {
        e[q] = mean[q] - (beta[cells.cell_b[q]] - level[g]);
        t += static_cast<double>(count[q]) * e[q];
      });
      const double shift = t / size[g];
      cellsOf(g, [&](long q) {
        const long at = position[cells.cell_b[q]];
        if (at >= 0) x[at] += static_cast<double>(count[q]) * (e[q] - shift);
      });
    }
    for (long s = 0; s < blocks.Sets(); ++s)
      CholeskyLowerSolve(a.data() + blocks.at[s], blocks.width[s], blocks.lead[s],
                         x.data() + blocks.first[s]);
    for (long b = 0; b < ks; ++b) {
      step[b] = position[b] < 0 ? 0.0 : x[position[b]];
      beta[b] += step[b];
    }
    // The step's largest move of a cell's fit, against the terms of the
    // cell's residual.
    std::vector<double> before = level;
    levelMeans(step);
    double moved = 0, terms = 0;
    for (long g = 0; g < kb; ++g) {
      if (!live(g)) continue;
      cellsOf(g, [&](long q) {
        const long b = cells.cell_b[q];
        moved = std::max(moved, std::fabs(step[b] - level[g]));
        terms = std::max(terms, std::fabs(mean[q]) + std::fabs(beta[b]) + std::fabs(before[g]));
      });
    }
    if (!std::isfinite(moved)) return std::nullopt;
    settled = moved <= 8 * kEps * terms || (moved > last / 2 && moved <= std::sqrt(kEps) * terms);
    last = moved;
  }
  if (!settled) return std::nullopt;

  levelMeans(beta);
  std::vector<double> beyond(static_cast<size_t>(m), 0.0);
  for (long q = 0; q < m; ++q)
    if (live(cells.cell_a[q])) beyond[q] = beta[cells.cell_b[q]] - level[cells.cell_a[q]];
  return beyond;
}

}  // namespace kovex::anova2
