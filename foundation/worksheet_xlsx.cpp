// Saving the in-memory worksheet as an .xlsx workbook.
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/error.h"
#include "foundation/formula_eval.h"
#include "foundation/memory.h"
#include "foundation/text.h"
#include "foundation/worksheet.h"
#include "foundation/xml_text.h"
#include "foundation/zip_parts.h"

namespace kovex {

namespace {

// A workbook left behind by a failed save is freed without being written.
struct WorkbookCloser {
  void operator()(lxw_workbook* wb) const {
    if (wb) lxw_workbook_free(wb);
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
  if (Worksheet::PaletteColor(f.font_color_index, rgb)) format_set_font_color(x, rgb);
  if (f.wrap) format_set_text_wrap(x);
  if (f.halign == xl::kLeft) format_set_align(x, LXW_ALIGN_LEFT);
  if (f.halign == xl::kRight) format_set_align(x, LXW_ALIGN_RIGHT);
  if (f.halign == xl::kCenter) format_set_align(x, LXW_ALIGN_CENTER);
  if (f.valign == xl::kTop) format_set_align(x, LXW_ALIGN_VERTICAL_TOP);
  if (f.valign == xl::kCenter) format_set_align(x, LXW_ALIGN_VERTICAL_CENTER);
  if (f.valign == xl::kBottom) format_set_align(x, LXW_ALIGN_VERTICAL_BOTTOM);
  if (Worksheet::PaletteColor(f.interior_color_index, rgb)) {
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

std::string CellName(int row, int col) {
  return Worksheet::ColumnName(col) + std::to_string(row);
}

// A file the save began but could not finish (the count before the save has
// a margin, not the allocator's exact need, so the writer may still run out).
// The path is formed before the writer starts: where the writer ran out,
// forming it then could fail too.
void RemoveUnfinished(const std::filesystem::path& path) noexcept {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// A value the writer refuses (one the file format cannot hold) fails the
// save, naming the cell and the writer's account of the limit. An
// allocation the writer could not make is out of memory (7).
void Check(lxw_error e, const std::string& where) {
  if (e == LXW_ERROR_MEMORY_MALLOC_FAILED) Raise(err::kOutOfMemory);
  if (e != LXW_NO_ERROR) throw Error(75, where + ": " + lxw_strerror(e));
}

void Within(bool fits, const std::string& where, const char* what) {
  if (!fits) throw Error(75, where + ": " + what);
}

// What no part of the file can carry fails the save: a NUL (the writer would
// cut the value there) and bytes that are not UTF-8.
void CheckSaveable(const XmlTextScan& scan, const std::string& where) {
  Within(!scan.nul, where, "a NUL character, which the file format cannot hold");
  Within(scan.utf8, where, "a text that is not UTF-8, which the file format cannot hold");
}

// Formulas, lists, font names and number formats go out as they are, so a
// character that XML cannot hold fails the save there too.
void CheckVerbatim(const std::string& s, const std::string& where, const char* in) {
  const XmlTextScan scan = ScanXmlText(s);
  CheckSaveable(scan, where);
  if (scan.unsafe != 0)
    throw Error(75, where + ": the character " + CodePointName(scan.unsafe) +
                        ", which the file format cannot hold in " + in);
}

// One workbook format per distinct cell format; a new one is checked first,
// on behalf of the cell (row, col) that asks for it. Note gives a format its
// place among the distinct ones ahead of the save, without making it; At
// makes it on first use.
class FormatCache {
 public:
  void Use(lxw_workbook* wb) { wb_ = wb; }
  uint32_t Note(const CellFormat& f) {
    auto [it, fresh] = index_.try_emplace(Key(f), static_cast<uint32_t>(made_.size()));
    if (fresh) {
      made_.push_back(nullptr);
      formats_.push_back(&f);
    }
    return it->second;
  }
  size_t Distinct() const { return made_.size(); }
  lxw_format* At(uint32_t id, int row, int col) {
    if (made_[id]) return made_[id];
    const CellFormat& f = *formats_[id];
    const std::string where = "the format of cell " + CellName(row, col);
    CheckVerbatim(f.font_name, where, "a font name");
    CheckVerbatim(f.number_format, where, "a number format");
    return made_[id] = MakeFormat(wb_, f);
  }
  lxw_format* Get(const CellFormat& f, int row, int col) { return At(Note(f), row, col); }

 private:
  static std::string Key(const CellFormat& f) {
    std::string key = f.font_name + '\x1f' + f.number_format + '\x1f';
    auto add = [&](double v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    for (double v :
         {f.font_size, double(f.bold), double(f.font_color_index), double(f.wrap), double(f.halign),
          double(f.valign), double(f.interior_color_index), double(f.orientation)})
      add(v);
    for (const BorderLine* b : {&f.left, &f.top, &f.bottom, &f.right, &f.diag_down, &f.diag_up})
      for (int v : {b->line_style, b->weight, b->color_index})
        add(v);
    return key;
  }

  lxw_workbook* wb_ = nullptr;
  std::unordered_map<std::string, uint32_t> index_;
  std::vector<lxw_format*> made_;           // by place; null until made
  std::vector<const CellFormat*> formats_;  // by place, in the sheet's cells
};

// What the count learns of each cell, in the sheet's order, for the save to
// use: its format's place (a format's key is made once per run of cells of
// equal formats), and whether its value is a number, the numbers kept in
// order. The save then neither makes keys nor reads numbers again.
struct CellPlan {
  static constexpr uint32_t kNumber = uint32_t{1} << 31;
  std::vector<uint32_t> cells;  // format place, | kNumber for a number
  std::vector<double> numbers;
};

// The file format's limits, counted as the format counts them (in UTF-16
// units, so that a character outside the basic plane counts 2). The writer
// checks some of them itself, but counts characters.
constexpr size_t kMaxText = 32767, kMaxFormula = 8192, kMaxList = 255;
constexpr int kMaxFunctionNesting = 64;
// The writer counts a list's items in 8 bits: a list of more items (256
// empty ones fit in 255 characters) overruns its buffer.
constexpr size_t kMaxListItems = 255;

// What one save shares: the results of the sheet's formulas, and whether a
// text went to the writer with placeholders (xml_text.h), which the saved
// parts must then have written out.
struct Saving {
  explicit Saving(const Worksheet& sheet) : results(sheet) {}
  FormulaResults results;
  bool placeholders = false;
  std::string ToWriter(std::string s) {
    placeholders = placeholders || HasPlaceholders(s);
    return s;
  }
};

// A text as the writer is handed it: in the format's escapes, within the
// format's length as it reads back (the escapes are not counted).
std::string SavedText(const std::string& text, const std::string& where, Saving& saving) {
  CheckSaveable(ScanXmlText(text), where);
  Within(Utf16Length(text) <= kMaxText, where,
         "a text longer than the file format's limit of 32,767 characters (UTF-16 units)");
  return saving.ToWriter(EscapeXmlText(text));
}

// A formula goes out with its result where the sheet computes one, and with
// an empty text result (none to show) where it does not. Its carriage
// returns go out as references, which an XML reader does not turn into line
// feeds.
// With plan, whether the value is a number is known (and number is it).
void WriteValue(lxw_worksheet* ws, int row, int col, const std::string& v, lxw_format* f,
                Saving& saving, const uint32_t* plan = nullptr, double number = 0) {
  lxw_row_t r = static_cast<lxw_row_t>(row - 1);
  lxw_col_t c = static_cast<lxw_col_t>(col - 1);
  double num = number;
  lxw_error e;
  if (plan != nullptr && (*plan & CellPlan::kNumber) != 0) {
    e = worksheet_write_number(ws, r, c, num, f);
  } else if (v.empty()) {
    e = worksheet_write_blank(ws, r, c, f);
  } else if (v[0] == '=') {
    const std::string where = "cell " + CellName(row, col);
    CheckVerbatim(v, where, "a formula");
    Within(Utf16Length(v) <= kMaxFormula, where,
           "a formula longer than the file format's limit of 8,192 characters");
    Within(FunctionNesting(v) <= kMaxFunctionNesting, where,
           "functions nested deeper than the file format's limit of 64 levels");
    // A text result goes out escaped as a text; one the file cannot carry,
    // or that is too long, is left out.
    std::optional<FormulaResult> result = saving.results.Of(row, col);
    std::string shown;
    if (result && result->is_text) {
      if (ScanXmlText(result->text).Saveable() && Utf16Length(result->text) <= kMaxText)
        shown = saving.ToWriter(EscapeXmlText(result->text));
      else
        result.reset();
    }
    const std::string formula = saving.ToWriter(EscapeCarriageReturns(v));
    if (result && !result->is_text)
      e = worksheet_write_formula_num(ws, r, c, formula.c_str(), f, result->number);
    else
      e = worksheet_write_formula_str(ws, r, c, formula.c_str(), f, shown.c_str());
  } else if (plan == nullptr && TryTextToNumber(v, num)) {
    e = worksheet_write_number(ws, r, c, num, f);
  } else {
    const std::string text = SavedText(v, "cell " + CellName(row, col), saving);
    e = worksheet_write_string(ws, r, c, text.c_str(), f);
  }
  if (e != LXW_NO_ERROR) Check(e, "cell " + CellName(row, col));
}

bool SameValidation(const ListValidation& a, const ListValidation& b) {
  return a.type == b.type && a.alert_style == b.alert_style && a.op == b.op &&
         a.formula1 == b.formula1 && a.ignore_blank == b.ignore_blank &&
         a.in_cell_dropdown == b.in_cell_dropdown && a.show_input == b.show_input &&
         a.show_error == b.show_error && a.input_title == b.input_title &&
         a.error_title == b.error_title && a.input_message == b.input_message &&
         a.error_message == b.error_message;
}

// The list validation of a run of cells of one row, columns c1 to c2. A
// carriage return in the list goes out as a reference, as in a formula.
void WriteValidation(lxw_worksheet* ws, int row, int c1, int c2, const ListValidation& v,
                     Saving& saving) {
  const std::string where =
      "the list of cell " + CellName(row, c1) + (c2 > c1 ? ":" + CellName(row, c2) : std::string());
  CheckVerbatim(v.formula1, where, "a list");
  Within(Utf16Length(v.formula1) <= kMaxList, where,
         "a list longer than the file format's limit of 255 characters");
  // The list goes out as one quoted text, a quotation mark in it doubled.
  // The writer joins the items again in a buffer of 255 bytes, so a list
  // that holds more bytes than that (characters of several bytes) cannot be
  // written either.
  std::vector<std::string> items(1);
  size_t bytes = 0;
  for (char ch : saving.ToWriter(EscapeCarriageReturns(v.formula1))) {
    if (ch == ',')
      items.emplace_back();
    else
      items.back().append(ch == '"' ? 2 : 1, ch);
    bytes += ch == '"' ? 2 : 1;
  }
  Within(bytes <= kMaxList, where,
         "a list of more than 255 bytes (UTF-8, quotation marks counted twice), which the "
         "workbook writer cannot hold");
  Within(items.size() <= kMaxListItems, where,
         "a list of more than 255 items, which the workbook writer cannot hold");
  std::vector<char*> list;
  for (std::string& item : items)
    list.push_back(item.data());
  list.push_back(nullptr);
  lxw_data_validation dv{};
  dv.validate = LXW_VALIDATION_TYPE_LIST;
  dv.value_list = list.data();
  dv.ignore_blank = v.ignore_blank ? LXW_VALIDATION_ON : LXW_VALIDATION_OFF;
  dv.dropdown = v.in_cell_dropdown ? LXW_VALIDATION_ON : LXW_VALIDATION_OFF;
  dv.show_input = v.show_input ? LXW_VALIDATION_ON : LXW_VALIDATION_OFF;
  dv.show_error = v.show_error ? LXW_VALIDATION_ON : LXW_VALIDATION_OFF;
  dv.error_type = LXW_VALIDATION_ERROR_TYPE_STOP;
  std::string et = SavedText(v.error_title, where, saving),
              em = SavedText(v.error_message, where, saving),
              it = SavedText(v.input_title, where, saving),
              im = SavedText(v.input_message, where, saving);
  if (!et.empty()) dv.error_title = et.data();
  if (!em.empty()) dv.error_message = em.data();
  if (!it.empty()) dv.input_title = it.data();
  if (!im.empty()) dv.input_message = im.data();
  Check(worksheet_data_validation_range(
            ws, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(c1 - 1),
            static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(c2 - 1), &dv),
        where);
}

// The saved parts with their placeholders written out: the file is read
// and written anew in place. A file that cannot be rewritten is removed.
// Memory that runs out there fails the save with 7, the file removed too.
void ExpandSavedPlaceholders(const std::string& path) {
  int error = 75;
  try {
    std::vector<ZipPart> parts;
    const bool done = ReadZipParts(path, parts);
    for (ZipPart& part : parts)
      if (HasPlaceholders(part.data)) part.data = ExpandPlaceholders(part.data);
    if (done && WriteZipParts(path, parts)) return;
  } catch (const std::bad_alloc&) {
    error = err::kOutOfMemory;
  }
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
  if (error == err::kOutOfMemory) Raise(error);
  throw Error(75, "Path/File access error");
}

// The workbook writer does not check its own allocations: one that fails
// part-way ends the process. So the memory it will take for a sheet is
// counted first and the save refused with 7 when the process cannot get it.
// Bytes per item, as the writer takes them (measured, with the allocator's
// rounding, and rounded up): a cell, a row, a merge, a distinct format (with
// its font, fill and border entries in the styles), a text kept once in the
// shared strings, a formula with its result (and the result held by the
// evaluation), a comment and a list validation (with their parts written at
// the close), and what the writer holds whatever the sheet (the zip stream,
// the parts' buffers). The cells' plan (CellPlan) held beside the writer is
// counted as allocated.
constexpr size_t kCellBytes = 128, kRowBytes = 128, kMergeBytes = 64, kFormatBytes = 2560,
                 kTextBytes = 96, kFormulaBytes = 192, kCommentBytes = 512, kValidationBytes = 640,
                 kWriterBytes = size_t{4} << 20;

// A text's length as the writer keeps it: a character that goes out as an
// escape takes a placeholder of 4 bytes, and those characters start with a
// byte below 0x20, an underscore or 0xEF.
size_t WriterLength(const std::string& s) {
  for (unsigned char ch : s)
    if (ch < 0x20 || ch == '_' || ch == 0xEF) return 4 * s.size();
  return s.size();
}

size_t WriterBytes(const Worksheet& sheet, FormatCache& formats, Saving& saving, CellPlan& plan) {
  const auto& cells = sheet.Cells();
  size_t bytes = kWriterBytes, lxwCells = cells.size(), rows = 0;
  std::unordered_set<std::string_view> texts;
  const CellFormat* last = nullptr;
  uint32_t lastPlace = 0;
  const ListValidation* run = nullptr;
  int runRow = 0, runLast = 0, row = 0;
  plan.cells.reserve(cells.size());
  for (const auto& [rc, cell] : cells) {
    if (rc.first != row) ++rows;
    row = rc.first;
    if (!last || !(*last == cell.format)) lastPlace = formats.Note(cell.format);
    last = &cell.format;
    plan.cells.push_back(lastPlace);
    const std::string& v = cell.value;
    double num;
    if (v.empty()) {
    } else if (v[0] == '=') {
      // Evaluated in the order the save evaluates them, so the results kept
      // for the save are the ones it would find.
      std::optional<FormulaResult> result = saving.results.Of(rc.first, rc.second);
      bytes += kFormulaBytes + WriterLength(v) + (result ? WriterLength(result->text) : 0);
    } else if (TryTextToNumber(v, num)) {
      plan.cells.back() |= CellPlan::kNumber;
      plan.numbers.push_back(num);
    } else if (texts.insert(v).second) {
      bytes += kTextBytes + WriterLength(v);
    }
    if (cell.comment)
      bytes +=
          kCommentBytes + 2 * WriterLength(cell.comment->text) + cell.comment->font_name.size();
    if (const ListValidation* val = cell.validation.get()) {
      if (!(run && rc.first == runRow && rc.second == runLast + 1 && SameValidation(*run, *val)))
        bytes += kValidationBytes + 2 * WriterLength(val->formula1) +
                 WriterLength(val->input_title) + WriterLength(val->input_message) +
                 WriterLength(val->error_title) + WriterLength(val->error_message);
      run = val;
      runRow = rc.first;
      runLast = rc.second;
    }
  }
  // A merge whose first cell holds a format is padded with a formatted blank
  // in every cell (counted whether or not the sheet holds the cell).
  for (const CellRange& m : sheet.Merges()) {
    bytes += kMergeBytes;
    rows += static_cast<size_t>(m.r2 - m.r1 + 1);
    if (sheet.Find(m.r1, m.c1))
      lxwCells += static_cast<size_t>(m.r2 - m.r1 + 1) * static_cast<size_t>(m.c2 - m.c1 + 1);
  }
  for (int r = 1; r <= Worksheet::kRows; ++r)
    if (sheet.RowHeight(r)) ++rows;
  bytes += lxwCells * kCellBytes + std::min<size_t>(rows, Worksheet::kRows) * kRowBytes +
           formats.Distinct() * kFormatBytes + plan.cells.capacity() * sizeof(uint32_t) +
           plan.numbers.capacity() * sizeof(double);
  return bytes + bytes / 8;
}

}  // namespace

void Worksheet::SaveXlsx(const std::string& path) const {
  const std::filesystem::path file(path);
  FormatCache formats;
  Saving saving(*this);
  CellPlan plan;
  if (WriterBytes(*this, formats, saving, plan) > MemoryAvailable()) Raise(err::kOutOfMemory);
  // Neither opens the file (that happens at the close): they fail only where
  // an allocation does.
  std::unique_ptr<lxw_workbook, WorkbookCloser> wb(workbook_new(path.c_str()));
  if (!wb) Raise(err::kOutOfMemory);
  lxw_worksheet* ws = workbook_add_worksheet(wb.get(), nullptr);
  if (!ws) Raise(err::kOutOfMemory);
  formats.Use(wb.get());
  for (int c = 1; c <= kCols; ++c)
    if (col_width_[static_cast<size_t>(c)])
      Check(worksheet_set_column(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1),
                                 *col_width_[static_cast<size_t>(c)], nullptr),
            "column " + ColumnName(c));
  // When every row has a height, the commonest one becomes the sheet's
  // default and only the other rows, and those that hold cells, are listed.
  std::map<double, int> heights;
  for (int r = 1; r <= kRows; ++r)
    if (auto h = RowHeight(r)) ++heights[*h];
  std::optional<double> common;
  long set = 0;
  for (const auto& [h, count] : heights) {
    set += count;
    if (!common || count > heights[*common]) common = h;
  }
  if (set == kRows) worksheet_set_default_row(ws, *common, LXW_FALSE);
  std::vector<bool> filled(kRows + 1, false);
  for (const auto& entry : cells_)
    filled[static_cast<size_t>(entry.first.first)] = true;
  for (int r = 1; r <= kRows; ++r)
    if (auto h = RowHeight(r))
      if (set != kRows || *h != *common || filled[static_cast<size_t>(r)])
        Check(worksheet_set_row(ws, static_cast<lxw_row_t>(r - 1), *h, nullptr),
              "row " + std::to_string(r));

  // Validations go out as runs of equal lists along a row.
  const ListValidation* run = nullptr;
  int runRow = 0, runFirst = 0, runLast = 0;
  auto flush = [&] {
    if (run) WriteValidation(ws, runRow, runFirst, runLast, *run, saving);
    run = nullptr;
  };
  size_t at = 0, number = 0;
  for (const auto& [rc, cell] : cells_) {
    const uint32_t& planned = plan.cells[at++];
    const bool numeric = (planned & CellPlan::kNumber) != 0;
    WriteValue(ws, rc.first, rc.second, cell.value,
               formats.At(planned & ~CellPlan::kNumber, rc.first, rc.second), saving, &planned,
               numeric ? plan.numbers[number++] : 0);
    if (cell.comment) {
      const std::string where = "the comment of cell " + CellName(rc.first, rc.second);
      lxw_comment_options o{};
      o.width = static_cast<uint16_t>(std::clamp(cell.comment->width * 4 / 3, 1.0, 65535.0));
      o.height = static_cast<uint16_t>(std::clamp(cell.comment->height * 4 / 3, 1.0, 65535.0));
      const std::string text = SavedText(cell.comment->text, where, saving);
      std::string font = cell.comment->font_name;
      CheckVerbatim(font, where, "a font name");
      o.font_name = font.data();
      o.font_size = cell.comment->font_size;
      Check(worksheet_write_comment_opt(ws, static_cast<lxw_row_t>(rc.first - 1),
                                        static_cast<lxw_col_t>(rc.second - 1), text.c_str(), &o),
            where);
    }
    if (cell.validation) {
      if (run && rc.first == runRow && rc.second == runLast + 1 &&
          SameValidation(*run, *cell.validation)) {
        runLast = rc.second;
      } else {
        flush();
        run = &*cell.validation;
        runRow = rc.first;
        runFirst = runLast = rc.second;
      }
    }
  }
  flush();
  // A merged range takes its first cell's value and format; every other cell
  // of it keeps its own format, so that the borders set on it stay.
  for (const CellRange& m : merges_) {
    const Cell* first = Find(m.r1, m.c1);
    lxw_format* f = first ? formats.Get(first->format, m.r1, m.c1) : nullptr;
    const std::string where =
        "the merged range " + CellName(m.r1, m.c1) + ":" + CellName(m.r2, m.c2);
    Check(worksheet_merge_range(ws, static_cast<lxw_row_t>(m.r1 - 1),
                                static_cast<lxw_col_t>(m.c1 - 1), static_cast<lxw_row_t>(m.r2 - 1),
                                static_cast<lxw_col_t>(m.c2 - 1), "", f),
          where);
    for (int r = m.r1; r <= m.r2; ++r)
      for (int c = m.c1; c <= m.c2; ++c)
        if (const Cell* other = Find(r, c); other && other != first)
          Check(worksheet_write_blank(ws, static_cast<lxw_row_t>(r - 1),
                                      static_cast<lxw_col_t>(c - 1),
                                      formats.Get(other->format, r, c)),
                where);
    if (first && !first->value.empty()) WriteValue(ws, m.r1, m.c1, first->value, f, saving);
  }
  lxw_workbook* raw = wb.release();
  const lxw_error closed = workbook_close(raw);
  if (closed == LXW_ERROR_MEMORY_MALLOC_FAILED) {
    // The writer ran out of memory while writing the file: what it wrote is
    // no workbook and goes.
    RemoveUnfinished(file);
    Raise(err::kOutOfMemory);
  }
  if (closed != LXW_NO_ERROR) throw Error(75, "Path/File access error");
  if (!saving.placeholders) return;
  try {
    ExpandSavedPlaceholders(path);
  } catch (...) {
    // The file still holds the placeholders: no workbook of this sheet.
    RemoveUnfinished(file);
    throw;
  }
}

}  // namespace kovex
