// The cause-and-effect matrix, the pairwise comparison and the Pugh matrix.
#include <string>

#include "templates/sheet_steps.h"
#include "templates/yTemplate.h"

namespace kovex {

using tpl::For;
using tpl::G;
using tpl::N16;
using tpl::Step;
using tpl::T;

namespace {

// A text constant inside a formula.
std::string Q(const std::string& s) {
  // Q("") gives the two-quote empty text used in the formulas.
  return "\"" + s + "\"";
}

// Thin continuous lines between all the cells of range(), each setting a
// step of its own.
template <class SheetF, class RangeF>
void ThinInsideLines(SheetF&& sheet, RangeF&& range) {
  // Each setting for each direction is its own step and rebuilds the range, so an overflow or a
  // refusal affects only that setting.
  for (int edge : {xl::kInsideVertical, xl::kInsideHorizontal}) {
    Step([&] { sheet().SetBorderLineStyle(range(), edge, xl::kContinuous); });
    Step([&] { sheet().SetBorderWeight(range(), edge, xl::kThin); });
  }
}

}  // namespace

void yTemplate::drawCNEM(int16_t NC, int16_t nr) {
  const Worksheet* bound = dynamic_cast<const Worksheet*>(TemplateWS.get());
  // S the last output column, T the total column, L the last row.
  auto S = [&] { return G(NC); };
  auto Tc = [&] { return G(N16(NC) + 1); };
  auto L = [&] { return T(N16(nr) + 3); };

  Step([&] { Sheet().SetColumnWidth("A:A", 25); });
  Step([&] { Sheet().SetColumnWidth("B:" + S(), 5.43); });
  Step([&] { Sheet().SetColumnWidth(Tc() + ":" + Tc(), 11.57); });
  Step([&] { Sheet().SetRowHeight("1:1", 108.75); });
  Step([&] { Sheet().SetRowHeight("2:" + L(), 18.75); });
  // The header-row step for B to the total column comes last and overrides the centred vertical
  // alignment set just before it for row 1.
  Step([&] { Format("A1:A" + L(), -1, 10, false, "Left", "Top"); });
  Step([&] { Format("B1:" + Tc() + L(), -1, 10, false, "Center", "Center"); });
  Step([&] { Format("B1:" + Tc() + "1", -1, 10, false, "Center", "Bottom"); });
  ThinInsideLines([&]() -> Worksheet& { return Sheet(); }, [&] { return "A1:" + Tc() + L(); });
  // The output columns' row 3 becomes one "Correlation Scores" cell, and the total column's rows 1
  // and 2 hold the instruction text.
  Step([&] { Sheet().SetMergeCells("B3:" + S() + "3", true); });
  Step([&] { Sheet().SetMergeCells(Tc() + "1:" + Tc() + "2", true); });
  // The headers use fill index 44 in bold, and the instruction cell uses index 15 at size 8; fills
  // are only passed through.
  Step([&] { Format("A1", 44, 10, true, "Left", "Center", "Process Output"); });
  Step([&] { Format("A2", 44, 10, true, "Left", "Center", "Importance to Customer"); });
  Step([&] { Format("A3", 44, 10, true, "Left", "Center", "Process Step / Input"); });
  Step([&] { Format("B3", 44, 10, true, "Center", "Center", "Correlation Scores"); });
  Step([&] { Format(Tc() + "3", 44, 10, true, "Center", "Center", "Total"); });
  Step([&] {
    Format(Tc() + "1", 15, 8, false, "Center", "Top",
           "To add a column, select the last 'Process Output' column, right-click and select "
           "insert.  To add a row, copy and paste from any 'Process Step / Input' row.");
  });
  Step([&] { Comment("A1", "Enter the key output of the target process. (Right)", 36); });
  Step([&] {
    Comment("A2",
            "Enter a rating of how important  each process output is to the customer. (Right)",
            50.25);
  });
  Step([&] { Comment("A3", "Enter the process step or input. (Below)", 28.5); });
  Step([&] {
    Comment("B3",
            "Enter the correlation scores between the process step or input and the process "
            "output.  Use a high score to indicate a key process step or input to the process "
            "output. (Below)",
            93.75);
  });
  Step([&] {
    Comment(Tc() + "3",
            "Total score for the process step or input.  A process step or input with high total "
            "score is an important factor to the process.",
            72);
  });
  // The three values are joined into the list "1,3,9".
  Step([&] { List("B4:" + S() + L(), "1", "3", "9"); });
  Step([&] { Sheet().SetOrientation("B1:" + S() + "1", 90); });
  For(
      4, [&] { return N16(nr) + 3; }, bound,
      [&](N16 r) {
        // The total column is column NC + 2; once it is past 256, every row would fail, so the
        // loop ends.
        if (!tpl::OnSheet(NC + 2L)) return false;
        Step([&] {
          // With NC = 4, row 4 gets "=SUMPRODUCT(B4:E4,B2:E2)" in F4, the row's scores weighted by
          // the importance row.
          Sheet().SetValue(Tc() + T(r),
                           "=SUMPRODUCT(B" + T(r) + ":" + S() + T(r) + ",B2:" + S() + "2)");
        });
        return true;
      });
}

void yTemplate::drawPairwise(int16_t NP) {
  const Worksheet* bound = dynamic_cast<const Worksheet*>(TemplateWS.get());
  // Factor i sits in row i + 1 and column i + 1. With NP = 3: rows 2 to 4 and columns B to D,
  // priority E, percentage F, rank G, chart H.
  const N16 np(NP);
  // P priority, Q percentage, then the rank and chart columns.
  auto P = [&] { return G(np + 1); };
  auto Qc = [&] { return G(np + 2); };
  auto Rank = [&] { return G(np + 3); };
  auto Chart = [&] { return G(np + 4); };
  // The answer order sets the weights used in the priority formula: 9, 3, 1, 1/3 and 1/9.
  const std::string answers[] = {"Much more", "More", "Equal", "Less", "Much less"};

  Step([&] { Sheet().SetColumnWidth("A:A", 20.71); });
  Step([&] { Sheet().SetColumnWidth("B:" + Rank(), 9); });
  Step([&] { Sheet().SetColumnWidth(Chart() + ":" + Chart(), 27.86); });
  Step([&] { Sheet().SetRowHeight("1:1", 112.5); });
  Step([&] { Sheet().SetRowHeight("2:" + T(np + 1), 18.75); });
  Step([&] { Format("A1", -1, 8, true, "Left", "Bottom", "Factors"); });
  For(
      1, [&] { return np; }, bound,
      [&](N16 i) {
        Step([&] { Format("A" + T(i + 1), 36, 8, true, "Left", "Center", "Factor " + T(i)); });
        // The column header is a formula pointing at the factor's row label, so renaming a factor
        // renames its column too.
        Step([&] { Format(G(i) + "1", -1, 8, true, "Center", "Bottom", "=A" + T(i + 1)); });
        Step([&] { Sheet().SetOrientation(G(i) + "1", 90); });
      });
  Step([&] { Format(P() + "1", -1, 8, true, "Center", "Bottom", "Priority"); });
  Step([&] { Format(Qc() + "1", -1, 8, true, "Center", "Bottom", "Priority%"); });
  Step([&] { Format(Rank() + "1", -1, 8, true, "Center", "Bottom", "Rank"); });
  Step([&] { Format(Chart() + "1", -1, 8, true, "Left", "Bottom", "Chart"); });

  For(
      1, [&] { return np; }, bound,
      [&](N16 i) {
        std::string r;
        // If the row text overflows, the whole of row i is skipped; the body returns nothing, so
        // the loop goes on with the next i.
        if (!Resume([&] { r = T(i + 1); })) return;
        // The diagonal cell, where a factor meets itself, gets fill index 1 and no text.
        Step([&] { Format(G(i) + r, 1, 8, false, "Center", "Center"); });
        // Row i's inputs to the left of the diagonal, each mirrored above it.
        For(
            1, [&] { return i - 1; }, bound,
            [&](N16 j) {
              // Row i's inputs lie in columns 2 to i, left of the diagonal; the walk ends at the
              // first column past IV.
              if (!tpl::OnSheet(j.v + 1L)) return false;
              Step([&] { Format(G(j) + r, 36, 8, false, "Center", "Center"); });
              Step([&] { List(G(j) + r, "Much more, More, Equal, Less, Much less"); });
              // The mirror lies in column i: none past IV.
              if (tpl::OnSheet(i.v + 1L))
                Step([&] {
                  const std::string in = G(j) + r;
                  // "Much more" mirrors to "Much less", "More" to "Less" and "Equal" to itself,
                  // and anything else gives empty text. With i = 2 and j = 1, the input B3 is
                  // mirrored into C2.
                  const std::string mirror =
                      "=IF(" + in + "=" + Q("Much more") + "," + Q("Much less") + ",IF(" + in +
                      "= " + Q("More") + "," + Q("Less") + ",IF(" + in + "=" + Q("Equal") + "," +
                      Q("Equal") + ",IF(" + in + "=" + Q("Less") + "," + Q("More") + ",IF(" + in +
                      "=" + Q("Much less") + "," + Q("Much more") + "," + Q("") + ")))))";
                  Format(G(i) + T(j + 1), 15, 8, false, "Center", "Center", mirror);
                });
              return true;
            });
        Step([&] {
          const std::string row = "B" + r + ":" + G(np) + r;
          // The priority counts the answers in the row from B to the last factor column with
          // weights 9, 3, 1, 1/3 and 1/9: one "Much more" and one "Less" give 9.33.
          const std::string priority = "=COUNTIF(" + row + "," + Q(answers[0]) + ")*9+COUNTIF(" +
                                       row + "," + Q(answers[1]) + ")*3+COUNTIF(" + row + "," +
                                       Q(answers[2]) + ")*1+COUNTIF(" + row + "," + Q(answers[3]) +
                                       ")/3+COUNTIF(" + row + "," + Q(answers[4]) + ")/9";
          Format(P() + r, -1, 8, false, "Center", "Center", priority);
          Sheet().SetNumberFormat(P() + r, "0.00");
        });
        Step([&] {
          // The share is the row's priority over the sum of all priorities; when that sum is 0 the
          // cell shows empty text.
          const std::string all = P() + "2" + ":" + P() + T(np + 1);
          Format(Qc() + r, -1, 8, false, "Center", "Center",
                 "=IF(SUM(" + all + ")>0," + P() + r + "/SUM(" + all + ")" + "," + Q("") + ")");
          Sheet().SetNumberFormat(Qc() + r, "0.00%");
        });
        Step([&] {
          // RANK is given no order argument, so rank 1 goes to the highest priority.
          Format(Rank() + r, -1, 8, false, "Center", "Center",
                 "=RANK(" + P() + r + "," + P() + "2" + ":" + P() + T(np + 1) + ")");
        });
        Step([&] {
          // The bar repeats one character share × 25 times: 40% gives 10. An empty share gives an
          // empty bar.
          Format(Chart() + r, -1, 8, false, "Left", "Center",
                 "=IF(" + Qc() + r + "=" + Q("") + "," + Q("") + "," + "REPT(" + Q("\u2588") + "," +
                     Qc() + r + "*25))");
          Sheet().SetFontColorIndex(Chart() + r, 5);
        });
      });
}

void yTemplate::drawPugh(int16_t NC, int16_t nr) {
  const Worksheet* bound = dynamic_cast<const Worksheet*>(TemplateWS.get());
  // Z the last alternative column; criteria rows 3 to nr + 2, net scores in N.
  auto Z = [&] { return G(N16(NC) + 2); };
  auto Last = [&] { return T(N16(nr) + 2); };
  auto N = [&] { return T(N16(nr) + 3); };

  Step([&] { Sheet().SetColumnWidth("A:A", 30.14); });
  Step([&] { Sheet().SetColumnWidth("B:B", 12.29); });
  Step([&] { Sheet().SetColumnWidth("C:C", 9.43); });
  Step([&] { Sheet().SetColumnWidth("D:" + Z(), 7.14); });
  Step([&] { Format("A1:A" + Last(), -1, 8, false, "Left", "Top"); });
  Step([&] { Format("B1:" + Z() + Last(), -1, 8, false, "Center", "Top"); });
  Step([&] { Format("D2:" + Z() + "2", -1, 8, false, "Center", "Bottom"); });
  ThinInsideLines([&]() -> Worksheet& { return Sheet(); }, [&] { return "A1:" + Z() + Last(); });
  // C1 and C2 stay separate, so "Baseline" sits above "Current Solution".
  Step([&] { Sheet().SetMergeCells("A1:A2", true); });
  Step([&] { Sheet().SetMergeCells("B1:B2", true); });
  Step([&] { Sheet().SetMergeCells("D1:" + Z() + "1", true); });
  Step([&] { Sheet().SetRowHeight("1:" + N(), 18.75); });
  Step([&] { Sheet().SetRowHeight("2:2", 83.25); });
  Step([&] { Format("A1", 44, 8, true, "Left", "Bottom", "CTQ or Criteria"); });
  Step([&] {
    Format("B1", 44, 8, true, "Center", "Bottom", "CTQ or Criteria Priority (Optional)");
  });
  Step([&] { Format("C1", 44, 8, true, "Center", "Bottom", "Baseline"); });
  Step([&] { Format("C2", 44, 8, true, "Center", "Bottom", "Current Solution"); });
  Step([&] { Format("D1", 44, 8, true, "Center", "Bottom", "Alternative Solution"); });
  // Every criterion row starts with priority 1 and the baseline mark "S".
  For(
      3, [&] { return N16(nr) + 2; }, bound,
      [&](N16 k) {
        Step([&] { Format("B" + T(k), -1, 8, false, "Center", "Center", "=1"); });
        Step([&] { Format("C" + T(k), 15, 8, false, "Center", "Center", "S"); });
      });
  Step([&] { Sheet().SetOrientation("D2:" + Z() + "2", 90); });
  For(
      1, [&] { return N16(NC); }, bound,
      [&](N16 m) {
        // Alternative m is in column m + 3 (G(m + 2)); the loop ends at the first one past IV.
        if (!tpl::OnSheet(m.v + 3L)) return false;
        Step([&] {
          const std::string c = G(m + 2);
          // With nr = 4, the first alternative gets "=SUMPRODUCT(D3:D6,B3:B6)" in D7.
          Sheet().SetValue(c + N(),
                           "=SUMPRODUCT(" + c + "3:" + c + Last() + ",B3:B" + Last() + ")");
        });
        return true;
      });
  Step([&] { Format("B" + N(), 15, 8, true, "Center", "Center", "Net Score"); });
  // The baseline's net score is fixed at 0, so each alternative's score is read against zero.
  Step([&] { Format("C" + N(), 15, 8, true, "Center", "Center", "=0"); });
  // Format writes no value when the text is empty, so the net-score formulas written above survive
  // this step.
  Step([&] { Format("D" + N() + ":" + Z() + N(), 36, 8, true, "Center", "Center"); });
  Step([&] { List("D3:" + Z() + Last(), "-9,-3,0,3,9"); });
  Step([&] {
    Comment("A1", "Enter the CTQ or criteria used to compare the solutions. (Below)", 36);
  });
  Step([&] {
    Comment("B1",
            "Enter the CTQ or criteria priority index.  An important CTQ or criteria should have "
            "a higher priority index. (Below)",
            64.5);
  });
  Step([&] {
    Comment("B" + N(),
            "Shows the net score for each alternative solution.  An alternative solution with "
            "high positive outperforms the current solution. (Right)",
            72);
  });
  Step([&] {
    Comment("D1",
            "Enter the alternative solutions and select its effectiveness relative to the current "
            "solution. (Below)",
            61.5);
  });
}

}  // namespace kovex
