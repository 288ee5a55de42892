/*
 * Implements the in-memory worksheet: parsing A1 addresses, formatting ranges of cells, merges,
 * comments, list validations, column widths, row heights and deletion with a shift. Each range
 * setter checks its argument, then hands a lambda to ForEach, which parses the address, creates
 * missing cells in the sparse map keyed by (row, column) and applies the lambda to every cell of
 * the rectangle. Merges live in merges_ with a per-row index, merge_rows_, that must be changed
 * whenever merges_ is; OverlappingMerges reads it and SetMergeCells grows, removes and adds merges
 * through it. Every refusal goes through Refuse, which throws an Error numbered
 * err::kHostFunction.
 */
#include "foundation/worksheet.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "foundation/a1_refs.h"
#include "foundation/error.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// The description names what was refused, usually the argument as the caller gave it.
[[noreturn]] void Refuse(const std::string& what) {
  throw Error(err::kHostFunction, "The worksheet refused the operation: " + what);
}

// Parses "$AB$12" at s[i..]: column letters then row digits (either may be
// required); returns false when nothing valid is there.
bool ParseRef(const std::string& s, size_t& i, int& col, int& row, bool want_col, bool want_row) {
  // Both outputs start at 0, so a part not asked for reads 0; ParseSpan uses only the part it
  // asked for.
  col = row = 0;
  if (want_col) {
    if (i < s.size() && s[i] == '$') ++i;
    size_t start = i;
    // At most three letters are read, which keeps col small before the bound check: "IV" gives
    // 9*26+22 = 256, while "IW" gives 257 and fails.
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])) && i - start < 3) {
      col = col * 26 + (std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 1);
      ++i;
    }
    // No letters at all, or a column past 256, means no valid reference.
    if (i == start || col > Worksheet::kCols) return false;
  }
  if (want_row) {
    if (i < s.size() && s[i] == '$') ++i;
    size_t start = i;
    // At most six digits are read; a seventh stays unread and the caller's end-of-text check then
    // refuses the whole text.
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - start < 6) {
      row = row * 10 + (s[i] - '0');
      ++i;
    }
    // "A0" fails here, as does any row past 65536.
    if (i == start || row < 1 || row > Worksheet::kRows) return false;
  }
  return true;
}

// The default palette of 56 colour indexes, as RGB.
constexpr uint32_t kPalette[57] = {
    0,        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF,
    0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF,
    0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC,
    0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00,
    0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300,
    0x993366, 0x333399, 0x333333};

}  // namespace

bool Worksheet::PaletteColor(int index, uint32_t& rgb) {
  // Entry 0 of kPalette is only a filler so that indexes 1 to 56 match positions; callers that
  // accept 0 test it themselves.
  if (index < 1 || index > 56) return false;
  rgb = kPalette[index];
  return true;
}

CellRange Worksheet::ParseAddress(const std::string& address) {
  std::string a = Trim(address);
  size_t i = 0;
  CellRange r{};
  if (!ParseRef(a, i, r.c1, r.r1, true, true)) Refuse("address \"" + address + "\"");
  // A single reference such as "B4" becomes the one-cell range B4:B4.
  r.r2 = r.r1;
  r.c2 = r.c1;
  if (i < a.size() && a[i] == ':') {
    ++i;
    if (!ParseRef(a, i, r.c2, r.r2, true, true)) Refuse("address \"" + address + "\"");
  }
  // Leftover text such as "B4:D10x" is refused; "B4:" already fails in the second ParseRef.
  if (i != a.size()) Refuse("address \"" + address + "\"");
  // Corners are normalised, so "D10:B4" gives rows 4 to 10 and columns 2 to 4.
  if (r.r1 > r.r2) std::swap(r.r1, r.r2);
  if (r.c1 > r.c2) std::swap(r.c1, r.c2);
  return r;
}

std::string Worksheet::ColumnName(int c) {
  if (c < 1 || c > kCols) Refuse("column " + std::to_string(c));
  std::string name;
  // A second letter is needed past column 26: c = 27 gives 'A' then 'A' ("AA"); c = 256 gives
  // 255/26 - 1 = 8 ('I') and 255 % 26 = 21 ('V'), "IV".
  if (c > 26) name += static_cast<char>('A' + (c - 1) / 26 - 1);
  name += static_cast<char>('A' + (c - 1) % 26);
  return name;
}

