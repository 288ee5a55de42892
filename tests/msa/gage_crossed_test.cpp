// Crossed gage study: GageCrossedOutput by ANOVA and by averages and ranges,
// and GageCrossedPlotOutput. Expected numbers: gage_ref.R (R's lm / anova and
// the range formulas on the same data).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "msa/yGage.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
// Cells that have no number hold this value; the helpers below compare it by exact equality and
// never with a tolerance.
constexpr double kMiss = MissingValue;

// Wraps a vector as a one-dimensional Array; the tests read the result from index 1 up to UBound.
Array<double> D(std::vector<double> v) {
  return Array<double>::From(std::move(v));
}
Array<std::string> S(std::vector<std::string> v) {
  return Array<std::string>::From(std::move(v));
}

// A missing expected value must come back exactly missing. Any other value gets a tolerance of
// 1e-12 times max(1, |want|), so it is absolute below 1 and relative above (want 41.5 allows
// 4.15e-11).
void ExpectCell(double got, double want, const std::string& what) {
  if (want == kMiss)
    EXPECT_EQ(got, kMiss) << what;
  else
    EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want))) << what;
}

// One row per measurement: y holds the reading, and part and op hold the labels of the same row.
// Functions take it by value, so each call works on its own copy.
struct Study {
  Array<double> y;
  Array<std::string> part, op;
};

// Fixture A: P1/P2 by A/B, two rows per cell.
Study FixtureA() {
  // Cell means are P1A 1.5, P1B 3, P2A 5.5 and P2B 7. P2 minus P1 is 4 under both operators and B
  // minus A is 1.5 for both parts, which is why the design is additive.
  return {D({1, 2, 2, 4, 5, 6, 6, 8}), S({"P1", "P1", "P1", "P1", "P2", "P2", "P2", "P2"}),
          S({"A", "A", "B", "B", "A", "A", "B", "B"})};
}

// Fixture B: 5 parts x 3 operators x 3 trials in a shuffled row order (the
// same formula as gage_ref.R).
Study FixtureB() {
  // Because 7 and 45 share no factor, j*7 mod 45 visits every cell number 0..44 exactly once. Each
  // of the 15 part/operator pairs (cell/9, cell/3 mod 3) therefore gets three rows, in a shuffled
  // order (j = 1 gives cell 7: part 0, operator 2).
  Study s{Array<double>(1, 45), Array<std::string>(1, 45), Array<std::string>(1, 45)};
  for (int j = 0; j < 45; ++j) {
    int cell = (j * 7) % 45, pi = cell / 9, oi = (cell / 3) % 3;
    // Part and operator effects, a small part-by-operator term, and a deterministic noise ((j*37)
    // mod 17)/10 between 0 and 1.6.
    s.y(j + 1) = 10 + 0.8 * pi + 0.3 * oi + ((j * 37) % 17) / 10.0 + 0.05 * pi * oi;
    s.part(j + 1) = "p" + std::to_string(pi);
    s.op(j + 1) = "o" + std::to_string(oi);
  }
  return s;
}

// an is the 21-cell table, vc the 7-by-6 matrix of components (as the sizes asserted below show),
// and err the message output.
struct Result {
  Array<double> an, vc;
  std::string err;
};

// Each call uses a fresh yGage, empty outputs and an empty err. The defaults (ANOVA, no study
// variation, no tolerance) give k = 5 and a missing tolerance column.
Result Gage(Study s, const std::string& method = "ANOVA", const std::string& studyV = "",
            const std::string& tol = "") {
  yGage g;
  Result r;
  g.GageCrossedOutput(s.y, s.part, s.op, studyV, tol, method, r.an, r.vc, r.err);
  return r;
}

// Checks rows 1 to 7 of one vc column, so want needs at least seven entries.
void ExpectColumn(const Result& r, int col, const std::vector<double>& want) {
  for (int i = 0; i < 7; ++i)
    ExpectCell(r.vc(i + 1, col), want[i],
               "row " + std::to_string(i + 1) + " column " + std::to_string(col));
}

