// The maximum of the plain exponential model found on its score, without
// the minimiser.
#pragma once

#include "foundation/array.h"

namespace kovex {

// The mean theta at the maximum of the plain exponential on the rows SA, EA
// with weights FA: 0 where it is not found. Rows that are all exact (start
// equal to end, 1E+99 included) or running (no end) at times of 0 or more
// have the closed form, the weighted total time over the weighted failures.
// With left-censored or interval rows the score in the rate l = 1/theta,
//   exact t: 1/l - t;  running s: -s;  (s, e]: -s + w/expm1(l w), w = e - s;
//   before e: e/expm1(l e),
// falls as l rises and is convex in l (for weights of 0 or more), so Newton
// steps from a rate where it is positive rise to its root without passing
// it; they start from the rate the rows give when every censored failure is
// read at the middle of its span, and end at the last digits of l (a step
// that leaves the bracket the signs have found halves it on ln l instead).
// Rows of weight 0 add nothing and are left out. Rows with a time below 0 or
// an end not above its start, a negative weight beside a censored row, and
// rows whose score keeps its sign (no failure, or nothing but failures at 0)
// have no such maximum here.
double ExponentialMaximum(const Array<double>& SA, const Array<double>& EA,
                          const Array<double>& FA);

// Where every row of weight other than 0 is one-sided (found failed before
// its inspection, or running beyond it), the exponential's maximum on them
// (ExponentialMaximum): where a fit starts, which from a line through the
// plotted points takes tens of passes over the rows to get there. 0 for
// other rows.
double OneSidedExponentialStart(const Array<double>& SA, const Array<double>& EA,
                                const Array<double>& FA);

}  // namespace kovex
