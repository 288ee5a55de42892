// Two-sided confidence bounds for one data column: the t interval of the
// mean, the chi-square interval of the standard deviation and the sign-test
// interval of the median.
//
// CL is the confidence level in percent (95). Each routine attaches to the
// running host at every call (error 429 when none runs) and evaluates its
// quantiles there; a host function that rejects its arguments fails the
// routine (error 1004). MissingValue cells count as ordinary numbers.
#pragma once

#include "foundation/array.h"
#include "foundation/statistics.h"

namespace kovex {

// mean -/+ TInv(1 - CL/100, n - 1) * s / n^0.5. One value fails in TInv, no
// element fails in GetMean.
double GetMeanCILower(const Array<double>& a, double CL);
double GetMeanCIUpper(const Array<double>& a, double CL);

// (df * s^2 / q)^0.5 with df = n - 1 and q the chi-square quantile of right-tail
// probability (1 - CL/100) / 2 (lower bound) or 1 - (1 - CL/100) / 2 (upper
// bound). When ChiInv fails, q is its normal approximation
// df + (2 df)^0.5 * NormSInv(1 - tail). One value fails (0/0).
double GetSDCILower(const Array<double>& a, double CL);
double GetSDCIUpper(const Array<double>& a, double CL);

// Sign-test interval of the median with nonlinear interpolation between the
// order statistics: d is the largest k whose interval [x(k), x(n-k+1)] covers
// at least CL/100 under Binomial(n, 1/2); when even [x(1), x(n)] covers less,
// the bounds are x(1) and x(n). lower and upper are written only on success.
// One value fails in BinomDist, no element in the sort.
void GetMedianCI(const Array<double>& a, double CL, double& lower, double& upper);
// The same from order statistics already built for the column.
void GetMedianCI(OrderStatistics& x, double CL, double& lower, double& upper);

}  // namespace kovex
