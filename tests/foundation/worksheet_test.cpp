#include "foundation/worksheet.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "foundation/class_frame.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "server/dispatch.h"
#include "server/json_bridge.h"
#include "tests/test_support.h"
#include "tests/xlsx_parts.h"

namespace kovex {
namespace {

using kovex::testing::ErrorOf;

TEST(Worksheet, AddressesAndColumnNames) {
  CellRange r = Worksheet::ParseAddress("B4:$D$10");
  EXPECT_EQ(r.r1, 4);
  EXPECT_EQ(r.c1, 2);
  EXPECT_EQ(r.r2, 10);
  EXPECT_EQ(r.c2, 4);
  EXPECT_EQ(Worksheet::ColumnName(1), "A");
  EXPECT_EQ(Worksheet::ColumnName(27), "AA");
  EXPECT_EQ(Worksheet::ColumnName(53), "BA");
  EXPECT_EQ(Worksheet::ColumnName(256), "IV");
  for (const char* bad : {"", "A0", "IW1", "A65537", "4B", "A1:", "A1:B2:C3", "A 1"})
    EXPECT_EQ(ErrorOf([&] { Worksheet::ParseAddress(bad); }), 1004) << bad;
  EXPECT_EQ(ErrorOf([] { Worksheet::ColumnName(257); }), 1004);
}

TEST(Worksheet, OutlineAndInsideBorders) {
  Worksheet ws;
  ws.SetBorderLineStyle("B2:C3", xl::kInsideHorizontal, xl::kContinuous);
  for (int edge = xl::kEdgeLeft; edge <= xl::kEdgeRight; ++edge)
    ws.SetBorderLineStyle("B2:C3", edge, xl::kContinuous);
  ws.SetBorderLineStyle("B2:C3", xl::kInsideVertical, xl::kNone);
  const Cell* tl = ws.Find(2, 2);
  const Cell* br = ws.Find(3, 3);
  ASSERT_TRUE(tl && br);
  EXPECT_EQ(tl->format.left.line_style, xl::kContinuous);
  EXPECT_EQ(tl->format.top.line_style, xl::kContinuous);
  EXPECT_EQ(tl->format.right.line_style, xl::kNone);         // inside vertical removed
  EXPECT_EQ(tl->format.bottom.line_style, xl::kContinuous);  // inside horizontal kept
  EXPECT_EQ(br->format.right.line_style, xl::kContinuous);
  EXPECT_EQ(ErrorOf([&] { ws.SetBorderLineStyle("A1", 13, 1); }), 1004);
}

TEST(Worksheet, CommentsValidationsAndMerges) {
  Worksheet ws;
  ws.AddComment("C3", "first").width = 120;
  EXPECT_EQ(ErrorOf([&] { ws.AddComment("C3", "second"); }), 1004);
  EXPECT_EQ(ws.Find(3, 3)->comment->text, "first");
  EXPECT_EQ(ErrorOf([&] { ws.AddListValidation("D1", 1, 1, ""); }), 1004);
  ws.AddListValidation("D1:D2", 1, 1, "a,b");
  EXPECT_EQ(ws.Validations("D2").at(0)->formula1, "a,b");
  ws.DeleteValidation("D1:D2");
  EXPECT_EQ(ErrorOf([&] { ws.Validations("D1"); }), 1004);
  ws.SetMergeCells("A1:B1", true);
  ws.SetMergeCells("B1:C2", true);  // overlapping merges join
  ASSERT_EQ(ws.Merges().size(), 1u);
  EXPECT_EQ(ws.Merges()[0].c2, 3);
}

TEST(Worksheet, DeletionShiftsCellsWidthsAndHeights) {
  Worksheet ws;
  ws.SetValue("E5", "x");
  ws.SetColumnWidth("E:E", 7);
  ws.SetRowHeight("1:65536", 18);
  ws.SetRowHeight("5:5", 30);
  ws.DeleteColumns("B:C", xl::kShiftToLeft);
  ws.DeleteRows("1:3", xl::kShiftUp);
  ASSERT_NE(ws.Find(2, 3), nullptr);
  EXPECT_EQ(ws.Find(2, 3)->value, "x");
  EXPECT_EQ(ws.ColumnWidth(3).value(), 7);
  EXPECT_EQ(ws.RowHeight(2).value(), 30);
  EXPECT_EQ(ws.RowHeight(1).value(), 18);
  EXPECT_FALSE(ws.RowHeight(65536).has_value());
  EXPECT_EQ(ErrorOf([&] { ws.DeleteRows("1:2", xl::kShiftToLeft); }), 1004);
}

TEST(Worksheet, DeletionRewritesTheFormulasThatStay) {
  Worksheet ws;
  struct Case {
    const char* cell;
    const char* formula;
    int row, col;  // where it ends up after rows 2:3 and then columns B:C go
    const char* rows_gone;
    const char* cols_gone;
  } cases[] = {
      {"F20", "=SUM(A1:A10)", 18, 4, "=SUM(A1:A8)", "=SUM(A1:A8)"},
      {"F21", "=A3+$A$4*2", 19, 4, "=#REF!+$A$2*2", "=#REF!+$A$2*2"},
      {"F22", "=SUM(D1:E1)", 20, 4, "=SUM(D1:E1)", "=SUM(B1:C1)"},
      {"F23", "=SUM(B2:C3)+B1", 21, 4, "=SUM(#REF!)+B1", "=SUM(#REF!)+#REF!"},
      {"F24", "=SUM(A2:D9)", 22, 4, "=SUM(A2:D7)", "=SUM(A2:B7)"},
      {"F25", "=IF(A5=\"A5\",LOG10(A5),A9)", 23, 4, "=IF(A3=\"A5\",LOG10(A3),A7)",
       "=IF(A3=\"A5\",LOG10(A3),A7)"},
  };
  for (const Case& c : cases)
    ws.SetValue(c.cell, c.formula);
  ws.SetValue("Z1", "A3");  // a text is not a formula
  ws.DeleteRows("2:3", xl::kShiftUp);
  for (const Case& c : cases)
    EXPECT_EQ(ws.Find(c.row, 6)->value, c.rows_gone) << c.formula;
  ws.DeleteColumns("B:C", xl::kShiftToLeft);
  for (const Case& c : cases)
    EXPECT_EQ(ws.Find(c.row, c.col)->value, c.cols_gone) << c.formula;
  EXPECT_EQ(ws.Find(1, 24)->value, "A3");
}

TEST(Worksheet, MergesJoinAndRangesPastCapacityAreRefused) {
  Worksheet ws;
  // A1:B1 and B3:C3 are both reached once A1:A3 grows to A1:B3.
  ws.SetMergeCells("A1:B1", true);
  ws.SetMergeCells("B3:C3", true);
  ws.SetMergeCells("E5:F6", true);
  ws.SetMergeCells("A1:A3", true);
  ASSERT_EQ(ws.Merges().size(), 2u);
  bool joined = false;
  for (const CellRange& m : ws.Merges())
    joined = joined || (m.r1 == 1 && m.c1 == 1 && m.r2 == 3 && m.c2 == 3);
  EXPECT_TRUE(joined);
  ws.SetMergeCells("F6", false);  // unmerging one cell removes its merge
  EXPECT_EQ(ws.Merges().size(), 1u);

  EXPECT_EQ(ErrorOf([&] { ws.SetValue("A1:IV4097", "x"); }), 1004);
  EXPECT_TRUE(ws.Cells().empty());
  EXPECT_FALSE(ws.Full());
}

TEST(Worksheet, SavesAnXlsxFile) {
  Worksheet ws;
  ws.SetValue("A1", "Item");
  ws.SetValue("B1", "12");
  ws.SetValue("C1", "=SUM(B1:B1)");
  ws.SetInteriorColorIndex("A1", 6);
  ws.SetOrientation("A1", 90);
  ws.SetMergeCells("A2:C2", true);
  ws.AddComment("A1", "note");
  ws.AddListValidation("D1", 1, 1, "Much more, More, Equal");
  std::string path = (std::filesystem::temp_directory_path() /
                      ("kovex_ws_test_" + std::to_string(getpid()) + ".xlsx"))
                         .string();
  ws.SaveXlsx(path);
  std::ifstream in(path, std::ios::binary);
  char magic[2] = {};
  in.read(magic, 2);
  EXPECT_EQ(std::string(magic, 2), "PK");
  std::filesystem::remove(path);
  EXPECT_EQ(ErrorOf([&] { ws.SaveXlsx("/nonexistent-dir/x.xlsx"); }), 75);
}

std::string TempXlsx(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("kovex_" + name + "_" + std::to_string(getpid()) + ".xlsx"))
      .string();
}

// The sheet's XML inside a saved workbook.
std::string SheetXml(const std::string& path) {
  FILE* p = popen(("unzip -p '" + path + "' xl/worksheets/sheet1.xml").c_str(), "r");
  std::string xml;
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0)
    xml.append(buf, n);
  if (p) pclose(p);
  return xml;
}

