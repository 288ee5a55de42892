// Whether some coefficient vector b puts every row's linear form inside the
// row's bounds: lo(i) <= x(i)'b <= hi(i), a few columns (up to about ten)
// over any number of rows.
//
// Decided by the least largest violation, t = min over b of max over rows of
// max(lo(i) - x(i)'b, x(i)'b - hi(i)), through its dual: maximise
// sum(y+ lo) - sum(y- hi) over y+, y- >= 0 with sum((y+ - y-) x) = 0 and
// sum(y+ + y-) = 1. The rows are feasible when that dual has no solution (t
// is unbounded below) or its maximum is at most the tolerance; the dual is
// solved by a two-phase revised simplex with Bland's rule (deterministic,
// finite), whose basis is one row more than the columns and whose pricing
// is one pass over the rows per pivot. A "feasible" answer is certified: the
// final prices give a b (or a direction from 0) that is checked against
// every row; one that fails the check is kUndecided.
#pragma once

#include <cstddef>
#include <vector>

namespace kovex {

enum class Feasibility { kFeasible, kInfeasible, kUndecided };

struct IntervalRows {
  const std::vector<std::vector<double>>* X = nullptr;  // per column, one value per row
  const std::vector<double>* lo = nullptr;              // -inf: no lower bound
  const std::vector<double>* hi = nullptr;              // +inf: no upper bound
  // One more row (empty: none), of the same columns.
  std::vector<double> extra;
  double extra_lo = 0, extra_hi = 0;
};

// `tolerance` is the largest violation that still counts as inside, in the
// bounds' units. kUndecided when the simplex does not finish within its
// pivot limit or its answer "feasible" does not pass the check.
Feasibility IntervalFeasible(const IntervalRows& rows, double tolerance);

}  // namespace kovex
