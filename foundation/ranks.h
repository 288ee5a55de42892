// Ranks and tie summaries of a data column (exact equality; MissingValue is
// an ordinary number). The column is never changed. An undimensioned column
// or one with no element raises error 9 (from the sort); r is then left as
// it was.
#pragma once

#include "foundation/array.h"

namespace kovex {

// Sum of t^3 - t over the groups of t > 1 equal values.
double GetTieSum(const Array<double>& a);
// Sum of t(t - 1)/2 over the groups of t > 1 equal values (pairs of equal values).
double GetTiePairs(const Array<double>& a);
// r = ranks of a(1..n) (bounds 1 to n, n = UBound(a)); the column must be
// one-based. averageTies gives tied values their mean rank; without it tied
// values get consecutive ranks in the order the ascending quicksort leaves them.
void GetRanks(const Array<double>& a, Array<double>& r, bool averageTies);

// GetTieSum and GetTiePairs of a ranking.
struct Ties {
  double sum = 0;
  double pairs = 0;
};
// GetRanks, and ties = GetTieSum(r) and GetTiePairs(r), read off the sorted
// order the ranking makes (no second sort). Averaged ranks tie exactly where
// the values do; consecutive ranks never tie.
void GetRanks(const Array<double>& a, Array<double>& r, bool averageTies, Ties& ties);

}  // namespace kovex
