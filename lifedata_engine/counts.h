// The rows of life data: row frequencies (the FA column) must be counts the
// arithmetic can hold exactly, and every row needs its end and its count.
#pragma once

#include <functional>
#include <string>

#include "foundation/array.h"

namespace kovex {

// Fails with 5 when an element of a dimensioned array (every element, any
// rank) is not a finite number from 0 to below 2^53; an array without bounds
// is left to the caller's own checks.
void CheckCounts(const Array<double>& counts);
// The same for a column of counts the caller names (one dimension): the
// failure's hint names the column, the row and its value.
void CheckCounts(const Array<double>& counts, const char* column);
// The same for a method that gives every row its own interval and mass (the
// row's share of the counts): a count of 0 fails too, the hint saying so.
void CheckPositiveCounts(const Array<double>& counts, const char* column, const char* method);

// Fails with 9 unless EA and FA have an element for each row of SA (when SA
// is dimensioned): every row needs its end and its count, and a short column
// would otherwise be read only as far as it goes.
void RequireLifeRows(const Array<double>& SA, const Array<double>& EA, const Array<double>& FA);

// Fails with 5 when an element of a dimensioned array is not finite (row
// weights: fractional, negative and large ones are taken as they are).
void CheckWeights(const Array<double>& weights);

// Whether rows 1 .. n all weigh 0 (weight(i)); false where there is no row.
// The log-likelihood of such rows is 0 at every point: no fit has a maximum.
bool EveryWeightZero(long n, const std::function<double(long)>& weight);
// The same for a column of weights: every element 0 (and there are some).
bool EveryWeightZero(const Array<double>& weights);
// What such rows leave, their weights named as `weights` ("FA", "XA column
// 1"): the hint of the failure they cause, or the warning beside the message
// of an analysis that gives up on them. `likelihood` false for an analysis
// that counts units rather than fitting (the product-limit table).
std::string EveryWeightZeroText(const std::string& weights, bool likelihood = true);

}  // namespace kovex
