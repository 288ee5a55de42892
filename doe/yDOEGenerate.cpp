/*
 * Builds design worksheets as text. For factorial designs, Replicate and Block are reduced by
 * their gcd into g groups of nR replicates and nB blocks, with nB a power of two. The stored sign
 * matrix and its blocked run order are fetched, and the runs are laid into a GenerationTable block
 * by block, each block followed by its centre points. Plackett-Burman designs instead repeat the
 * whole run set per replicate, optionally one block each. Both paths flatten the signs row-major
 * so that table.Add can read k levels from a pointer, then hand the table and a run order to
 * WorksheetText.
 */
#include "doe/yDOEGenerate.h"

#include <numeric>
#include <vector>

#include "doe/design_table.h"
#include "doe/design_worksheet.h"
#include "doe/pb_design.h"
#include "foundation/arith.h"
#include "foundation/distinct.h"
#include "foundation/error.h"
#include "foundation/resume.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// The rows of a sign matrix, row-major, for appending to a generation table.
std::vector<int16_t> SignRows(const Array<int16_t>& signs, long runs, int k) {
  // Flat index is (r - 1) * k + (j - 1): with k = 3, run 2 factor 1 lands at index 3.
  std::vector<int16_t> rows(static_cast<size_t>(runs) * static_cast<size_t>(k));
  for (long r = 1; r <= runs; ++r)
    for (int j = 1; j <= k; ++j)
      rows[static_cast<size_t>(r - 1) * static_cast<size_t>(k) + static_cast<size_t>(j - 1)] =
          signs(r, j);
  return rows;
}

// Appends the centre-point set (row-major, k levels per row) as rows of a block.
void AddCentrePoints(GenerationTable& table, const std::vector<int16_t>& centre, int16_t block) {
  const size_t k = static_cast<size_t>(table.Factors());
  // The k > 0 test keeps a zero step from looping forever. Each k values form one centre row,
  // added with 0 where design runs pass 1.
  for (size_t i = 0; k > 0 && i < centre.size(); i += k)
    table.Add(0, block, &centre[i]);
}

std::vector<long> RunOrder(long n, bool randomize, long blocks) {
  if (randomize) return RandomRunOrder(n, blocks);
  std::vector<long> order(static_cast<size_t>(n));
  // Unrandomised order is the identity 0, 1, ..., n - 1, counted from zero.
  std::iota(order.begin(), order.end(), 0L);
  return order;
}

// The centre points added after each block: none when Center is not positive
// or every factor is a text factor.
long CentreRows(int k, const std::vector<int>& text_factors, int16_t Center) {
  const int t = static_cast<int>(text_factors.size());
  if (Center <= 0 || t >= k) return 0;
  // Center points per combination of text-factor settings: Center × 2^t, e.g. Center 3 with 2 text
  // factors gives 12.
  return static_cast<long>(Center) << t;
}

}  // namespace

void yDOEGenerate::GetFactorialDesign(int16_t Factor, int16_t Design, int16_t b,
                                      Array<int16_t>& signs, Array<int16_t>& order) {
  BuildFactorialDesign(Factor, Design, b, signs, order);
}

void yDOEGenerate::GetPBDesign(int16_t Factor, int16_t Run, Array<int16_t>& signs) {
  signs = BuildPBDesign(Factor, Run);
}

