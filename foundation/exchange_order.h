// The order the exchange sort leaves its elements in, found in O(n log n).
#pragma once

#include <cstddef>
#include <vector>

namespace kovex {

// order[p] = the index (0-based) of the element that the exchange sort of
// keys[0..n-1] (for i, for j > i: exchange i and j when keys[i] > keys[j],
// or < when descending) leaves at position p. Equal keys end in the same
// order as the exchanges leave them. No key may be a NaN.
std::vector<long> ExchangeSortOrder(const double* keys, long n, bool ascending);

}  // namespace kovex
