// The house of quality.
#include <string>

#include "templates/sheet_steps.h"
#include "templates/yTemplate.h"

namespace kovex {

using tpl::At;
using tpl::Col;
using tpl::For;
using tpl::N16;
using tpl::Rect;
using tpl::Step;
using tpl::T;

void yTemplate::drawQFD(int16_t NC, int16_t nr, bool roomD, bool roomE, bool roomF) {
  // The pointer is null when nothing or a non-worksheet is bound; For then never stops early for a
  // full sheet and runs to its bounds.
  const Worksheet* bound = dynamic_cast<const Worksheet*>(TemplateWS.get());
  // Layout (c, r): columns A-D labels and priority, CTQ k in 2k+3 and 2k+4,
  // importance in 2NC+5, benchmarking 2NC+6 to 2NC+10; roof rows 1 to NC,
  // titles NC+1 to NC+3, goal NC+4, requirements NC+5 to NC+nr+4, then the
  // importance, unit, target and difficulty rows.
  const N16 nc(NC), n(nr);
  // The helpers are lambdas, so every address is computed inside the step that uses it and an
  // overflow fails only that step. With NC = 3 and nr = 5: C2(4) = 10 (J), R(1) = 4, RN(8) = 16.
  auto C2 = [&](int add) { return N16(2) * nc + add; };  // column 2NC + add
  auto R = [&](int add) { return nc + add; };            // row NC + add
  auto RN = [&](int add) { return nc + n + add; };       // row NC + nr + add
  // merge takes a lambda rather than a text, so that building the range is part of the step.
  auto merge = [&](auto&& range) { Step([&] { Sheet().SetMergeCells(range(), true); }); };
  auto align = [&](auto&& range, int h, int v, bool text) {
    // Obtaining the block is a step of its own; without it its settings fail.
    std::string b;
    // The range is built and parsed and the sheet is resolved once; got is false if any of these
    // fails, and then no setting is attempted.
    const bool got = Resume([&] {
      b = range();
      Worksheet::ParseAddress(b);
      Sheet();
    });
    auto set = [&](auto&& f) {
      if (got) Step(f);
    };
    if (text) set([&] { Sheet().SetNumberFormat(b, "@"); });
    set([&] { Sheet().SetHorizontalAlignment(b, h); });
    set([&] { Sheet().SetVerticalAlignment(b, v); });
  };

  // Base format of the first 500 rows.
  Step([&] {
    bool bold = false, wrap = true;
    std::string h = "Left", v = "Top";
    // The whole block gets Arial 8 aligned top-left, with no fill and no outline, before the
    // labels overwrite parts of it.
    SuperFormat(TemplateWS, "A1:IV500", false, -1, 8, bold, h, v, wrap, "");
  });

  // Merges.
  merge([&] { return Rect(1, R(1), 3, R(3)); });
  merge([&] { return Rect(4, R(1), 4, R(3)); });
  merge([&] { return Rect(1, R(4), 3, R(4)); });
  merge([&] { return Rect(1, R(5), 1, RN(4)); });
  merge([&] { return Rect(1, RN(5), 3, RN(5)); });
  merge([&] { return Rect(5, R(1), C2(4), R(1)); });
  For(
      1, [&] { return nc; }, bound,
      [&](N16 k) {
        // 2k + 4 is the right column of CTQ k; once it is past 256, every later k is too, so the
        // loop ends.
        if (!tpl::OnSheet(2L * k.v + 4)) return false;
        auto pair = [&](N16 r) {
          merge([&] { return Rect(N16(2) * k + 3, r, N16(2) * k + 4, r); });
        };
        for (int add : {2, 3, 4})
          Step([&] { pair(R(add)); });
        // Each CTQ's pair of columns is merged in every row from its title down through the
        // difficulty row.
        For([&] { return R(5); }, [&] { return RN(8); }, bound, [&](N16 r) { pair(r); });
        return true;
      });
  merge([&] { return Rect(C2(5), R(1), C2(5), R(3)); });
  merge([&] { return Rect(C2(6), R(1), C2(10), R(1)); });
  merge([&] { return Rect(C2(6), R(2), C2(10), R(3)); });
  for (int add : {6, 7, 8})
    merge([&] { return Rect(1, RN(add), 3, RN(add)); });
  // The roof: CTQs j and j + d meet in row NC + 1 - d.
  auto roof = [&](auto&& each) {
    For(
        1, [&] { return nc; }, bound,
        [&](N16 d) {
          if (!tpl::OnSheet(2L + d.v + 4)) return false;
          For(
              1, [&] { return nc - d; }, bound,
              [&](N16 j) {
                // The roof cell of CTQs j and j + d spans columns 2j + d + 3 and 2j + d + 4. With
                // NC = 3, d = 1, j = 1 gives F:G in row 3, between CTQ 1 (E:F) and CTQ 2 (G:H); d
                // = 2, j = 1 gives G:H in row 2, halfway between CTQ 1 and CTQ 3 (I:J).
                if (!tpl::OnSheet(2L * j.v + d.v + 4)) return false;
                each([&] {
                  return Rect(N16(2) * j + d + 3, nc + 1 - d, N16(2) * j + d + 4, nc + 1 - d);
                });
                return true;
              });
          return true;
        });
  };
  // The cell action is passed in, so the same walk serves both these merges and the later lists,
  // borders and alignment.
  roof([&](auto&& cell) { merge(cell); });

  // Widths and heights.
  Step([&] { Sheet().SetColumnWidth("A:B", 3.57); });
  Step([&] { Sheet().SetColumnWidth("C:C", 27.86); });
  Step([&] { Sheet().SetColumnWidth("D:D", 5); });
  // E through column 2NC + 6 are made narrow first; the next two steps then override the
  // importance and benchmarking columns, so this order is needed.
  Step([&] { Sheet().SetColumnWidth("E:" + Col(C2(6)), 1.43); });
  Step([&] { Sheet().SetColumnWidth(Col(C2(5)) + ":" + Col(C2(5)), 5); });
  Step([&] { Sheet().SetColumnWidth(Col(C2(6)) + ":" + Col(C2(10)), 3.57); });
  // Every row gets 18 first, and the four calls below then override single rows (NC = 3: row 6
  // becomes 195).
  Step([&] { Sheet().SetRowHeight("1:65536", 18); });
  auto height = [&](auto&& row, double h) {
    Step([&] { Sheet().SetRowHeight(T(row()) + ":" + T(row()), h); });
  };
  height([&] { return R(3); }, 195);
  height([&] { return R(4); }, 30);
  height([&] { return RN(5); }, 30);
  height([&] { return RN(6); }, 63);

  // Labels in Arial 10 with an outline.
  auto label = [&](auto&& range, const std::string& text, const char* h, const char* v,
                   bool rotate) {
    // Going through Format gives every label an outline and wrapping; the rotation is a separate
    // step, so it still applies when the text step fails.
    Step([&] { Format(range(), -1, 10, false, h, v, text); });
    if (rotate) Step([&] { Sheet().SetOrientation(range(), 90); });
  };
  label([&] { return Rect(1, R(4), 3, R(4)); }, "Goal", "Left", "Center", false);
  label([&] { return Rect(1, R(5), 1, RN(4)); }, "VOC", "Center", "Center", true);
  label([&] { return Rect(2, R(5), 2, RN(4)); }, "", "Center", "Center", true);
  For(
      1, [&] { return n; }, bound,
      [&](N16 i) {
        // Requirement i is in column C, row NC + 4 + i: with NC = 3, "VOC 1" goes in C8.
        label([&] { return At(3, R(4) + i); }, "VOC " + T(i), "Left", "Center", false);
      });
  label([&] { return Rect(1, RN(5), 3, RN(5)); }, "Importance", "Left", "Center", false);
  label([&] { return Rect(1, RN(6), 3, RN(6)); }, "Unit", "Left", "Center", false);
  label([&] { return Rect(1, RN(7), 3, RN(7)); }, "Target", "Left", "Center", false);
  label([&] { return Rect(1, RN(8), 3, RN(8)); }, "Difficulty Rating", "Left", "Center", false);
  label([&] { return Rect(5, R(1), C2(4), R(1)); }, "CTQ", "Center", "Center", false);
  label([&] { return Rect(5, R(2), C2(4), R(2)); }, "", "Center", "Center", false);
  label([&] { return Rect(4, R(1), 4, R(3)); }, "Priority", "Center", "Bottom", true);
  For(
      1, [&] { return nc; }, bound,
      [&](N16 k) {
        if (!tpl::OnSheet(2L * k.v + 4)) return false;
        label([&] { return Rect(N16(2) * k + 3, R(3), N16(2) * k + 4, R(3)); }, "CTQ" + T(k),
              "Center", "Bottom", true);
        return true;
      });
  label([&] { return Rect(C2(5), R(1), C2(5), R(3)); }, "Importance", "Center", "Bottom", true);
  label([&] { return Rect(C2(6), R(1), C2(10), R(1)); }, "Benchmarking", "Center", "Center", false);
  label([&] { return At(C2(6), R(2)); }, "Company   |   Symbol", "Left", "Top", false);
  for (int s = 1; s <= 5; ++s)
    label([&] { return At(C2(5) + s, R(4)); }, std::to_string(s), "Center", "Center", false);

  // Unit and target cells turned.
  For(
      1, [&] { return nc; }, bound,
      [&](N16 k) {
        if (!tpl::OnSheet(2L * k.v + 4)) return false;
        Step([&] {
          Sheet().SetOrientation(Rect(N16(2) * k + 3, RN(6), N16(2) * k + 4, RN(7)), 90);
        });
        return true;
      });
  // Importance of each requirement and of each CTQ.
  For(
      1, [&] { return n; }, bound,
      [&](N16 i) {
        // The checked column, 2NC + 5, does not depend on i, so the loop either writes every row
        // or stops at once.
        if (!tpl::OnSheet(2L * nc.v + 5)) return false;
        Step([&] {
          const std::string r = T(R(4) + i);
          // Row importance is the matrix row sum times the priority in D: with NC = 3, row 8 gets
          // "=SUM(E8:J8)*D8" in K8.
          Sheet().SetValue(At(C2(5), R(4) + i), "=SUM(E" + r + ":" + Col(C2(4)) + r + ")*D" + r);
        });
        return true;
      });
  For(
      1, [&] { return nc; }, bound,
      [&](N16 k) {
        if (!tpl::OnSheet(2L * k.v + 3)) return false;
        Step([&] {
          const std::string x = Col(N16(2) * k + 3), top = T(R(5)), end = T(RN(4));
          // With NC = 3 and nr = 5, CTQ 1 gets "=SUMPRODUCT(D8:D12,E8:E12)" in E13; each CTQ
          // weights its column by the requirement priorities.
          Sheet().SetValue(At(N16(2) * k + 3, RN(5)), "=SUMPRODUCT(D" + top + ":D" + end + "," + x +
                                                          top + ":" + x + end + ")");
        });
        return true;
      });

  // Lists: the matrix, the goal row, the roof.
  Step([&] { List(Rect(5, R(5), C2(4), RN(4)), "1,3,9"); });
  Step([&] { List(Rect(5, R(4), C2(4), R(4)), "\u25B2", "O", "\u25BC"); });
  roof([&](auto&& cell) {
    // Each roof cell gets the four-choice list, a plain outline with no inside lines, and text
    // format, centred.
    Step([&] { List(cell(), "++,+,-,--"); });
    Step([&] { Superborder(TemplateWS, cell(), -1, false); });
    align(cell, xl::kCenter, xl::kCenter, true);
  });

  // Grid, alignment of the blocks, fills (after the grid, which clears them).
  Step([&] { Superborder(TemplateWS, Rect(1, R(1), C2(4), RN(8)), -1, true); });
  Step([&] { Superborder(TemplateWS, Rect(C2(5), R(1), C2(10), RN(4)), -1, true); });
  align([&] { return Rect(4, R(4), C2(10), RN(8)); }, xl::kCenter, xl::kCenter, false);
  // This block lies inside the centred block above and comes after it, so its bottom alignment
  // takes effect.
  align([&] { return Rect(5, RN(6), C2(4), RN(7)); }, xl::kCenter, xl::kBottom, false);
  Step([&] { Superborder(TemplateWS, At(4, R(4)), 15, false); });
  Step([&] { Superborder(TemplateWS, Rect(4, RN(5), 4, RN(8)), 15, false); });
  Step([&] { Superborder(TemplateWS, At(C2(5), R(4)), 15, false); });

  // Rooms taken out; the second deletion uses the rows as built.
  if (!roomD)
    Step([&] { Sheet().DeleteColumns(Col(C2(6)) + ":" + Col(C2(10)), xl::kShiftToLeft); });
  // The unit, target and difficulty rows are removed before the roof, because removing rows 1 to
  // NC first would move them up by NC.
  if (!roomE) Step([&] { Sheet().DeleteRows(T(RN(6)) + ":" + T(RN(8)), xl::kShiftUp); });
  if (!roomF) Step([&] { Sheet().DeleteRows("1:" + T(nc), xl::kShiftUp); });
}

}  // namespace kovex
