/*
 * Checks the columns of life data before a fit: counts must be finite, at least 0 and below 2^53,
 * and weights need only be finite. Any element that fails raises err::kInvalidArgument; the
 * per-column variants attach a hint naming the column, the row and its value. EveryWeightZero
 * detects a sample whose rows all weigh 0, and EveryWeightZeroText words the failure or warning
 * that such a sample produces.
 */
#include "lifedata_engine/counts.h"

#include <cmath>
#include <string>

#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/level_index.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// The test against it is strict, so 2^53 itself fails: 2^53 + 1 rounds back to 2^53, so one more
// unit could vanish from a sum.
constexpr double kLimit = 9007199254740992.0;  // 2^53: beyond it counts lose units

bool IsCount(double c) {
  // NaN fails every comparison and isfinite rejects infinities; -0.0 passes because -0.0 >= 0
  // holds.
  return std::isfinite(c) && c >= 0 && c < kLimit;
}

}  // namespace

void CheckCounts(const Array<double>& counts) {
  if (!counts.IsDimmed()) return;
  for (double c : counts)
    if (!IsCount(c)) Raise(err::kInvalidArgument);
}

namespace {

// A column of counts, each a count (above 0 where zero_allowed is false):
// the first that is not fails with 5, the hint naming it and the rule.
void CheckCountColumn(const Array<double>& counts, const char* column, bool zero_allowed,
                      const std::string& rule) {
  if (!counts.IsDimmed()) return;
  // A column of more than one dimension is still checked element by element, but its failure
  // carries no hint.
  if (counts.Rank() != 1) return CheckCounts(counts);
  // Rows are named by the array's own index, so a column based at 0 names its first element row 0.
  for (long i = counts.LBound(1); i <= counts.UBound(1); ++i)
    if (!IsCount(counts(i)) || (!zero_allowed && counts(i) == 0))
      RaiseWithHint(err::kInvalidArgument, std::string(column) + " row " + std::to_string(i) +
                                               " is " + NumToText(counts(i)) + "; " + rule);
}

}  // namespace

void CheckCounts(const Array<double>& counts, const char* column) {
  CheckCountColumn(counts, column, true,
                   "a row's count is a number from 0 to below 2^53 (a weight of 0 leaves the row "
                   "out)");
}

void CheckPositiveCounts(const Array<double>& counts, const char* column, const char* method) {
  CheckCountColumn(counts, column, false,
                   std::string(method) +
                       " gives each row its own interval, whose mass is the row's share of the "
                       "counts, so a row's count is a number above 0 and below 2^53 (a row of "
                       "count 0 carries no mass: leave it out)");
}

void RequireLifeRows(const Array<double>& SA, const Array<double>& EA, const Array<double>& FA) {
  // An undimensioned SA leaves EA and FA unchecked.
  if (!SA.IsDimmed()) return;
  RequireRows(EA, SA.UBound());
  RequireRows(FA, SA.UBound());
}

void CheckWeights(const Array<double>& weights) {
  if (!weights.IsDimmed()) return;
  for (double w : weights)
    if (!std::isfinite(w)) Raise(err::kInvalidArgument);
}

bool EveryWeightZero(long n, const std::function<double(long)>& weight) {
  if (n < 1) return false;
  for (long i = 1; i <= n; ++i)
    if (weight(i) != 0) return false;
  return true;
}

bool EveryWeightZero(const Array<double>& weights) {
  if (!weights.IsDimmed() || weights.size() == 0) return false;
  for (double w : weights)
    if (w != 0) return false;
  return true;
}

std::string EveryWeightZeroText(const std::string& weights, bool likelihood) {
  return "every row weight in " + weights + " is 0: a row of weight 0 adds " +
         (likelihood ? "nothing to the log-likelihood, which is then 0 at every point and has no "
                       "maximum"
                     : "no unit, so no failure is left to estimate from") +
         "; give the rows their weights (a weight of 0 leaves a row out)";
}

}  // namespace kovex
