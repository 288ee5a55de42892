// Weibull capability analysis and chart. Expected numbers:
// weibull_capability_ref.R (survreg, the closed-form ML equations, pweibull).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/type_library.h"
#include "spc/yCapabilityW.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
using D = Array<double>;
using V = std::vector<double>;
// MissingValue is a sentinel, not a measurement, so ExpectNear below compares it exactly rather
// than within a relative tolerance.
constexpr double MV = MissingValue;

// Compares a 1-based Array with a 0-based vector. A size mismatch stops the check through ASSERT,
// so no cell outside got is read. Expected cells of MissingValue or 0 must match exactly, since a
// relative tolerance around them would be meaningless or zero. A rel of 0 turns every comparison
// into an exact one.
void ExpectNear(const D& got, const V& want, double rel, const std::string& what) {
  ASSERT_EQ(got.size(), static_cast<long>(want.size())) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    const double g = got(static_cast<long>(i) + 1);
    if (want[i] == MV || want[i] == 0)
      EXPECT_EQ(g, want[i]) << what << " cell " << i + 1;
    else
      EXPECT_NEAR(g, want[i], rel * std::fabs(want[i])) << what << " cell " << i + 1;
  }
}

// Base case shared by both failure and success tables: six observations, LSL 5 and USL 90, no
// target, tolerance or held shape, "Pp" shown and tails in parts per million. Every limit is text,
// because the method parses its own arguments.
struct Args {
  V dy = {10, 20, 30, 40, 55, 70};
  std::string USL = "90", LSL = "5", Target = "", Tolerance = "", HistShape = "", DisplayC = "Pp",
              DisplayP = "Parts per million";
};

// cap starts as {-1}, so a call that fails before writing leaves exactly that cell behind. Callers
// can then tell "not written" from any real result. The error code from ErrorOf is copied out only
// when a pointer is given.
D Analyse(const Args& a, int* error = nullptr) {
  D cap = D::Of({-1});
  D dy = D::From(a.dy);
  const int e = ErrorOf([&] {
    yCapabilityW w;
    w.CapabilityWeibullOutput(dy, a.USL, a.LSL, a.Target, a.Tolerance, a.HistShape, a.DisplayC,
                              a.DisplayP, cap);
  });
  if (error) *error = e;
  return cap;
}

// The fit and derived cells against survreg; each row changes one argument of
// the base case (both limits, free shape, "Pp", parts per million).
TEST(WeibullCapability, CellsAgreeWithSurvreg) {
  // Fit of the base data with a free shape. Every row that leaves HistShape empty repeats beta,
  // eta and mu as cells 6, 7 and 4, while a held shape changes cells 4 and 7.
  const double beta = 1.93519377450075, eta = 42.3745016610896, mu = 37.581276444433;
  struct Case {
    const char* what;
    Args args;
    V want;  // cells 1 to 17
  } cases[] = {
      {"Pp, PPM",
       {},
       {90, MV, 5, mu, 6, beta, eta, 0.765556212761273, 0.710130997512756, 0.892907230994304,
        0.710130997512756, 0, 0, MV, 15863.9705310013, 13621.4642957002, 29485.4348267016}},
      {"Z & Sigma, percent",
       [] {
         Args a;
         // With DisplayP empty the tail cells 15 to 17 come out in percent: 15863.97 ppm in the
         // base row reads as 1.586 here, a factor of 10000.
         a.DisplayC = "Z & Sigma";
         a.DisplayP = "";
         return a;
       }(),
       {90, MV, 5, mu, 6, beta, eta, 1.88841044909424, 2.13039299253827, 2.67872169298291,
        0.710130997512756, 0, 0, MV, 1.58639705310013, 1.36214642957002, 2.94854348267016}},
      {"historical shape, Cp & Pp",
       [] {
         Args a;
         // Blanks around the held shape are accepted: cell 6 becomes exactly 2 and cell 7 is the
         // scale refitted for that shape.
         a.HistShape = " 2 ";
         a.DisplayC = "Cp & Pp";
         return a;
       }(),
       {90, MV, 5, 37.816387398228, 6, 2, 42.6712237149737, 0, 0, 0, 0.734521669053735, 0, 0, MV,
        13636.1508824417, 11695.9507618426, 25332.1016442843}},
      // A negative LSL has no fitted mass below it; PPL still uses it.
      {"LSL -5 only",
       [] {
         Args a;
         // With USL empty every cell that needs the upper limit is MissingValue, including cells
         // 1, 8, 9, 16 and 17 here.
         a.USL = "";
         a.LSL = "-5";
         return a;
       }(),
       {MV, MV, -5, mu, 6, beta, eta, MV, MV, 1.18991683628911, 1.18991683628911, 0, MV, MV, 0, MV,
        MV}},
      {"LSL -5 with USL, whole shape",
       [] {
         Args a;
         a.LSL = "-5";
         a.HistShape = "2";
         a.DisplayC = "Z & Sigma";
         return a;
       }(),
       {90, MV, -5, 37.816387398228, 6, 2, 42.6712237149737, 2.26697256831512, 2.20356500716120,
        3.58027686994966, 0.734521669053735, 0, 0, MV, 0, 11695.9507618426, 11695.9507618426}},
  };
  for (const auto& c : cases) {
    int error = -1;
    const D cap = Analyse(c.args, &error);
    ASSERT_EQ(error, 0) << c.what;
    ExpectNear(cap, c.want, 1e-6, c.what);
  }
  // A held shape is returned exactly.
  Args a;
  a.HistShape = "2";
  EXPECT_EQ(Analyse(a)(6), 2.0);
}

