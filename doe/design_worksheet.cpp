/*
 * Shared machinery for laying out design runs and turning them into a text worksheet. A
 * GenerationTable collects rows in layout order, each with a Ct Pt mark, a block and k coded
 * levels. The text-factor table and centre-point set supply rows to add to it. RandomRunOrder or
 * OrderByKeys then yields a permutation of layout positions, and WorksheetText writes the table in
 * that order as strings under a header row. Row counts are capped at 32767 at each step.
 */
#include "doe/design_worksheet.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <tuple>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/option_text.h"
#include "foundation/random.h"
#include "foundation/text.h"

namespace kovex {

namespace {

constexpr long kMaxRows = 32767;  // run numbers are 16-bit

}  // namespace

GenerationTable::GenerationTable(long rows, int k) : k_(k) {
  // The constructor only checks and reserves; Rows() starts at 0 and grows through Add.
  if (rows > kMaxRows) Raise(err::kOverflow);
  ct_.reserve(static_cast<size_t>(rows));
  block_.reserve(static_cast<size_t>(rows));
  levels_.reserve(static_cast<size_t>(rows) * static_cast<size_t>(k));
}

void GenerationTable::Add(int16_t ctpt, int16_t block, const int16_t* levels) {
  // Checked again on every Add, since the constructor's row count only sized the reservation.
  if (Rows() >= kMaxRows) Raise(err::kOverflow);
  ct_.push_back(ctpt);
  block_.push_back(block);
  // Copies exactly k_ values from levels, so the caller must supply k of them.
  levels_.insert(levels_.end(), levels, levels + k_);
}

long WorksheetRows(long a, long b, long extra) {
  // The product is formed in long long before the cap check: 200 x 200 + 0 = 40000 raises
  // overflow.
  long long n = static_cast<long long>(a) * b + extra;
  if (n > kMaxRows) Raise(err::kOverflow);
  return static_cast<long>(n);
}

std::vector<int> TextFactors(const Array<std::string>& FType, int k) {
  std::vector<int> text;
  for (int j = 1; j <= k; ++j)
    if (FType(j) == "Text") text.push_back(j);
  if (text.size() > 9) Raise(err::kSubscript);
  return text;
}

void NoteFactorTypes(const Array<std::string>& FType, const std::string& does) {
  // Calls FellBack on each cell in storage order and stops after the first call returning true, so
  // at most one such call reports; the shown index adds the array's lower bound.
  for (long k = 0; k < FType.size(); ++k)
    if (FellBack({{"Numeric", "Text"}}, "FType(" + std::to_string(FType.LBound(1) + k) + ")",
                 FType.data()[k], does))
      return;
}

Array<int16_t> TextFactorTable(int t) {
  if (t < 1 || t > 9) Raise(err::kSubscript);
  // Worked case, t = 2: rows 1 to 4 give (-1, -1), (1, -1), (-1, 1), (1, 1).
  const long rows = 1L << t;
  Array<int16_t> table(1, rows, 1, t);
  for (long r = 1; r <= rows; ++r)
    for (int j = 1; j <= t; ++j)
      table(r, j) = static_cast<int16_t>(((r - 1) >> (j - 1) & 1) ? 1 : -1);
  return table;
}

std::vector<int16_t> CentrePointSet(int k, const std::vector<int>& text_factors, int Center) {
  std::vector<int16_t> set;
  // Center 0 or below gives an empty set; with no text factors combos is 1, so the set is Center
  // rows of zeros.
  if (Center <= 0) return set;
  const int t = static_cast<int>(text_factors.size());
  Array<int16_t> table;
  // Built only for t > 0, since TextFactorTable raises on 0.
  if (t > 0) table = TextFactorTable(t);
  const long combos = 1L << t;
  set.assign(static_cast<size_t>(Center) * static_cast<size_t>(combos) * static_cast<size_t>(k), 0);
  size_t row = 0;
  // Each centre copy repeats the whole table: k = 3, text factor 2 and Center 2 give four rows
  // with factor 2 at -1, 1, -1, 1.
  for (int c = 1; c <= Center; ++c)
    for (long r = 1; r <= combos; ++r, ++row)
      for (int j = 0; j < t; ++j)
        set[row * static_cast<size_t>(k) + static_cast<size_t>(text_factors[j] - 1)] =
            table(r, j + 1);
  return set;
}

std::vector<long> OrderByKeys(const std::vector<double>& block_key,
                              const std::vector<double>& row_key, long per_block) {
  std::vector<long> order(row_key.size());
  std::iota(order.begin(), order.end(), 0L);
  // Block keys first and the block's own position next, so that two blocks
  // with equal keys never interleave; every key tuple is then distinct and the
  // order is that of an exchange sort on the keys.
  auto key = [&](long i) {
    // Row i belongs to block i / per_block: with per_block 4, row 9 is in block 2.
    long b = i / per_block;
    return std::make_tuple(block_key[static_cast<size_t>(b)], b, row_key[static_cast<size_t>(i)],
                           i);
  };
  std::sort(order.begin(), order.end(), [&](long x, long y) { return key(x) < key(y); });
  return order;
}

std::vector<long> RandomRunOrder(long n, long blocks) {
  // Blocks must be equal in size; blocks below 1 or a remainder raise invalid argument.
  if (blocks < 1 || n % blocks != 0) Raise(err::kInvalidArgument);
  std::vector<double> block_key(static_cast<size_t>(blocks));
  for (double& key : block_key)
    key = 100000.0 * RoundHalfEven(static_cast<double>(Rnd()), 5);
  const long per_block = n / blocks;
  std::vector<double> row_key(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i)
    row_key[static_cast<size_t>(i)] =
        block_key[static_cast<size_t>(i / per_block)] + static_cast<double>(Rnd());
  return OrderByKeys(block_key, row_key, per_block);
}

void WorksheetText(const GenerationTable& table, const std::vector<long>& order,
                   const Array<std::string>& FType, const Array<std::string>& FLow,
                   const Array<std::string>& FHigh, const Array<std::string>& FName,
                   Array<std::string>& DOE_M, Array<std::string>& DOE_F) {
  const int k = table.Factors();
  const long n = table.Rows();
  // The three texts of each factor: low, centre, high.
  std::vector<std::array<std::string, 3>> texts(static_cast<size_t>(k));
  for (int j = 1; j <= k; ++j) {
    const std::string& lo = FLow(j);
    const std::string& hi = FHigh(j);
    auto& t = texts[static_cast<size_t>(j - 1)];
    // Empty settings show as -1 and 1; the centre shows "0" unless replaced below.
    t[0] = lo.empty() ? "-1" : lo;
    t[2] = hi.empty() ? "1" : hi;
    t[1] = "0";
    // The mid value is converted only for a numeric factor with both settings given and some row
    // actually coded 0, so settings are read as numbers only when a centre point will show them.
    if (!lo.empty() && !hi.empty() && FType(j) == "Numeric") {
      bool centre = false;
      for (long i = 0; i < n && !centre; ++i)
        centre = table.Level(i, j - 1) == 0;
      if (centre) t[1] = NumToText(Div(Add(TextToNumber(lo), TextToNumber(hi)), 2.0));
    }
  }
  // Filled column by column through the column-major storage.
  Array<std::string> m(1, n, 1, 4 + k);
  std::string* cell = m.data();
  for (long i = 0; i < n; ++i)
    *cell++ = std::to_string(order[static_cast<size_t>(i)] + 1);
  for (long i = 0; i < n; ++i)
    *cell++ = std::to_string(i + 1);
  for (long i = 0; i < n; ++i)
    *cell++ = std::to_string(table.CtPt(order[static_cast<size_t>(i)]));
  for (long i = 0; i < n; ++i)
    *cell++ = std::to_string(table.Block(order[static_cast<size_t>(i)]));
  for (int j = 0; j < k; ++j) {
    const auto& t = texts[static_cast<size_t>(j)];
    for (long i = 0; i < n; ++i)
      *cell++ = t[static_cast<size_t>(table.Level(order[static_cast<size_t>(i)], j) + 1)];
  }
  Array<std::string> f(1, 4 + k);
  f(1) = "Std Order";
  f(2) = "Run Order";
  f(3) = "Ct Pt";
  f(4) = "Blocks";
  for (int j = 1; j <= k; ++j)
    f(4 + j) = FName(j);
  DOE_M = std::move(m);
  DOE_F = std::move(f);
}

}  // namespace kovex