TEST(GageCrossedOutput, AnovaFixtureAMatchesR) {
  Result r = Gage(FixtureA());
  ASSERT_EQ(r.err, "");
  ASSERT_EQ(r.an.UBound(), 21);
  ASSERT_EQ(r.vc.UBound(1), 7);
  ASSERT_EQ(r.vc.UBound(2), 6);
  // The cell means are exactly additive (interaction mean square 0): part and
  // operator are not tested.
  const double an[21] = {1,   1, 1,    4,     7,     32, 4.5,   0,     5, 41.5, 32,
                         4.5, 0, 1.25, kMiss, kMiss, 0,  kMiss, kMiss, 1, 2};
  for (int c = 0; c < 21; ++c)
    ExpectCell(r.an(c + 1), an[c], "cell " + std::to_string(c + 1));
  // Repeatability is MS error 1.25. Operator is (4.5 - 0) / (2 parts * 2 rows) = 1.125, and part
  // is 32 / 4 = 8. Row 1 is 1.25 + 1.125 = 2.375 and total is 2.375 + 8 = 10.375. Column 2 divides
  // by 10.375, column 3 takes square roots, and column 5 divides those by sqrt(10.375).
  ExpectColumn(r, 1, {2.375, 1.25, 1.125, 1.125, 0, 8, 10.375});
  ExpectColumn(r, 2,
               {0.228915662650602, 0.120481927710843, 0.108433734939759, 0.108433734939759, 0,
                0.771084337349398, 1});
  ExpectColumn(r, 3,
               {1.54110350074224, 1.1180339887499, 1.06066017177982, 1.06066017177982, 0,
                2.82842712474619, 3.22102468168128});
  ExpectColumn(r, 5,
               {0.478451316907585, 0.347105067250312, 0.329292779969071, 0.329292779969071, 0,
                0.878114079917523, 1});
  for (int i = 1; i <= 7; ++i) {
    ExpectCell(r.vc(i, 4), 5 * r.vc(i, 3), "study variation, k = 5");
    EXPECT_EQ(r.vc(i, 6), kMiss);  // no tolerance
  }
  // StudyV with blanks, and a tolerance.
  Result six = Gage(FixtureA(), "ANOVA", " 6 ", "20");
  for (int i = 1; i <= 7; ++i) {
    ExpectCell(six.vc(i, 4), 6 * r.vc(i, 3), "k = 6");
    ExpectCell(six.vc(i, 6), six.vc(i, 4) / 20, "fraction of tolerance");
  }
}

TEST(GageCrossedOutput, AnovaFixtureBMatchesR) {
  Result r = Gage(FixtureB());
  ASSERT_EQ(r.err, "");
  // 5 parts, 3 operators and 3 trials give 4, 2, 8, 30 and 44 degrees of freedom. Cell 10 is the
  // sum of the four sums of squares.
  const double an[21] = {4,
                         2,
                         8,
                         30,
                         44,
                         64.64522222222,
                         6.28844444444,
                         0.77044444444,
                         9.48666666667,
                         64.64522222222 + 6.28844444444 + 0.77044444444 + 9.48666666667,
                         16.161305555556,
                         3.144222222222,
                         0.096305555556,
                         0.316222222222,
                         167.812806460916,
                         32.6483991923851,
                         0.304550245959243,
                         9.53008657530048e-08,
                         0.000141912263774239,
                         0.958420276209607,
                         2};
  for (int c = 0; c < 21; ++c)
    EXPECT_NEAR(r.an(c + 1), an[c], 1e-9 * std::max(1.0, std::fabs(an[c]))) << "cell " << c + 1;
  const std::vector<double> c1 = {
      0.519416666666665, 0.316222222222221, 0.203194444444444, 0.203194444444444, 0,
      1.784999999999995, 2.30441666666666};
  // Row 1 is row 2 plus row 3 (0.316 + 0.203). Row 5 would be (0.0963 - 0.316) / 3, a negative
  // value.
  for (int i = 0; i < 7; ++i)
    EXPECT_NEAR(r.vc(i + 1, 1), c1[i], 1e-11) << "row " << i + 1;
  // Operator by part is clamped at 0; the part sums of squares never pool.
  EXPECT_EQ(r.vc(5, 1), 0);
}

