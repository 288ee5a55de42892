// Main-effects, interaction and cube plots of a factorial experiment.
// Expected means: tests/doe/factorial_plots_ref.R.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "doe/yFactorial.h"
#include "foundation/constants.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using kovex::testing::ErrorOf;
using Texts = std::vector<std::string>;
using Nums = std::vector<double>;
// Shorthand for the marker the plot outputs put in cells with no value; ExpectNear compares it
// exactly rather than within a tolerance.
constexpr double M = MissingValue;

// The inputs of one yFactorial call: responses, centre marks (1 for a factorial run in these
// cases), the text settings with one row per run and one column per factor, and each factor's
// name, low text and high text.
struct Runs {
  Array<double> dy, dc;
  Array<std::string> dx, name, low, high;
};

Runs Make(const std::vector<Texts>& settings, const Nums& y, const Nums& c, const Texts& names,
          const Texts& lo, const Texts& hi) {
  Runs r;
  r.dy = Array<double>::From(y);
  r.dc = Array<double>::From(c);
  r.dx = Array<std::string>::FromRows(settings);
  r.name = Array<std::string>::From(names);
  r.low = Array<std::string>::From(lo);
  r.high = Array<std::string>::From(hi);
  return r;
}

// Temp (numeric 10 / 20) and Tool (text p / q): four factorial runs and two
// centre runs.
Runs TempTool() {
  // Worked means: Temp 10 gives (8 + 9) / 2 = 8.5 and 20 gives (12 + 15) / 2 = 13.5; Tool p gives
  // 10 and q 12; all six runs average 71 / 6.
  return Make({{"10", "p"}, {"20", "p"}, {"10", "q"}, {"20", "q"}, {"15", "p"}, {"15", "q"}},
              {8, 12, 9, 15, 13, 14}, {1, 1, 1, 1, 0, 0}, {"Temp", "Tool"}, {"10", "p"},
              {"20", "q"});
}

// Arrays are read 1-based from position from; cells expected as M must be exactly M, the rest must
// agree to 1e-12 relative, with an absolute floor of 1e-12 near zero.
void ExpectNear(const Array<double>& a, const Nums& e, long from = 1) {
  for (size_t i = 0; i < e.size(); ++i) {
    const double v = a(from + static_cast<long>(i));
    if (e[i] == M)
      EXPECT_EQ(v, M) << "position " << from + static_cast<long>(i);
    else
      EXPECT_NEAR(v, e[i], 1e-12 * std::max(1.0, std::fabs(e[i])))
          << "position " << from + static_cast<long>(i);
  }
}

// Holds the outputs across the call, so a test can seed them and see whether a failing call leaves
// them alone.
struct Main {
  Array<std::string> x, xm;
  Array<double> y, yc, ym;
  void Run(Runs& r) {
    yFactorial f;
    f.MainEffectsOutput(r.dy, r.dx, r.dc, r.name, r.low, r.high, x, y, yc, xm, ym);
  }
};

