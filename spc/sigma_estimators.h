// Estimates of the within-subgroup standard deviation (sigma) of a data
// column, behind the estimator names "Pooled Std Dev" (GetSigmaPooled),
// "Sbar" (GetSigmaSbar), "Rbar" (GetSigmaRbar), "Average Moving Range"
// (GetSigmaAMR, or GetSigmaAMRSub on subgroup means) and "Median Moving
// Range" (GetSigmaMMR or GetSigmaMMRSub).
//
// Each returns MissingValue when the data hold too little information: every
// subgroup of one row (pooled, Sbar, Rbar), fewer values than the span (AMR,
// MMR), fewer kept subgroup means than the span (the subgroup-mean forms). The
// subgroup-mean forms keep the means of the subgroups of the most frequent
// size (ties to the size seen first) and fail with subscript out of range (9)
// when that size is 1.
//
// The span w of the moving-range forms is rounded half to even to a whole
// number (as the constants look it up); a span below 1 fails with subscript
// out of range (9).
#pragma once

#include <string>
#include <vector>

#include "foundation/array.h"
#include "spc/subgroups.h"

namespace kovex {

double GetSigmaPooled(const Array<double>& data, const Array<std::string>& labels);
double GetSigmaSbar(const Array<double>& data, const Array<std::string>& labels);
double GetSigmaRbar(const Array<double>& data, const Array<std::string>& labels);
double GetSigmaAMR(const Array<double>& data, double span);
double GetSigmaMMR(const Array<double>& data, double span);
double GetSigmaAMRSub(const Array<double>& data, const Array<std::string>& labels, double span);
double GetSigmaMMRSub(const Array<double>& data, const Array<std::string>& labels, double span);

// The same estimates from subgroups already summarised (one grouping pass
// shared by a caller that needs several statistics of the same column).
double GetSigmaPooled(const SubgroupSummary& s);
double GetSigmaSbar(const SubgroupSummary& s);
double GetSigmaRbar(const SubgroupSummary& s);
double GetSigmaAMRSub(const SubgroupSummary& s, double span);
double GetSigmaMMRSub(const SubgroupSummary& s, double span);
// The moving-range forms on y[0..n-1].
double GetSigmaAMR(const double* y, long n, double span);
double GetSigmaMMR(const double* y, long n, double span);

// The span as a whole number (half to even); below 1 fails with 9.
long MovingRangeSpan(double span);
// Moving ranges of span w over y[0..n-1]: out[i] = max - min of
// y[i - w + 1..i] for i >= w - 1 (0-based); the first w - 1 cells are left
// as they are. O(n) for any w; a range beyond the float range fails with 6.
void MovingRanges(const double* y, long n, long w, double* out);

}  // namespace kovex
