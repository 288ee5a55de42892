#include "foundation/formula_eval.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/worksheet.h"

namespace kovex {
namespace {

std::optional<FormulaResult> Number(double x) {
  return FormulaResult{false, x, ""};
}
std::optional<FormulaResult> Text(const std::string& s) {
  return FormulaResult{true, 0, s};
}

// A small sheet: numbers in A1:A4 (A3 blank), texts and a number in B1:B4,
// and the formula under test in D1.
TEST(FormulaResults, EvaluatesWhatTheSheetsWrite) {
  struct Case {
    const char* formula;
    std::optional<FormulaResult> want;
  } cases[] = {
      // References, arithmetic and text.
      {"=A1", Number(4)},
      {"=$A$2*2+A4/4-1", Number(5.5)},
      {"=-2^2+50%", Number(4.5)},
      {"=(A1+A2)*(A4-A1)", Number(36)},
      {"=A3", Number(0)},
      {"=A3+1", Number(1)},
      {"=\"a\"\"b\"&A1", Text("a\"b4")},
      {"=B3", Number(12)},
      {"=B3*2", Number(24)},
      // Functions.
      {"=SUM(A1:B4)", Number(4 + 2 + 10 + 12)},
      {"=SUM(A1,B3,3)", Number(19)},
      {"=SUMPRODUCT(A1:A4,A1:A4)", Number(16 + 4 + 100)},
      {"=IF(A1>3,\"big\",\"small\")", Text("big")},
      {"=IF(A3=\"\",\"\",1)", Text("")},
      {"=IF(A3=0,A3,1)", Number(0)},
      {"=IF(b1= \"MORE\",1,2)", Number(1)},
      {"=COUNTIF(B1:B4,\"More\")*9+COUNTIF(A1:A4,\">=4\")", Number(18 + 2)},
      {"=COUNTIF(A1:B4,\"\")", Number(1)},
      {"=COUNTIF(B1:B4,\"M*\")", Number(3)},
      {"=RANK(A1,A1:A4)", Number(2)},
      {"=RANK(A1,A1:A4,1)", Number(2)},
      {"=RANK(A2,A1:A4)", Number(3)},
      {"=REPT(\"ab\",2.9)", Text("abab")},
      {"=IF(A3=\"\",\"\",REPT(\"x\",A3*25))", Text("")},
      // Errors, unknown names, ranges as values, cycles: no result.
      {"=A1/A3", std::nullopt},
      {"=B1+1", std::nullopt},
      {"=RANK(5,A1:A4)", std::nullopt},
      {"=A1>2", std::nullopt},
      {"=AVERAGE(A1:A4)", std::nullopt},
      {"=A1:A4", std::nullopt},
      {"=SUM(A1:A4", std::nullopt},
      {"=D1+1", std::nullopt},
      {"=E1", std::nullopt},
      {"=REPT(\"x\",40000)", std::nullopt},
  };
  for (const Case& c : cases) {
    Worksheet ws;
    ws.SetValue("A1", "4");
    ws.SetValue("A2", "2");
    ws.SetValue("A4", "10");
    ws.SetValue("B1", "More");
    ws.SetValue("B2", "Much more");
    ws.SetValue("B3", "12");
    ws.SetValue("B4", "More");
    ws.SetValue("E1", "=D1");
    ws.SetValue("D1", c.formula);
    FormulaResults results(ws);
    EXPECT_EQ(results.Of(1, 4), c.want) << c.formula;
  }
  Worksheet ws;
  ws.SetValue("A1", "4");
  EXPECT_EQ(FormulaResults(ws).Of(1, 1), std::nullopt);  // a number, no formula
  EXPECT_EQ(FormulaResults(ws).Of(9, 9), std::nullopt);
}

// A long chain of references stops at the nesting bound instead of the
// stack's end; a range past the work allowance has no result.
TEST(FormulaResults, BoundedWork) {
  Worksheet ws;
  ws.SetValue("A1", "1");
  for (int r = 2; r <= 5000; ++r)
    ws.SetValue("A" + std::to_string(r), "=A" + std::to_string(r - 1) + "+1");
  EXPECT_EQ(FormulaResults(ws).Of(50, 1), Number(50));
  EXPECT_EQ(FormulaResults(ws).Of(5000, 1), std::nullopt);
  ws.SetValue("B1", "=SUM(C1:IV65536)");
  EXPECT_EQ(FormulaResults(ws).Of(1, 2), std::nullopt);
  ws.SetValue("B2", "=SUM(C1:D100)");
  EXPECT_EQ(FormulaResults(ws).Of(2, 2), Number(0));
}

// Nesting, of parentheses, signs, function calls and references to other
// formulas together, stops at a bound well inside the stack: the formula has
// no result instead of overrunning it.
TEST(FormulaResults, DeepNestingHasNoResult) {
  auto nested = [](const std::string& open, int n, const std::string& inner) {
    std::string f = "=";
    for (int k = 0; k < n; ++k)
      f += open;
    f += inner;
    if (open.back() == '(') f += std::string(static_cast<size_t>(n), ')');
    return f;
  };
  struct Case {
    std::string formula;
    std::optional<FormulaResult> want;
  } cases[] = {
      {nested("(", 200, "1"), Number(1)},
      {nested("-", 201, "1"), Number(-1)},
      {nested("SUM(", 64, "A1"), Number(4)},
      {nested("(", 4000, "1"), std::nullopt},
      {nested("-", 40000, "1"), std::nullopt},
      {nested("+", 40000, "1"), std::nullopt},
      {nested("SUM(", 20000, "1"), std::nullopt},
      {nested("IF(1,", 20000, "1"), std::nullopt},
      {"=1+" + nested("(", 4000, "1").substr(1) + "+2", std::nullopt},
  };
  for (const Case& c : cases) {
    Worksheet ws;
    ws.SetValue("A1", "4");
    ws.SetValue("B1", c.formula);
    EXPECT_EQ(FormulaResults(ws).Of(1, 2), c.want) << c.formula.substr(0, 20);
  }
  // A chain of references whose every link nests too: the levels add up.
  Worksheet ws;
  ws.SetValue("A1", "1");
  for (int r = 2; r <= 150; ++r)
    ws.SetValue("A" + std::to_string(r), nested("(", 250, "A" + std::to_string(r - 1)));
  EXPECT_EQ(FormulaResults(ws).Of(150, 1), std::nullopt);
  EXPECT_EQ(FormulaResults(ws).Of(2, 1), Number(1));
}

TEST(FormulaResults, FunctionNestingCountsCallsOnly) {
  struct {
    const char* formula;
    int depth;
  } cases[] = {
      {"=1+2", 0},
      {"=((1))", 0},
      {"=SUM(A1)", 1},
      {"=IF(A1,SUM(B1),0)", 2},
      {"=SUM((1),(SUM(2)))", 2},
      {"=\"SUM(SUM(\"&SUM(1)", 1},
      {"='a(b''s'!A1+SUM(1)", 1},
      {"=SUM(1)))+SUM(SUM(1", 2},
      {"=_xlfn.STDEV.S(A1:A4)", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FunctionNesting(c.formula), c.depth) << c.formula;
}

}  // namespace
}  // namespace kovex
