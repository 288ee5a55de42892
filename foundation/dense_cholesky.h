// The Cholesky factor of a large symmetric positive definite matrix, held
// column-major, and the solves with it: the factor in blocks of columns whose
// update of the columns after them runs on 4 x 4 tiles of rows, so that a
// matrix of a few thousand columns is factored in seconds. The order of every
// sum is fixed: the same matrix gives the same bits on every run.
#pragma once

#include <cstddef>

namespace kovex {

// The leading dimension the routines below want for m columns: m rounded up
// to a multiple of 4. The matrix is held as ld x ld entries, its rows and
// columns m to ld - 1 all 0.
inline long CholeskyLeading(long m) {
  return (m + 3) / 4 * 4;
}

// The lower factor L (A = L L') of the m x m matrix A held in a[i + j ld]
// (its lower triangle read, i >= j), in place; the entries above the
// diagonal are left undefined. False where a pivot is not above tiny times
// the diagonal entry it came from (A not positive definite, or within the
// rounding of losing rank).
bool CholeskyLowerInPlace(double* a, long m, long ld, double tiny);

// Solves L L' x = b in place with the factor of CholeskyLowerInPlace.
void CholeskyLowerSolve(const double* l, long m, long ld, double* b);

}  // namespace kovex
