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
// Pooled fails with overflow (6) when the sum of the squared deviations lies
// beyond the float range. Sbar uses only the subgroups' standard deviations,
// which the float range holds also where their squares are not; Rbar and the
// moving-range forms use neither.
//
// The span w of the moving-range forms is rounded half to even to a whole
// number (as the constants look it up); a span below 1 fails with subscript
// out of range (9).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/array.h"
#include "foundation/error.h"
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
// Calls f(i, range) for i = w - 1..n - 1 (0-based) with range = max - min of
// y[i - w + 1..i]: O(n) time and O(w) space for any w >= 1. A range beyond
// the float range fails with 6.
template <class F>
void ForEachMovingRange(const double* y, long n, long w, F&& f);
// The same into out[w - 1..n - 1]; the first w - 1 cells are left as they are.
void MovingRanges(const double* y, long n, long w, double* out);

// Sliding maximum and minimum with monotone queues of positions (ring
// buffers of w + 1 cells): the same largest and smallest values as a scan of
// every window.
template <class F>
void ForEachMovingRange(const double* y, long n, long w, F&& f) {
  if (w < 1) Raise(err::kSubscript);
  if (w == 1) {
    for (long i = 0; i < n; ++i)
      f(i, 0.0);
    return;
  }
  if (w == 2) {
    for (long i = 1; i < n; ++i)
      f(i, Finite(std::fabs(y[i] - y[i - 1])));
    return;
  }
  const long cap = w + 1;
  std::vector<long> qmax(static_cast<size_t>(cap)), qmin(static_cast<size_t>(cap));
  long hmax = 0, tmax = 0, hmin = 0, tmin = 0;  // head and one past the tail, unwrapped
  auto at = [cap](std::vector<long>& q, long k) -> long& {
    return q[static_cast<size_t>(k % cap)];
  };
  for (long i = 0; i < n; ++i) {
    while (tmax > hmax && y[at(qmax, tmax - 1)] <= y[i])
      --tmax;
    at(qmax, tmax++) = i;
    while (tmin > hmin && y[at(qmin, tmin - 1)] >= y[i])
      --tmin;
    at(qmin, tmin++) = i;
    if (at(qmax, hmax) <= i - w) ++hmax;
    if (at(qmin, hmin) <= i - w) ++hmin;
    if (i >= w - 1) f(i, Finite(y[at(qmax, hmax)] - y[at(qmin, hmin)]));
  }
}

}  // namespace kovex