TEST(GageCrossedOutput, AveragesAndRangesMatchR) {
  // "anova" in lower case is not "ANOVA".
  Result a = Gage(FixtureA(), "anova");
  ASSERT_EQ(a.err, "");
  ExpectColumn(a, 1,
               {2.45638079202857, 1.76833408782254, 0.688046704206025, kMiss, kMiss,
                8.0364816082607, 10.4928624002893});
  ExpectColumn(a, 2,
               {0.234100162407624, 0.168527330328262, 0.0655728320793625, kMiss, kMiss,
                0.765899837592376, 1});
  // Under averages and ranges the whole table is missing except the category count in cell 21.
  for (int c = 1; c <= 20; ++c)
    EXPECT_EQ(a.an(c), kMiss) << c;
  EXPECT_EQ(a.an(21), 2);

  // This method string also takes the averages and ranges path, as "anova" and "R" do in these
  // tests.
  Result b = Gage(FixtureB(), "Xbar-R");
  ExpectColumn(b, 1,
               {0.637849703505725, 0.437645159230757, 0.200204544274968, kMiss, kMiss,
                1.824511863481556, 2.462361566987281});
  ExpectColumn(
      b, 5,
      {0.508959549086774, 0.421585002224087, 0.285141909417624, kMiss, kMiss, 0.86079043755921, 1});
}

TEST(GageCrossedOutput, AveragesAndRangesEdges) {
  // Operators with equal averages: AV2 = -EV2 / (p r), a negative
  // reproducibility with a negative fraction and no standard deviation.
  Study s{D({1, 3, 3, 1, 5, 6, 6, 5}), S({"P1", "P1", "P1", "P1", "P2", "P2", "P2", "P2"}),
          S({"A", "A", "B", "B", "A", "A", "B", "B"})};
  // Cell ranges are 2, 2, 1 and 1, so Rbar = 1.5 and EV = 1.5 / 1.128 for two trials. Both
  // operator averages are 3.75, so their range is 0 and AV2 = 0 - EV2 / (2 parts * 2 trials).
  Result r = Gage(s, "R");
  const double ev2 = std::pow(1.5 / 1.128, 2);
  ExpectCell(r.vc(2, 1), ev2, "EV2");
  ExpectCell(r.vc(3, 1), -ev2 / 4, "AV2");
  EXPECT_LT(r.vc(3, 2), 0);
  // A negative variance has no square root, so the standard deviation, study variation and
  // tolerance cells of row 3 are missing, while rows 1 and 7 stay non-negative.
  for (int c : {3, 4, 6})
    EXPECT_EQ(r.vc(3, c), kMiss) << c;
  EXPECT_GE(r.vc(1, 1), 0);
  EXPECT_GE(r.vc(7, 1), 0);

  // 51 rows per cell (d2(51) = 4.51356172533 from the range's distribution,
  // beyond the table) and 11 operators (d2* = 3.179, the value for 10): each
  // cell holds 0 and 1 once, the rest 0.5.
  Study big;
  const int parts = 2, ops = 11, reps = 51;
  big.y.ReDim(1, parts * ops * reps);
  big.part.ReDim(1, parts * ops * reps);
  big.op.ReDim(1, parts * ops * reps);
  int row = 0;
  for (int i = 0; i < parts; ++i)
    for (int j = 0; j < ops; ++j)
      for (int k = 0; k < reps; ++k) {
        ++row;
        // Each cell spans exactly 0 to 1 (range 1, mean 0.5) plus i + 0.1j. Operator averages are
        // then 1 + 0.1j, whose range over the 11 operators is 1.0. That gives AV2 = (1/3.179)^2 -
        // EV2 / (2 parts * 51 trials).
        big.y(row) = (k == 0 ? 0 : k == 1 ? 1 : 0.5) + i + 0.1 * j;
        big.part(row) = "P" + std::to_string(i);
        big.op(row) = "O" + std::to_string(j);
      }
  Result g = Gage(big, "R");
  const double d2 = 4.51356172533;
  ExpectCell(g.vc(2, 1), std::pow(1 / d2, 2), "EV2 with d2(51)");
  ExpectCell(g.vc(3, 1), std::pow(1.0 / 3.179, 2) - std::pow(1 / d2, 2) / (2 * 51), "AV2");
}

