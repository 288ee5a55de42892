#include "msa/yGageRun.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/constants.h"
#include "foundation/design_check.h"
#include "foundation/level_index.h"
#include "foundation/sorting.h"
#include "foundation/statistics.h"
#include "foundation/text.h"

namespace kovex {

namespace {

constexpr double kMiss = MissingValue;
constexpr long kSlots = 100, kPerPart = 10, kMaxLevels = 10;

// For each level (order of first appearance), its 1-based place among the
// sorted labels; the labels are distinct.
std::vector<long> Places(const LevelIndex& li, const Array<std::string>& sorted) {
  std::unordered_map<std::string_view, long> pos;
  for (long k = 1; k <= sorted.UBound(); ++k)
    pos.emplace(sorted(k), k);
  std::vector<long> place(static_cast<size_t>(li.Count()));
  for (long c = 1; c <= li.Count(); ++c)
    place[static_cast<size_t>(c - 1)] = pos.at(li.levels(c));
  return place;
}

}  // namespace

void yGageRun::GageRunOutput(Array<double>& dy, Array<std::string>& dpart,
                             Array<std::string>& dop, Array<std::string>& dtrial,
                             std::string HistMean, Array<double>& RunX, Array<double>& RunY,
                             Array<double>& MeanY, Array<std::string>& PartLabel,
                             Array<std::string>& OpLabel, std::string& ErrorCode) {
  // 1. Checks (balance only: one measurement per cell is accepted).
  const LevelIndex parts = IndexLevels(dpart), ops = IndexLevels(dop);
  if (!CheckCrossedDesign(static_cast<double>(dy.UBound()), parts, ops, true, false)) {
    ErrorCode = "Design unbalanced";
    return;
  }
  const long P = parts.Count(), O = ops.Count();
  if (P > kMaxLevels) {
    ErrorCode = "Limited to 10 parts";
    return;
  }
  if (O > kMaxLevels) {
    ErrorCode = "Limited to 10 operators";
    return;
  }

  // 2. Sorted labels.
  Array<std::string> partLabel = parts.levels, opLabel = ops.levels;
  ExchangeSortS(partLabel, true);
  ExchangeSortS(opLabel, true);
  const std::vector<long> partPlace = Places(parts, partLabel), opPlace = Places(ops, opLabel);

  // 3.
  Array<double> runX(1, kSlots), runY(1, kSlots, 1, O);
  runX.Fill(kMiss);
  runY.Fill(kMiss);

  // 4. The rows of each cell (sorted part i, sorted operator j) in input order.
  std::vector<std::vector<long>> cellRows(static_cast<size_t>(P * O));
  for (long r = 0; r < parts.Rows(); ++r) {
    long i = partPlace[static_cast<size_t>(parts.row_level[static_cast<size_t>(r)])];
    long j = opPlace[static_cast<size_t>(ops.row_level[static_cast<size_t>(r)])];
    cellRows[static_cast<size_t>((i - 1) * O + (j - 1))].push_back(r + 1);
  }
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
      if (n > 0) QuickSortS1(trial, value, -1, 0, true);
      const long nT = std::min(n, kPerPart);
      for (long k = 1; k <= kPerPart; ++k) {
        ++slot;
        if (k > nT) continue;
        runY(slot, j) = value(k);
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
  const double mean = !hist.empty() && TryTextToNumber(hist, v) ? v : GetMean(dy);
  Array<double> meanY(1, P);
  meanY.Fill(mean);

  // 6.
  PartLabel = partLabel;
  OpLabel = opLabel;
  RunX = runX;
  RunY = runY;
  MeanY = meanY;
}

}  // namespace kovex