// The style index of a cell in the sheet's XML ("" where it has none).
std::string StyleOf(const std::string& xml, const std::string& cell) {
  size_t at = xml.find("<c r=\"" + cell + "\"");
  if (at == std::string::npos) return "";
  size_t end = xml.find('>', at), s = xml.find(" s=\"", at);
  if (s == std::string::npos || s > end) return "";
  return xml.substr(s + 4, xml.find('"', s + 4) - s - 4);
}

// Formulas go out with their results (an empty text where the sheet cannot
// compute one, never 0); a merged range keeps each cell's own borders.
TEST(Worksheet, SavesFormulaResultsAndMergedBorders) {
  Worksheet ws;
  ws.SetValue("A1", "2");
  ws.SetValue("B1", "=A1*3");
  ws.SetValue("C1", "=\"x\"&A1");
  ws.SetValue("D1", "=AVERAGE(A1)");
  ws.SetValue("E1", "=A1/0");
  ws.SetMergeCells("B5:C5", true);
  ws.SetBorderLineStyle("B5", xl::kEdgeLeft, xl::kContinuous);
  ws.SetBorderLineStyle("C5", xl::kEdgeRight, xl::kContinuous);
  const std::string path = TempXlsx("results");
  ws.SaveXlsx(path);
  const std::string xml = SheetXml(path);
  std::filesystem::remove(path);
  ASSERT_FALSE(xml.empty()) << "unzip";
  EXPECT_NE(xml.find("<f>A1*3</f><v>6</v>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<f>\"x\"&amp;A1</f><v>x2</v>"), std::string::npos) << xml;
  for (const char* f : {"<f>AVERAGE(A1)</f>", "<f>A1/0</f>"}) {
    const size_t at = xml.find(f);
    ASSERT_NE(at, std::string::npos) << f;
    EXPECT_NE(xml.compare(at + std::string(f).size(), 8, "<v>0</v>"), 0) << xml;
  }
  EXPECT_NE(StyleOf(xml, "C5"), "");
  EXPECT_NE(StyleOf(xml, "C5"), StyleOf(xml, "B5"));
}