std::pair<int, int> Worksheet::ParseSpan(const std::string& spec, bool columns) {
  std::string s = Trim(spec);
  size_t i = 0;
  int c1, r1, c2, r2;
  // Only letters are read for columns and only digits for rows, so "A:C" gives (1, 3) and "3:1"
  // gives (1, 3) after ordering.
  if (!ParseRef(s, i, c1, r1, columns, !columns)) Refuse("span \"" + spec + "\"");
  int a = columns ? c1 : r1, b = a;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!ParseRef(s, i, c2, r2, columns, !columns)) Refuse("span \"" + spec + "\"");
    b = columns ? c2 : r2;
  }
  if (i != s.size()) Refuse("span \"" + spec + "\"");
  return {std::min(a, b), std::max(a, b)};
}

Cell& Worksheet::At(int row, int col) {
  // An existing cell is returned even when the sheet is full; only a new cell counts against
  // kMaxCells.
  auto it = cells_.find({row, col});
  if (it != cells_.end()) return it->second;
  if (static_cast<long>(cells_.size()) >= kMaxCells) Refuse("the sheet is full");
  return cells_[{row, col}];
}

const Cell* Worksheet::Find(int row, int col) const {
  auto it = cells_.find({row, col});
  return it == cells_.end() ? nullptr : &it->second;
}

template <class F>
void Worksheet::ForEach(const std::string& address, F&& f) {
  CellRange r = ParseAddress(address);
  // The product is taken in long; a whole sheet (65536 x 256) is far above the 4,000,000 limit and
  // is refused before any cell is made.
  const long size = static_cast<long>(r.r2 - r.r1 + 1) * (r.c2 - r.c1 + 1);
  if (size > 4'000'000) Refuse("range too large");
  // A range that does not fit is refused whole, not half applied.
  if (static_cast<long>(cells_.size()) + size > kMaxCells) {
    long fresh = 0;
    for (int row = r.r1; row <= r.r2; ++row)
      for (int col = r.c1; col <= r.c2; ++col)
        fresh += cells_.count({row, col}) == 0;
    if (static_cast<long>(cells_.size()) + fresh > kMaxCells) Refuse("the sheet is full");
  }
  // One ordered walk per row (new cells are placed at the walk's position).
  for (int row = r.r1; row <= r.r2; ++row) {
    // One lookup per row; after that the iterator advances in key order and meets each existing
    // cell of the row without a further search.
    auto it = cells_.lower_bound({row, r.c1});
    for (int col = r.c1; col <= r.c2; ++col) {
      if (it == cells_.end() || it->first != std::make_pair(row, col)) {
        if (static_cast<long>(cells_.size()) >= kMaxCells) Refuse("the sheet is full");
        // The new cell is placed just before it, and it then points at the new cell, so the ++it
        // below moves on to the next key either way.
        it = cells_.emplace_hint(it, std::make_pair(row, col), Cell{});
      }
      f(it->second, row, col, r);
      ++it;
    }
  }
}

void Worksheet::SetValue(const std::string& a, const std::string& text) {
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.value = text; });
}
void Worksheet::SetFontName(const std::string& a, const std::string& name) {
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.format.font_name = name; });
}
void Worksheet::SetFontSize(const std::string& a, double size) {
  // The negated test also refuses NaN.
  if (!(size >= 1 && size <= 409)) Refuse("font size");
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.format.font_size = size; });
}
void Worksheet::SetFontBold(const std::string& a, bool bold) {
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.format.bold = bold; });
}
void Worksheet::SetFontColorIndex(const std::string& a, int index) {
  uint32_t rgb;
  // Besides palette indexes 1 to 56, kColorIndexAutomatic and 0 are accepted; the RGB value itself
  // is not used.
  if (index != xl::kColorIndexAutomatic && index != 0 && !PaletteColor(index, rgb))
    Refuse("colour index");
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.format.font_color_index = index; });
}
void Worksheet::SetWrapText(const std::string& a, bool wrap) {
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.format.wrap = wrap; });
}
void Worksheet::SetHorizontalAlignment(const std::string& a, int align) {
  // 1 is the general alignment, the default in CellFormat.
  if (align != xl::kLeft && align != xl::kRight && align != xl::kCenter && align != 1)
    Refuse("horizontal alignment");
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.format.halign = align; });
}
void Worksheet::SetVerticalAlignment(const std::string& a, int align) {
  if (align != xl::kTop && align != xl::kBottom && align != xl::kCenter)
    Refuse("vertical alignment");
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.format.valign = align; });
}
void Worksheet::SetInteriorColorIndex(const std::string& a, int index) {
  uint32_t rgb;
  if (index != xl::kNone && index != 0 && !PaletteColor(index, rgb)) Refuse("colour index");
  ForEach(a, [&](Cell& c, int, int, const CellRange&) {
    // 0 is stored as kNone, so both remove the fill.
    c.format.interior_color_index = index == 0 ? xl::kNone : index;
  });
}
void Worksheet::SetNumberFormat(const std::string& a, const std::string& format) {
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.format.number_format = format; });
}
void Worksheet::SetOrientation(const std::string& a, int degrees) {
  if (degrees < -90 || degrees > 90) Refuse("orientation");
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.format.orientation = degrees; });
}

