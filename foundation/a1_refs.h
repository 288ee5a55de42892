// A1 references inside formula texts: rewriting them when rows or columns of
// the sheet are deleted, as a spreadsheet host does.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kovex {

// A cell reference inside a formula, 1-based, with its $ marks.
struct A1Ref {
  bool absCol = false, absRow = false;
  int col = 0, row = 0;
};

// The cell reference at s[i..] ([$]letters[$]digits on the sheet, not
// followed by a word character, "(" or "$"); i moves past it. None where
// the text there is no reference (a name, a function, a number).
std::optional<A1Ref> ParseA1Ref(const std::string& s, size_t& i);

// The formula with its references adjusted for the deletion of rows (or
// columns) first..last: a reference past the span moves back by its size, a
// range that straddles the span shrinks, and a reference wholly inside it
// becomes #REF!. Text constants and function names are left alone; the $
// marks of a reference are kept.
std::string ShiftRefsForDeletion(const std::string& formula, bool rows, int first, int last);

}  // namespace kovex