std::string Astral(int n) {  // n characters outside the basic plane
  std::string s;
  for (int k = 0; k < n; ++k)
    s += "\xF0\x9F\x98\x80";
  return s;
}

std::string Calls(int n, const std::string& inner) {  // n nested SUM calls
  std::string s;
  for (int k = 0; k < n; ++k)
    s += "SUM(";
  return s + inner + std::string(static_cast<size_t>(n), ')');
}

// A value the file format cannot hold fails the save with 75, naming the
// cell and the limit, and leaves no file behind.
TEST(Worksheet, ValuesTheFormatCannotHoldFailTheSave) {
  struct Case {
    std::function<void(Worksheet&)> fill;
    const char* where;
    const char* limit;
  } cases[] = {
      {[](Worksheet& ws) { ws.SetValue("C7", std::string(32768, 'x')); }, "cell C7", "32,767"},
      {[](Worksheet& ws) {
         ws.AddListValidation("B2", 1, 1, "short");
         ws.Validations("B2")[0]->formula1 = "short," + std::string(300, 'y');
       },
       "list of cell B2", "255"},
      {[](Worksheet& ws) {
         ws.AddListValidation("B2:C2", 1, 1, "a,b");
         for (ListValidation* v : ws.Validations("B2:C2"))
           v->error_message = std::string(300, 'm');
       },
       "list of cell B2:C2", "255"},
      {[](Worksheet& ws) { ws.AddComment("D4", std::string(40000, 'z')); }, "comment of cell D4",
       "32,767"},
      // Texts are counted in UTF-16 units: a character outside the basic
      // plane counts 2.
      {[](Worksheet& ws) { ws.SetValue("C7", Astral(16383) + "xy"); }, "cell C7", "32,767"},
      {[](Worksheet& ws) { ws.AddComment("D4", Astral(20000)); }, "comment of cell D4", "32,767"},
      {[](Worksheet& ws) { ws.AddListValidation("B2", 1, 1, Astral(127) + "a,b"); },
       "list of cell B2", "255"},
      {[](Worksheet& ws) { ws.AddListValidation("B2", 1, 1, std::string(256, 'l')); },
       "list of cell B2", "255"},
      // The writer holds 255 bytes of a list: fewer characters of several
      // bytes, a quotation mark counted twice.
      {[](Worksheet& ws) { ws.AddListValidation("B2", 1, 1, std::string(254, 'l') + "\""); },
       "list of cell B2", "255 bytes"},
      {[](Worksheet& ws) {
         std::string accents;
         for (int k = 0; k < 128; ++k)
           accents += "\xC3\xA9";
         ws.AddListValidation("B2", 1, 1, accents);
       },
       "list of cell B2", "255 bytes"},
      {[](Worksheet& ws) { ws.SetValue("E5", "=1+" + std::string(8190, '1')); }, "cell E5",
       "8,192"},
      {[](Worksheet& ws) { ws.SetValue("E5", "=SUM(1)+" + Astral(4093)); }, "cell E5", "8,192"},
      {[](Worksheet& ws) { ws.SetValue("E5", "=" + Calls(65, "1")); }, "cell E5", "64 levels"},
      // The writer counts a list's items in 8 bits: 256 empty items fit in
      // 255 characters but not in the writer.
      {[](Worksheet& ws) { ws.AddListValidation("B2", 1, 1, std::string(255, ',')); },
       "list of cell B2", "255 items"},
      // The file cannot carry a NUL (the writer would cut the value there),
      // nor bytes that are not UTF-8.
      {[](Worksheet& ws) { ws.SetValue("C7", std::string("ab\0cd", 5)); }, "cell C7", "NUL"},
      {[](Worksheet& ws) { ws.SetValue("E5", std::string("=1\0+2", 5)); }, "cell E5", "NUL"},
      {[](Worksheet& ws) { ws.SetValue("E5", std::string("=\"ab\0cd\"", 8)); }, "cell E5", "NUL"},
      {[](Worksheet& ws) { ws.AddListValidation("B2", 1, 1, std::string("a\0b", 3)); },
       "list of cell B2", "NUL"},
      {[](Worksheet& ws) { ws.AddComment("D4", std::string("a\0b", 3)); }, "comment of cell D4",
       "NUL"},
      {[](Worksheet& ws) { ws.SetValue("C7", "caf\xC3"); }, "cell C7", "not UTF-8"},
      // Formulas, lists and font names go out as they are: a control
      // character or U+FFFE / U+FFFF in them cannot be saved.
      {[](Worksheet& ws) { ws.SetValue("E5", "=\"a\x01\"&\"b\""); }, "cell E5", "U+0001"},
      {[](Worksheet& ws) { ws.SetValue("E5", "=\"\xEF\xBF\xBF\""); }, "cell E5", "U+FFFF"},
      {[](Worksheet& ws) { ws.AddListValidation("B2", 1, 1, "a,b\x1F"); }, "list of cell B2",
       "U+001F"},
      {[](Worksheet& ws) { ws.AddListValidation("B2", 1, 1, "a\xEF\xBF\xBE,b"); },
       "list of cell B2", "U+FFFE"},
      {[](Worksheet& ws) {
         ws.SetFontName("C7",
                        "Ari\x02"
                        "al");
       },
       "format of cell C7", "font name"},
      // A comment of 5000 control characters was refused here ("_xHHHH_"):
      // their escapes, 7 characters each, were counted against the limit.
      // It is saved now (SavedValuesReadBackAsWritten).
  };
  for (const Case& c : cases) {
    Worksheet ws;
    ws.SetValue("A1", "fine");
    c.fill(ws);
    const std::string path = TempXlsx("limits");
    std::filesystem::remove(path);
    try {
      ws.SaveXlsx(path);
      ADD_FAILURE() << c.where << ": saved";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 75) << c.where;
      EXPECT_NE(e.description().find(c.where), std::string::npos) << e.description();
      EXPECT_NE(e.description().find(c.limit), std::string::npos) << e.description();
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << c.where;
  }
}

