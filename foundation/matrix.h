// Matrix algebra on two-dimensional arrays of doubles: product, transpose,
// inverse and determinant.
//
// A matrix is read at positions (1..r, 1..c), r and c being the upper bounds
// of its two dimensions; lower bounds are never read, so a matrix must start
// at (1, 1) (an element outside that range is ignored, a missing position (1, 1)
// is a subscript error). Results are new arrays dimensioned (1 to rows, 1 to
// columns). The arguments are never changed, whether a routine succeeds or
// fails.
//
// Numbered errors (number and fixed text only):
//   5009  MatMultiply: inner dimensions differ
//   5011  MatDeterminant: not square
//   5012  MatInverse: determinant exactly 0
//   5014  MatInverse: not square
//   5022  MatDeterminant: any other failure (no dimensions, overflow)
#pragma once

#include <string>

#include "foundation/array.h"

namespace kovex {

inline const std::string kMatTextDimension =
    "Dimensions of the two matrices not suitable for multiplication !";
inline const std::string kMatTextNotSquare = "Matrix should be a square matrix !";
inline const std::string kMatTextSingular = "Determinent equals zero, inverse can't be found !";
inline const std::string kMatTextNotDimensioned =
    "In order to do this operation values must be assigned to the matrix !!";

// A B: element (i, j) sums A(i, k) x B(k, j) for k = 1..c1 in increasing k.
// 5009 when the columns of A differ from the rows of B; an overflow is error 6.
Array<double> MatMultiply(const Array<double>& A, const Array<double>& B);
// A' (no check of its own; an array without dimensions is error 9).
Array<double> MatTranspose(const Array<double>& A);
// Gauss-Jordan elimination on columns, with the repair of pivots below 1E-10
// by adding the first later column whose entry in the pivot row exceeds
// 1E-10. 5014 when not square, 5012 when the determinant is exactly 0; a pivot
// still exactly 0 after the repair is a division by zero (11).
Array<double> MatInverse(const Array<double>& A);
// MatInverse of a symmetric matrix whose rows and columns may differ in scale
// by many orders (an information matrix of parameters in different units):
// D A D is inverted, with D the powers of two that bring each positive
// diagonal entry into [1, 4), and the inverse scaled back, D (D A D)^-1 D.
// The powers of two scale every operation exactly, so the result is
// MatInverse's bit for bit wherever no pivot of either falls below the
// repair's 1E-10 and nothing underflows; where a pivot of A is that small only
// through its unit, the repair no longer mixes in the columns of other scales.
// The same errors as MatInverse.
Array<double> MatInverseBalanced(const Array<double>& A);
// Elimination to upper-triangular form with exact-zero column exchanges. Once
// the running product exceeds 1E+99 in magnitude it is returned before the
// next pivot is multiplied in.
double MatDeterminant(const Array<double>& A);

// Fused forms for large designs. Each gives, element for element and bit for
// bit, the result of the composition it names (the same products summed in
// the same order), without building the transposes or the n-sized
// intermediate products.

// MatMultiply(MatTranspose(A), B); 5009 when the rows of A and B differ.
Array<double> MatTransposeMultiply(const Array<double>& A, const Array<double>& B);
// MatMultiply(MatMultiply(C, MatTranspose(X)), Y): C is p x q, X is n x q,
// Y is n x m. 5009 as the two products would raise it.
Array<double> MatMultiplyByTransposeThen(const Array<double>& C, const Array<double>& X,
                                         const Array<double>& Y);
// The same product associated as C (X'Y): p n m operations instead of
// p q n. X'Y is summed in extended precision and each entry of C (X'Y) is
// accumulated in it too, then rounded once, so the result agrees with the
// form above to rounding even when C has large entries of both signs (an
// ill-conditioned X'X). Same errors as MatMultiplyByTransposeThen for
// unequal sizes and for a result that overflows.
Array<double> MatMultiplyByCrossProduct(const Array<double>& C, const Array<double>& X,
                                        const Array<double>& Y);
// X'Y in extended precision, entry (l, j) at (j - 1) x cols(X) + l - 1, each
// summed exactly as MatMultiplyByCrossProduct sums it (5009 when the rows of
// X and Y differ).
std::vector<long double> MatCrossProductExtended(const Array<double>& X, const Array<double>& Y);
// The diagonal of MatMultiply(MatMultiply(X, C), MatTranspose(X)) as a
// one-dimensional array (1 to rows of X): the leverages x_i' C x_i when C is
// (X'X)^-1. 5009 when C is not (columns of X) x (columns of X).
Array<double> MatSandwichDiagonal(const Array<double>& X, const Array<double>& C);

}  // namespace kovex
