// A1 references inside formula texts: rewriting them when rows or columns of
// the sheet are deleted, as a spreadsheet host does.
#pragma once

#include <string>

namespace kovex {

// The formula with its references adjusted for the deletion of rows (or
// columns) first..last: a reference past the span moves back by its size, a
// range that straddles the span shrinks, and a reference wholly inside it
// becomes #REF!. Text constants and function names are left alone; the $
// marks of a reference are kept.
std::string ShiftRefsForDeletion(const std::string& formula, bool rows, int first, int last);

}  // namespace kovex