// Values at the limits are saved: a formula nested deeper than the
// evaluator follows goes out without a result, a quotation mark in a list
// doubled within the list's quoted text.
TEST(Worksheet, ValuesAtTheLimitsAreSaved) {
  Worksheet ws;
  ws.SetValue("A1", Astral(16383) + "x");
  ws.AddComment("A1", Astral(16383) + "x");
  ws.SetValue("B1", "=" + std::string(8191, '1'));
  ws.SetValue("C1", "=" + Calls(64, "2"));
  ws.SetValue("D1", "=" + std::string(4000, '(') + "3" + std::string(4000, ')'));
  ws.SetValue("E1", "=" + std::string(8000, '-') + "3");
  ws.AddListValidation("F1", 1, 1, std::string(255, 'l'));
  std::string accents;  // 255 bytes
  for (int k = 0; k < 127; ++k)
    accents += "\xC3\xA9";
  ws.AddListValidation("F2", 1, 1, accents + "a");
  ws.AddListValidation("G1", 1, 1, "say \"yes\",no");
  ws.AddListValidation("H1", 1, 1, std::string(254, ','));  // 255 empty items
  const std::string path = TempXlsx("atlimits");
  ws.SaveXlsx(path);
  const std::string xml = SheetXml(path);
  std::filesystem::remove(path);
  ASSERT_FALSE(xml.empty()) << "unzip";
  EXPECT_NE(xml.find(")</f><v>2</v>"), std::string::npos);
  EXPECT_NE(xml.find("(3" + std::string(4000, ')') + "</f><v></v>"), std::string::npos);
  EXPECT_NE(xml.find("-3</f><v></v>"), std::string::npos);
  EXPECT_NE(xml.find("<formula1>\"say \"\"yes\"\",no\"</formula1>"), std::string::npos);
}

