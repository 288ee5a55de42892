// Pieces of the two-way analysis of variance shared by its two methods: the
// observed cells of two factors, whether the interaction of a balanced table
// is exactly 0, and the fit of a table whose cells differ in size.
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

// The largest interaction sum of squares that the rounding of the level and
// cell means can make of an exact 0 in a balanced table of n rows whose
// responses lie within d of the value the means are taken from. Above it
// the interaction is certainly not 0; at or below it, ask
// InteractionExactlyZero.
double InteractionRounding(double n, double d);

// Whether the interaction of a balanced table is exactly 0 on the stored
// responses: whether the cells' sums (a row without a response in dy adds
// 0) form an additive table, every contrast s(a, b) - s(a, 1) - s(1, b) +
// s(1, 1) exactly 0. No value where a sum overflows.
std::optional<bool> InteractionExactlyZero(const Array<double>& dy, const LevelIndex& f1,
                                           const LevelIndex& f2);

// Whether the interaction of a balanced table of n rows is 0, given its sum
// of squares ss as the level and cell means (of responses within d of the
// value they are taken from) make it: where ss is within what their rounding
// can make of 0, or wherever exact is set, the exact sums decide
// (InteractionExactlyZero); otherwise, or where those overflow, whether ss
// is 0.
bool InteractionIsZero(double ss, double n, double d, bool exact, const Array<double>& dy,
                       const LevelIndex& f1, const LevelIndex& f2);

// Fitted values and residuals of the rows y[0..n) of a table whose cells
// differ in size (empty cells included): with interaction the cell means,
// otherwise the least-squares fit of the additive model. Each is formed from
// the rows' distances from c, so responses far from 0 keep their digits.
void UnbalancedFit(const double* y, long n, const LevelIndex& f1, const LevelIndex& f2,
                   bool interaction, double c, double* fitted, double* residual);

}  // namespace kovex::anova2
