#include "foundation/worksheet.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "foundation/error.h"
#include "foundation/text.h"

namespace kovex {

namespace {

[[noreturn]] void Refuse(const std::string& what) {
  throw Error(err::kHostFunction, "The worksheet refused the operation: " + what);
}

// Parses "$AB$12" at s[i..]: column letters then row digits (either may be
// required); returns false when nothing valid is there.
bool ParseRef(const std::string& s, size_t& i, int& col, int& row, bool want_col, bool want_row) {
  col = row = 0;
  if (want_col) {
    if (i < s.size() && s[i] == '$') ++i;
    size_t start = i;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])) && i - start < 3) {
      col = col * 26 + (std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 1);
      ++i;
    }
    if (i == start || col > Worksheet::kCols) return false;
  }
  if (want_row) {
    if (i < s.size() && s[i] == '$') ++i;
    size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - start < 6) {
      row = row * 10 + (s[i] - '0');
      ++i;
    }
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

bool PaletteColor(int index, uint32_t& rgb) {
  if (index < 1 || index > 56) return false;
  rgb = kPalette[index];
  return true;
}

}  // namespace

CellRange Worksheet::ParseAddress(const std::string& address) {
  std::string a = Trim(address);
  size_t i = 0;
  CellRange r{};
  if (!ParseRef(a, i, r.c1, r.r1, true, true)) Refuse("address \"" + address + "\"");
  r.r2 = r.r1;
  r.c2 = r.c1;
  if (i < a.size() && a[i] == ':') {
    ++i;
    if (!ParseRef(a, i, r.c2, r.r2, true, true)) Refuse("address \"" + address + "\"");
  }
  if (i != a.size()) Refuse("address \"" + address + "\"");
  if (r.r1 > r.r2) std::swap(r.r1, r.r2);
  if (r.c1 > r.c2) std::swap(r.c1, r.c2);
  return r;
}

std::string Worksheet::ColumnName(int c) {
  if (c < 1 || c > kCols) Refuse("column " + std::to_string(c));
  std::string name;
  if (c > 26) name += static_cast<char>('A' + (c - 1) / 26 - 1);
  name += static_cast<char>('A' + (c - 1) % 26);
  return name;
}

std::pair<int, int> Worksheet::ParseSpan(const std::string& spec, bool columns) {
  std::string s = Trim(spec);
  size_t i = 0;
  int c1, r1, c2, r2;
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
  return cells_[{row, col}];
}

const Cell* Worksheet::Find(int row, int col) const {
  auto it = cells_.find({row, col});
  return it == cells_.end() ? nullptr : &it->second;
}

template <class F>
void Worksheet::ForEach(const std::string& address, F&& f) {
  CellRange r = ParseAddress(address);
  if (static_cast<long>(r.r2 - r.r1 + 1) * (r.c2 - r.c1 + 1) > 4'000'000) Refuse("range too large");
  for (int row = r.r1; row <= r.r2; ++row)
    for (int col = r.c1; col <= r.c2; ++col)
      f(At(row, col), row, col, r);
}