// Each rejected input returns its own error code, and the capability array keeps its preset {-1}.
TEST(WeibullCapability, FailuresLeaveCapabilityAsPassed) {
  struct Case {
    const char* what;
    Args args;
    int error;
  } cases[] = {
      {"one distinct value",
       [] {
         Args a;
         a.dy = {25, 25, 25};
         return a;
       }(),
       5},
      {"single value",
       [] {
         Args a;
         a.dy = {25};
         return a;
       }(),
       5},
      {"blank tolerance",
       [] {
         Args a;
         // A tolerance of spaces only is not treated as empty: it fails with 13, like text that is
         // no number.
         a.Tolerance = "  ";
         return a;
       }(),
       13},
      {"LSL not a number",
       [] {
         Args a;
         a.LSL = "x";
         return a;
       }(),
       13},
      {"LSL above USL",
       [] {
         Args a;
         a.USL = "20";
         a.LSL = "60";
         return a;
       }(),
       1004},
  };
  for (const auto& c : cases) {
    int error = 0;
    const D cap = Analyse(c.args, &error);
    EXPECT_EQ(error, c.error) << c.what;
    // rel 0 makes this an exact check that cap is still the single cell -1.
    ExpectNear(cap, {-1}, 0, c.what);
  }
}

struct Chart {
  D PlotX, PlotY, PlotWeibull, PlotLimitY, PlotLSLX, PlotUSLX, PlotTargetX;
  int error = 0;
};

// Calls CapWChartOutput with the shape and scale given, not fitted. PlotX is preset to {-1} so
// failure tests can see it untouched.
Chart Draw(const V& dy, double shape, double scale, const std::string& LSL, const std::string& USL,
           const std::string& Target) {
  Chart c;
  c.PlotX = D::Of({-1});
  D data = D::From(dy);
  c.error = ErrorOf([&] {
    yCapabilityW w;
    w.CapWChartOutput(data, shape, scale, LSL, USL, Target, c.PlotX, c.PlotY, c.PlotWeibull,
                      c.PlotLimitY, c.PlotLSLX, c.PlotUSLX, c.PlotTargetX);
  });
  return c;
}

TEST(WeibullCapabilityChart, HistogramExpectedCountsAndMarkers) {
  const Chart c = Draw({10, 20, 30, 40, 55, 70}, 1.93519377450075, 42.3745016610896, "5", "90", "");
  ASSERT_EQ(c.error, 0);
  ExpectNear(c.PlotX, {0, 20, 40, 60, 80, 100, 120}, 1e-12, "PlotX");
  ExpectNear(c.PlotY, {0, 2, 2, 1, 1, 0, 0}, 0, "PlotY");
  ExpectNear(c.PlotWeibull,
             {0, 1.25123208828046, 2.29566115353782, 1.60814105530605, 0.64878240859812,
              0.165251998933953, 0.0276010021505169},
             1e-9, "PlotWeibull");
  // Markers are fractions of the axis from the first class's lower edge to the last class's upper
  // edge. With classes of width 20 centred on 0 to 120, the axis runs from -10 to 130, so LSL 5
  // gives 15/140 = 0.1071 and USL 90 gives 100/140 = 0.7143. Both cells are equal, giving a
  // vertical line over PlotLimitY 0 to 1.
  ExpectNear(c.PlotLSLX, {0.107142857142857, 0.107142857142857}, 1e-12, "PlotLSLX");
  ExpectNear(c.PlotUSLX, {0.714285714285714, 0.714285714285714}, 1e-12, "PlotUSLX");
  ExpectNear(c.PlotTargetX, {MV, MV}, 0, "PlotTargetX");
  ExpectNear(c.PlotLimitY, {0, 1}, 0, "PlotLimitY");
}