// A text, a comment and a formula's text result carry the characters XML
// cannot hold (and a carriage return, which XML reads as a line feed) in the
// format's escapes, a literal escape guarded; tab and line feed stay as they
// are, also in formulas and lists. Every part stays well-formed.
TEST(Worksheet, CharactersXmlCannotHoldAreEscapedInTexts) {
  Worksheet ws;
  const std::string odd =
      "a\x01"
      "b\r\xEF\xBF\xBE"
      "c\xEF\xBF\xBF"
      "d_x0041_e";
  ws.SetValue("A1", odd);
  ws.AddComment("A1", odd);
  ws.SetValue("B1", "=\"<\"&A1");
  ws.SetValue("C1", "=\"tab\tline\n\"&1");
  ws.AddListValidation("D1", 1, 1, "tab\t,line\n");
  ws.SetValue("A2", std::string(32767, '\x02'));  // 32,767 characters before the writer's escape
  const std::string path = TempXlsx("escapes");
  ws.SaveXlsx(path);
  EXPECT_EQ(kovex::testing::IllFormedPart(path), "");
  auto parts = kovex::testing::WorkbookParts(path);
  std::filesystem::remove(path);
  const std::string escaped = "a_x0001_b_x000D__xFFFE_c_xFFFF_d_x005F_x0041_e";
  EXPECT_NE(parts["xl/sharedStrings.xml"].find(escaped), std::string::npos);
  EXPECT_NE(parts["xl/comments1.xml"].find(escaped), std::string::npos);
  const std::string& sheet = parts["xl/worksheets/sheet1.xml"];
  EXPECT_NE(sheet.find("<v>&lt;" + escaped + "</v>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<f>\"tab\tline\n\"&amp;1</f><v>tab\tline\n1</v>"), std::string::npos);
  EXPECT_NE(sheet.find("<formula1>\"tab\t,line\n\"</formula1>"), std::string::npos);
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int k = 0; k < n; ++k)
    out += s;
  return out;
}

