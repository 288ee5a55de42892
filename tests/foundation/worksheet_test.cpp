#include "foundation/worksheet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/class_frame.h"
#include "server/dispatch.h"
#include "server/json_bridge.h"
#include "tests/test_support.h"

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

  CallOutcome failed =
      CallJson("kovex.ySheetProbe", "Label", nlohmann::ordered_json{{"text", {1, 2}}}, ws);
  CallOutcome copy = failed;
  SaveWorkbook(failed, *ws, "/nonexistent-dir/x.xlsx");
  EXPECT_EQ(failed.status, copy.status);
  EXPECT_EQ(failed.response, copy.response);
}

}  // namespace
}  // namespace kovex
