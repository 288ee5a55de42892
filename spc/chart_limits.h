// The parts every control chart shares: cutting rows into phases, the phase
// dividers, the sigma multiples of LimitPos, the optional bounds and the
// limit tables built from one-sigma lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/array.h"

namespace kovex {

// Splits text at every separator, as the runtime's Split: the empty text
// gives no item, "a>" gives "a" and "".
std::vector<std::string> SplitText(const std::string& text, char separator);
// Item i (0-based) of a split text; subscript out of range (9) when missing.
const std::string& SplitItem(const std::vector<std::string>& items, size_t i);

// Raises subscript out of range (9) unless the column holds the cells 1 to n.
void RequireColumnRows(const Array<double>& column, long n);
void RequireColumnRows(const Array<std::string>& column, long n);

// Runs of equal consecutive labels among labels(1..n): the first row of each
// run (1-based) and, as the last entry, n + 1. labels must hold 1 to n.
std::vector<long> LabelRuns(const Array<std::string>& labels, long n);

// The phase dividers of a chart with points cut into P segments: ends[j] is
// the number of points up to and including segment j (j = 0..P-1, the last
// is the total N). With P >= 2, PhaseX and PhaseY are replaced by 1 to
// 3(P - 1): divider j at ends[j] / N with the heights low, high, low. With
// one segment they keep what the caller passed.
void WritePhaseDividers(const std::vector<long>& ends, double low, double high,
                        Array<double>& PhaseX, Array<double>& PhaseY);

// LimitPos split at "," with every item trimmed and read as a number, in the
// written order and sign. No item fails with subscript out of range (9) (no
// column for the tables), an item that is not a number with type mismatch (13).
std::vector<double> SigmaMultiples(const std::string& LimitPos);

// A bound text: trimmed, empty means no bound; read as a number (13 when it is
// not one) the first time a limit is compared with it.
class LimitBound {
 public:
  explicit LimitBound(const std::string& text);
  bool Present() const { return present_; }
  double Value();

 private:
  std::string text_;
  bool present_;
  std::optional<double> value_;
};

// The limit tables (1 to N, 1 to M) at the multiples k_m from the one-sigma
// lines: centre - k (centre - lower) below, k (upper - centre) + centre above,
// raised to LCLBound / lowered to UCLBound where given. A point whose lower or
// upper one-sigma line is MissingValue gets MissingValue in its cells of that
// side and in its centre cell.
void WriteLimitTables(const std::vector<double>& centre, const std::vector<double>& lower,
                      const std::vector<double>& upper, const std::vector<double>& multiples,
                      LimitBound& lowBound, LimitBound& highBound, Array<double>& CCL,
                      Array<double>& LCL, Array<double>& UCL);
// The same for n points that share one centre and one pair of lines.
void WriteLimitTables(long n, double centre, double lower, double upper,
                      const std::vector<double>& multiples, LimitBound& lowBound,
                      LimitBound& highBound, Array<double>& CCL, Array<double>& LCL,
                      Array<double>& UCL);

}  // namespace kovex
