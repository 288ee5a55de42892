// Pieces of the two-way analysis of variance shared by its two methods: the
// observed cells of two factors, whether the interaction of a balanced table
// is 0 within the rounding of its responses, and the fit of a table whose cells differ in size.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "foundation/array.h"
#include "foundation/level_index.h"

namespace kovex::anova2 {

// Observed cells (level of factor 1, level of factor 2) of the rows, numbered
// in order of first appearance.
class CellIndex {
 public:
  CellIndex(const LevelIndex& f1, const LevelIndex& f2, long rows);
  long Observed() const { return static_cast<long>(cell_a.size()); }
  // The number of rows of each observed cell.
  std::vector<long> Sizes() const;

  std::vector<int32_t> row_cell, cell_a, cell_b;

 private:
  int32_t Find(int64_t key) const;
  long k2_;
  bool dense_;
  std::vector<int32_t> table_;
  std::unordered_map<int64_t, int32_t> map_;
};

// The cells of a table listed by level of its first factor: those of level
// g are list[first[g]] to list[first[g + 1] - 1].
struct CellsByLevel {
  CellsByLevel(const CellIndex& cells, long levels);
  long Count(long g) const { return first[g + 1] - first[g]; }
  std::vector<long> first, list;
};

// The largest interaction sum of squares that the rounding of the level and
// cell means can make of an exact 0 in a balanced table of n rows whose
// responses lie within d of the value the means are taken from.
double InteractionRounding(double n, double d);

// Whether the interaction of a balanced table of n responses is 0 within the
// rounding of the responses as stored. Each stored response is within half a
// unit in its last place of the decimal it stands for, and the interaction's
// sum of squares is the squared length of a projection of the responses: of
// a table whose decimals are additive the stored values keep at most the
// sum over the rows of (ulp / 2)^2. Pooled where the sum of squares of the
// stored values, formed from the cells' exact sums (a row without a response
// in dy adds 0), is at most the sum of ulp^2 (that bound allowed twice over).
// No value where a sum overflows.
std::optional<bool> InteractionWithinStoredRounding(const Array<double>& dy, double n,
                                                    const LevelIndex& f1, const LevelIndex& f2);

// Whether the interaction of a balanced table of n responses is 0, given its
// sum of squares ss as the level and cell means (of responses within d of
// the value they are taken from, and at most size from 0) make it: where ss
// is within what the rounding of the stored responses and of the means can
// make of 0, or wherever exact is set, InteractionWithinStoredRounding
// decides; otherwise, or where the exact sums overflow, whether ss is 0.
bool InteractionIsZero(double ss, double n, double d, double size, bool exact,
                       const Array<double>& dy, const LevelIndex& f1, const LevelIndex& f2);
// The same with size the largest response of dy in size.
bool InteractionIsZero(double ss, double n, double d, bool exact, const Array<double>& dy,
                       const LevelIndex& f1, const LevelIndex& f2);

// The additive fit of a table whose first factor (cells.cell_a) is absorbed:
// the fit of each cell beyond its level's mean (0 in levels of one cell),
// from the cells' sizes (count), the sums of their rows' distances from
// their level's mean (sum), the levels' sizes (size) and the number of
// levels of the other factor (ks). The normal equations of the other
// factor's effects (a ks x ks matrix at most), one level in each connected
// set of levels held at 0, are solved by a Cholesky factor and corrected
// from the cells' residuals until a correction moves no cell beyond the
// rounding of the terms its fit is formed from (anova2_absorbed.cpp). No
// value where the factor or the corrections fail.
std::optional<std::vector<double>> AbsorbedEffects(const CellIndex& cells,
                                                   const CellsByLevel& byLevel,
                                                   const std::vector<long>& count,
                                                   const std::vector<double>& sum,
                                                   const std::vector<double>& size, long ks);

// How the additive fit of UnbalancedFit solves for the effects of the factor
// not absorbed: by its size (a QR factor of the cells' rows where that matrix
// is small, else the absorbed normal equations, AbsorbedEffects, with the QR
// factor where those do not settle), or, for tests, one way only.
enum class AdditiveRoute { kBySize, kQR, kAbsorbed };

// Fitted values and residuals of the rows y[0..n) of a table whose cells
// differ in size (empty cells included): with interaction the cell means,
// otherwise the least-squares fit of the additive model. Each is formed from
// the rows' distances from c, so responses far from 0 keep their digits.
// kAbsorbed fails with 5 where its equations do not settle.
void UnbalancedFit(const double* y, long n, const LevelIndex& f1, const LevelIndex& f2,
                   bool interaction, double c, double* fitted, double* residual,
                   AdditiveRoute route = AdditiveRoute::kBySize);

}  // namespace kovex::anova2
