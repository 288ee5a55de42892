// Improvement-tool worksheet templates: the cause-and-effect matrix, the
// pairwise comparison, the Pugh matrix and the house of quality, laid out on
// the worksheet handed over through PassSheet, with the four formatting
// procedures they are built from.
//
// Every builder and procedure runs each of its steps on its own: a step that
// the sheet refuses, that names a column past IV or whose 16-bit address
// arithmetic overflows is skipped, and the call never fails.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/class_frame.h"
#include "foundation/worksheet.h"

namespace kovex {

class yTemplate : public Unattached {
 public:
  // The sheet the builders work on (empty until PassSheet).
  std::shared_ptr<Object> TemplateWS;

  // Property put: binds the worksheet (any object, or none).
  void PassSheet(std::shared_ptr<Object> sheet);

  // NC process outputs by nr process steps or inputs.
  void drawCNEM(int16_t NC, int16_t nr);
  // NP factors compared pairwise.
  void drawPairwise(int16_t NP);
  // NC alternative solutions by nr criteria.
  void drawPugh(int16_t NC, int16_t nr);
  // NC CTQ characteristics by nr customer requirements; a false room flag
  // removes the benchmarking columns (D), the unit / target / difficulty rows
  // (E) or the roof (F) once the sheet is built.
  void drawQFD(int16_t NC, int16_t nr, bool roomD, bool roomE, bool roomF);

  // Font Arial of fontsize, bold, wrapping, the text (a leading "=" makes a
  // formula; empty leaves the value), "Left"/"Right"/"Center" and
  // "Top"/"Bottom"/"Center" alignments, the fill (negative: none) and, with
  // aborder, a thin outline without diagonals or inside vertical lines. The
  // by-reference arguments are only read.
  void SuperFormat(std::shared_ptr<Object> nWS, std::string selectedcells, bool aborder,
                   int16_t interiorColour, double fontsize, bool& aBold, std::string& Halignment,
                   std::string& Valignment, bool& wraptext, std::string inputtext);
  // A new comment in Arial 8 with its box size in points (a cell that has a
  // comment keeps it).
  void AddComment(std::shared_ptr<Object> tWS, std::string tcell, std::string stext, double dwidth,
                  double dheight);
  // A drop-down list of the non-empty values joined by "," (stop alert
  // "Error" / "Invalid input", blanks allowed).
  void AddListVad(std::shared_ptr<Object> tWS, std::string tcell, std::string v1, std::string v2,
                  std::string v3, std::string v4, std::string v5, std::string v6, std::string v7,
                  std::string v8, std::string v9, std::string v10);
  // The fill, a thin outline and, with intborder, continuous inside lines
  // (without, none).
  void Superborder(std::shared_ptr<Object> nWS, std::string selectedcells, int16_t interiorColour,
                   bool intborder);

  // The name of column k + 1 ("A" for 0 to "IV" for 255); error 9 outside.
  static std::string ColLetters(int k);

 private:
  // The bound worksheet; error 424 when none is bound.
  Worksheet& Sheet() const;
  // A SuperFormat call of a builder on the bound sheet (outline and wrapping on).
  void Format(const std::string& cells, int16_t fill, double size, bool bold, std::string h,
              std::string v, const std::string& text = "");
  // An AddListVad call of a builder with values v1 to v3.
  void List(const std::string& cells, const std::string& v1, const std::string& v2 = "",
            const std::string& v3 = "");
  void Comment(const std::string& cell, const std::string& text, double height);
};

}  // namespace kovex
