// An in-memory worksheet: the object that the worksheet templates format.
// Cells carry values or formulas, number formats, fonts, fills, borders,
// alignment, orientation and wrapping; the sheet holds merges, comments with
// their box sizes, list validations, column widths and row heights, and can
// delete rows and columns with a shift. It saves as an .xlsx file.
//
// Addresses are A1 texts ("B4", "B4:D10"); the sheet has 65536 rows and 256
// columns (A to IV). An operation that the sheet refuses (an invalid address,
// a second comment on a cell, an unknown border index, a cell or merge past
// the sheet's capacity) raises Error 1004.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/variant.h"

namespace kovex {

namespace xl {
inline constexpr int kLeft = -4131, kRight = -4152, kCenter = -4108, kTop = -4160, kBottom = -4107,
                     kNone = -4142, kContinuous = 1, kThin = 2, kColorIndexAutomatic = -4105,
                     kShiftUp = -4162, kShiftToLeft = -4159;
inline constexpr int kDiagonalDown = 5, kDiagonalUp = 6, kEdgeLeft = 7, kEdgeTop = 8,
                     kEdgeBottom = 9, kEdgeRight = 10, kInsideVertical = 11, kInsideHorizontal = 12;
}  // namespace xl

struct BorderLine {
  int line_style = xl::kNone;
  int weight = xl::kThin;
  int color_index = xl::kColorIndexAutomatic;
  bool operator==(const BorderLine&) const = default;
};

struct CellFormat {
  std::string font_name = "Arial";
  double font_size = 10;
  bool bold = false;
  int font_color_index = xl::kColorIndexAutomatic;
  bool wrap = false;
  int halign = 1;  // general
  int valign = xl::kBottom;
  int interior_color_index = xl::kNone;
  std::string number_format = "General";
  int orientation = 0;
  // Sides of the cell: left, top, bottom, right, diagonal down, diagonal up.
  BorderLine left, top, bottom, right, diag_down, diag_up;
  bool operator==(const CellFormat&) const = default;
};

struct CellComment {
  std::string text;
  std::string font_name = "Tahoma";
  double font_size = 8;
  bool bold = false;
  int color_index = 0;
  double width = 96, height = 55.5;  // points
};

struct ListValidation {
  int type = 3, alert_style = 1, op = 1;
  std::string formula1;
  bool ignore_blank = true, in_cell_dropdown = true, show_input = true, show_error = true;
  std::string input_title, error_title, input_message, error_message;
};

struct Cell {
  std::string value;  // as entered: a text, a number's text or a formula ("=...")
  CellFormat format;
  // Held apart: few cells have them, and a sheet may hold many cells.
  std::unique_ptr<CellComment> comment;
  std::unique_ptr<ListValidation> validation;
};

// A rectangle of cells, 1-based, inclusive.
struct CellRange {
  int r1, c1, r2, c2;
};

class Worksheet : public Object {
 public:
  static constexpr int kRows = 65536;
  static constexpr int kCols = 256;
  // Capacity of the in-memory sheet: cells that hold anything, and merges.
  static constexpr long kMaxCells = 1 << 19;
  static constexpr long kMaxMerges = 1 << 18;

  // Address parsing: "A1", "$A$1", "A1:C4". Error 1004 when not valid.
  static CellRange ParseAddress(const std::string& address);
  // Column name of column c (1 to 256); error 1004 outside.
  static std::string ColumnName(int c);
  // The RGB colour of a palette index (1 to 56); false outside.
  static bool PaletteColor(int index, uint32_t& rgb);

  // Range operations (each applies to every cell of the range).
  void SetValue(const std::string& address, const std::string& text);
  void SetFontName(const std::string& address, const std::string& name);
  void SetFontSize(const std::string& address, double size);
  void SetFontBold(const std::string& address, bool bold);
  void SetFontColorIndex(const std::string& address, int index);
  void SetWrapText(const std::string& address, bool wrap);
  void SetHorizontalAlignment(const std::string& address, int align);
  void SetVerticalAlignment(const std::string& address, int align);
  void SetInteriorColorIndex(const std::string& address, int index);  // kNone removes the fill
  void SetNumberFormat(const std::string& address, const std::string& format);
  void SetOrientation(const std::string& address, int degrees);
  void SetMergeCells(const std::string& address, bool merge);
  // Borders(index) of a range: 5/6 diagonals of every cell, 7-10 the outer
  // edges, 11/12 the lines between the cells.
  void SetBorderLineStyle(const std::string& address, int index, int style);
  void SetBorderWeight(const std::string& address, int index, int weight);
  void SetBorderColorIndex(const std::string& address, int index, int color);
  // A new comment on one cell; error 1004 when the cell already has one.
  CellComment& AddComment(const std::string& address, const std::string& text);
  void DeleteValidation(const std::string& address);
  // A list validation (type 3); error 1004 for an empty list.
  void AddListValidation(const std::string& address, int alert_style, int op,
                         const std::string& formula1);
  // The validation of every cell of the range (error 1004 when a cell has none).
  std::vector<ListValidation*> Validations(const std::string& address);

  // Columns("A:C") and Rows("1:3").
  void SetColumnWidth(const std::string& spec, double width);
  void SetRowHeight(const std::string& spec, double height);
  // Deletion shifts what lies beyond the span and rewrites the A1 references
  // of the formulas that stay (see ShiftRefsForDeletion).
  void DeleteColumns(const std::string& spec, int shift);
  void DeleteRows(const std::string& spec, int shift);

  // Inspection.
  const Cell* Find(int row, int col) const;
  const std::vector<CellRange>& Merges() const { return merges_; }
  std::optional<double> ColumnWidth(int col) const;
  std::optional<double> RowHeight(int row) const;
  const std::map<std::pair<int, int>, Cell>& Cells() const { return cells_; }
  // No room for a further cell or merge.
  bool Full() const {
    return static_cast<long>(cells_.size()) >= kMaxCells ||
           static_cast<long>(merges_.size()) >= kMaxMerges;
  }

  // Writes the sheet as an .xlsx workbook. Error 75 (path/file access) when
  // the file cannot be written or a value is one the file format cannot hold
  // (the description names the cell and the limit); error 7 when the process
  // cannot get the memory the workbook writer will take, counted before the
  // writer is handed any cell (std::bad_alloc where memory runs out
  // elsewhere). A failed save leaves no file.
  void SaveXlsx(const std::string& path) const;

 private:
  Cell& At(int row, int col);
  template <class F>
  void ForEach(const std::string& address, F&& f);
  static std::pair<int, int> ParseSpan(const std::string& spec, bool columns);
  void SetBorder(const std::string& address, int index, int what, int value);
  void ShiftFormulas(bool rows, int first, int last);
  // The merges that share a cell with r (indexes into merges_).
  std::vector<int> OverlappingMerges(const CellRange& r) const;
  void IndexMerge(int id, bool add);
  void RebuildMergeIndex();

  std::map<std::pair<int, int>, Cell> cells_;  // (row, col)
  std::vector<CellRange> merges_;
  // (row, first column) of every row of every merge -> its index in merges_;
  // merges never overlap, so the spans of one row are ordered.
  std::map<std::pair<int, int>, int> merge_rows_;
  std::array<std::optional<double>, kCols + 1> col_width_{};
  std::vector<double> row_height_ = std::vector<double>(kRows + 1, 0.0);  // 0: default
};

}  // namespace kovex
