// Control-chart constants: the unbiasing constants of the sample standard
// deviation and of the range, stored as the published tables, with the
// approximations used beyond the tables.
//
// A non-integral argument selects its table row by rounding to the nearest
// whole number, halves to even.
#pragma once

#include "foundation/variant.h"

namespace kovex {

// c4(n): E[s] / sigma for samples of n. Table for 2 <= n <= 100; outside it
// 1.00005 - 0.257014 / n (n = 0 fails with division by zero, 11) wherever that
// stays below 1 (up to n = 5,140), beyond it the gamma-function ratio (below 1
// for every n).
double GetC4(double n);
// c5(n) = sqrt(1 - c4(n)^2), the relative standard deviation of the sample
// standard deviation. Table for 2 <= n <= 100 (from the six-decimal c4
// table), n below 2 taken as 2 (and up to 100.5 as 100); above, n rounded half
// to even and the exact c4 (not GetC4's approximation). A size that is not
// finite fails with 6.
double GetC5(double n);
// d2(n): the mean range of n standard normal values. Table for rows 1 to 50;
// above it RangeMeanOfNormals; a row below 1 fails with subscript out of
// range (9).
double GetD2(double n);
// d3(n): the standard deviation of that range. Table for 1 <= n <= 25, a
// cubic in n for 26 <= n <= 50 (n up to 50.5 taken as 50), RangeSDOfNormals
// beyond, Empty otherwise.
Variant GetD3(double n);
// d4(n): the divisor of a median moving range of span n, the median range
// of n standard normal values; table, cubic and cases as GetD3, and
// RangeMedianOfNormals beyond 50.
Variant GetD4(double n);
// d2*(m) for a single range of m values; m above 10 taken as 10, a row below 2
// fails with subscript out of range (9).
double GetD2Star(double m);

// The mean and the standard deviation of the range of n standard normal
// values by numerical integration of the range's distribution (n rounded
// half to even; to about 1e-12). A size that is not finite fails with 6.
double RangeMeanOfNormals(double n);
double RangeSDOfNormals(double n);
// The median of that range (the root of its distribution function at 1/2,
// integrated as above; to about 1e-12).
double RangeMedianOfNormals(double n);

}  // namespace kovex
