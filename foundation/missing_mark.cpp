/*
 * Finds where the missing-value mark stands among the arrays a method reads as measurements and
 * warns about it once. Each Look overload hands a double array, a variant array or a variant
 * holding one of them to LookAt with a matching test; the first array looked at that holds the
 * mark keeps its row and column, and each later array holding it is only named. Warn is called
 * after all Look calls.
 */
#include "foundation/missing_mark.h"

#include "foundation/constants.h"
#include "foundation/host.h"

namespace kovex {

template <class E, class IsMark>
void MissingMarks::LookAt(const std::string& name, const Array<E>& a, IsMark is_mark) {
  if (!a.IsDimmed() || a.Rank() > 2) return;
  const long rows = a.Extent(1), cols = a.Rank() == 2 ? a.Extent(2) : 1;
  const E* v = a.data();
  // The first row holding the mark, over the columns in turn: each column is
  // read only down to the best row found so far.
  long row = 0, col = 0;
  for (long c = 0; c < cols; ++c) {
    const E* x = v + c * rows;
    // A later column is read only above the best row so far, so a tie keeps the earlier column: a
    // mark at column 1 row 5 and column 2 row 3 scans column 2 over indices 0..3 and settles on
    // row 3, column 2.
    const long end = row > 0 ? row - 1 : rows;
    for (long i = 0; i < end; ++i)
      if (is_mark(x[i])) {
        row = i + 1;
        col = c + 1;
        break;
      }
  }
  if (row == 0) return;
  // A mark already found in an earlier array: this one is only named in the list and counted.
  if (row_ > 0) {
    others_ += (others_.empty() ? "" : ", ") + name;
    ++more_;
    return;
  }
  name_ = name;
  row_ = row;
  col_ = col;
  table_ = cols > 1;  // a one-column table is a column
}

void MissingMarks::Look(const std::string& name, const Array<double>& a) {
  LookAt(name, a, [](double x) { return x == MissingValue; });
}

void MissingMarks::Look(const std::string& name, const VArray& a) {
  LookAt(name, a, [](const Variant& x) {
    // Only a Double variant equal to the mark counts; other variant types are never compared.
    return x.type() == VType::Double && x.ToDouble() == MissingValue;
  });
}

void MissingMarks::Look(const std::string& name, const Variant& v) {
  if (const Array<double>* a = v.HeldArray<double>())
    Look(name, *a);
  else if (const VArray* va = v.HeldArray<Variant>())
    Look(name, *va);
}

void MissingMarks::Warn() const {
  if (row_ == 0) return;
  kovex::Warn(name_ + " row " + std::to_string(row_) +
              (table_ ? ", column " + std::to_string(col_) : std::string()) + " holds 1E+99" +
              (more_ == 0 ? "" : (more_ == 1 ? " (so does " : " (so do ") + others_ + ")") +
              ", the mark results use for a missing value; in a data column it is read as that "
              "number (no method skips it), so remove such cells before calling");
}

void WarnMissingMark(const std::string& name, const Array<double>& a) {
  MissingMarks marks;
  marks.Look(name, a);
  marks.Warn();
}

}  // namespace kovex
