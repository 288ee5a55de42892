// GageCrossedPlotOutput: coordinates of the crossed gage study's graphs.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/level_index.h"
#include "msa/sorted_levels.h"
#include "msa/yGage.h"

namespace kovex {

namespace {

constexpr double kMiss = MissingValue;

// Averages sum / count per level, or all MissingValue with fewer than 2 levels.
Array<double> LevelMeans(const std::vector<double>& sum, const std::vector<long>& count) {
  Array<double> m(1, static_cast<long>(sum.size()));
  for (size_t k = 0; k < sum.size(); ++k)
    m(static_cast<long>(k) + 1) =
        sum.size() < 2 ? kMiss : Div(sum[k], static_cast<double>(count[k]));
  return m;
}

}  // namespace

void yGage::GageCrossedPlotOutput(Array<double>& dy, Array<std::string>& dpart,
                                  Array<std::string>& dop, Array<double>& PartX,
                                  Array<std::string>& PartMX, Array<double>& PartMY,
                                  Array<double>& OpX, Array<std::string>& OpMX, Array<double>& OpMY,
                                  Array<double>& OpPartY, Array<double>& newy,
                                  Array<std::string>& newpart, Array<std::string>& newop) {
  // 1. Parts and operators, sorted.
  const SortedLevels parts = SortLevels(IndexLevels(dpart)), ops = SortLevels(IndexLevels(dop));
  WarnLevelsApartByBlanks({{"dpart", &parts.index}, {"dop", &ops.index}});
  const long P = parts.Count(), O = ops.Count();
  const long N = dy.UBound();
  // A negative UBound (empty dy) counts as no rows.
  const long rows = N > 0 ? N : 0;
  // dpart and dop may be longer than dy, but never shorter; rows past N are not summed.
  if (parts.index.Rows() < rows || ops.index.Rows() < rows) Raise(err::kSubscript);
  // y reads dy as a contiguous block starting at index 1.
  if (rows > 0 && dy.LBound() > 1) Raise(err::kSubscript);
  const double* y = rows > 0 ? &dy(1) : nullptr;

  // 2, 3. Positions, and sums and counts per part and per operator.
  Array<double> partX(1, rows), opX(1, rows);
  std::vector<double> partSum(static_cast<size_t>(P), 0.0), opSum(static_cast<size_t>(O), 0.0);
  std::vector<long> partCount(static_cast<size_t>(P), 0), opCount(static_cast<size_t>(O), 0);
  for (long j = 0; j < rows; ++j) {
    int32_t a = parts.Of(j), b = ops.Of(j);
    // Each row sits at the centre of its level's band; e.g. P = 4, sorted part 2 gives 2.5 / 4 =
    // 0.625.
    partX(j + 1) = (a + 0.5) / static_cast<double>(P);
    opX(j + 1) = (b + 0.5) / static_cast<double>(O);
    partSum[static_cast<size_t>(a)] += y[j];
    opSum[static_cast<size_t>(b)] += y[j];
    ++partCount[static_cast<size_t>(a)];
    ++opCount[static_cast<size_t>(b)];
  }
  // Each sum goes through Finite only for its check; the returned value is not kept.
  for (double s : partSum)
    Finite(s);
  for (double s : opSum)
    Finite(s);

  // 5. Part and operator averages.
  Array<double> partMY = LevelMeans(partSum, partCount);
  Array<double> opMY = LevelMeans(opSum, opCount);

  // 4, 6. Cell averages. With more cells than rows some cell is empty, and
  // its average is 0 / 0.
  Array<double> opPartY(1, P, 1, O);
  // Cell averages are given only with at least two parts and two operators; otherwise every cell
  // is MissingValue.
  if (P > 1 && O > 1) {
    // The product is taken in 64 bits so that P x O cannot wrap before it is compared with rows.
    if (static_cast<int64_t>(P) * O > rows) Raise(err::kOverflow);
    std::vector<double> cellSum(static_cast<size_t>(P * O), 0.0);
    std::vector<long> cellCount(cellSum.size(), 0);
    for (long j = 0; j < rows; ++j) {
      size_t c = static_cast<size_t>(parts.Of(j) * O + ops.Of(j));
      cellSum[c] += y[j];
      ++cellCount[c];
    }
    for (long j = 0; j < O; ++j)
      for (long i = 0; i < P; ++i) {
        size_t c = static_cast<size_t>(i * O + j);
        opPartY(i + 1, j + 1) = Div(Finite(cellSum[c]), static_cast<double>(cellCount[c]));
      }
  } else {
    opPartY.Fill(kMiss);
  }

  // 7. Regrouping by operator, then part, input order kept inside a cell: a
  // stable counting sort by part followed by one by operator.
  std::vector<long> byPart(static_cast<size_t>(rows)), order(static_cast<size_t>(rows));
  {
    // Counts are stored one place to the right, so after the prefix sums start[k] is the first
    // position of level k.
    std::vector<long> start(static_cast<size_t>(P) + 1, 0);
    for (long j = 0; j < rows; ++j)
      ++start[static_cast<size_t>(parts.Of(j)) + 1];
    for (long k = 0; k < P; ++k)
      start[static_cast<size_t>(k) + 1] += start[static_cast<size_t>(k)];
    for (long j = 0; j < rows; ++j)
      byPart[static_cast<size_t>(start[static_cast<size_t>(parts.Of(j))]++)] = j;
  }
  {
    std::vector<long> start(static_cast<size_t>(O) + 1, 0);
    for (long j = 0; j < rows; ++j)
      ++start[static_cast<size_t>(ops.Of(j)) + 1];
    for (long k = 0; k < O; ++k)
      start[static_cast<size_t>(k) + 1] += start[static_cast<size_t>(k)];
    // Walking byPart, rather than the input rows, keeps the part order within each operator.
    for (long j : byPart)
      order[static_cast<size_t>(start[static_cast<size_t>(ops.Of(j))]++)] = j;
  }
  Array<double> ny(1, rows);
  // np and no are sized from dpart and dop rather than from rows; entries past rows are not
  // written here.
  Array<std::string> np(1, dpart.UBound()), no(1, dop.UBound());
  for (long k = 0; k < rows; ++k) {
    long j = order[static_cast<size_t>(k)];
    ny(k + 1) = y[j];
    np(k + 1) = parts.sorted(parts.Of(j) + 1);
    no(k + 1) = ops.sorted(ops.Of(j) + 1);
  }

  // 8. Hand-over in table order.
  PartX = partX;
  PartMX = parts.sorted;
  PartMY = partMY;
  OpX = opX;
  OpMX = ops.sorted;
  OpMY = opMY;
  OpPartY = opPartY;
  newy = ny;
  newpart = np;
  newop = no;
}

}  // namespace kovex
