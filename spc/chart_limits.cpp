/*
 * Helpers shared by the control-chart code. They split comma lists, check that a column holds rows
 * 1 to n, find runs of equal phase labels, lay out vertical phase-divider polylines, and build the
 * centre, lower and upper limit tables with one column per sigma multiple. Limits are widened or
 * narrowed around the centre by each multiple and clamped to the optional LimitBound values. The
 * outputs are written by move only once the tables are complete.
 */
#include "spc/chart_limits.h"

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/text.h"

namespace kovex {

// Empty text gives no items, but separators keep empty pieces: "a," gives {"a", ""} and "," gives
// {"", ""}.
std::vector<std::string> SplitText(const std::string& text, char separator) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      items.push_back(text.substr(start));
      return items;
    }
    items.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// An index past the end raises subscript out of range instead of reading outside the vector.
const std::string& SplitItem(const std::vector<std::string>& items, size_t i) {
  if (i >= items.size()) Raise(err::kSubscript);
  return items[i];
}

namespace {

template <class T>
void RequireCells(const Array<T>& column, long n) {
  // With n below 1 no rows are needed, so any column passes. Otherwise the column must be
  // one-dimensional and its bounds must cover 1 to n.
  if (n < 1) return;
  if (column.Rank() != 1 || column.LBound() > 1 || column.UBound() < n) Raise(err::kSubscript);
}

}  // namespace

void RequireColumnRows(const Array<double>& column, long n) {
  RequireCells(column, n);
}

void RequireColumnRows(const Array<std::string>& column, long n) {
  RequireCells(column, n);
}

// Returns the 1-based first row of each run of equal labels, followed by n + 1. For example, A, A,
// B, B, B, A gives {1, 3, 6, 7}, and n < 1 gives {1}.
std::vector<long> LabelRuns(const Array<std::string>& labels, long n) {
  std::vector<long> first;
  if (n < 1) {
    first.push_back(1);
    return first;
  }
  RequireColumnRows(labels, n);
  // Rows 1 to n are read through a pointer to cell 1, so the checked column is taken as contiguous
  // storage.
  const std::string* l = &labels(1);
  first.push_back(1);
  for (long i = 1; i < n; ++i)
    if (l[i] != l[i - 1]) first.push_back(i + 1);
  first.push_back(n + 1);
  return first;
}

void WritePhaseDividers(const std::vector<long>& ends, double low, double high,
                        Array<double>& PhaseX, Array<double>& PhaseY) {
  // With fewer than two entries nothing is drawn, and PhaseX and PhaseY keep their previous
  // contents.
  if (ends.size() < 2) return;
  const double total = static_cast<double>(ends.back());
  const long cells = 3 * static_cast<long>(ends.size() - 1);
  Array<double> x(1, cells), y(1, cells);
  for (size_t j = 0; j + 1 < ends.size(); ++j) {
    // Every entry except the last becomes a divider at ends[j] / ends.back(). Each divider gets
    // three points (low, high, low), so a single polyline rises and falls at each one. For
    // example, ends {3, 6, 10} give dividers at x = 0.3 and 0.6.
    const double at = Div(static_cast<double>(ends[j]), total);
    const long c = 3 * static_cast<long>(j);
    x(c + 1) = x(c + 2) = x(c + 3) = at;
    y(c + 1) = low;
    y(c + 2) = high;
    y(c + 3) = low;
  }
  PhaseX = std::move(x);
  PhaseY = std::move(y);
}

// "1, 2,3" gives {1, 2, 3} after trimming each item, while "" raises subscript out of range
// because it splits into no items.
std::vector<double> SigmaMultiples(const std::string& LimitPos) {
  std::vector<std::string> items = SplitText(LimitPos, ',');
  if (items.empty()) Raise(err::kSubscript);
  std::vector<double> k;
  k.reserve(items.size());
  for (const std::string& item : items)
    k.push_back(TextToNumber(Trim(item)));
  return k;
}