TEST(MainEffectsOutput, FactorialAndCentreMeans) {
  Runs r = TempTool();
  Main m;
  m.Run(r);
  // Three slots per factor: low text, blank, high text. y has M in the middle slot; yc holds the
  // centre runs' means under the low or high text they match, or in the middle slot when they
  // match neither, as the 15 runs do for Temp.
  EXPECT_EQ(m.x.values(), (Texts{"10", "", "20", "p", "", "q"}));
  ExpectNear(m.y, {8.5, M, 13.5, 10, M, 12});
  ExpectNear(m.yc, {M, 13.5, M, 13, M, 14});
  EXPECT_EQ(m.xm.values(), (Texts{"Temp", "Tool"}));
  ExpectNear(m.ym, {11.8333333333333, 11.8333333333333});

  struct Edge {
    const char* what;
    std::function<void(Runs&)> change;
    Nums y, yc;
  };
  const std::vector<Edge> edges = {
      {"no centre point",
       [](Runs& r) {
         // With every run marked factorial, Tool p averages (8 + 12 + 13) / 3 = 11 and q (9 + 15 +
         // 14) / 3 = 12.67, and yc is M throughout.
         r.dc = Array<double>::Of({1, 1, 1, 1, 1, 1});
       },
       // The (15, .) runs match no Temp text; for Tool they are factorial runs.
       {8.5, M, 13.5, 11, M, 12.6666666666667},
       {M, M, M, M, M, M}},
      {"dc 0.999 marks a centre run",
       [](Runs& r) { r.dc(1) = 0.999; },
       {9, M, 13.5, 12, M, 12},
       {8, 13.5, M, 10.5, M, 14}},
      {"low text equal to high",
       [](Runs& r) {
         // The runs at 10 then match neither text, so the low slot is M, while the runs at 20
         // still give 13.5 on the high side.
         r.low(1) = "20";
         r.high(1) = "20";
       },
       {M, M, 13.5, 10, M, 12},
       {M, 13.5, M, 13, M, 14}},
      {"case and blanks do not match",
       [](Runs& r) {
         // Run 2 now reads P and run 3 reads "q ", matching neither p nor q, so Tool p keeps only
         // run 1 (8) and q only run 4 (15).
         r.dx(2, 2) = "P";
         r.dx(3, 2) = "q ";
       },
       {8.5, M, 13.5, 8, M, 15},
       {M, 13.5, M, 13, M, 14}},
  };
  // Each edge starts from a fresh TempTool. In the 0.999 edge, run 1 counts as a centre run, so
  // Temp low is 9 alone, its yc low slot is 8, and Tool p's centre mean becomes (8 + 13) / 2 =
  // 10.5.
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.what);
    Runs s = TempTool();
    e.change(s);
    Main me;
    me.Run(s);
    ExpectNear(me.y, e.y);
    ExpectNear(me.yc, e.yc);
  }
  // More names than columns: the extra positions keep "" and 0.
  Runs wide = TempTool();
  // A third name with only two setting columns; its cells, checked at x(9), y(9), xm(3) and ym(3),
  // keep "" and 0 rather than M.
  wide.name = Array<std::string>::Of({"Temp", "Tool", "Extra"});
  Main mw;
  mw.Run(wide);
  EXPECT_EQ(mw.x(9), "");
  EXPECT_EQ(mw.y(9), 0);
  EXPECT_EQ(mw.xm(3), "");
  EXPECT_EQ(mw.ym(3), 0);
  // Failures keep the caller's arrays.
  Runs short_dc = TempTool();
  // Two centre marks for six runs: the call fails with error 9, and x keeps the value seeded
  // before it.
  short_dc.dc = Array<double>::Of({1, 1});
  Main kept;
  kept.x = Array<std::string>::Of({"kept"});
  EXPECT_EQ(ErrorOf([&] { kept.Run(short_dc); }), 9);
  EXPECT_EQ(kept.x.values(), Texts{"kept"});
}

// Output arrays of InteractionsOutput, kept across the call as in Main.
struct Inter {
  Array<double> px, y1, y2, y1c, y2c, gy, gx, ax, ay, axis, lx, ly;
  Array<std::string> labels;
  void Run(Runs& r) {
    yFactorial f;
    f.InteractionsOutput(r.dy, r.dx, r.dc, r.name, r.low, r.high, px, y1, y2, y1c, y2c, gy, gx, ax,
                         ay, axis, lx, ly, labels);
  }
};

TEST(InteractionsOutput, TwoFactorPanel) {
  Runs r = TempTool();
  Inter p;
  p.Run(r);
  // Four ticks from 7.5 to 15, a range that takes in every response from 8 to 15.
  ExpectNear(p.axis, {7.5, 10, 12.5, 15});
  ExpectNear(p.px, {0.05, 0.25, 0.45, 0.55, 0.75, 0.95});
  ExpectNear(p.y1, {0.7, M, M, 0.576666666666667, M, 0.63});
  ExpectNear(p.y2, {0.6, M, M, 0.79, M, 0.95});
  ExpectNear(p.y1c, {M, M, M, 0.843333333333333, M, 0.896666666666667});
  for (double v : p.y2c)
    EXPECT_EQ(v, M);
  ExpectNear(p.gx, {0.5, 0.5, 0.5, 1, 1, 0, 1});
  ExpectNear(p.gy, {0, 1, 0, 0, 0.5, 0.5, 0.5});
  // Only positions 1 to 33 belong to the single panel row; every later cell up to 363 must stay M.
  for (long i = 34; i <= 363; ++i)
    ASSERT_EQ(p.px(i), M) << i;
  // Labels run low text, factor name, high text for each factor in turn.
  EXPECT_EQ(p.labels.values(), (Texts{"10", "Temp", "20", "p", "Tool", "q"}));
}

