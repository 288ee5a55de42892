// Matrix algebra on matrices held in variants: the twins of MatMultiply,
// MatTranspose, MatInverse and MatDeterminant (foundation/matrix.h) with the
// same steps, thresholds and numbered errors.
//
// An argument holds a two-dimensional array (of variants, doubles or texts)
// read at positions (1..rows, 1..columns), rows and columns being its upper
// bounds. Elements are numbers, stored as doubles or as variants holding
// numbers, so a result of one routine can be passed straight to another.
// An argument that holds no array fails with type mismatch (13) when its
// bounds are read. Arguments are never changed.
#pragma once

#include "foundation/variant.h"

namespace kovex {

// A B as a variant array (1 to rows of A, 1 to columns of B) of doubles; 5009
// when the columns of A differ from the rows of B.
Variant VarMatMultiply(const Variant& A, const Variant& B);
// The transpose (1 to columns, 1 to rows); every element copied unchanged
// (a text stays a text).
Variant VarMatTranspose(const Variant& A);
// The inverse (1 to n, 1 to n) of doubles; 5014 when not square, 5012 when
// the determinant is 0; an error of VarMatDeterminant passes through.
Variant VarMatInverse(const Variant& A);
// The determinant: the 16-bit integer 0 for a singular matrix, otherwise a
// double. 5011 when not square; any other failure (no array, an element that
// is not a number, an overflow) is 5022.
Variant VarMatDeterminant(const Variant& A);

}  // namespace kovex
