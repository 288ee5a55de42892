#include <gtest/gtest.h>

#include <cmath>

#include "foundation/error.h"
#include "spc/constants.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

double Round6(double x) {
  return std::round(x * 1e6) / 1e6;
}

// Every stored row against the defining formulas (expected numbers: constants_ref.R).
TEST(ControlChartConstants, C4AndC5TablesFollowTheirDefinitions) {
  for (int m = 2; m <= 100; ++m) {
    const double exact =
        std::sqrt(2.0 / (m - 1)) * std::exp(std::lgamma(m / 2.0) - std::lgamma((m - 1) / 2.0));
    EXPECT_DOUBLE_EQ(GetC4(m), Round6(exact)) << m;
    // c5 comes from the six-decimal c4, not from the exact constant.
    EXPECT_DOUBLE_EQ(GetC5(m), Round6(std::sqrt(1 - GetC4(m) * GetC4(m)))) << m;
  }
  EXPECT_DOUBLE_EQ(GetC4(2), 0.797885);
  EXPECT_DOUBLE_EQ(GetC4(5), 0.939986);
  EXPECT_DOUBLE_EQ(GetC4(100), 0.997478);
  EXPECT_DOUBLE_EQ(GetC5(4), 0.38881);
  EXPECT_DOUBLE_EQ(GetC5(10), 0.232238);
  EXPECT_DOUBLE_EQ(GetC5(100), 0.070976);
}