TEST(InteractionsOutput, LayoutOfThreeElevenAndOneFactors) {
  // K = 3: one run per corner, responses 1 to 8.
  std::vector<Texts> x;
  Nums y, c;
  for (int i = 0; i < 8; ++i) {
    x.push_back({i & 1 ? "+" : "-", i & 2 ? "+" : "-", i & 4 ? "+" : "-"});
    y.push_back(i + 1);
    c.push_back(1);
  }
  Runs r = Make(x, y, c, {"A", "B", "C"}, {"-", "-", "-"}, {"+", "+", "+"});
  Inter p;
  p.Run(r);
  // Three factors also give 363 positions, the same size the two-factor loop runs up to.
  EXPECT_EQ(p.px.size(), 363);
  EXPECT_NEAR(p.px(4), 11.0 / 30, 1e-15);  // low point of the panel of 1 and 2
  ExpectNear(p.y1, {24.0 / 30});
  ExpectNear(p.y2, {22.0 / 30});
  EXPECT_NEAR(p.px(34 + 3), 11.0 / 30, 1e-15);  // row 2 starts with an empty cell
  for (long i = 67; i <= 363; ++i)
    ASSERT_EQ(p.px(i), M);
  const double t = 1.0 / 3;
  // With three factors the grid points fall on thirds of the unit square.
  ExpectNear(p.gx, {t, t, t, 2 * t, 2 * t, 2 * t, 1, 1, 0, 1, 1, 0, 1});
  ExpectNear(p.gy, {0, 1, 0, 0, 1, 0, 0, t, t, t, 2 * t, 2 * t, 2 * t});
  EXPECT_NEAR(p.lx(2), 5.0 / 30, 1e-15);
  EXPECT_NEAR(p.ly(2), 1, 1e-15);
  EXPECT_NEAR(p.lx(8), 25.0 / 30, 1e-15);
  EXPECT_NEAR(p.ly(8), 1.0 / 3, 1e-15);
  // Four ticks evenly spaced, 8 / 90 apart, from 1 / 30 to 9 / 30.
  ExpectNear(p.ay, {1.0 / 30, (1 + 8.0 / 3) / 30, (1 + 16.0 / 3) / 30, 9.0 / 30});
  // A mean at the lowest tick sits one unit above its row's bottom, at the
  // top tick one unit below its top: every bar of row 1 lies in [21, 29] / 30.
  for (long i = 4; i <= 9; ++i)
    if (p.y1(i) != M) {
      EXPECT_GE(p.y1(i), 21.0 / 30 - 1e-12);
      EXPECT_LE(p.y1(i), 29.0 / 30 + 1e-12);
    }

  // Eleven factors use positions 1 to 330; twelve fail, the results untouched.
  auto factors = [](int k) {
    // Four runs alternating - and + down each column, so every factor has two runs at each level.
    std::vector<Texts> x(4, Texts(static_cast<size_t>(k)));
    for (int i = 0; i < 4; ++i)
      for (int f = 0; f < k; ++f)
        x[static_cast<size_t>(i)][static_cast<size_t>(f)] = (i + f) % 2 ? "+" : "-";
    return Make(x, {1, 2, 3, 4}, {1, 1, 1, 1}, Texts(static_cast<size_t>(k), "F"),
                Texts(static_cast<size_t>(k), "-"), Texts(static_cast<size_t>(k), "+"));
  };
  Runs eleven = factors(11);
  Inter p11;
  p11.Run(eleven);
  EXPECT_NE(p11.px(330), M);
  // Eleven factors fill exactly 330 positions, and the next one is M.
  EXPECT_EQ(p11.px(331), M);
  Runs twelve = factors(12);
  Inter p12;
  p12.px = Array<double>::Of({5});
  EXPECT_EQ(ErrorOf([&] { p12.Run(twelve); }), 9);
  EXPECT_EQ(p12.px.values(), Nums{5});
  // One factor: no panels, a one-cell grid holding 0, one row of ticks.
  Runs one = factors(1);
  Inter p1;
  p1.Run(one);
  for (double v : p1.px)
    EXPECT_EQ(v, M);
  EXPECT_EQ(p1.gx.values(), Nums{0});
  EXPECT_EQ(p1.gy.values(), Nums{0});
  EXPECT_EQ(p1.ay.size(), 4);
}

