/*
 * Lays out a run chart of a crossed gage study. GageRunOutput indexes parts and operators, rejects
 * an unbalanced design or more than 10 of either, then groups the row numbers by (sorted part,
 * sorted operator) cell. Each cell is put in trial label order and written into fixed slots of 10
 * per part, one column per operator, with horizontal positions taken while filling the first
 * operator. A flat reference mean per part completes the result.
 */
#include "msa/yGageRun.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/constants.h"
#include "foundation/design_check.h"
#include "foundation/level_index.h"
#include "foundation/sorting.h"
#include "foundation/statistics.h"
#include "foundation/text.h"
#include "msa/sorted_levels.h"

namespace kovex {

namespace {

constexpr double kMiss = MissingValue;
constexpr long kSlots = 100, kPerPart = 10, kMaxLevels = 10;

}  // namespace

void yGageRun::GageRunOutput(Array<double>& dy, Array<std::string>& dpart, Array<std::string>& dop,
                             Array<std::string>& dtrial, std::string HistMean, Array<double>& RunX,
                             Array<double>& RunY, Array<double>& MeanY,
                             Array<std::string>& PartLabel, Array<std::string>& OpLabel,
                             std::string& ErrorCode) {
  // 1. Checks (balance only: one measurement per cell is accepted).
  LevelIndex partIndex = IndexLevels(dpart), opIndex = IndexLevels(dop);
  WarnLevelsApartByBlanks({{"dpart", &partIndex}, {"dop", &opIndex}});
  if (!CheckCrossedDesign(static_cast<double>(dy.UBound()), partIndex, opIndex, true, false)) {
    ErrorCode = "Design unbalanced";
    return;
  }
  const long P = partIndex.Count(), O = opIndex.Count();
  // Ten parts of 10 slots each is exactly what kSlots = 100 can hold.
  if (P > kMaxLevels) {
    ErrorCode = "Limited to 10 parts";
    return;
  }
  if (O > kMaxLevels) {
    ErrorCode = "Limited to 10 operators";
    return;
  }

  // 2. Sorted labels.
  const SortedLevels parts = SortLevels(std::move(partIndex)), ops = SortLevels(std::move(opIndex));

  // 3.
  Array<double> runX(1, kSlots), runY(1, kSlots, 1, O);
  // Slots that receive no trial stay MissingValue, so gaps show as missing points.
  runX.Fill(kMiss);
  runY.Fill(kMiss);

  // 4. The rows of each cell (sorted part i, sorted operator j) in input order.
  std::vector<std::vector<long>> cellRows(static_cast<size_t>(P * O));
  // The cell of a row is sorted part x O + sorted operator; 1-based row numbers are stored so they
  // can index dy and dtrial directly.
  for (long r = 0; r < parts.index.Rows(); ++r)
    cellRows[static_cast<size_t>(parts.Of(r) * O + ops.Of(r))].push_back(r + 1);
  for (long j = 1; j <= O; ++j) {
    long slot = 0;
    for (long i = 1; i <= P; ++i) {
      const std::vector<long>& rows = cellRows[static_cast<size_t>((i - 1) * O + (j - 1))];
      const long n = static_cast<long>(rows.size());
      Array<std::string> trial(1, n);
      Array<double> value(1, n);
      for (long k = 0; k < n; ++k) {
        trial(k + 1) = dtrial(rows[static_cast<size_t>(k)]);
        value(k + 1) = dy(rows[static_cast<size_t>(k)]);
      }
      // An empty cell is skipped; otherwise the cell's values follow its trial labels through the
      // sort.
      if (n > 0) QuickSortS1(trial, value, -1, 0, true);
      const long nT = std::min(n, kPerPart);
      // The slot advances all 10 steps even when the cell has fewer trials, so part i always
      // starts at slot 10 (i - 1) + 1; trials past the tenth are dropped.
      for (long k = 1; k <= kPerPart; ++k) {
        ++slot;
        if (k > nT) continue;
        runY(slot, j) = value(k);
        // Part i spans [(i - 1) / P, i / P) and its trials sit evenly inside; e.g. P = 3, i = 2, k
        // = 1, nT = 3 gives (10 + 2.5) / 30 = 0.4167.
        if (j == 1)
          runX(slot) = (10.0 * static_cast<double>(i - 1) +
                        10.0 * static_cast<double>(k) / static_cast<double>(nT + 1)) /
                       (10.0 * static_cast<double>(P));
      }
    }
  }

  // 5. Reference mean: a numeric HistMean, otherwise the mean of dy.
  const std::string hist = Trim(HistMean);
  double v = 0;
  // Non-numeric HistMean text falls back to the mean of dy, just as blank text does.
  const double mean = !hist.empty() && TryTextToNumber(hist, v) ? v : GetMean(dy);
  Array<double> meanY(1, P);
  meanY.Fill(mean);

  // 6.
  PartLabel = parts.sorted;
  OpLabel = ops.sorted;
  RunX = runX;
  RunY = runY;
  MeanY = meanY;
}

}  // namespace kovex