// Blank or whitespace-only text gives an absent bound. Value is then never called on it by
// LimitTables, because every clamp checks Present first.
LimitBound::LimitBound(const std::string& text) : text_(Trim(text)), present_(!text_.empty()) {}

// The text is parsed on the first call only, and the result is cached in value_ for the remaining
// points.
double LimitBound::Value() {
  if (!value_) value_ = TextToNumber(text_);
  return *value_;
}

namespace {

// Lines(p) gives the centre, lower and upper line of point p (0-based).
template <class Lines>
void LimitTables(long n, Lines lines, const std::vector<double>& multiples, LimitBound& lowBound,
                 LimitBound& highBound, Array<double>& CCL, Array<double>& LCL,
                 Array<double>& UCL) {
  const long m = static_cast<long>(multiples.size());
  // No multiples or no points raises subscript out of range before any table is built.
  if (m < 1 || n < 1) Raise(err::kSubscript);
  Array<double> lo(1, n, 1, m), hi(1, n, 1, m), cl(1, n);
  double* lop = lo.data();
  double* hip = hi.data();
  for (long col = 0; col < m; ++col) {
    const double k = multiples[static_cast<size_t>(col)];
    for (long p = 0; p < n; ++p) {
      double c, l, u;
      lines(p, c, l, u);
      // Cell (p + 1, col + 1) is written at data offset col * n + p, so each multiple fills one
      // contiguous column of n points.
      double& lcell = lop[col * n + p];
      double& hcell = hip[col * n + p];
      if (l == MissingValue) {
        lcell = MissingValue;
      } else {
        // The lower limit is c - k * (c - l), raised to the lower bound. For example, c = 10, l =
        // 7 and k = 2 give 4, and a lower bound of 5 turns that into 5.
        const double x = Finite(c - Mul(k, Finite(c - l)));
        lcell = lowBound.Present() && x < lowBound.Value() ? lowBound.Value() : x;
      }
      if (u == MissingValue) {
        hcell = MissingValue;
      } else {
        // The upper limit is c + k * (u - c), cut down to the upper bound, mirroring the lower
        // side.
        const double x = Finite(Mul(k, Finite(u - c)) + c);
        hcell = highBound.Present() && x > highBound.Value() ? highBound.Value() : x;
      }
    }
  }
  for (long p = 0; p < n; ++p) {
    double c, l, u;
    lines(p, c, l, u);
    // The centre line is missing at any point where either limit is missing, so the three lines
    // break together.
    cl(p + 1) = l == MissingValue || u == MissingValue ? MissingValue : c;
  }
  UCL = std::move(hi);
  LCL = std::move(lo);
  CCL = std::move(cl);
}

}  // namespace

void WriteLimitTables(const std::vector<double>& centre, const std::vector<double>& lower,
                      const std::vector<double>& upper, const std::vector<double>& multiples,
                      LimitBound& lowBound, LimitBound& highBound, Array<double>& CCL,
                      Array<double>& LCL, Array<double>& UCL) {
  // lower and upper are indexed by the positions of centre, so they must hold at least as many
  // entries as centre.
  LimitTables(
      static_cast<long>(centre.size()),
      [&](long p, double& c, double& l, double& u) {
        const size_t q = static_cast<size_t>(p);
        c = centre[q];
        l = lower[q];
        u = upper[q];
      },
      multiples, lowBound, highBound, CCL, LCL, UCL);
}

void WriteLimitTables(long n, double centre, double lower, double upper,
                      const std::vector<double>& multiples, LimitBound& lowBound,
                      LimitBound& highBound, Array<double>& CCL, Array<double>& LCL,
                      Array<double>& UCL) {
  // The same centre and limits are repeated for all n points, giving flat lines.
  LimitTables(
      n,
      [&](long, double& c, double& l, double& u) {
        c = centre;
        l = lower;
        u = upper;
      },
      multiples, lowBound, highBound, CCL, LCL, UCL);
}

}  // namespace kovex