void yDOEGenerate::DOEGenOutput(int16_t Factor, int16_t Design, int16_t Replicate, int16_t Block,
                                int16_t Center, bool Randomize, Array<std::string>& FType,
                                Array<std::string>& FLow, Array<std::string>& FHigh,
                                Array<std::string>& FName, Array<std::string>& DOE_M,
                                Array<std::string>& DOE_F) {
  NoteFactorTypes(FType, "the factor is taken as not \"Text\" and gets no centre value");
  // Counts below 1 have no layout (both 0 fail below, dividing by a zero gcd).
  if ((Replicate < 1 || Block < 1) && !(Replicate == 0 && Block == 0)) Raise(err::kInvalidArgument);
  int16_t g = 0;
  ResumeAssign(g, [&] { return GetGCD(Replicate, Block).ToInt16(); });
  ResumeAssign(g, [&] { return CInt(ExcelApp->Gcd(Replicate, Block)); });
  // Reached when g is still 0 after both gcd computations.
  if (g == 0) Raise(err::kDivisionByZero);
  // For example, Replicate 2 and Block 4 give g = 2, nR = 1, nB = 2, so b = 1. Replicate 4 and
  // Block 6 give nB = 3, which is no power of two and is rejected.
  const int16_t nR = static_cast<int16_t>(Replicate / g);
  const int16_t nB = static_cast<int16_t>(Block / g);
  int16_t b = 0;
  // Finds the smallest b with 2^b at least nB, stopping at 6.
  while (b < 6 && (1 << b) < nB)
    ++b;
  if ((1 << b) != nB) Raise(err::kInvalidArgument);  // blocks per group: 1, 2, 4, ..., 64

  Array<int16_t> signs, order;
  GetFactorialDesign(Factor, Design, b, signs, order);
  const int k = Factor;
  const long N = signs.Extent(1);
  if (N == 0) Raise(err::kSubscript);                // no such stored design
  if (order.Extent(1) == 0) Raise(err::kSubscript);  // no run order for b blocks
  const long factorial_rows = WorksheetRows(N, Replicate);

  const std::vector<int> text = TextFactors(FType, k);
  const long centre_rows = CentreRows(k, text, Center);
  const long n = WorksheetRows(Block, centre_rows, factorial_rows);
  // Passing 0 when no centre rows are due yields an empty set, so AddCentrePoints adds nothing.
  const std::vector<int16_t> centre = CentrePointSet(k, text, centre_rows ? Center : 0);

  // Block group by block group: block j of the run order, nR times over,
  // then the block's centre points. With nB = 1 the blocks are whole
  // replicates in standard order.
  const std::vector<int16_t> rows = SignRows(signs, N, k);
  // Block j takes run-order entries (j - 1) * per_block + 1 to j * per_block: with N = 8 and nB =
  // 2, block 1 reads order(1..4) and block 2 order(5..8).
  const long per_block = N / nB;
  GenerationTable table(n, k);
  // Numbering continues across groups, so blocks run 1 to g * nB, which equals Block.
  int16_t block = 0;
  for (int group = 1; group <= g; ++group)
    for (int j = 1; j <= nB; ++j) {
      ++block;
      for (int rep = 1; rep <= nR; ++rep)
        for (long e = (j - 1) * per_block + 1; e <= j * per_block; ++e)
          table.Add(1, block, &rows[static_cast<size_t>(order(e) - 1) * static_cast<size_t>(k)]);
      AddCentrePoints(table, centre, block);
    }

  WorksheetText(table, RunOrder(n, Randomize, Block), FType, FLow, FHigh, FName, DOE_M, DOE_F);
}

void yDOEGenerate::DOEGenPBOutput(int16_t Factor, int16_t Run, int16_t Replicate, bool Blocking,
                                  int16_t Center, bool Randomize, Array<std::string>& FType,
                                  Array<std::string>& FLow, Array<std::string>& FHigh,
                                  Array<std::string>& FName, Array<std::string>& DOE_M,
                                  Array<std::string>& DOE_F) {
  NoteFactorTypes(FType, "the factor is taken as not \"Text\" and gets no centre value");
  // A Plackett-Burman design of Run runs holds at most Run - 1 factors.
  if (!IsPBRunSize(Run) || Factor < 1 || Factor > Run - 1 || Replicate < 1)
    Raise(err::kInvalidArgument);
  Array<int16_t> signs;
  GetPBDesign(Factor, Run, signs);
  const int k = Factor;
  const std::vector<int> text = TextFactors(FType, k);
  const long centre_rows = CentreRows(k, text, Center);
  const long n = WorksheetRows(Replicate, Run + centre_rows);
  const std::vector<int16_t> centre = CentrePointSet(k, text, centre_rows ? Center : 0);

  const std::vector<int16_t> rows = SignRows(signs, Run, k);
  GenerationTable table(n, k);
  for (int16_t r = 1; r <= Replicate; ++r) {
    // Without blocking every replicate shares block 1.
    const int16_t block = Blocking ? r : 1;
    for (long i = 0; i < Run; ++i)
      table.Add(1, block, &rows[static_cast<size_t>(i) * static_cast<size_t>(k)]);
    AddCentrePoints(table, centre, block);
  }

  // Randomisation keeps runs within their block, one block per replicate when blocking.
  WorksheetText(table, RunOrder(n, Randomize, Blocking ? Replicate : 1), FType, FLow, FHigh, FName,
                DOE_M, DOE_F);
}

}  // namespace kovex
