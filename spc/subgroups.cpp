/*
 * Cuts a column into subgroups, which are runs of consecutive rows with equal labels, and computes
 * each run's size, mean, variance, standard deviation and range, plus the pooled squared
 * deviations and degrees of freedom. The Array overload checks bounds and passes raw pointers to
 * the pointer overload, which makes two passes over each run. GetSubgroupStat builds one summary
 * and copies the requested vector into result, or recomputes per-row squared deviations for
 * "VarPart".
 */
#include "spc/subgroups.h"

#include <cmath>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/level_index.h"
#include "foundation/statistics.h"

namespace kovex {

namespace {

// Element 1 of a column that must hold the elements 1 to last.
template <class T>
const T* FromOne(const Array<T>& a, long last) {
  // Requires a one-dimensional array covering indexes 1 to last, with last at least 1; otherwise
  // raises a subscript error.
  if (a.Rank() != 1 || a.LBound() > 1 || a.UBound() < last || last < 1) Raise(err::kSubscript);
  return &a(1);
}

}  // namespace

void SubgroupSummary::RequireVariances() const {
  if (var_overflow) Raise(err::kOverflow);
}

bool SubgroupSummary::AnyReplicated() const {
  for (double size : n)
    if (size > 1) return true;
  return false;
}

SubgroupSummary SummariseSubgroups(const Array<double>& data, const Array<std::string>& labels) {
  if (labels.Rank() != 1) Raise(err::kSubscript);
  const long rows = labels.UBound();
  const std::string* label = FromOne(labels, rows);
  const double* x = FromOne(data, rows);
  return SummariseSubgroups(x, label, rows);
}

SubgroupSummary SummariseSubgroups(const double* x, const std::string* label, long rows) {
  SubgroupSummary s;
  if (rows < 1) Raise(err::kSubscript);
  // Count the subgroups first so that every vector is allocated once.
  size_t k = 1;
  for (long r = 1; r < rows; ++r)
    k += label[r] != label[r - 1];
  for (std::vector<double>* v : {&s.n, &s.mean, &s.var, &s.sd, &s.range})
    v->reserve(k);
  long start = 0;
  while (start < rows) {
    long end = start + 1;
    // end stops at the first row whose label differs from the one before it, or at rows.
    while (end < rows && label[end] == label[end - 1])
      ++end;
    const long m = end - start;

    // First pass: sum (row order, as GetMean), smallest and largest value.
    double sum = 0.0, lo = x[start], hi = x[start];
    for (long r = start; r < end; ++r) {
      sum += x[r];
      if (x[r] < lo) lo = x[r];
      if (x[r] > hi) hi = x[r];
    }
    const double mean = Div(Finite(sum), static_cast<double>(m));

    // Second pass: squared deviations, for the variance and the pooled sum.
    double ss = 0.0;
    for (long r = start; r < end; ++r) {
      const double d = x[r] - mean;
      const double term = d * d;
      // A squared deviation that overflows on its own is flagged separately from an overflowed
      // total; summing still continues.
      if (!std::isfinite(term)) s.vp_term_overflow = true;
      ss += term;
      s.vp_sum += term;
    }
    if (!std::isfinite(s.vp_sum)) s.vp_sum_overflow = true;

    s.n.push_back(static_cast<double>(m));
    s.mean.push_back(mean);
    // A one-row run gets no spread values and adds m - 1 = 0 to df.
    if (m == 1) {
      s.var.push_back(MissingValue);
      s.sd.push_back(MissingValue);
      s.range.push_back(MissingValue);
    } else {
      s.range.push_back(Finite(hi - lo));
      if (std::isfinite(ss)) {
        const double var = ss / static_cast<double>(m - 1);
        s.var.push_back(var);
        s.sd.push_back(std::sqrt(var));
      } else {
        // Squares beyond the float range: the standard deviation as
        // GetStdDev takes it, on values scaled by a power of two.
        const SampleSpread spread = SpreadAbout(x + start, m, mean);
        s.var.push_back(spread.variance);
        s.sd.push_back(spread.sd);
        if (!spread.variance_fits) s.var_overflow = true;
      }
    }
    // Sizes 3, 1, 4 give df = 2 + 0 + 3 = 5.
    s.df += static_cast<double>(m - 1);
    start = end;
  }
  return s;
}

BlankApartPair SubgroupsApartByBlanks(const SubgroupSummary& groups,
                                      const Array<std::string>& labels, long rows) {
  const std::string* label = FromOne(labels, rows);
  bool plain = true;
  long at = 0;
  // at jumps by each run's size to that run's first row: sizes 2, 3 check label[0] and label[2].
  for (const double size : groups.n) {
    plain &= InkedEnds(label[at]);
    at += static_cast<long>(size);
  }
  return plain ? std::nullopt : NeighboursApartByBlanks(labels, rows);
}

void GetSubgroupStat(const Array<double>& data, const Array<std::string>& labels,
                     Array<double>& result, const std::string& stat) {
  SubgroupSummary s = SummariseSubgroups(data, labels);
  if (stat == "VarPart") {
    const long rows = data.UBound();
    const double* x = FromOne(data, rows);
    const std::string* label = FromOne(labels, rows);
    Array<double> vp(1, rows);
    long g = 0;
    // g advances at each label change, matching the cut in SummariseSubgroups, so s.mean[g] is
    // this row's run mean.
    for (long r = 0; r < rows; ++r) {
      if (r > 0 && label[r] != label[r - 1]) ++g;
      vp(r + 1) = Mul(x[r] - s.mean[static_cast<size_t>(g)], x[r] - s.mean[static_cast<size_t>(g)]);
    }
    result = std::move(vp);
    return;
  }
  const std::vector<double>* pick = nullptr;
  std::vector<double> n_1;
  if (stat == "Mean")
    pick = &s.mean;
  else if (stat == "Variance") {
    // Raises before any copy when some variance overflowed.
    s.RequireVariances();
    pick = &s.var;
  } else if (stat == "Stddev")
    pick = &s.sd;
  else if (stat == "Range")
    pick = &s.range;
  else if (stat == "N")
    pick = &s.n;
  else if (stat == "N_1") {
    for (double size : s.n)
      n_1.push_back(size - 1);
    pick = &n_1;
  }
  // An unrecognised stat leaves pick null, so result keeps what was passed.
  if (pick) result = Array<double>::From(*pick);
}

}  // namespace kovex
