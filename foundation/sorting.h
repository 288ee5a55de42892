// In-place sorts of a key array with companion arrays moved along.
//
// Quicksorts (QuickSortD, QuickSortD1, QuickSortD2, QuickSortS1): hi = 0
// means the whole array (lo and hi become the key's bounds). Middle pivot,
// scans stop at keys equal to the pivot, so equal keys are exchanged with
// each other; the arrangement of equal keys follows from that exchange
// pattern, and callers rely on it. Descending (ascending = false) sorts
// ascending and then replaces the keys and every companion with a new
// one-based array 1..U holding the old elements U..1 (U = UBound(keys)).
// An undimensioned or empty key array raises error 9.
//
// Exchange sorts (ExchangeSortD, ExchangeSortS, ExchangeSortD1S,
// ExchangeSortD3): for i = 1..U, for j = i..U, exchange i and j when
// key(i) > key(j) (ascending) or key(i) < key(j) (descending). Positions 1
// to U only; an empty key array is left as it is, an undimensioned one
// raises error 9.
//
// A companion shorter than the keys raises error 9 at the first exchange
// that reaches beyond it, leaving the arrays partly sorted.
//
// Text key order (QuickSortS1, ExchangeSortS): both texts numeric (by
// TryTextToNumber) -> compared as numbers; otherwise their upper-case forms
// compared byte by byte.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/array.h"

namespace kovex {

// Text key order: negative, 0 or positive as a sorts before, with, or after b.
int CompareTextKeys(const std::string& a, const std::string& b);

void QuickSortD(Array<double>& keys, int32_t lo, int32_t hi, bool ascending);
void QuickSortD1(Array<double>& keys, Array<double>& companion, int32_t lo, int32_t hi,
                 bool ascending);
void QuickSortD2(Array<double>& keys, Array<double>& companion1, Array<double>& companion2,
                 int32_t lo, int32_t hi, bool ascending);
void QuickSortS1(Array<std::string>& keys, Array<double>& companion, int32_t lo, int32_t hi,
                 bool ascending);

void ExchangeSortD(Array<double>& keys, bool ascending);
void ExchangeSortS(Array<std::string>& keys, bool ascending);
void ExchangeSortD1S(Array<double>& keys, Array<std::string>& companion, bool ascending);
void ExchangeSortD3(Array<double>& keys, Array<std::string>& companion1, Array<double>& companion2,
                    Array<double>& companion3, bool ascending);

}  // namespace kovex