std::vector<int> Worksheet::OverlappingMerges(const CellRange& r) const {
  std::vector<int> found;
  for (int row = r.r1; row <= r.r2; ++row) {
    // upper_bound lands past the last merge on this row starting at or before c2; walking back,
    // merges on one row never overlap, so once one ends before c1 all earlier ones do too.
    auto it = merge_rows_.upper_bound({row, r.c2});
    while (it != merge_rows_.begin()) {
      --it;
      if (it->first.first != row || merges_[static_cast<size_t>(it->second)].c2 < r.c1) break;
      found.push_back(it->second);
    }
  }
  // A merge spanning several rows of r is found once per row, hence the sort and unique.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

void Worksheet::IndexMerge(int id, bool add) {
  const CellRange& m = merges_[static_cast<size_t>(id)];
  // One entry per covered row, keyed by the merge's first column; removal must run while
  // merges_[id] still holds the rectangle that was indexed.
  for (int row = m.r1; row <= m.r2; ++row)
    if (add)
      merge_rows_[{row, m.c1}] = id;
    else
      merge_rows_.erase({row, m.c1});
}

void Worksheet::RebuildMergeIndex() {
  merge_rows_.clear();
  for (size_t id = 0; id < merges_.size(); ++id)
    IndexMerge(static_cast<int>(id), true);
}

void Worksheet::SetMergeCells(const std::string& a, bool merge) {
  CellRange r = ParseAddress(a);
  // Merging absorbs the merges it overlaps (and those the grown area then
  // overlaps); unmerging removes them.
  std::vector<int> hit = OverlappingMerges(r);
  // Repeats until a pass finds no new overlap: merging A1:B1 beside merges A1:A2 and B2:C2 grows
  // to A1:B2, which then meets B2:C2 and grows to A1:C2. The final hit lists the merges to remove.
  for (size_t seen = 0; merge && seen != hit.size();) {
    seen = hit.size();
    for (int id : hit) {
      const CellRange& m = merges_[static_cast<size_t>(id)];
      r = {std::min(r.r1, m.r1), std::min(r.c1, m.c1), std::max(r.r2, m.r2), std::max(r.c2, m.c2)};
    }
    hit = OverlappingMerges(r);
  }
  // A one-cell result is never stored, so unmerging, or merging one cell that touches no merge,
  // only removes.
  const bool adds = merge && (r.r1 != r.r2 || r.c1 != r.c2);
  // Capacity matters only when nothing is absorbed; absorbing frees at least one slot first.
  if (adds && hit.empty() && static_cast<long>(merges_.size()) >= kMaxMerges)
    Refuse("the sheet is full");
  // Remove from the back so that the indexes still to remove stay valid.
  for (auto it = hit.rbegin(); it != hit.rend(); ++it) {
    // Swap-and-pop: the last merge moves into slot id and is re-indexed under it. hit is ascending
    // and walked from the back, so the merge moved is never one still to remove.
    const int id = *it, last = static_cast<int>(merges_.size()) - 1;
    IndexMerge(id, false);
    if (id != last) {
      IndexMerge(last, false);
      merges_[static_cast<size_t>(id)] = merges_.back();
      IndexMerge(id, true);
    }
    merges_.pop_back();
  }
  if (adds) {
    merges_.push_back(r);
    IndexMerge(static_cast<int>(merges_.size()) - 1, true);
  }
}

// what: 0 line style, 1 weight, 2 colour index.
void Worksheet::SetBorder(const std::string& a, int index, int what, int value) {
  // Only border indexes 5 to 12 are accepted.
  if (index < xl::kDiagonalDown || index > xl::kInsideHorizontal) Refuse("border index");
  // A line style must be kNone, kContinuous or a value from -4119 to 13; weight and colour values
  // are checked by their callers.
  if (what == 0 && value != xl::kNone && value != xl::kContinuous &&
      !(value >= -4119 && value <= 13))
    Refuse("line style");
  auto apply = [&](BorderLine& b) {
    if (what == 0)
      b.line_style = value;
    else if (what == 1)
      b.weight = value;
    else
      b.color_index = value;
  };
  // Edge indexes touch only cells on that side of the whole range; inside lines set both facing
  // sides, so for B2:D2 with index 11, B gets a right line, C a left and a right, D a left.
  ForEach(a, [&](Cell& c, int row, int col, const CellRange& r) {
    CellFormat& f = c.format;
    switch (index) {
      case xl::kDiagonalDown:
        apply(f.diag_down);
        break;
      case xl::kDiagonalUp:
        apply(f.diag_up);
        break;
      case xl::kEdgeLeft:
        if (col == r.c1) apply(f.left);
        break;
      case xl::kEdgeTop:
        if (row == r.r1) apply(f.top);
        break;
      case xl::kEdgeBottom:
        if (row == r.r2) apply(f.bottom);
        break;
      case xl::kEdgeRight:
        if (col == r.c2) apply(f.right);
        break;
      case xl::kInsideVertical:
        if (col < r.c2) apply(f.right);
        if (col > r.c1) apply(f.left);
        break;
      case xl::kInsideHorizontal:
        if (row < r.r2) apply(f.bottom);
        if (row > r.r1) apply(f.top);
        break;
    }
  });
}

void Worksheet::SetBorderLineStyle(const std::string& a, int index, int style) {
  SetBorder(a, index, 0, style);
}
void Worksheet::SetBorderWeight(const std::string& a, int index, int weight) {
  // Weights 1 to 4 and -4138 are accepted.
  if (weight < 1 || weight > 4) {
    if (weight != -4138) Refuse("border weight");
  }
  SetBorder(a, index, 1, weight);
}
void Worksheet::SetBorderColorIndex(const std::string& a, int index, int color) {
  uint32_t rgb;
  // Unlike the font and fill colours, 0 is not accepted here.
  if (color != xl::kColorIndexAutomatic && !PaletteColor(color, rgb)) Refuse("colour index");
  SetBorder(a, index, 2, color);
}

CellComment& Worksheet::AddComment(const std::string& a, const std::string& text) {
  CellRange r = ParseAddress(a);
  // Only the top-left cell of the address gets the comment; the cell is created when missing.
  Cell& c = At(r.r1, r.c1);
  if (c.comment) Refuse("the cell has a comment");
  c.comment = std::make_unique<CellComment>();
  c.comment->text = text;
  return *c.comment;
}

void Worksheet::DeleteValidation(const std::string& a) {
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.validation.reset(); });
}