void Worksheet::SetValue(const std::string& a, const std::string& text) {
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.value = text; });
}
void Worksheet::SetFontName(const std::string& a, const std::string& name) {
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.format.font_name = name; });
}
void Worksheet::SetFontSize(const std::string& a, double size) {
  if (!(size >= 1 && size <= 409)) Refuse("font size");
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.format.font_size = size; });
}
void Worksheet::SetFontBold(const std::string& a, bool bold) {
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.format.bold = bold; });
}
void Worksheet::SetFontColorIndex(const std::string& a, int index) {
  uint32_t rgb;
  if (index != xl::kColorIndexAutomatic && index != 0 && !PaletteColor(index, rgb))
    Refuse("colour index");
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.format.font_color_index = index; });
}
void Worksheet::SetWrapText(const std::string& a, bool wrap) {
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.format.wrap = wrap; });
}
void Worksheet::SetHorizontalAlignment(const std::string& a, int align) {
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

void Worksheet::SetMergeCells(const std::string& a, bool merge) {
  CellRange r = ParseAddress(a);
  auto overlaps = [&](const CellRange& m) {
    return !(m.r2 < r.r1 || m.r1 > r.r2 || m.c2 < r.c1 || m.c1 > r.c2);
  };
  // Merging absorbs the merges it overlaps; unmerging removes them.
  for (const CellRange& m : merges_)
    if (overlaps(m)) {
      r.r1 = std::min(r.r1, m.r1);
      r.c1 = std::min(r.c1, m.c1);
      r.r2 = std::max(r.r2, m.r2);
      r.c2 = std::max(r.c2, m.c2);
    }
  merges_.erase(std::remove_if(merges_.begin(), merges_.end(), overlaps), merges_.end());
  if (merge && (r.r1 != r.r2 || r.c1 != r.c2)) merges_.push_back(r);
}

// what: 0 line style, 1 weight, 2 colour index.
void Worksheet::SetBorder(const std::string& a, int index, int what, int value) {
  if (index < xl::kDiagonalDown || index > xl::kInsideHorizontal) Refuse("border index");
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
  if (weight < 1 || weight > 4) {
    if (weight != -4138) Refuse("border weight");
  }
  SetBorder(a, index, 1, weight);
}
void Worksheet::SetBorderColorIndex(const std::string& a, int index, int color) {
  uint32_t rgb;
  if (color != xl::kColorIndexAutomatic && !PaletteColor(color, rgb)) Refuse("colour index");
  SetBorder(a, index, 2, color);
}

CellComment& Worksheet::AddComment(const std::string& a, const std::string& text) {
  CellRange r = ParseAddress(a);
  Cell& c = At(r.r1, r.c1);
  if (c.comment) Refuse("the cell has a comment");
  c.comment = CellComment{};
  c.comment->text = text;
  return *c.comment;
}

void Worksheet::DeleteValidation(const std::string& a) {
  ForEach(a, [&](Cell& c, int, int, const CellRange&) { c.validation.reset(); });
}

void Worksheet::AddListValidation(const std::string& a, int alert_style, int op,
                                  const std::string& formula1) {
  if (formula1.empty() || formula1.size() > 255) Refuse("list validation");
  ForEach(a, [&](Cell& c, int, int, const CellRange&) {
    if (c.validation) Refuse("the range has a validation");
    ListValidation v;
    v.alert_style = alert_style;
    v.op = op;
    v.formula1 = formula1;
    c.validation = v;
  });
}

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
  if (row < 1 || row > kRows || row_height_[static_cast<size_t>(row)] == 0) return std::nullopt;
  double h = row_height_[static_cast<size_t>(row)];
  return h < 0 ? 0 : h;
}

void Worksheet::DeleteColumns(const std::string& spec, int shift) {
  if (shift != xl::kShiftToLeft) Refuse("shift");
  auto [a, b] = ParseSpan(spec, true);
  int n = b - a + 1;
  std::map<std::pair<int, int>, Cell> moved;
  for (auto& [rc, cell] : cells_) {
    if (rc.second < a)
      moved.emplace(rc, std::move(cell));
    else if (rc.second > b)
      moved.emplace(std::make_pair(rc.first, rc.second - n), std::move(cell));
  }
  cells_.swap(moved);
  std::vector<CellRange> merges;
  for (CellRange m : merges_) {
    if (m.c2 < a)
      merges.push_back(m);
    else if (m.c1 > b)
      merges.push_back({m.r1, m.c1 - n, m.r2, m.c2 - n});
    else {  // a merge cut by the deletion keeps what is left of it
      int left = std::max(0, a - m.c1), right = std::max(0, m.c2 - b);
      if (left + right >= 1) {
        CellRange k{m.r1, std::min(m.c1, a), m.r2, std::min(m.c1, a) + left + right - 1};
        if (k.c1 != k.c2 || k.r1 != k.r2) merges.push_back(k);
      }
    }
  }
  merges_ = merges;
  for (int c = a; c <= kCols; ++c)
    col_width_[static_cast<size_t>(c)] =
        c + n <= kCols ? col_width_[static_cast<size_t>(c + n)] : std::nullopt;
}