TEST(GageCrossedOutput, OneOperatorAnovaKeepsNegativePartComponent) {
  Study s{D({1, 3, 2, 2}), S({"P1", "P1", "P2", "P2"}), S({"A", "A", "A", "A"})};
  Result r = Gage(s);
  ASSERT_EQ(r.err, "");
  const double an[21] = {1,     kMiss, kMiss, 2, 3,     0,     kMiss, kMiss, 2,     2,    0,
                         kMiss, kMiss, 1,     0, kMiss, kMiss, 1,     kMiss, kMiss, kMiss};
  for (int c = 0; c < 21; ++c)
    ExpectCell(r.an(c + 1), an[c], "cell " + std::to_string(c + 1));
  // P1 rows 1, 3 and P2 rows 2, 2 have equal means, so SS part is 0 and MS repeatability is 2/2 =
  // 1. The part component is (0 - 1) / 2 = -0.5 and the total is 1 - 0.5 = 0.5, so the fractions
  // are 2 and -1.
  ExpectColumn(r, 1, {1, 1, kMiss, kMiss, kMiss, -0.5, 0.5});
  ExpectCell(r.vc(1, 2), 2, "row 1 fraction");
  ExpectCell(r.vc(6, 2), -1, "row 6 fraction");
  // Without a part-to-part standard deviation there is no number of distinct
  // categories (cell 21 once came out as a number near 1.41E+99).
  EXPECT_EQ(r.vc(6, 3), kMiss);
  EXPECT_EQ(r.an(21), kMiss);
}

// With zero total variance, every fraction column comes out 0 and the category count is missing,
// under both methods.
TEST(GageCrossedOutput, AllMeasurementsEqual) {
  Study s = FixtureA();
  s.y = D({3, 3, 3, 3, 3, 3, 3, 3});
  for (const char* m : {"ANOVA", "R"}) {
    Result r = Gage(s, m);
    for (int i = 1; i <= 7; ++i) {
      EXPECT_EQ(r.vc(i, 2), 0) << m;
      EXPECT_EQ(r.vc(i, 5), 0) << m;
    }
    EXPECT_EQ(r.an(21), kMiss) << m;
  }
}

TEST(GageCrossedOutput, ChecksInOrderLeaveResultsAsPassed) {
  struct Case {
    const char* what;
    Study s;
    const char* method;
    const char* msg;
  };
  // The checks run in a fixed order. One operator is allowed under ANOVA but not under ranges, and
  // with one part and one operator under ranges the operator message wins. Outputs keep the dummy
  // values passed in, and only err is written.
  const Case cases[] = {
      {"part with an extra row",
       {D({1, 2, 3, 4, 5, 6, 7, 8, 9}), S({"P1", "P1", "P1", "P1", "P2", "P2", "P2", "P2", "P2"}),
        S({"A", "A", "B", "B", "A", "A", "B", "B", "B"})},
       "ANOVA",
       "Design must be balanced and with replicates"},
      {"one row per cell, one operator",
       {D({1, 2}), S({"P1", "P2"}), S({"A", "A"})},
       "ANOVA",
       "Design must be balanced and with replicates"},
      {"one operator, averages and ranges",
       {D({1, 2, 3, 4}), S({"P1", "P1", "P2", "P2"}), S({"A", "A", "A", "A"})},
       "R",
       "At least 2 operator values required"},
      {"one part",
       {D({1, 2, 3, 4}), S({"P1", "P1", "P1", "P1"}), S({"A", "A", "B", "B"})},
       "ANOVA",
       "At least 2 part values required"},
      {"one part and one operator by ranges",
       {D({1, 2}), S({"P1", "P1"}), S({"A", "A"})},
       "R",
       "At least 2 operator values required"},
  };
  for (const Case& c : cases) {
    Study s = c.s;
    yGage g;
    Array<double> an = D({42}), vc = D({7, 7});
    std::string err = "before";
    g.GageCrossedOutput(s.y, s.part, s.op, "", "", c.method, an, vc, err);
    EXPECT_EQ(err, c.msg) << c.what;
    EXPECT_EQ(an, D({42})) << c.what;
    EXPECT_EQ(vc, D({7, 7})) << c.what;
  }
  // Success leaves ErrorCode untouched.
  Study a = FixtureA();
  yGage g;
  Array<double> an, vc;
  std::string err = "kept";
  g.GageCrossedOutput(a.y, a.part, a.op, "", "", "ANOVA", an, vc, err);
  EXPECT_EQ(err, "kept");
}