TEST(ControlChartConstants, LookupRulesAtAndBeyondTheTables) {
  struct Case {
    const char* what;
    double got, expected;
  };
  const Case cases[] = {
      {"c4(1) by the approximation", GetC4(1), 1.00005 - 0.257014},
      {"c4(1.9) is below the table", GetC4(1.9), 1.00005 - 0.257014 / 1.9},
      {"c4(2.5) rounds half to even: row 2", GetC4(2.5), 0.797885},
      {"c4(3.5) rounds half to even: row 4", GetC4(3.5), 0.921318},
      {"c5(1) clamps to row 2", GetC5(1), 0.60281},
      // Was 0.070976, row 100 held for every larger size; now the size's own
      // constant (BeyondTheTables).
      {"c5(500) is its own constant", GetC5(500), 0.0316465084902201},
      {"d2(1)", GetD2(1), 1},
      {"d2(2)", GetD2(2), 1.128},
      {"d2(25)", GetD2(25), 3.931},
      {"d2(50.5) rounds half to even: row 50", GetD2(50.5), 4.498},
      {"d3(25) from the table", GetD3(25).ToDouble(), 0.7084},
      {"d3(4) as stored", GetD3(4).ToDouble(), 0.8794},
      {"d4(1)", GetD4(1).ToDouble(), 1},
      {"d4(25)", GetD4(25).ToDouble(), 3.883},
      {"d4(26) by the cubic", GetD4(26).ToDouble(), 3.9203582},
      {"d4(50) by the cubic", GetD4(50).ToDouble(), 4.455635},
      {"d2*(2)", GetD2Star(2), 1.411},
      {"d2*(1.5) rounds to row 2", GetD2Star(1.5), 1.411},
      {"d2*(10)", GetD2Star(10), 3.179},
      {"d2*(12) clamps to 10", GetD2Star(12), 3.179},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(c.got, c.expected, 1e-12) << c.what;

  // d3 and d4 are Empty below 1 and between 25 and 26.
  for (double n : {0.0, 0.5, 25.5, -3.0}) {
    EXPECT_TRUE(GetD3(n).IsEmpty()) << n;
    EXPECT_TRUE(GetD4(n).IsEmpty()) << n;
  }
}

// Beyond the tables: d2 above row 50, d3 and d4 above 50 by integrating the
// distribution of the range (the cubics of d3 and d4 hold their values at 50
// for every larger size; d4 was held there, 31% below the median range of
// 1,000 values); c4 by 1.00005 - 0.257014 / n up to n = 5,140, where that
// stays below 1, and only beyond from the gamma-function ratio. The rows
// d3(26), d3(50), c4(101), c4(100.4), c4(1000) and c4(5140) used to be the
// exact constants; they are the approximations again, which the capability
// indices and R-chart limits are stated with (expected numbers:
// constants_ref.R, R's integrate and lbeta).
TEST(ControlChartConstants, BeyondTheTables) {
  struct Case {
    const char* what;
    double got, expected;
  };
  const Case cases[] = {
      {"d2(51)", GetD2(51), 4.513561725330},
      {"d2(50.6) rounds to 51", GetD2(50.6), 4.513561725330},
      {"d2(100)", GetD2(100), 5.015187272883},
      {"d2(1000)", GetD2(1000), 6.482871538267},
      {"d3(26) by the cubic", GetD3(26).ToDouble(), 0.70443844},
      {"d3(40) by the cubic", GetD3(40).ToDouble(), 0.670104},
      {"d3(50) by the cubic", GetD3(50).ToDouble(), 0.652525},
      {"d3(50.5) is the cubic at 50", GetD3(50.5).ToDouble(), 0.652525},
      {"d3(51)", GetD3(51).ToDouble(), 0.650677767240},
      {"d3(100)", GetD3(100).ToDouble(), 0.605179109488},
      {"d3(1000)", GetD3(1000).ToDouble(), 0.496735185783},
      {"d4(50.5) is the cubic at 50", GetD4(50.5).ToDouble(), 4.455635},
      {"d4(51)", GetD4(51).ToDouble(), 4.465909903980},
      {"d4(50.6) rounds to 51", GetD4(50.6).ToDouble(), 4.465909903980},
      {"d4(60)", GetD4(60).ToDouble(), 4.591012385731},
      {"d4(100)", GetD4(100).ToDouble(), 4.967945618636},
      {"d4(1000)", GetD4(1000).ToDouble(), 6.437605640348},
      {"c4(101)", GetC4(101), 0.997505306930693},
      {"c4(100.4) is beyond the table", GetC4(100.4), 0.997490099601594},
      {"c4(1000)", GetC4(1000), 0.999792986},
      {"c4(5140), the last below 1", GetC4(5140), 0.999999997276265},
      {"c4(5141) by the gamma ratio", GetC4(5141), 0.999951363050826},
      {"c4(10^4)", GetC4(1e4), 0.999974997812352},
      {"c4(10^6)", GetC4(1e6), 0.999999749999782},
      {"c4(10^7)", GetC4(1e7), 0.999999974999998},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(c.got, c.expected, 1e-10) << c.what;

  // c4 stays below 1 for every n, also where 1 - c4 is below the double's
  // resolution. It grows with n on each side of 5,140 (at 5,141 it drops
  // back to the exact constant, which the approximation overshoots there).
  double last = GetC4(100);
  for (double n :
       {101.0, 1000.0, 5000.0, 5140.0, 5140.2, 5141.0, 1e5, 1e6, 2e6, 1e9, 1e16, 1e300}) {
    EXPECT_LT(GetC4(n), 1.0) << n;
    if (n != 5141.0) {
      EXPECT_GE(GetC4(n), last) << n;
    }
    last = GetC4(n);
  }

  // The integration reproduces the tables to their rounding: d2 rows 2 to 25
  // (rows 26 to 50 are within 1e-3), d3 rows 2 to 25 (row 4 is stored as
  // 0.8794, its exact value is 0.8798).
  for (int n = 2; n <= 50; ++n)
    EXPECT_NEAR(RangeMeanOfNormals(n), GetD2(n), n <= 25 ? 5e-4 + 1e-12 : 1e-3) << n;
  for (int n = 2; n <= 25; ++n)
    EXPECT_NEAR(RangeSDOfNormals(n), GetD3(n).ToDouble(), n == 4 ? 5e-4 : 5e-5 + 1e-12) << n;
}

// c5 above row 100 is sqrt(1 - c4^2) with the exact c4 of the size itself
// (held at row 100, the S chart of subgroups of 1,000 had limits three times
// too wide). Expected numbers: constants_ref.R, from R's lbeta up to 1e5 (to
// about 1e-9) and c4's expansion beyond.
TEST(ControlChartConstants, C5BeyondTheTable) {
  struct Case {
    const char* what;
    double n, expected, relative;
  };
  const Case cases[] = {
      {"c5(100.5) rounds half to even: row 100", 100.5, 0.070976, 0},
      {"c5(100.6) rounds to 101", 100.6, 0.0706217947913697, 1e-12},
      {"c5(101)", 101, 0.0706217947913697, 1e-12},
      {"c5(150)", 150, 0.0578796640243016, 1e-12},
      {"c5(1000)", 1000, 0.0223690676488306, 1e-9},
      {"c5(10^4)", 1e4, 0.00707133298514295, 1e-9},
      {"c5(10^5)", 1e5, 0.00223607636244774, 1e-9},
      {"c5(10^6)", 1e6, 0.000707107046351717, 1e-11},
      {"c5(10^8)", 1e8, 7.07106783838198e-05, 1e-14},
      {"c5(10^12)", 1e12, 7.07106781186813e-07, 1e-14},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(GetC5(c.n), c.expected, c.relative * c.expected) << c.what;

  // Falling with n from row 100 on, positive at every finite size; a size
  // that is not finite fails with 6.
  double last = GetC5(100);
  for (double n : {101.0, 102.0, 1000.0, 5141.0, 1e6, 1e16, 1e300, 1.7e308}) {
    EXPECT_LT(GetC5(n), last) << n;
    EXPECT_GT(GetC5(n), 0) << n;
    last = GetC5(n);
  }
  EXPECT_EQ(ErrorOf([] { GetC5(INFINITY); }), err::kOverflow);
}

TEST(ControlChartConstants, Failures) {
  EXPECT_EQ(ErrorOf([] { GetC4(0); }), err::kDivisionByZero);
  EXPECT_EQ(ErrorOf([] { GetD2(0.5); }), err::kSubscript);  // rounds to 0
  EXPECT_EQ(ErrorOf([] { GetD2(-2); }), err::kSubscript);
  EXPECT_EQ(ErrorOf([] { GetD2Star(1); }), err::kSubscript);
  EXPECT_EQ(ErrorOf([] { GetD2Star(1.5); }), 0);
}

}  // namespace
}  // namespace kovex