void Worksheet::DeleteRows(const std::string& spec, int shift) {
  if (shift != xl::kShiftUp) Refuse("shift");
  auto [a, b] = ParseSpan(spec, false);
  int n = b - a + 1;
  std::map<std::pair<int, int>, Cell> moved;
  for (auto& [rc, cell] : cells_) {
    if (rc.first < a)
      moved.emplace(rc, std::move(cell));
    else if (rc.first > b)
      moved.emplace(std::make_pair(rc.first - n, rc.second), std::move(cell));
  }
  cells_.swap(moved);
  std::vector<CellRange> merges;
  for (CellRange m : merges_) {
    if (m.r2 < a)
      merges.push_back(m);
    else if (m.r1 > b)
      merges.push_back({m.r1 - n, m.c1, m.r2 - n, m.c2});
    else {
      int above = std::max(0, a - m.r1), below = std::max(0, m.r2 - b);
      if (above + below >= 1) {
        CellRange k{std::min(m.r1, a), m.c1, std::min(m.r1, a) + above + below - 1, m.c2};
        if (k.c1 != k.c2 || k.r1 != k.r2) merges.push_back(k);
      }
    }
  }
  merges_ = merges;
  for (int r = a; r <= kRows; ++r)
    row_height_[static_cast<size_t>(r)] =
        r + n <= kRows ? row_height_[static_cast<size_t>(r + n)] : 0;
}

namespace {

struct WorkbookCloser {
  void operator()(lxw_workbook* wb) const {
    if (wb) workbook_close(wb);
  }
};

uint8_t Border(const BorderLine& b) {
  if (b.line_style == xl::kNone) return LXW_BORDER_NONE;
  switch (b.weight) {
    case 1:
      return LXW_BORDER_HAIR;
    case 4:
      return LXW_BORDER_THICK;
    case -4138:
      return LXW_BORDER_MEDIUM;
    default:
      return LXW_BORDER_THIN;
  }
}

lxw_format* MakeFormat(lxw_workbook* wb, const CellFormat& f) {
  lxw_format* x = workbook_add_format(wb);
  uint32_t rgb;
  format_set_font_name(x, f.font_name.c_str());
  format_set_font_size(x, f.font_size);
  if (f.bold) format_set_bold(x);
  if (PaletteColor(f.font_color_index, rgb)) format_set_font_color(x, rgb);
  if (f.wrap) format_set_text_wrap(x);
  if (f.halign == xl::kLeft) format_set_align(x, LXW_ALIGN_LEFT);
  if (f.halign == xl::kRight) format_set_align(x, LXW_ALIGN_RIGHT);
  if (f.halign == xl::kCenter) format_set_align(x, LXW_ALIGN_CENTER);
  if (f.valign == xl::kTop) format_set_align(x, LXW_ALIGN_VERTICAL_TOP);
  if (f.valign == xl::kCenter) format_set_align(x, LXW_ALIGN_VERTICAL_CENTER);
  if (f.valign == xl::kBottom) format_set_align(x, LXW_ALIGN_VERTICAL_BOTTOM);
  if (PaletteColor(f.interior_color_index, rgb)) {
    format_set_pattern(x, LXW_PATTERN_SOLID);
    format_set_bg_color(x, rgb);
  }
  if (f.number_format != "General") format_set_num_format(x, f.number_format.c_str());
  if (f.orientation != 0) format_set_rotation(x, static_cast<int16_t>(f.orientation));
  format_set_left(x, Border(f.left));
  format_set_top(x, Border(f.top));
  format_set_bottom(x, Border(f.bottom));
  format_set_right(x, Border(f.right));
  bool down = f.diag_down.line_style != xl::kNone, up = f.diag_up.line_style != xl::kNone;
  if (down || up) {
    format_set_diag_type(x, down && up ? LXW_DIAGONAL_BORDER_UP_DOWN
                                       : (up ? LXW_DIAGONAL_BORDER_UP : LXW_DIAGONAL_BORDER_DOWN));
    format_set_diag_border(x, LXW_BORDER_THIN);
  }
  return x;
}

void WriteValue(lxw_worksheet* ws, int row, int col, const std::string& v, lxw_format* f) {
  lxw_row_t r = static_cast<lxw_row_t>(row - 1);
  lxw_col_t c = static_cast<lxw_col_t>(col - 1);
  double num;
  if (v.empty())
    worksheet_write_blank(ws, r, c, f);
  else if (v[0] == '=')
    worksheet_write_formula(ws, r, c, v.c_str(), f);
  else if (TryTextToNumber(v, num))
    worksheet_write_number(ws, r, c, num, f);
  else
    worksheet_write_string(ws, r, c, v.c_str(), f);
}

}  // namespace

