// What the factorial and Plackett-Burman generators share: the generation
// table in which runs are laid out, the text-factor table and centre-point
// set, the randomised run order and the conversion to the text worksheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/array.h"

namespace kovex {

// The runs of a design worksheet in their unrandomised layout: per row the
// Ct Pt mark, the block number and the coded level (-1, 0, +1) of each factor.
class GenerationTable {
 public:
  // Reserves `rows` rows of k factors; the row count must fit the worksheet's
  // 16-bit run numbers (overflow, 6).
  GenerationTable(long rows, int k);
  int Factors() const { return k_; }
  long Rows() const { return static_cast<long>(ct_.size()); }
  // Appends a row; `levels` points at k coded levels.
  void Add(int16_t ctpt, int16_t block, const int16_t* levels);
  int16_t CtPt(long i) const { return ct_[static_cast<size_t>(i)]; }
  int16_t Block(long i) const { return block_[static_cast<size_t>(i)]; }
  int16_t Level(long i, int j) const {
    return levels_[static_cast<size_t>(i) * static_cast<size_t>(k_) + static_cast<size_t>(j)];
  }

 private:
  int k_;
  std::vector<int16_t> ct_, block_, levels_;
};

// The number of worksheet rows rows_a * rows_b + extra, failing with the
// 16-bit overflow (6) beyond 32,767.
long WorksheetRows(long a, long b, long extra = 0);

// The factors whose type is exactly "Text", in column order (FType(1..k);
// subscript error when shorter). More than 9 fail with subscript error: the
// text-factor table has at most 9 columns.
std::vector<int> TextFactors(const Array<std::string>& FType, int k);

// Where a cell of FType is neither "Numeric" nor "Text", warns for the first
// such cell (FType(j) "x" is not one of ...; does) as the method falls back.
void NoteFactorTypes(const Array<std::string>& FType, const std::string& does);

// The text-factor table for t text factors (1 to 9): rows 1 to 2^t, column j
// -1 where bit j - 1 of r - 1 is 0, else +1.
Array<int16_t> TextFactorTable(int t);

// The centre-point set: Center * 2^t rows of k coded levels, the text factors
// cycling through the text-factor table, every other factor 0. Row-major.
std::vector<int16_t> CentrePointSet(int k, const std::vector<int>& text_factors, int Center);

// Orders the rows of `blocks` consecutive blocks of `per_block` rows by
// (block key, block position, row key). Returns the layout positions
// (0-based) in run order.
std::vector<long> OrderByKeys(const std::vector<double>& block_key,
                              const std::vector<double>& row_key, long per_block);

// The randomised run order of n rows in `blocks` consecutive blocks: one draw
// per block for its key (100000 times the draw rounded to 5 decimals), then
// one draw per row added to its block key. Returns layout positions in run
// order.
std::vector<long> RandomRunOrder(long n, long blocks);

// The worksheet as text in the given order (layout positions), with Std Order
// the layout position and Run Order the position in `order`, and its header
// row. Settings texts by coded level; a centre point of a numeric factor with
// both settings given shows their mid value (type mismatch, 13, when a setting
// is not a number).
void WorksheetText(const GenerationTable& table, const std::vector<long>& order,
                   const Array<std::string>& FType, const Array<std::string>& FLow,
                   const Array<std::string>& FHigh, const Array<std::string>& FName,
                   Array<std::string>& DOE_M, Array<std::string>& DOE_F);

}  // namespace kovex
