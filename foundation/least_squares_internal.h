// Pieces shared by the least-squares fit and its refinement.
#pragma once

#include <cstddef>

namespace kovex::least_squares_internal {

// The offset of element (i, j) of a column-major matrix of n rows.
inline size_t At(long i, long j, long n) {
  return static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i);
}

}  // namespace kovex::least_squares_internal