// What is saved reads back as it was written: a carriage return in a
// formula or a list (which XML readers read as a line feed where it stands
// raw), and texts of the limit's 32,767 characters however many of them
// the file carries as escapes.
TEST(Worksheet, SavedValuesReadBackAsWritten) {
  using kovex::testing::Saved;
  const std::string literals = Repeat("_x0041_", 4681);  // 32,767 characters
  const std::string controls(32767, '\x01');             // 229,369 once escaped
  struct Case {
    Saved what;
    const char* cell;
    std::string written, read;  // read "": as written
  } cases[] = {
      {Saved::Formula, "A1", "=\"a\rb\"", "\"a\rb\""},
      {Saved::Formula, "A2", "=\"a\r\nb\"&\"\r\"", "\"a\r\nb\"&\"\r\""},
      {Saved::List, "B1", "a\rb,c", "\"a\rb,c\""},
      {Saved::Text, "C1", "x\ry\r\nz\x01_x0041_", ""},
      {Saved::Comment, "C1", "x\ry\x02_x005F_", ""},
      {Saved::Text, "D1", literals, ""},
      {Saved::Text, "D2", controls, ""},
      {Saved::Comment, "D1", literals, ""},
      {Saved::Comment, "D2", controls, ""},
      // A formula's text result (here the text of D1) within the limit as well.
      {Saved::Formula, "E1", "=D1", "D1"},
      {Saved::Text, "E1", "=D1", literals},
  };
  Worksheet ws;
  for (const Case& c : cases) {
    if (c.what == Saved::Comment)
      ws.AddComment(c.cell, c.written);
    else if (c.what == Saved::List)
      ws.AddListValidation(c.cell, 1, 1, c.written);
    else
      ws.SetValue(c.cell, c.written);
  }
  const std::string path = TempXlsx("readback");
  ws.SaveXlsx(path);
  EXPECT_EQ(kovex::testing::IllFormedPart(path), "");
  const auto parts = kovex::testing::WorkbookParts(path);
  std::filesystem::remove(path);
  for (const Case& c : cases)
    EXPECT_EQ(kovex::testing::ReadBack(parts, c.what, c.cell), c.read.empty() ? c.written : c.read)
        << c.cell << " " << static_cast<int>(c.what);
}

// The tests' check of well-formed XML finds what the writer was seen to
// write wrong.
TEST(Worksheet, XmlCheckFindsIllFormedParts) {
  using kovex::testing::XmlFault;
  EXPECT_EQ(XmlFault("<?xml version=\"1.0\"?>\n<a x=\"1\" y='&amp;'><b/>t&#9;&#x1F600;</a>"), "");
  for (const char* bad :
       {"<a>\x01</a>", "<a>\xEF\xBF\xBE</a>", "<a>\xC3</a>", "<a>&#1;</a>", "<a>&nbsp;</a>",
        "<a x=\"\x02\"/>", "<a x=\"<\"/>", "<a><b></a></b>", "<a>", "<a/><b/>", "<a x=1/>",
        "<a x=\"1\" x=\"2\"/>", "<a>&</a>", "t<a/>", ""})
    EXPECT_NE(XmlFault(bad), "") << bad;
}

// A class that takes a worksheet, to exercise the command's --xlsx path.
class ySheetProbe : public Unattached {
 public:
  std::shared_ptr<Object> sheet;
  void PassSheet(std::shared_ptr<Object> s) { sheet = s; }
  void Label(std::string text) {
    if (auto ws = std::dynamic_pointer_cast<Worksheet>(sheet)) ws->SetValue("A1", text);
  }
};

const bool sheet_probe =
    ClassBuilder<ySheetProbe>("ySheetProbe", false)
        .Method("PassSheet", &ySheetProbe::PassSheet, {P("sheet")}, MemberKind::PropertyPut)
        .Method("Label", &ySheetProbe::Label, {P("text")})
        .Register();

TEST(Worksheet, CallHandsTheSheetOverFirst) {
  auto ws = std::make_shared<Worksheet>();
  CallOutcome out =
      CallJson("kovex.ySheetProbe", "Label", nlohmann::ordered_json{{"text", "hello"}}, ws);
  ASSERT_EQ(out.status, 0) << out.response.dump();
  ASSERT_NE(ws->Find(1, 1), nullptr);
  EXPECT_EQ(ws->Find(1, 1)->value, "hello");
}

// A save that fails keeps a failed call's own error, and fails a successful
// call with 75 without its return value.
TEST(Worksheet, FailedSaveAfterTheCall) {
  auto ws = std::make_shared<Worksheet>();
  CallOutcome ok =
      CallJson("kovex.ySheetProbe", "Label", nlohmann::ordered_json{{"text", "a"}}, ws);
  ASSERT_EQ(ok.status, 0);
  SaveWorkbook(ok, *ws, "/nonexistent-dir/x.xlsx");
  EXPECT_EQ(ok.status, 1);
  EXPECT_EQ(ok.response["error"]["number"], 75);
  EXPECT_FALSE(ok.response.contains("return"));
  EXPECT_TRUE(ok.response.contains("args"));

  // Memory the writer would need and the process cannot get: 7, no file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("kovex_save_memory_" + std::to_string(getpid()) + ".xlsx");
  std::filesystem::remove(path);
  CallOutcome short_of_memory =
      CallJson("kovex.ySheetProbe", "Label", nlohmann::ordered_json{{"text", "a"}}, ws);
  SetMemoryLimitForTesting(1 << 20);
  SaveWorkbook(short_of_memory, *ws, path.string());
  SetMemoryLimitForTesting(0);
  EXPECT_EQ(short_of_memory.status, 1);
  EXPECT_EQ(short_of_memory.response["error"]["number"], 7);
  EXPECT_TRUE(short_of_memory.response.contains("args"));
  EXPECT_FALSE(std::filesystem::exists(path));

  CallOutcome failed =
      CallJson("kovex.ySheetProbe", "Label", nlohmann::ordered_json{{"text", {1, 2}}}, ws);
  CallOutcome copy = failed;
  SaveWorkbook(failed, *ws, "/nonexistent-dir/x.xlsx");
  EXPECT_EQ(failed.status, copy.status);
  EXPECT_EQ(failed.response, copy.response);
}

