// The results of the formulas on an in-memory worksheet, as a spreadsheet
// program computes them, so that a saved workbook carries them: numbers,
// texts, references and ranges, arithmetic (+ - * / ^ %, signs), text joining
// (&), comparisons, and the functions SUM, SUMPRODUCT, IF, COUNTIF, RANK and
// REPT. A formula outside that, or whose result is an error or truth value,
// has no result here.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace kovex {

class Worksheet;

struct FormulaResult {
  bool is_text = false;
  double number = 0;
  std::string text;
  bool operator==(const FormulaResult&) const = default;
};

// A value met while evaluating: what a cell or an expression holds.
struct FormulaValue {
  enum Kind { Number, Text, Truth, Blank, Error, Unknown, Range } kind = Blank;
  double number = 0;                   // Number, Truth (1 or 0)
  std::string text;                    // Text; Error: its name ("#DIV/0!")
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;  // Range
};

// The deepest nesting of function calls in a formula text: 1 for "=SUM(A1)",
// 2 for "=IF(A1,SUM(B1),0)". A function call is a name directly followed by
// "("; texts in quotation marks are skipped. One pass, no recursion.
int FunctionNesting(const std::string& formula);

class FormulaResults {
 public:
  explicit FormulaResults(const Worksheet& sheet) : sheet_(sheet) {}
  // The result of the formula in the cell (row, col); none when the cell
  // holds no formula or the formula cannot be evaluated.
  std::optional<FormulaResult> Of(int row, int col);

  // What the cell holds for a formula that refers to it (a formula's value,
  // a number, a text or blank).
  FormulaValue CellValue(int row, int col);
  // One unit of work; false once the sheet's allowance is spent.
  bool Spend(long units);
  // One level deeper (a nested expression or a referenced formula); false,
  // entering nothing, at the nesting bound. Leave ends a level entered.
  bool Enter();
  void Leave();

 private:
  const Worksheet& sheet_;
  std::map<std::pair<int, int>, FormulaValue> memo_;
  std::map<std::pair<int, int>, bool> open_;  // formulas being evaluated (cycles)
  int depth_ = 0;                             // nesting levels entered
  long work_ = 0;
};

}  // namespace kovex