void Worksheet::SaveXlsx(const std::string& path) const {
  std::unique_ptr<lxw_workbook, WorkbookCloser> wb(workbook_new(path.c_str()));
  if (!wb) throw Error(75, "Path/File access error");
  lxw_worksheet* ws = workbook_add_worksheet(wb.get(), nullptr);
  for (int c = 1; c <= kCols; ++c)
    if (col_width_[static_cast<size_t>(c)])
      worksheet_set_column(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1),
                           *col_width_[static_cast<size_t>(c)], nullptr);
  for (int r = 1; r <= kRows; ++r)
    if (auto h = RowHeight(r)) worksheet_set_row(ws, static_cast<lxw_row_t>(r - 1), *h, nullptr);
  for (const auto& [rc, cell] : cells_) {
    lxw_format* f = MakeFormat(wb.get(), cell.format);
    WriteValue(ws, rc.first, rc.second, cell.value, f);
    if (cell.comment) {
      lxw_comment_options o{};
      o.width = static_cast<uint16_t>(std::clamp(cell.comment->width * 4 / 3, 1.0, 65535.0));
      o.height = static_cast<uint16_t>(std::clamp(cell.comment->height * 4 / 3, 1.0, 65535.0));
      std::string font = cell.comment->font_name;
      o.font_name = font.data();
      o.font_size = cell.comment->font_size;
      worksheet_write_comment_opt(ws, static_cast<lxw_row_t>(rc.first - 1),
                                  static_cast<lxw_col_t>(rc.second - 1), cell.comment->text.c_str(),
                                  &o);
    }
    if (cell.validation) {
      const ListValidation& v = *cell.validation;
      std::vector<std::string> items;
      size_t start = 0;
      for (;;) {
        size_t k = v.formula1.find(',', start);
        items.push_back(v.formula1.substr(start, k - start));
        if (k == std::string::npos) break;
        start = k + 1;
      }
      std::vector<char*> list;
      for (std::string& s : items)
        list.push_back(s.data());
      list.push_back(nullptr);
      lxw_data_validation dv{};
      dv.validate = LXW_VALIDATION_TYPE_LIST;
      dv.value_list = list.data();
      dv.ignore_blank = v.ignore_blank ? LXW_VALIDATION_ON : LXW_VALIDATION_OFF;
      dv.dropdown = v.in_cell_dropdown ? LXW_VALIDATION_ON : LXW_VALIDATION_OFF;
      dv.show_input = v.show_input ? LXW_VALIDATION_ON : LXW_VALIDATION_OFF;
      dv.show_error = v.show_error ? LXW_VALIDATION_ON : LXW_VALIDATION_OFF;
      dv.error_type = LXW_VALIDATION_ERROR_TYPE_STOP;
      std::string et = v.error_title, em = v.error_message, it = v.input_title,
                  im = v.input_message;
      if (!et.empty()) dv.error_title = et.data();
      if (!em.empty()) dv.error_message = em.data();
      if (!it.empty()) dv.input_title = it.data();
      if (!im.empty()) dv.input_message = im.data();
      worksheet_data_validation_cell(ws, static_cast<lxw_row_t>(rc.first - 1),
                                     static_cast<lxw_col_t>(rc.second - 1), &dv);
    }
  }
  for (const CellRange& m : merges_) {
    const Cell* first = Find(m.r1, m.c1);
    lxw_format* f = first ? MakeFormat(wb.get(), first->format) : nullptr;
    worksheet_merge_range(ws, static_cast<lxw_row_t>(m.r1 - 1), static_cast<lxw_col_t>(m.c1 - 1),
                          static_cast<lxw_row_t>(m.r2 - 1), static_cast<lxw_col_t>(m.c2 - 1), "",
                          f);
    if (first && !first->value.empty()) WriteValue(ws, m.r1, m.c1, first->value, f);
  }
  lxw_workbook* raw = wb.release();
  if (workbook_close(raw) != LXW_NO_ERROR) throw Error(75, "Path/File access error");
}

}  // namespace kovex