// A sheet of every kind of content the writer keeps: texts, formulas with
// text and number results, distinct formats, comments, lists, merges and
// row heights.
void FillEveryKind(Worksheet& ws) {
  ws.SetValue("A1:IV8", "x");
  ws.SetValue("A9:IV12", "=\"a\"&\"b\"");
  ws.SetValue("A13:IV16", "=1+2");
  for (int r = 17; r <= 20; ++r)
    for (int c = 1; c <= 256; ++c) {
      const std::string a = Worksheet::ColumnName(c) + std::to_string(r);
      ws.SetValue(a, "t" + a);
      ws.SetNumberFormat(a, "0.0\"" + a + "\"");
      if (r == 17) ws.AddComment(a, "c" + a);
      if (r == 18) ws.AddListValidation(a, 1, 1, c % 2 ? "a,b" : "c,d");
    }
  for (int c = 1; c < 256; c += 2)
    ws.SetMergeCells(Worksheet::ColumnName(c) + "21:" + Worksheet::ColumnName(c + 1) + "22", true);
  ws.SetRowHeight("1:4000", 14);
  ws.SetRowHeight("2:2000", 20);
}

// Saves the sheet in a child process whose address space may grow by
// `room` bytes; the child exits with 0 when saved, 7 when refused for memory
// (the file not written), else 1.
int SaveWithRoom(const Worksheet& ws, size_t room, const std::string& path) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + room;
    rlimit rl{limit, limit};
    setrlimit(RLIMIT_AS, &rl);
    int code = 1;
    try {
      ws.SaveXlsx(path);
      code = 0;
    } catch (const Error& e) {
      if (e.number() == err::kOutOfMemory)
        code = 7;
      else
        std::fprintf(stderr, "the save failed with %d: %s\n", e.number(), e.what());
    } catch (const std::bad_alloc&) {  // the command answers 7 for it
      std::fprintf(stderr, "the save ran out of memory (std::bad_alloc)\n");
      code = 7;
    }
    if (code == 7 && std::filesystem::exists(path)) {
      std::fprintf(stderr, "the save failed with 7 and left the file\n");
      code = 1;
    }
    std::_Exit(code);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The workbook writer ends the process on an allocation that fails: under
// any limit the save is either made or refused with 7 (before the writer
// starts, or when it runs out writing the file, which then goes), and a
// limit with room enough saves the workbook.
TEST(Worksheet, SaveUnderAddressSpaceLimitsNeverEndsTheProcess) {
  if (testing::UnderAddressSanitizer())
    GTEST_SKIP() << "the sanitizer reserves more address space than the limits allow";
  // A name of this process's own: two runs of the suite at once (two
  // worktrees on one machine) would otherwise save to one file, and one
  // child would find the other's file beside its refusal.
  const auto path = std::filesystem::temp_directory_path() /
                    ("kovex_save_limits_" + std::to_string(getpid()) + ".xlsx");
  Worksheet ws;
  FillEveryKind(ws);
  std::string outcomes;
  for (size_t room = 0; room <= (size_t{16} << 20); room += size_t{1} << 20) {
    std::filesystem::remove(path);
    const int code = SaveWithRoom(ws, room, path.string());
    EXPECT_TRUE(code == 0 || code == 7) << (room >> 20) << " MiB: " << code;
    outcomes += code == 0 ? 's' : code == 7 ? '7' : '?';
  }
  EXPECT_EQ(outcomes.back(), 's') << outcomes;
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace kovex
