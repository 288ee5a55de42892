// The mark of a missing value (MissingValue, 1E+99) in a data column: no
// method skips it there, it is read as the number it is. A method that reads
// measurements says where the mark stands, once per call: the first column
// (of those it reads) and the first row holding it. One pass over each
// column, stopping at the first mark; nothing is allocated unless a mark is
// found.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/variant.h"

namespace kovex {

class MissingMarks {
 public:
  // Looks at one column (rank 1, or rank 2 with one column) or table (rank
  // 2: its first row holding the mark, and that row's first column) the
  // method reads as measurements; a variant is looked at where it holds an
  // array.
  void Look(const std::string& name, const Array<double>& a);
  void Look(const std::string& name, const Variant& v);
  void Look(const std::string& name, const VArray& a);
  // Any other argument holds no measurement.
  template <class T>
  void Look(const std::string&, const T&) {}

  // The one warning of the call, where a column holds the mark.
  void Warn() const;
  bool Found() const { return row_ > 0; }

 private:
  template <class E, class IsMark>
  void LookAt(const std::string& name, const Array<E>& a, IsMark is_mark);

  std::string name_, others_;
  long row_ = 0, col_ = 0;
  int more_ = 0;  // other columns holding it
  bool table_ = false;
};

// The warning for a single column (the same words), where it holds the mark.
void WarnMissingMark(const std::string& name, const Array<double>& a);

}  // namespace kovex