void Worksheet::AddListValidation(const std::string& a, int alert_style, int op,
                                  const std::string& formula1) {
  // A list longer than the file format holds is kept: saving it fails.
  if (formula1.empty()) Refuse("list validation");
  ForEach(a, [&](Cell& c, int, int, const CellRange&) {
    if (c.validation) Refuse("the range has a validation");
    ListValidation v;
    v.alert_style = alert_style;
    v.op = op;
    v.formula1 = formula1;
    c.validation = std::make_unique<ListValidation>(v);
  });
}

// The pointers point into the cells' own validations, so a caller can change them in place.
std::vector<ListValidation*> Worksheet::Validations(const std::string& a) {
  std::vector<ListValidation*> out;
  ForEach(a, [&](Cell& c, int, int, const CellRange&) {
    if (!c.validation) Refuse("the range has no validation");
    out.push_back(&*c.validation);
  });
  return out;
}

void Worksheet::SetColumnWidth(const std::string& spec, double width) {
  auto [a, b] = ParseSpan(spec, true);
  // The negated test also refuses NaN.
  if (!(width >= 0 && width <= 255)) Refuse("column width");
  for (int c = a; c <= b; ++c)
    col_width_[static_cast<size_t>(c)] = width;
}

void Worksheet::SetRowHeight(const std::string& spec, double height) {
  auto [a, b] = ParseSpan(spec, false);
  if (!(height >= 0 && height <= 409)) Refuse("row height");
  for (int r = a; r <= b; ++r)
    row_height_[static_cast<size_t>(r)] = height == 0 ? -1 : height;
}

std::optional<double> Worksheet::ColumnWidth(int col) const {
  if (col < 1 || col > kCols) return std::nullopt;
  return col_width_[static_cast<size_t>(col)];
}