// The largest value lies on the upper edge of the last class; it is counted
// there, so the frequencies add up to n.
TEST(WeibullCapabilityChart, LargestValueOnTheLastEdgeIsCounted) {
  // Classes of width 10 centred on 10 to 40 span 5 to 45. The lower edge is included: 12 counts in
  // the first class, 18 and 22 in the second, 25 and 31 in the third. The largest value, 45,
  // counts in the last class.
  const Chart c = Draw({12, 18, 22, 25, 31, 45}, 4, 28, "", "", "");
  ASSERT_EQ(c.error, 0);
  ExpectNear(c.PlotX, {10, 20, 30, 40}, 1e-12, "PlotX");
  ExpectNear(c.PlotY, {1, 2, 2, 1}, 0, "PlotY");
  ExpectNear(c.PlotWeibull,
             {0.0968257989413746, 1.27829031786162, 3.01855852873008, 1.51314066150692}, 1e-9,
             "PlotWeibull");
  ExpectNear(c.PlotLSLX, {MV, MV}, 0, "PlotLSLX");
}

// All values and both range ends coincide (scale 0): one class, no expected
// count, a marker at the midpoint in the middle and any other at MissingValue.
TEST(WeibullCapabilityChart, OneClass) {
  const Chart c = Draw({0, 0}, 1, 0, "0", "", "3");
  ASSERT_EQ(c.error, 0);
  ExpectNear(c.PlotX, {0}, 0, "PlotX");
  ExpectNear(c.PlotY, {2}, 0, "PlotY");
  ExpectNear(c.PlotWeibull, {MV}, 0, "PlotWeibull");
  ExpectNear(c.PlotLSLX, {0.5, 0.5}, 0, "PlotLSLX");
  ExpectNear(c.PlotTargetX, {MV, MV}, 0, "PlotTargetX");
}

TEST(WeibullCapabilityChart, FailuresWriteNothing) {
  const V dy = {10, 20, 30, 40, 55, 70};
  struct Case {
    const char* what;
    Chart chart;
    int error;
  } cases[] = {
      {"shape 0", Draw(dy, 0, 42, "5", "90", ""), 11},
      {"blank LSL", Draw(dy, 2, 42, " ", "90", ""), 13},
      {"target not a number", Draw(dy, 2, 42, "", "", "t"), 13},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.chart.error, c.error) << c.what;
    ExpectNear(c.chart.PlotX, {-1}, 0, c.what);
    EXPECT_EQ(c.chart.PlotY.size(), 0) << c.what;
  }
}

// Dispatch ids start at 0x60030002, leaving the first two slot numbers free. The parameter counts,
// 9 and 13, match the calls made by Analyse and Draw.
TEST(WeibullCapability, RegisteredAfterTheHostSlots) {
  const ClassInfo* cls = TypeLibrary::Get().FindClass("yCapabilityW");
  ASSERT_NE(cls, nullptr);
  EXPECT_TRUE(cls->attaches);
  ASSERT_EQ(cls->methods.size(), 2u);
  EXPECT_EQ(cls->methods[0].name, "CapabilityWeibullOutput");
  EXPECT_EQ(cls->methods[0].dispid, 0x60030002);
  EXPECT_EQ(cls->methods[0].params.size(), 9u);
  EXPECT_EQ(cls->methods[1].name, "CapWChartOutput");
  EXPECT_EQ(cls->methods[1].dispid, 0x60030003);
  EXPECT_EQ(cls->methods[1].params.size(), 13u);
}

}  // namespace
}  // namespace kovex
