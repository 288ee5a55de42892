// Rows grouped by their label in one hashed pass, for the analyses that work
// per level or per cell of text factors. The levels are the list GetUniqueS
// gives (distinct labels in order of first appearance, exact and
// case-sensitive comparison), so results computed per group in row order
// equal, bit for bit, those of one scan of the column per level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/array.h"
#include "foundation/error.h"

namespace kovex {

struct LevelIndex {
  // The distinct labels, bounds 1 to Count().
  Array<std::string> levels;
  // row_level[j - 1] = the 0-based position in `levels` of the label of row j,
  // for j = 1 to UBound of the labels.
  std::vector<int32_t> row_level;

  long Count() const { return static_cast<long>(levels.Extent()); }
  long Rows() const { return static_cast<long>(row_level.size()); }
  // The number of rows of each level.
  std::vector<long> Sizes() const {
    std::vector<long> n(static_cast<size_t>(Count()), 0);
    for (int32_t g : row_level)
      ++n[static_cast<size_t>(g)];
    return n;
  }
};

// Indexes labels(1..UBound). A column without an element at index 1 (not
// dimensioned, lower bound above 1, upper bound below 1) raises error 9, as
// GetUniqueS does.
LevelIndex IndexLevels(const Array<std::string>& labels);

// The label with its blanks at either end removed: white space of any kind
// (space, tab, line and page breaks, the no-break and the other Unicode
// spaces, U+0085, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F,
// U+3000) and the zero-width blanks (U+180E, U+200B, U+FEFF), read as UTF-8.
std::string_view WithoutEndBlanks(std::string_view label);
// Whether the label starts or ends with such a blank. A label whose first and
// last bytes are ASCII other than white space has none, whatever it holds
// between them: every other blank is two or three bytes of 0x80 and above.
bool HasEndBlank(std::string_view label);
// The quick form of "has no end blank" that checks over many labels run
// first, in line: the label starts and ends in a printable ASCII character
// other than the space, which is no blank nor a byte of one (the terminating
// null stands for the last byte of an empty label, so "" is not inked).
[[gnu::always_inline]] inline bool InkedByte(char c) {
  return static_cast<unsigned char>(c - 0x21) < 0x5E;
}
[[gnu::always_inline]] inline bool InkedEnds(const std::string& s) {
  const char* t = s.data();
  return InkedByte(t[0]) & InkedByte(t[s.size() - (s.size() != 0)]);
}

// Two levels whose labels differ only in blanks at either end ("A" and
// "A ", "A" and "A\t"), by their 0-based positions: the first pair met in
// level order; none where no two labels do.
std::optional<std::pair<long, long>> LevelsApartByBlanks(const LevelIndex& f);

// Two labels of one column that differ only in blanks at either end.
using BlankApartPair = std::optional<std::pair<std::string, std::string>>;
// The same, as texts, for rows grouped by their level (any two rows), and
// for rows cut into runs of equal neighbours (two neighbouring rows: a label
// met again after another opens a group of its own anyway). A column without
// an element at index 1 has none.
BlankApartPair LabelsApartByBlanks(const LevelIndex& f);
BlankApartPair LabelsApartByBlanks(const Array<std::string>& labels);
BlankApartPair NeighboursApartByBlanks(const Array<std::string>& labels, long rows);
// The same for labels(0..rows - 1) already cut into runs, from the first row
// (1-based, ascending, from 1) of every run: only where a run starts do two
// neighbours differ. Entries past rows are passed over.
BlankApartPair RunsApartByBlanks(const std::string* labels, const std::vector<long>& run_first,
                                 long rows);

// Says, in one warning per call, which labels of the named label columns
// differ only in surrounding blanks (the first such pair of each column):
// compared exactly, they are different levels. A column named "" or not
// indexed (nullptr) is skipped.
void WarnLevelsApartByBlanks(const std::vector<std::pair<std::string, const LevelIndex*>>& columns);
void WarnLabelsApartByBlanks(const std::vector<std::pair<std::string, BlankApartPair>>& columns);
// The same warning on clauses formed by the caller (`dx column 1 holds "A "
// and FLow(1) "A"`, joined by ", "), saying how the method compares labels;
// none where the clauses are empty.
void WarnBlankApart(const std::string& clauses, const char* compared = "exactly");

// The values y(j) of the rows j = 1..code.size() gathered per group, in row
// order: result[g] holds (1 to its count) the y(j) with code[j - 1] = g, for
// g = 0..groups - 1. A y without an element j in that range raises error 9.
std::vector<Array<double>> GatherByCode(const std::vector<int32_t>& code, long groups,
                                        const Array<double>& y);

// Raises error 9 unless y has the elements 1 to rows (rows >= 1): a column
// that must hold an entry for each of the rows of another.
template <class T>
void RequireRows(const Array<T>& y, long rows) {
  if (rows < 1) return;
  if (y.LBound() > 1 || y.UBound() < rows) Raise(err::kSubscript);
}

// Raises error 9 unless the rows of y (its first dimension) are exactly 1 to
// rows: a column that holds one entry for each of the rows of another and
// is read whole, so that extra rows would enter the result.
template <class T>
void RequireRowCount(const Array<T>& y, long rows) {
  if (y.LBound(1) != 1 || y.UBound(1) != rows) Raise(err::kSubscript);
}

}  // namespace kovex