// Outputs of CubeOutput, all as text, kept across the call.
struct Cube {
  Array<std::string> cx, cy, px, py, pl, lx, ly, ll;
  void Run(Runs& r) {
    yFactorial f;
    f.CubeOutput(r.dy, r.dx, r.dc, r.name, r.low, r.high, cx, cy, px, py, pl, lx, ly, ll);
  }
};

TEST(CubeOutput, ThreeFactorGeometry) {
  std::vector<Texts> x;
  Nums y, c;
  for (int i = 0; i < 8; ++i) {
    x.push_back({i & 1 ? "hi" : "lo", i & 2 ? "hi" : "lo", i & 4 ? "hi" : "lo"});
    y.push_back(i + 1);
    c.push_back(1);
  }
  // Two replicates at corner 1 (11 and 14), three at corner 5 (2, 3, 3), a
  // centre point on no corner.
  x.push_back({"lo", "lo", "lo"});
  y.push_back(14);
  x.push_back({"hi", "lo", "lo"});
  y.push_back(3);
  x.push_back({"hi", "lo", "lo"});
  y.push_back(3);
  x.push_back({"0", "0", "0"});  // a centre point: no corner
  y.push_back(100);
  c.insert(c.end(), {1, 1, 1, 0});
  y[0] = 11;
  // The pl means are therefore 12.5 for corner 1 and 8 / 3 for the (+,-,-) corner; the run at 0
  // with mark 0 adds to no corner.
  Runs r = Make(x, y, c, {"A", "B", "C"}, {"lo", "lo", "lo"}, {"hi", "hi", "hi"});
  Cube q;
  q.Run(r);
  // Cage coordinates come from four positions, 0.25, 0.4375, 0.5625 and 0.75, written as text.
  EXPECT_EQ(q.cx.values(),
            (Texts{"0.25", "0.25", "0.4375", "0.4375", "0.25", "0.5625", "0.5625", "0.75", "0.75",
                   "0.5625", "0.5625", "0.25", "0.4375", "0.75", "0.75", "0.4375"}));
  EXPECT_EQ(q.cy.values(),
            (Texts{"0.25", "0.5625", "0.75", "0.4375", "0.25", "0.25", "0.5625", "0.75", "0.4375",
                   "0.25", "0.5625", "0.5625", "0.75", "0.75", "0.4375", "0.4375"}));
  EXPECT_EQ(q.px.values(),
            (Texts{"0.25", "0.25", "0.4375", "0.4375", "0.5625", "0.5625", "0.75", "0.75"}));
  EXPECT_EQ(q.py.values(),
            (Texts{"0.25", "0.5625", "0.75", "0.4375", "0.25", "0.5625", "0.75", "0.4375"}));
  // Corner order: (-,-,-), (-,+,-), (-,+,+), (-,-,+), (+,-,-), ... by factor 1, 2, 3.
  EXPECT_EQ(q.pl.values(), (Texts{"12.5", "3", "7", "5", "2.66666666666667", "4", "8", "6"}));
  EXPECT_EQ(q.lx.values(), (Texts{"0.40625", "0.25", "0.5625", "0.125", "0.125", "0.125", "0.78125",
                                  "0.6875", "0.875"}));
  EXPECT_EQ(q.ly.values(), (Texts{"0.125", "0.125", "0.125", "0.40625", "0.25", "0.5625", "0.34375",
                                  "0.25", "0.4375"}));
  // Axis labels: each factor's name followed by its low and high text.
  EXPECT_EQ(q.ll.values(), (Texts{"A", "lo", "hi", "B", "lo", "hi", "C", "lo", "hi"}));
}

