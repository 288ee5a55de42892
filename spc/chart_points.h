// Pieces shared by the chart builders: historical texts, the choice of the
// sigma estimator by name, the one-sigma lines and the moving-range points.
#pragma once

#include <string>

#include "foundation/array.h"
#include "spc/subgroups.h"

namespace kovex {

// A historical text counts as given whenever it is not the empty text (it is
// not trimmed: blanks are given, and then fail to convert with 13).
inline bool Given(const std::string& text) {
  return !text.empty();
}

// The rows of one phase as a view of the caller's columns: values y[0..r-1]
// and their labels (null for the charts that read no labels).
struct PhaseRows {
  const double* y = nullptr;
  const std::string* labels = nullptr;
  long r = 0;

  double operator()(long i) const { return y[i - 1]; }  // i = 1..r
  // The mean of the values (sum in row order; overflow fails with 6).
  double Mean() const;
  // The sum of the values in row order.
  double Sum() const;
  SubgroupSummary Subgroups() const { return SummariseSubgroups(y, labels, r); }
};

// "Average Moving Range" or "Median Moving Range" (any letter case) on the
// values with span w; any other name gives 0.
double MovingRangeSigma(const std::string& estimator, const PhaseRows& data, double w);

// The within-subgroup names a builder accepts, compared in upper case.
enum WithinNames : unsigned { kPooled = 1, kSbar = 2, kRbar = 4 };
// "Pooled Std Dev", "Sbar" or "Rbar" (any letter case) among the accepted
// names; any other name gives 0.
double WithinSigma(const std::string& estimator, const SubgroupSummary& s, unsigned accepted);

// The four point arrays of one phase, 1 to q.
struct ChartColumns {
  Array<double> plotted, centre, lower, upper;
  explicit ChartColumns(long q) : plotted(1, q), centre(1, q), lower(1, q), upper(1, q) {}
  // Point i: centre c, lower c - d, upper d + c; all three MissingValue when
  // sigma is MissingValue.
  void SetLines(long i, double sigma, double c, double d);
  void MoveTo(Array<double>& p, Array<double>& c, Array<double>& l, Array<double>& u);
};

// The moving ranges of y(1..n) at span w: MissingValue before the first full
// window (every point when w exceeds n).
Array<double> MovingRangePoints(const double* y, long n, double w);

}  // namespace kovex
