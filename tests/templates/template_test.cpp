// The worksheet templates, read back from the in-memory sheet they format.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/formula_eval.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "templates/yTemplate.h"

namespace kovex {
namespace {

// Pairs a fresh worksheet with a yTemplate that draws into it through PassSheet. The helpers read
// the result back by A1 address.
struct Bound {
  std::shared_ptr<Worksheet> ws = std::make_shared<Worksheet>();
  yTemplate t;
  Bound() { t.PassSheet(ws); }
  // A cell that was never written returns a shared static empty Cell instead of a null pointer, so
  // untouched cells read as blank.
  const Cell& At(const std::string& a) const {
    CellRange r = Worksheet::ParseAddress(a);
    const Cell* c = ws->Find(r.r1, r.c1);
    static const Cell kEmpty;
    return c ? *c : kEmpty;
  }
  const std::string& Value(const std::string& a) const { return At(a).value; }
  // Matches one merge area exactly; a merge that merely contains the address does not count.
  bool Merged(const std::string& a) const {
    CellRange r = Worksheet::ParseAddress(a);
    for (const CellRange& m : ws->Merges())
      if (m.r1 == r.r1 && m.c1 == r.c1 && m.r2 == r.r2 && m.c2 == r.c2) return true;
    return false;
  }
  // Yields formula1 of the cell's list validation, or "" when the cell has none.
  std::string List(const std::string& a) const {
    const Cell& c = At(a);
    return c.validation ? c.validation->formula1 : "";
  }
  int Fill(const std::string& a) const { return At(a).format.interior_color_index; }
};

// Column number taken from letters by parsing the address in row 1, for example "IV" gives 256.
int Col(const std::string& name) {
  return Worksheet::ParseAddress(name + "1").c1;
}

TEST(TemplateCNEM, ThreeOutputsTwoInputs) {
  Bound b;
  // Three outputs go in columns B to D and two inputs in rows 4 and 5. Column E weights each input
  // row by the ratings in row 2.
  b.t.drawCNEM(3, 2);
  EXPECT_EQ(b.Value("E4"), "=SUMPRODUCT(B4:D4,B2:D2)");
  EXPECT_EQ(b.Value("E5"), "=SUMPRODUCT(B5:D5,B2:D2)");
  for (const char* c : {"B4", "D4", "B5", "D5"}) {
    ASSERT_TRUE(b.At(c).validation) << c;
    const ListValidation& v = *b.At(c).validation;
    EXPECT_EQ(v.formula1, "1,3,9");
    EXPECT_EQ(v.alert_style, 1);
    EXPECT_EQ(v.error_title, "Error");
    EXPECT_EQ(v.error_message, "Invalid input");
    EXPECT_TRUE(v.ignore_blank && v.in_cell_dropdown);
  }
  EXPECT_FALSE(b.At("E4").validation);
  EXPECT_TRUE(b.Merged("B3:D3"));
  EXPECT_TRUE(b.Merged("E1:E2"));
  for (const char* c : {"A1", "A2", "A3", "B3", "E3"})
    EXPECT_EQ(b.Fill(c), 44) << c;
  EXPECT_EQ(b.Fill("E1"), 15);
  EXPECT_EQ(b.Fill("B4"), xl::kNone);
  EXPECT_EQ(b.Value("A1"), "Process Output");
  EXPECT_TRUE(b.At("A1").format.bold);
  EXPECT_EQ(b.At("A1").format.font_size, 10);
  EXPECT_EQ(b.At("E1").format.font_size, 8);
  EXPECT_EQ(b.At("C1").format.orientation, 90);
  EXPECT_EQ(b.At("E1").format.orientation, 0);
  EXPECT_EQ(b.ws->ColumnWidth(1), 25);
  EXPECT_EQ(b.ws->ColumnWidth(3), 5.43);
  EXPECT_EQ(b.ws->ColumnWidth(5), 11.57);
  EXPECT_EQ(b.ws->RowHeight(1), 108.75);
  EXPECT_EQ(b.ws->RowHeight(5), 18.75);
  // Row 6 was never sized, so its height reads as 0.
  EXPECT_FALSE(b.ws->RowHeight(6));
  for (const char* c : {"A1", "A2", "A3", "B3", "E3"}) {
    ASSERT_TRUE(b.At(c).comment) << c;
    EXPECT_EQ(b.At(c).comment->width, 96);
    EXPECT_EQ(b.At(c).comment->font_name, "Arial");
  }
  EXPECT_EQ(b.At("E3").comment->height, 72);
  EXPECT_EQ(b.At("A2").comment->text,
            "Enter a rating of how important  each process output is to the customer. (Right)");
  // Thin lines around and inside A1:E5.
  for (const char* c : {"A1", "C3", "E5", "B4"}) {
    const CellFormat& f = b.At(c).format;
    for (const BorderLine* side : {&f.left, &f.top, &f.bottom, &f.right}) {
      EXPECT_EQ(side->line_style, xl::kContinuous) << c;
      EXPECT_EQ(side->weight, xl::kThin) << c;
    }
  }
  EXPECT_EQ(b.At("F1").value, "");
  // Nothing is stored beyond column E, not even a blank formatted cell.
  EXPECT_EQ(b.ws->Find(1, 6), nullptr);
}

TEST(TemplateCNEM, ColumnsPastIVAreSkipped) {
  Bound b;
  // 255 outputs from column B end exactly at IV, the last column, so the total column is dropped.
  // No "Total" heading and no SUMPRODUCT are written anywhere.
  b.t.drawCNEM(255, 1);
  EXPECT_EQ(b.ws->ColumnWidth(Col("IV")), 5.43);
  EXPECT_TRUE(b.Merged("B3:IV3"));
  EXPECT_EQ(b.List("IV4"), "1,3,9");
  EXPECT_EQ(b.At("IV1").format.orientation, 90);
  for (const auto& [rc, cell] : b.ws->Cells()) {
    EXPECT_NE(cell.value, "Total");
    EXPECT_TRUE(cell.value.rfind("=SUMPRODUCT", 0) != 0);
    if (cell.comment) {
      EXPECT_EQ(cell.comment->text.rfind("Total", 0), std::string::npos);
    }
  }
}

TEST(TemplatePairwise, MirrorsPrioritiesAndRanks) {
  Bound b;
  // Three factors go in rows 2 to 4 and columns B to D. Answers are chosen below the diagonal. The
  // cells above it mirror those answers by formula. The diagonal is filled with colour 1 and
  // offers no list.
  b.t.drawPairwise(3);
  for (const char* c : {"B3", "B4", "C4"})
    EXPECT_EQ(b.List(c), "Much more, More, Equal, Less, Much less") << c;
  for (const char* c : {"B2", "C3", "D4", "C2", "E2"})
    EXPECT_EQ(b.List(c), "") << c;
  EXPECT_EQ(b.Value("C2"),
            "=IF(B3=\"Much more\",\"Much less\",IF(B3= \"More\",\"Less\",IF(B3=\"Equal\","
            "\"Equal\",IF(B3=\"Less\",\"More\",IF(B3=\"Much less\",\"Much more\",\"\")))))");
  EXPECT_NE(b.Value("D2").find("IF(B4=\"Much more\""), std::string::npos);
  EXPECT_NE(b.Value("D3").find("IF(C4=\"Much more\""), std::string::npos);
  // Weights are 9, 3 and 1 for "Much more", "More" and "Equal", and 1/3 and 1/9 for "Less" and
  // "Much less". Each count runs over the factor's whole row.
  EXPECT_EQ(b.Value("E2"),
            "=COUNTIF(B2:D2,\"Much more\")*9+COUNTIF(B2:D2,\"More\")*3+COUNTIF(B2:D2,\"Equal\")*1+"
            "COUNTIF(B2:D2,\"Less\")/3+COUNTIF(B2:D2,\"Much less\")/9");
  EXPECT_EQ(b.At("E2").format.number_format, "0.00");
  EXPECT_EQ(b.Value("F3"), "=IF(SUM(E2:E4)>0,E3/SUM(E2:E4),\"\")");
  EXPECT_EQ(b.At("F3").format.number_format, "0.00%");
  EXPECT_EQ(b.Value("G3"), "=RANK(E3,E2:E4)");
  EXPECT_EQ(b.Value("H2"), "=IF(F2=\"\",\"\",REPT(\"\u2588\",F2*25))");
  EXPECT_EQ(b.At("H2").format.font_color_index, 5);
  EXPECT_EQ(b.Value("C1"), "=A3");
  EXPECT_EQ(b.Value("A4"), "Factor 3");
  for (const char* c : {"B2", "C3", "D4"})
    EXPECT_EQ(b.Fill(c), 1) << c;
  for (const char* c : {"B3", "B4", "C4"})
    EXPECT_EQ(b.Fill(c), 36) << c;
  for (const char* c : {"C2", "D2", "D3"})
    EXPECT_EQ(b.Fill(c), 15) << c;

  Bound one;
  // With one factor there is no mirror cell. The priority sits in column C and the rank moves to
  // E, with no merges.
  one.t.drawPairwise(1);
  EXPECT_EQ(one.Fill("B2"), 1);
  EXPECT_NE(one.Value("C2").find("COUNTIF(B2:B2,"), std::string::npos);
  EXPECT_EQ(one.Value("E2"), "=RANK(C2,C2:C2)");
  EXPECT_TRUE(one.ws->Merges().empty());
}

// The results saved with the pairwise formulas: headings and empty mirrors
// before any answer, then the mirrors, priorities, shares, ranks and bars
// that follow the answers.
TEST(TemplatePairwise, FormulaResults) {
  Bound b;
  b.t.drawPairwise(3);
  auto result = [&](const std::string& a) {
    CellRange r = Worksheet::ParseAddress(a);
    // FormulaResults evaluates the sheet as it stands, so values set later change what it returns.
    return FormulaResults(*b.ws).Of(r.r1, r.c1);
  };
  auto text = [](const std::string& s) { return FormulaResult{true, 0, s}; };
  auto number = [](double x) { return FormulaResult{false, x, ""}; };
  EXPECT_EQ(result("B1"), text("Factor 1"));
  EXPECT_EQ(result("D1"), text("Factor 3"));
  for (const char* c : {"C2", "D2", "D3", "F2", "H2"})
    EXPECT_EQ(result(c), text("")) << c;
  EXPECT_EQ(result("E2"), number(0));
  EXPECT_EQ(result("G2"), number(1));

  b.ws->SetValue("B3", "Much more");
  b.ws->SetValue("B4", "Less");
  b.ws->SetValue("C4", "Equal");
  EXPECT_EQ(result("C2"), text("Much less"));
  EXPECT_EQ(result("D2"), text("More"));
  EXPECT_EQ(result("D3"), text("Equal"));
  // Row 2 holds mirrors "Much less" (1/9) and "More" (3). Row 3 holds "Much more" (9) and the
  // mirror "Equal" (1). Row 4 holds "Less" (1/3) and "Equal" (1). The total is 14.44. Factor 2's
  // share, 10/14.44, times 25 is 17.3, so its bar shows 17 blocks.
  const double p[] = {3 + 1.0 / 9, 9 + 1, 1.0 / 3 + 1}, all = p[0] + p[1] + p[2];
  for (int i = 0; i < 3; ++i) {
    const std::string r = std::to_string(i + 2);
    ASSERT_TRUE(result("E" + r)) << r;
    EXPECT_NEAR(result("E" + r)->number, p[i], 1e-12) << r;
    EXPECT_NEAR(result("F" + r)->number, p[i] / all, 1e-12) << r;
  }
  EXPECT_EQ(result("G2"), number(2));
  EXPECT_EQ(result("G3"), number(1));
  EXPECT_EQ(result("G4"), number(3));
  std::string bar;
  for (int k = 0; k < 17; ++k)
    bar += "\u2588";
  EXPECT_EQ(result("H3"), text(bar));
}

TEST(TemplatePugh, TwoAlternativesFourCriteria) {
  Bound b;
  // Two alternatives go in columns D and E, and four criteria in rows 3 to 6. Column C holds the
  // datum "S" with priority "=1" in column B, and row 7 holds the weighted sums.
  b.t.drawPugh(2, 4);
  EXPECT_EQ(b.Value("D7"), "=SUMPRODUCT(D3:D6,B3:B6)");
  EXPECT_EQ(b.Value("E7"), "=SUMPRODUCT(E3:E6,B3:B6)");
  for (int r = 3; r <= 6; ++r) {
    EXPECT_EQ(b.Value("B" + std::to_string(r)), "=1");
    EXPECT_EQ(b.Value("C" + std::to_string(r)), "S");
    EXPECT_EQ(b.Fill("C" + std::to_string(r)), 15);
    EXPECT_EQ(b.List("D" + std::to_string(r)), "-9,-3,0,3,9");
    EXPECT_EQ(b.List("E" + std::to_string(r)), "-9,-3,0,3,9");
  }
  EXPECT_EQ(b.Value("C7"), "=0");
  EXPECT_EQ(b.ws->RowHeight(2), 83.25);
  for (int r : {1, 3, 4, 5, 6, 7})
    EXPECT_EQ(b.ws->RowHeight(r), 18.75) << r;
  for (const char* m : {"A1:A2", "B1:B2", "D1:E1"})
    EXPECT_TRUE(b.Merged(m)) << m;
  int comments = 0;
  for (const auto& [rc, cell] : b.ws->Cells())
    comments += cell.comment != nullptr;
  EXPECT_EQ(comments, 4);
  EXPECT_EQ(b.At("B7").comment->height, 72);
  // A second call resets the priorities and keeps the first comments.
  b.ws->SetValue("B4", "3");
  b.ws->Find(1, 1);
  b.t.drawPugh(2, 4);
  EXPECT_EQ(b.Value("B4"), "=1");
  EXPECT_EQ(b.At("A1").comment->height, 36);
}

TEST(TemplateQFD, AllRoomsKept) {
  Bound b;
  // Three CTQs take two columns each in E to J, and two VOC rows sit at 8 and 9. The roof's three
  // merged cells pair the CTQs in rows 2 and 3, and row 10 sums importance times relationship.
  b.t.drawQFD(3, 2, true, true, true);
  EXPECT_EQ(b.Value("K8"), "=SUM(E8:J8)*D8");
  EXPECT_EQ(b.Value("K9"), "=SUM(E9:J9)*D9");
  EXPECT_EQ(b.Value("E10"), "=SUMPRODUCT(D8:D9,E8:E9)");
  EXPECT_EQ(b.Value("G10"), "=SUMPRODUCT(D8:D9,G8:G9)");
  EXPECT_EQ(b.Value("I10"), "=SUMPRODUCT(D8:D9,I8:I9)");
  for (const char* roof : {"F3:G3", "H3:I3", "G2:H2"}) {
    EXPECT_TRUE(b.Merged(roof)) << roof;
    const std::string cell = std::string(roof).substr(0, 2);
    EXPECT_EQ(b.List(cell), "++,+,-,--");
    EXPECT_EQ(b.At(cell).format.number_format, "@");
    EXPECT_EQ(b.At(cell).format.halign, xl::kCenter);
  }
  for (const CellRange& m : b.ws->Merges())
    EXPECT_NE(m.r1, 1);  // row 1 holds no roof cell
  EXPECT_EQ(b.List("E7"), "\u25B2,O,\u25BC");
  EXPECT_EQ(b.List("J8"), "1,3,9");
  for (const char* c : {"D7", "D10", "D13", "K7"})
    EXPECT_EQ(b.Fill(c), 15) << c;
  EXPECT_EQ(b.Fill("E8"), xl::kNone);
  EXPECT_EQ(b.ws->RowHeight(6), 195);
  EXPECT_EQ(b.ws->RowHeight(7), 30);
  EXPECT_EQ(b.ws->RowHeight(10), 30);
  EXPECT_EQ(b.ws->RowHeight(11), 63);
  // Height 18 reaches the last row, 65536, so the whole sheet's rows are sized.
  EXPECT_EQ(b.ws->RowHeight(65536), 18);
  EXPECT_EQ(b.Value("C8"), "VOC 1");
  EXPECT_EQ(b.Value("E6"), "CTQ1");
  EXPECT_EQ(b.Value("L5"), "Company   |   Symbol");
  EXPECT_EQ(b.ws->ColumnWidth(Col("J")), 1.43);
  EXPECT_EQ(b.ws->ColumnWidth(Col("K")), 5);
  EXPECT_EQ(b.ws->ColumnWidth(Col("P")), 3.57);
  // Unit and target cells turned and bottom-aligned; the matrix centred.
  EXPECT_EQ(b.At("E11").format.orientation, 90);
  EXPECT_EQ(b.At("E12").format.valign, xl::kBottom);
  EXPECT_EQ(b.At("E8").format.valign, xl::kCenter);
  // The base format covers the first 500 rows only.
  EXPECT_EQ(b.At("IV500").format.font_size, 8);
  EXPECT_EQ(b.ws->Find(501, 1), nullptr);
}

TEST(TemplateQFD, RoomsRemoved) {
  Bound b;
  // Without the roof and benchmarking rooms the layout moves up three rows: the matrix starts at
  // row 5, and columns L to P keep no text.
  b.t.drawQFD(3, 2, false, false, false);
  EXPECT_EQ(b.Value("E1"), "CTQ");
  EXPECT_EQ(b.Value("A7"), "Importance");
  EXPECT_EQ(b.Value("K5"), "=SUM(E5:J5)*D5");
  EXPECT_EQ(b.Value("E7"), "=SUMPRODUCT(D5:D6,E5:E6)");
  for (const auto& [rc, cell] : b.ws->Cells())
    if (rc.second >= Col("L") && rc.second <= Col("P")) {
      EXPECT_EQ(cell.value, "") << rc.first << "," << rc.second;
    }
  EXPECT_EQ(b.ws->RowHeight(3), 195);
}

TEST(TemplateQFD, ColumnsPastIVAreSkipped) {
  Bound b;
  // 124 CTQs reach column IV, so the benchmarking columns past it are dropped and no
  // "Benchmarking" heading appears.
  b.t.drawQFD(124, 3, true, true, true);
  EXPECT_EQ(b.Value("IT128"), "1");
  EXPECT_EQ(b.Value("IU128"), "2");
  EXPECT_EQ(b.Value("IV128"), "3");
  for (const auto& [rc, cell] : b.ws->Cells())
    EXPECT_NE(cell.value, "Benchmarking");
  // The matrix keeps the base alignment: the centring of its block failed.
  EXPECT_EQ(b.At("E129").format.halign, xl::kLeft);
  EXPECT_EQ(b.At("E129").format.valign, xl::kTop);
  EXPECT_EQ(b.Value("IS129"), "=SUM(E129:IR129)*D129");
  EXPECT_TRUE(b.Merged("IQ127:IR127"));
}

TEST(TemplatePrimitives, SuperFormatAndSuperborder) {
  Bound b;
  // A prior inside border and fill let the test see which of them SuperFormat replaces.
  b.ws->SetBorderLineStyle("B2:D4", xl::kInsideHorizontal, xl::kContinuous);
  b.ws->SetInteriorColorIndex("B2:D4", 6);
  bool bold = false, wrap = true;
  std::string h = "Left", v = "Top";
  // Colour -1 clears the fill. The border flag redraws the outline and the inside horizontal lines
  // but clears the inside verticals. "Left" and "Top" set the alignments.
  b.t.SuperFormat(b.ws, "B2:D4", true, -1, 8, bold, h, v, wrap, "");
  const CellFormat& f = b.At("C3").format;
  EXPECT_EQ(f.font_name, "Arial");
  EXPECT_EQ(f.font_size, 8);
  EXPECT_TRUE(f.wrap);
  EXPECT_EQ(f.halign, xl::kLeft);
  EXPECT_EQ(f.valign, xl::kTop);
  EXPECT_EQ(f.interior_color_index, xl::kNone);
  EXPECT_EQ(f.left.line_style, xl::kNone);       // inside vertical removed
  EXPECT_EQ(f.top.line_style, xl::kContinuous);  // inside horizontal kept
  EXPECT_EQ(b.At("B2").format.left.line_style, xl::kContinuous);
  EXPECT_EQ(b.At("D4").format.right.line_style, xl::kContinuous);

  std::string lower = "center";
  // Lowercase "center" matches no alignment name, so the alignment is left as it was. Without the
  // border flag no line is drawn; colour 3 fills the cell and the last argument is written as its
  // value.
  b.t.SuperFormat(b.ws, "F1", false, 3, 8, bold, lower, lower, wrap, "=1+1");
  EXPECT_EQ(b.At("F1").format.halign, 1);  // unchanged
  EXPECT_EQ(b.At("F1").format.top.line_style, xl::kNone);
  EXPECT_EQ(b.Fill("F1"), 3);
  EXPECT_EQ(b.Value("F1"), "=1+1");

  b.t.Superborder(b.ws, "H1:I2", -1, true);
  EXPECT_EQ(b.At("H1").format.right.line_style, xl::kContinuous);
  EXPECT_EQ(b.At("H1").format.bottom.line_style, xl::kContinuous);
  b.t.Superborder(b.ws, "H1:I2", 15, false);
  EXPECT_EQ(b.At("H1").format.right.line_style, xl::kNone);
  EXPECT_EQ(b.Fill("I2"), 15);
}

TEST(TemplatePrimitives, ListsCommentsAndNoSheet) {
  Bound b;
  // A leading blank item is kept as an empty entry, as in ",b", while a blank after a set item is
  // dropped, as in "a,c". An all-blank call leaves no validation on the cell at all.
  b.t.AddListVad(b.ws, "A1", "a", "", "c", "", "", "", "", "", "", "");
  EXPECT_EQ(b.List("A1"), "a,c");
  b.t.AddListVad(b.ws, "A1", "", "b", "", "", "", "", "", "", "", "");
  EXPECT_EQ(b.List("A1"), ",b");
  b.t.AddListVad(b.ws, "A1", "", "", "", "", "", "", "", "", "", "");  // refused: no list
  EXPECT_FALSE(b.At("A1").validation);

  // A comment already on the cell is kept; the second call changes neither its text nor its size.
  b.t.AddComment(b.ws, "C3", "first", 96, 72);
  b.t.AddComment(b.ws, "C3", "second", 50, 50);
  EXPECT_EQ(b.At("C3").comment->text, "first");
  EXPECT_EQ(b.At("C3").comment->height, 72);

  // ColLetters takes a 0-based column, so k names column k + 1. 256 lies past IV and throws.
  for (int k : {0, 25, 26, 255})
    EXPECT_EQ(yTemplate::ColLetters(k), Worksheet::ColumnName(k + 1));
  EXPECT_THROW(yTemplate::ColLetters(256), Error);

  // Without a sheet every step is skipped and nothing fails.
  yTemplate none;
  none.drawCNEM(3, 2);
  none.drawPairwise(3);
  none.drawPugh(2, 2);
  none.drawQFD(3, 2, false, false, false);
  bool bold = false, wrap = true;
  std::string h = "Left", v = "Top";
  none.SuperFormat(nullptr, "A1", true, -1, 8, bold, h, v, wrap, "x");
  // Counts that leave the 16-bit range skip what they touch, quickly.
  b.t.drawCNEM(3, 32766);
  b.t.drawPairwise(-5);
}

TEST(TemplateInterface, SlotsAndTheCommandsSheet) {
  const ClassInfo* info = TypeLibrary::Get().FindClass("yTemplate");
  ASSERT_NE(info, nullptr);
  const char* names[] = {"PassSheet",   "drawCNEM",   "drawPairwise", "drawPugh",   "drawQFD",
                         "SuperFormat", "AddComment", "AddListVad",   "Superborder"};
  ASSERT_EQ(info->methods.size(), 9u);
  // Nine methods have consecutive dispatch ids from 0x60030000, and PassSheet is registered as a
  // property put.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(info->methods[i].name, names[i]);
    EXPECT_EQ(info->methods[i].dispid, 0x60030000 + i);
  }
  EXPECT_EQ(info->methods[0].kind, MemberKind::PropertyPut);

  using json = nlohmann::ordered_json;
  auto ws = std::make_shared<Worksheet>();
  // Arguments are passed by parameter name, and ws is the sheet the command runs on.
  CallOutcome out = CallJson("kovex.yTemplate", "drawPugh", json{{"NC", 2}, {"nr", 4}}, ws);
  ASSERT_EQ(out.status, 0) << out.response.dump();
  ASSERT_NE(ws->Find(7, 4), nullptr);
  EXPECT_EQ(ws->Find(7, 4)->value, "=SUMPRODUCT(D3:D6,B3:B6)");
  // An omitted sheet argument is the command's sheet; the defaults apply.
  out = CallJson("kovex.yTemplate", "SuperFormat", json{{"selectedcells", "B2"}}, ws);
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_EQ(ws->Find(2, 2)->format.font_size, 8);
  EXPECT_EQ(ws->Find(2, 2)->format.valign, xl::kTop);
}

}  // namespace
}  // namespace kovex