TEST(CubeOutput, HalfFractionOfFourFactorsAndFailures) {
  // D = ABC, "-" / "+", y = 1 to 8 in standard order, two more runs at the
  // first corner with y 1 and 2.
  std::vector<Texts> x;
  Nums y, c;
  for (int i = 0; i < 8; ++i) {
    const bool a = i & 1, b = i & 2, cc = i & 4, d = a ^ b ^ cc;
    x.push_back({a ? "+" : "-", b ? "+" : "-", cc ? "+" : "-", d ? "+" : "-"});
    y.push_back(i + 1);
    c.push_back(1);
  }
  x.push_back(x[0]);
  x.push_back(x[0]);
  y.insert(y.end(), {1, 2});
  c.insert(c.end(), {1, 1});
  Runs r = Make(x, y, c, {"A", "B", "C", "D"}, Texts(4, "-"), Texts(4, "+"));
  Cube q;
  q.Run(r);
  ASSERT_EQ(q.px.size(), 8);
  EXPECT_EQ(q.px(1), "0.127659574468085");
  EXPECT_EQ(q.px(2), "0.191489361702128");
  EXPECT_EQ(q.py(1), "0.4");
  EXPECT_EQ(q.py(2), "0.8");
  // The first corner averages its three runs 1, 1 and 2 to 4 / 3; every other corner holds one
  // run.
  EXPECT_EQ(q.pl.values(), (Texts{"1.33333333333333", "7", "4", "6", "3", "5", "2", "8"}));
  // Four factors give 32 cage points, twice the 16 of three.
  EXPECT_EQ(q.cx.size(), 32);
  EXPECT_EQ(q.lx(1), "0.180851063829787");
  EXPECT_EQ(q.ly(1), "0.3");

  // Six factors: 144 cage points, the last 16 through corner (+, +, -) of the
  // eight small cubes.
  std::vector<Texts> x6{Texts(6, "-")};
  Runs six = Make(x6, {1}, {1}, Texts(6, "F"), Texts(6, "-"), Texts(6, "+"));
  Cube q6;
  q6.Run(six);
  ASSERT_EQ(q6.cx.size(), 144);
  // Corner 6 of group 1 at (6, 6), of group 3 (factor 5 high) at (6, 36).
  EXPECT_EQ(q6.cx(129), "0.228571428571429");
  EXPECT_EQ(q6.cy(129), "0.228571428571429");
  EXPECT_EQ(q6.cx(130), "0.228571428571429");
  EXPECT_EQ(q6.cy(130), "0.657142857142857");

  // Two or nine factors, or no run on a corner: the call fails, results kept.
  auto fails = [](Runs run) {
    Cube k;
    k.px = Array<std::string>::Of({"kept"});
    const int e = ErrorOf([&] { k.Run(run); });
    EXPECT_EQ(k.px.values(), Texts{"kept"});
    return e;
  };
  EXPECT_EQ(fails(Make({Texts(2, "-")}, {1}, {1}, Texts(2, "F"), Texts(2, "-"), Texts(2, "+"))), 9);
  EXPECT_EQ(fails(Make({Texts(9, "-")}, {1}, {1}, Texts(9, "F"), Texts(9, "-"), Texts(9, "+"))), 9);
  // Settings LO against the low text lo: matching is exact, so no run lands on any corner.
  EXPECT_EQ(fails(Make({Texts(3, "LO")}, {1}, {1}, Texts(3, "F"), Texts(3, "lo"), Texts(3, "hi"))),
            9);
}

}  // namespace
}  // namespace kovex