TEST(GageCrossedOutput, BadSettingsFailBeforeWriting) {
  struct Case {
    const char* studyV;
    const char* tol;
    Study s;
    int error;
  };
  // StudyV is converted before any check (the design here is unbalanced).
  Study unbalanced{D({1, 2, 3}), S({"P1", "P1", "P2"}), S({"A", "A", "A"})};
  Study zeroSpread = FixtureA();
  zeroSpread.y = D({3, 3, 3, 3, 3, 3, 3, 3});
  // A non-numeric StudyV or tolerance fails with 13 even on an unbalanced design. A zero tolerance
  // fails with 11 on FixtureA and with 6 when the spread is also zero. Each failure is raised
  // before err or any output changes.
  const Case cases[] = {
      {"abc", "", unbalanced, 13},
      {"", "x", unbalanced, 13},
      {"", "0", FixtureA(), 11},
      {"", "0", zeroSpread, 6},  // 0 / 0
  };
  for (const Case& c : cases) {
    Study s = c.s;
    yGage g;
    Array<double> an = D({42}), vc = D({7});
    std::string err = "before";
    EXPECT_EQ(ErrorOf([&] {
                g.GageCrossedOutput(s.y, s.part, s.op, c.studyV, c.tol, "ANOVA", an, vc, err);
              }),
              c.error);
    EXPECT_EQ(err, "before");
    EXPECT_EQ(an, D({42}));
    EXPECT_EQ(vc, D({7}));
  }
}

TEST(GageCrossedOutput, RangesCountsBeyondSixteenBitsOverflow) {
  // 200 parts x 200 operators: p * o leaves the 16-bit range.
  const int k = 200;
  // 200 * 200 = 40000 part/operator pairs with two rows each, 80000 rows in all; 40000 exceeds the
  // 32767 limit of a signed 16-bit count.
  Study s{Array<double>(1, 2 * k * k), Array<std::string>(1, 2 * k * k),
          Array<std::string>(1, 2 * k * k)};
  int row = 0;
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j)
      for (int t = 0; t < 2; ++t) {
        ++row;
        s.y(row) = i + t;
        s.part(row) = std::to_string(i);
        s.op(row) = std::to_string(j);
      }
  yGage g;
  Array<double> an, vc;
  std::string err;
  EXPECT_EQ(ErrorOf([&] { g.GageCrossedOutput(s.y, s.part, s.op, "", "", "R", an, vc, err); }), 6);
  EXPECT_FALSE(an.IsDimmed());
  // The analysis of variance has no such limit.
  Result r = Gage(s);
  // The ANOVA path succeeds on the same data; cell 1 is the part degrees of freedom, 199.
  EXPECT_EQ(r.an(1), k - 1);
}

// ---------------------------------------------------------------- plot data

struct Plot {
  // Per-row x positions, per-level averages with their labels, the part-by-operator averages, and
  // the rows regrouped with their labels.
  Array<double> partX, partMY, opX, opMY, opPartY, newy;
  Array<std::string> partMX, opMX, newpart, newop;
};

// Runs the plot routine on a fresh yGage and fresh empty outputs.
Plot GagePlot(Study s) {
  yGage g;
  Plot p;
  g.GageCrossedPlotOutput(s.y, s.part, s.op, p.partX, p.partMX, p.partMY, p.opX, p.opMX, p.opMY,
                          p.opPartY, p.newy, p.newpart, p.newop);
  return p;
}

