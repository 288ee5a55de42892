// The sheet binding and the four formatting procedures; the builders are in
// yTemplate_sheets.cpp and yTemplate_qfd.cpp.
#include "templates/yTemplate.h"

#include <vector>

#include "foundation/error.h"
#include "foundation/option_text.h"
#include "templates/sheet_steps.h"

namespace kovex {

using tpl::Step;

namespace {

// Every caller resolves the object again here; an empty pointer or an object that is not a
// worksheet raises kObjectRequired, and inside a Step that skips only that one step.
Worksheet& SheetOf(const std::shared_ptr<Object>& o) {
  auto* ws = dynamic_cast<Worksheet*>(o.get());
  if (ws == nullptr) Raise(err::kObjectRequired);
  return *ws;
}

// A thin automatic-colour outline with no diagonals.
void Outline(const std::shared_ptr<Object>& ws, const std::string& cells) {
  // The two diagonals are cleared first, then each edge gets a continuous, thin, automatic-colour
  // line, with every setting as its own step so one refused setting leaves the others applied.
  for (int diagonal : {xl::kDiagonalDown, xl::kDiagonalUp})
    Step([&] { SheetOf(ws).SetBorderLineStyle(cells, diagonal, xl::kNone); });
  for (int edge : {xl::kEdgeLeft, xl::kEdgeTop, xl::kEdgeBottom, xl::kEdgeRight}) {
    Step([&] { SheetOf(ws).SetBorderLineStyle(cells, edge, xl::kContinuous); });
    Step([&] { SheetOf(ws).SetBorderWeight(cells, edge, xl::kThin); });
    Step([&] { SheetOf(ws).SetBorderColorIndex(cells, edge, xl::kColorIndexAutomatic); });
  }
}

void Fill(const std::shared_ptr<Object>& ws, const std::string& cells, int16_t colour) {
  // A negative index means no fill: -1 becomes xl::kNone, while 0 or above, such as 15, is passed
  // to the sheet unchanged.
  Step([&] { SheetOf(ws).SetInteriorColorIndex(cells, colour >= 0 ? colour : xl::kNone); });
}

}  // namespace

std::string yTemplate::ColLetters(int k) {
  // Only 0 to 255 are accepted (error 9 otherwise); ColumnName takes a 1-based column, so k = 0
  // asks for column 1.
  if (k < 0 || k > 255) Raise(err::kSubscript);
  return Worksheet::ColumnName(k + 1);
}

void yTemplate::PassSheet(std::shared_ptr<Object> sheet) {
  // The object is stored as it is with no type check, so a non-worksheet fails only when a later
  // step resolves it.
  TemplateWS = std::move(sheet);
}

// Builders call this inside their steps, so an unbound sheet makes each of those steps fail and be
// skipped rather than ending the builder.
Worksheet& yTemplate::Sheet() const {
  return SheetOf(TemplateWS);
}

void yTemplate::SuperFormat(std::shared_ptr<Object> nWS, std::string selectedcells, bool aborder,
                            int16_t interiorColour, double fontsize, bool& aBold,
                            std::string& Halignment, std::string& Valignment, bool& wraptext,
                            std::string inputtext) {
  // The if-chains below act only on an exact "Left", "Right" or "Center" (and "Top", "Bottom",
  // "Center"), so any other text leaves the alignment as it was.
  FellBack({{"Left", "Right", "Center"}, TextMatch::Exact, true}, "Halignment", Halignment,
           "the alignment is left unchanged");
  FellBack({{"Top", "Bottom", "Center"}, TextMatch::Exact, true}, "Valignment", Valignment,
           "the alignment is left unchanged");
  const std::string& r = selectedcells;
  // Font, size, bold and wrapping come before the value, each in its own step, so a refused
  // setting does not keep the text from being written.
  Step([&] { SheetOf(nWS).SetFontName(r, "Arial"); });
  Step([&] { SheetOf(nWS).SetFontSize(r, fontsize); });
  Step([&] { SheetOf(nWS).SetFontBold(r, aBold); });
  Step([&] { SheetOf(nWS).SetWrapText(r, wraptext); });
  // An empty text leaves the cell's current value; builders rely on this when they format cells
  // that already hold formulas.
  if (!inputtext.empty()) Step([&] { SheetOf(nWS).SetValue(r, inputtext); });
  if (Halignment == "Left") Step([&] { SheetOf(nWS).SetHorizontalAlignment(r, xl::kLeft); });
  if (Halignment == "Right") Step([&] { SheetOf(nWS).SetHorizontalAlignment(r, xl::kRight); });
  if (Halignment == "Center") Step([&] { SheetOf(nWS).SetHorizontalAlignment(r, xl::kCenter); });
  if (Valignment == "Top") Step([&] { SheetOf(nWS).SetVerticalAlignment(r, xl::kTop); });
  if (Valignment == "Bottom") Step([&] { SheetOf(nWS).SetVerticalAlignment(r, xl::kBottom); });
  if (Valignment == "Center") Step([&] { SheetOf(nWS).SetVerticalAlignment(r, xl::kCenter); });
  Fill(nWS, r, interiorColour);
  // With aborder, the outline is followed by clearing the inside vertical lines; inside horizontal
  // lines are not touched.
  if (aborder) {
    Outline(nWS, r);
    Step([&] { SheetOf(nWS).SetBorderLineStyle(r, xl::kInsideVertical, xl::kNone); });
  }
}

void yTemplate::AddComment(std::shared_ptr<Object> tWS, std::string tcell, std::string stext,
                           double dwidth, double dheight) {
  CellComment* c = nullptr;
  // c stays null when the sheet refuses the comment; each setting below then raises
  // kObjectRequired in its own step, and the call still returns normally.
  Step([&] { c = &SheetOf(tWS).AddComment(tcell, stext); });
  // Without the comment every later step fails in turn.
  auto on = [&](auto&& set) {
    Step([&] {
      if (c == nullptr) Raise(err::kObjectRequired);
      set(*c);
    });
  };
  on([](CellComment& k) { k.font_name = "Arial"; });
  on([](CellComment& k) { k.font_size = 8; });
  on([](CellComment& k) { k.bold = false; });
  on([](CellComment& k) { k.color_index = 0; });
  on([&](CellComment& k) { k.width = dwidth; });
  on([&](CellComment& k) { k.height = dheight; });
}

void yTemplate::AddListVad(std::shared_ptr<Object> tWS, std::string tcell, std::string v1,
                           std::string v2, std::string v3, std::string v4, std::string v5,
                           std::string v6, std::string v7, std::string v8, std::string v9,
                           std::string v10) {
  // v1 is always the first entry, even when empty, while v2 to v10 are added only when non-empty:
  // "1", "", "9" give "1,9".
  std::string list = v1;
  for (const std::string* v : {&v2, &v3, &v4, &v5, &v6, &v7, &v8, &v9, &v10})
    if (!v->empty()) list += "," + *v;
  // Any validation already on the cells is deleted first; if that step fails, the add below is
  // still attempted.
  Step([&] { SheetOf(tWS).DeleteValidation(tcell); });
  Step([&] { SheetOf(tWS).AddListValidation(tcell, 1, 1, list); });
  auto each = [&](auto&& set) {
    Step([&] {
      // Each setting is a separate step over every validation the sheet reports for the cells; a
      // failure stops only that setting's walk.
      for (ListValidation* v : SheetOf(tWS).Validations(tcell))
        set(*v);
    });
  };
  each([](ListValidation& v) { v.ignore_blank = true; });
  each([](ListValidation& v) { v.in_cell_dropdown = true; });
  each([](ListValidation& v) { v.input_title = ""; });
  each([](ListValidation& v) { v.error_title = "Error"; });
  each([](ListValidation& v) { v.input_message = ""; });
  each([](ListValidation& v) { v.error_message = "Invalid input"; });
  each([](ListValidation& v) { v.show_input = true; });
  each([](ListValidation& v) { v.show_error = true; });
}

void yTemplate::Superborder(std::shared_ptr<Object> nWS, std::string selectedcells,
                            int16_t interiorColour, bool intborder) {
  const std::string& r = selectedcells;
  Fill(nWS, r, interiorColour);
  Outline(nWS, r);
  // The same choice goes to both inside directions, so without intborder any inside lines already
  // there are cleared.
  const int inside = intborder ? xl::kContinuous : xl::kNone;
  Step([&] { SheetOf(nWS).SetBorderLineStyle(r, xl::kInsideVertical, inside); });
  Step([&] { SheetOf(nWS).SetBorderLineStyle(r, xl::kInsideHorizontal, inside); });
}

void yTemplate::Format(const std::string& cells, int16_t fill, double size, bool bold,
                       std::string h, std::string v, const std::string& text) {
  bool wrap = true;
  // SuperFormat takes bold and wrapping by reference, so they are copied into locals; Format
  // always turns the outline and wrapping on.
  SuperFormat(TemplateWS, cells, true, fill, size, bold, h, v, wrap, text);
}

void yTemplate::List(const std::string& cells, const std::string& v1, const std::string& v2,
                     const std::string& v3) {
  // A single v1 such as "1,3,9" already holds its commas and is passed through whole; the seven
  // empty values add nothing.
  AddListVad(TemplateWS, cells, v1, v2, v3, "", "", "", "", "", "", "");
}

void yTemplate::Comment(const std::string& cell, const std::string& text, double height) {
  // All builder comments share a width of 96 points; only the height varies.
  AddComment(TemplateWS, cell, text, 96, height);
}

}  // namespace kovex
