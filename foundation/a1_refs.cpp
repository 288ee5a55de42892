/*
 * Rewrites the A1 cell references in a formula string after a span of rows or columns is deleted.
 * ShiftRefsForDeletion scans the formula left to right and copies quoted text and plain words
 * unchanged. At each word boundary it tries ParseA1Ref, and a reference followed by ":" and a
 * second reference is handled as a range. Adjusted references are written back by Text, which
 * keeps their $ marks.
 */
#include "foundation/a1_refs.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace kovex {
namespace {

constexpr int kMaxRow = 65536, kMaxCol = 256;

bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

using Ref = A1Ref;

std::string ColumnText(int c) {
  std::string name;
  // Two letters for columns above 26: 28 gives (27)/26 - 1 = 0, so 'A', then 27 % 26 = 1, so 'B',
  // giving "AB".
  if (c > 26) name += static_cast<char>('A' + (c - 1) / 26 - 1);
  name += static_cast<char>('A' + (c - 1) % 26);
  return name;
}

std::string Text(const Ref& r) {
  return (r.absCol ? "$" : "") + ColumnText(r.col) + (r.absRow ? "$" : "") + std::to_string(r.row);
}

}  // namespace

std::optional<A1Ref> ParseA1Ref(const std::string& s, size_t& i) {
  size_t j = i;
  Ref r;
  if (j < s.size() && s[j] == '$') r.absCol = true, ++j;
  size_t start = j;
  // At most three letters are read, so "AAAA1" stops after "AAA", whose value of 703 then fails
  // the kMaxCol test.
  while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j])) && j - start < 3)
    r.col = r.col * 26 + (std::toupper(static_cast<unsigned char>(s[j++])) - 'A' + 1);
  if (j == start || r.col > kMaxCol) return std::nullopt;
  if (j < s.size() && s[j] == '$') r.absRow = true, ++j;
  start = j;
  while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])) && j - start < 6)
    r.row = r.row * 10 + (s[j++] - '0');
  if (j == start || r.row < 1 || r.row > kMaxRow) return std::nullopt;
  // Rejects text such as "A1B" or "A1(", so a name or a function call is not taken for a
  // reference.
  if (j < s.size() && (IsWordChar(s[j]) || s[j] == '(' || s[j] == '$')) return std::nullopt;
  i = j;
  return r;
}

std::string ShiftRefsForDeletion(const std::string& formula, bool rows, int first, int last) {
  const int n = last - first + 1;
  auto coord = [&](Ref& r) -> int& { return rows ? r.row : r.col; };
  std::string out;
  size_t i = 0;
  while (i < formula.size()) {
    const char c = formula[i];
    if (c == '"') {  // a text constant, with "" for a quotation mark
      size_t j = i + 1;
      while (j < formula.size()) {
        if (formula[j] == '"') {
          if (j + 1 < formula.size() && formula[j + 1] == '"') {
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        ++j;
      }
      out.append(formula, i, j - i);
      i = j;
      continue;
    }
    // A reference may start only where no word character or $ comes just before it, so the "A1"
    // inside "XA1" is left alone.
    const bool boundary = i == 0 || !(IsWordChar(formula[i - 1]) || formula[i - 1] == '$');
    if (boundary && (c == '$' || std::isalpha(static_cast<unsigned char>(c)))) {
      size_t j = i;
      if (std::optional<Ref> a = ParseA1Ref(formula, j)) {
        std::optional<Ref> b;
        size_t k = j;
        if (k < formula.size() && formula[k] == ':') {
          ++k;
          b = ParseA1Ref(formula, k);
        }
        if (b) {
          int lo = std::min(coord(*a), coord(*b)), hi = std::max(coord(*a), coord(*b));
          Ref from = coord(*a) <= coord(*b) ? *a : *b, to = coord(*a) <= coord(*b) ? *b : *a;
          // Example: deleting rows 3..5 (n = 3) turns A2:A7 into A2:A4 and A4:A8 into A3:A5, while
          // A3:A5 becomes #REF!.
          if (lo >= first && hi <= last) {
            out += "#REF!";
          } else {
            if (lo > last)
              lo -= n;
            else if (lo >= first)
              lo = first;
            if (hi > last)
              hi -= n;
            else if (hi >= first)
              hi = first - 1;
            coord(from) = lo;
            coord(to) = hi;
            out += Text(from) + ":" + Text(to);
          }
          i = k;
          continue;
        }
        // A single reference inside the span becomes #REF!; one past it moves back by n, so A9
        // becomes A6 when rows 3..5 are deleted.
        int& v = coord(*a);
        if (v >= first && v <= last) {
          out += "#REF!";
        } else {
          if (v > last) v -= n;
          out += Text(*a);
        }
        i = j;
        continue;
      }
    }
    // The whole word is copied, so a reference-like tail inside it is never parsed on a later
    // step.
    if (IsWordChar(c)) {  // a name, a number or a function: copied whole
      size_t j = i;
      while (j < formula.size() && IsWordChar(formula[j]))
        ++j;
      out.append(formula, i, j - i);
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace kovex
