// Subgroups of a data column: maximal runs of consecutive rows whose labels
// are equal (exact, case-sensitive texts). A label that reappears after
// another label opens a new subgroup. MissingValue is an ordinary number here;
// it is written only for the variance, standard deviation and range of a
// one-row subgroup.
#pragma once

#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/level_index.h"

namespace kovex {

// Every statistic of every subgroup, from one pass over the rows 1 to
// UBound(labels). Vectors are indexed by subgroup, 0-based (subgroup i of the
// charts is entry i - 1).
struct SubgroupSummary {
  std::vector<long> first;    // first row of each subgroup (1-based)
  std::vector<double> n;      // rows
  std::vector<double> mean;   // sum / n in row order
  std::vector<double> var;    // divisor n - 1; MissingValue for one row, 0 beyond the float range
  std::vector<double> sd;     // as GetStdDev; MissingValue for one row
  std::vector<double> range;  // max - min; MissingValue for one row
  // The squared deviations of every row from its subgroup mean, summed in
  // row order (the pooled sum of squares), and whether that sum overflowed.
  double vp_sum = 0.0;
  bool vp_term_overflow = false;  // some single squared deviation overflowed
  bool vp_sum_overflow = false;   // the sum overflowed
  double df = 0.0;                // sum of n - 1
  // Some subgroup's variance lies beyond the float range (its standard
  // deviation is still held). Only what uses the variances fails for it
  // (RequireVariances); the standard deviations, means and ranges stand.
  bool var_overflow = false;

  // Fails with overflow (6) when some subgroup's variance overflowed.
  void RequireVariances() const;

  long Count() const { return static_cast<long>(n.size()); }
  // Whether some subgroup has more than one row.
  bool AnyReplicated() const;
};

// Cuts data(1..UBound(labels)) into subgroups. Labels without a row 1, or data
// shorter than the labels, fail with subscript out of range (9); a mean or a
// range beyond the float range fails with overflow (6), a variance only where
// it is used.
SubgroupSummary SummariseSubgroups(const Array<double>& data, const Array<std::string>& labels);
// NeighboursApartByBlanks(labels, rows) for the labels the subgroups were cut
// from: every row of a subgroup holds the label of its first row, so a look
// at each subgroup's first label tells where none has a blank at an end.
BlankApartPair SubgroupsApartByBlanks(const SubgroupSummary& groups,
                                      const Array<std::string>& labels, long rows);
// The same on rows x[0..rows-1] with their labels label[0..rows-1].
SubgroupSummary SummariseSubgroups(const double* x, const std::string* label, long rows);

// result = one statistic per subgroup (1 to k): "Mean", "Variance", "Stddev",
// "Range", "N", "N_1"; or per row (1 to UBound(data)) for "VarPart", the
// squared deviation of the row from its subgroup mean. Names are exact and
// case-sensitive; any other name leaves result as passed. "Variance" fails
// with 6 when a subgroup's variance lies beyond the float range ("VarPart"
// where a squared deviation does); "Stddev" then still answers.
void GetSubgroupStat(const Array<double>& data, const Array<std::string>& labels,
                     Array<double>& result, const std::string& stat);

}  // namespace kovex