TEST(GageCrossedPlotOutput, SortsLabelsAndRegroupsByOperatorThenPart) {
  // Parts 10, 2, A (sorted 2, 10, A); operators y, x; rows in mixed order.
  Study s{D({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
          S({"A", "10", "2", "10", "A", "2", "2", "10", "A", "A", "10", "2"}),
          S({"y", "x", "x", "y", "x", "y", "x", "x", "y", "x", "y", "y"})};
  Plot p = GagePlot(s);
  EXPECT_EQ(p.partMX, S({"2", "10", "A"}));
  EXPECT_EQ(p.opMX, S({"x", "y"}));
  // Three part levels sit at the centres of equal thirds (1/6, 1/2, 5/6), and two operator levels
  // at 0.25 and 0.75. The expected label order puts "2" before "10", so the labels are not ordered
  // as plain text.
  const double sixth = 1.0 / 6;
  const std::vector<double> px = {5 * sixth, 0.5, sixth,     0.5,       5 * sixth, sixth,
                                  sixth,     0.5, 5 * sixth, 5 * sixth, 0.5,       sixth};
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(p.partX(i + 1), px[i], 1e-15) << i;
    EXPECT_EQ(p.opX(i + 1), s.op(i + 1) == "x" ? 0.25 : 0.75) << i;
  }
  // Rows of parts "2": 3, 6, 7, 12; "10": 2, 4, 8, 11; "A": 1, 5, 9, 10.
  EXPECT_EQ(p.partMY, D({7, 6.25, 6.25}));
  EXPECT_EQ(p.opMY, D({(2 + 3 + 5 + 7 + 8 + 10) / 6.0, (1 + 4 + 6 + 9 + 11 + 12) / 6.0}));
  // Cells (part, operator): 2x = 3, 7; 2y = 6, 12; 10x = 2, 8; 10y = 4, 11; Ax = 5, 10; Ay = 1, 9.
  EXPECT_EQ(p.opPartY, Array<double>::FromRows({{5, 9}, {5, 7.5}, {7.5, 5}}));
  // Rows are regrouped by operator, then by part in sorted order, and each cell keeps its rows in
  // their input order.
  EXPECT_EQ(p.newy, D({3, 7, 2, 8, 5, 10, 6, 12, 4, 11, 1, 9}));
  EXPECT_EQ(p.newpart, S({"2", "2", "10", "10", "A", "A", "2", "2", "10", "10", "A", "A"}));
  EXPECT_EQ(p.newop, S({"x", "x", "x", "x", "x", "x", "y", "y", "y", "y", "y", "y"}));
}

TEST(GageCrossedPlotOutput, SingleLevelsAndCaseSensitiveLabels) {
  // One part: its average and the cells are MissingValue; operators a and A
  // are two levels whose averages are computed.
  Plot one = GagePlot({D({1, 2, 3, 5}), S({"P", "P", "P", "P"}), S({"a", "A", "a", "A"})});
  // A single level sits at 0.5.
  EXPECT_EQ(one.partX, D({0.5, 0.5, 0.5, 0.5}));
  EXPECT_EQ(one.partMY, D({kMiss}));
  EXPECT_EQ(one.opMX.UBound(), 2);
  // "a" and "A" compare equal upper-cased: the exchange sort keeps their order.
  EXPECT_EQ(one.opMX, S({"a", "A"}));
  // "a" averages rows 1 and 3 to 2, and "A" averages rows 2 and 4 to 3.5.
  EXPECT_EQ(one.opMY, D({2, 3.5}));
  EXPECT_EQ(one.opPartY, Array<double>::FromRows({{kMiss, kMiss}}));
  // One operator.
  Plot op = GagePlot({D({1, 2, 3, 5}), S({"P1", "P2", "P1", "P2"}), S({"o", "o", "o", "o"})});
  EXPECT_EQ(op.opMY, D({kMiss}));
  EXPECT_EQ(op.partMY, D({2, 3.5}));
  EXPECT_EQ(op.opPartY, Array<double>::FromRows({{kMiss}, {kMiss}}));
}

TEST(GageCrossedPlotOutput, MissingCellFailsWithoutWriting) {
  // Part P2 has no row for operator B, so that cell is empty.
  Study s{D({1, 2, 3}), S({"P1", "P1", "P2"}), S({"A", "B", "A"})};
  yGage g;
  Plot p;
  p.partX = D({-1});
  p.newpart = S({"keep"});
  EXPECT_EQ(ErrorOf([&] {
              g.GageCrossedPlotOutput(s.y, s.part, s.op, p.partX, p.partMX, p.partMY, p.opX, p.opMX,
                                      p.opMY, p.opPartY, p.newy, p.newpart, p.newop);
            }),
            6);  // the empty cell's 0 / 0
  // The failure is raised before any output is written, so the values passed in survive and partMX
  // stays undimensioned.
  EXPECT_EQ(p.partX, D({-1}));
  EXPECT_EQ(p.newpart, S({"keep"}));
  EXPECT_FALSE(p.partMX.IsDimmed());
}

}  // namespace
}  // namespace kovex