std::optional<double> Worksheet::RowHeight(int row) const {
  // A stored 0 is a row never set, reported as no height.
  if (row < 1 || row > kRows || row_height_[static_cast<size_t>(row)] == 0) return std::nullopt;
  double h = row_height_[static_cast<size_t>(row)];
  return h < 0 ? 0 : h;
}

void Worksheet::ShiftFormulas(bool rows, int first, int last) {
  // Only values starting with '=' are formulas; texts and numbers stay unchanged.
  for (auto& [rc, cell] : cells_)
    if (!cell.value.empty() && cell.value[0] == '=')
      cell.value = ShiftRefsForDeletion(cell.value, rows, first, last);
}

void Worksheet::DeleteColumns(const std::string& spec, int shift) {
  if (shift != xl::kShiftToLeft) Refuse("shift");
  auto [a, b] = ParseSpan(spec, true);
  int n = b - a + 1;
  // Shifting keeps the order of the cells that stay: rebuilt in one pass.
  std::map<std::pair<int, int>, Cell> moved;
  while (!cells_.empty()) {
    // Nodes are moved without copying their Cell; a node in the deleted span is dropped with it.
    auto node = cells_.extract(cells_.begin());
    const auto [row, col] = node.key();
    if (col >= a && col <= b) continue;
    if (col > b) node.key() = {row, col - n};
    // Shifting left by n keeps key order once the span is gone, so each node is appended at the
    // end of the new map.
    moved.insert(moved.end(), std::move(node));
  }
  cells_.swap(moved);
  std::vector<CellRange> merges;
  for (CellRange m : merges_) {
    if (m.c2 < a)
      merges.push_back(m);
    else if (m.c1 > b)
      merges.push_back({m.r1, m.c1 - n, m.r2, m.c2 - n});
    else {  // a merge cut by the deletion keeps what is left of it
      // A cut merge keeps its columns left of a and right of b, rejoined from min(c1, a): B1:F1
      // with C:D deleted keeps 1 + 2 columns, B1:D1.
      int left = std::max(0, a - m.c1), right = std::max(0, m.c2 - b);
      if (left + right >= 1) {
        CellRange k{m.r1, std::min(m.c1, a), m.r2, std::min(m.c1, a) + left + right - 1};
        // A remainder of one cell is not kept as a merge.
        if (k.c1 != k.c2 || k.r1 != k.r2) merges.push_back(k);
      }
    }
  }
  merges_ = merges;
  RebuildMergeIndex();
  // Formulas are rewritten after the cells have moved, at their new keys.
  ShiftFormulas(false, a, b);
  // Widths beyond the span move left by n; the last n columns fall back to default.
  for (int c = a; c <= kCols; ++c)
    col_width_[static_cast<size_t>(c)] =
        c + n <= kCols ? col_width_[static_cast<size_t>(c + n)] : std::nullopt;
}

void Worksheet::DeleteRows(const std::string& spec, int shift) {
  if (shift != xl::kShiftUp) Refuse("shift");
  auto [a, b] = ParseSpan(spec, false);
  int n = b - a + 1;
  std::map<std::pair<int, int>, Cell> moved;
  while (!cells_.empty()) {
    auto node = cells_.extract(cells_.begin());
    const auto [row, col] = node.key();
    if (row >= a && row <= b) continue;
    // Rows below the span move up by n; key order is kept, so appending at the end is correct.
    if (row > b) node.key() = {row - n, col};
    moved.insert(moved.end(), std::move(node));
  }
  cells_.swap(moved);
  std::vector<CellRange> merges;
  for (CellRange m : merges_) {
    if (m.r2 < a)
      merges.push_back(m);
    else if (m.r1 > b)
      merges.push_back({m.r1 - n, m.c1, m.r2 - n, m.c2});
    else {
      // As for columns: A2:A6 with rows 3:4 deleted keeps one row above and two below, A2:A4.
      int above = std::max(0, a - m.r1), below = std::max(0, m.r2 - b);
      if (above + below >= 1) {
        CellRange k{std::min(m.r1, a), m.c1, std::min(m.r1, a) + above + below - 1, m.c2};
        if (k.c1 != k.c2 || k.r1 != k.r2) merges.push_back(k);
      }
    }
  }
  merges_ = merges;
  RebuildMergeIndex();
  ShiftFormulas(true, a, b);
  // Heights beyond the span move up by n; the last n rows fall back to default (0).
  for (int r = a; r <= kRows; ++r)
    row_height_[static_cast<size_t>(r)] =
        r + n <= kRows ? row_height_[static_cast<size_t>(r + n)] : 0;
}

}  // namespace kovex
