/*
 * Tests yRegression::RegOutput against R's lm results and the certified values of the NIST Norris
 * and Longley data sets. Fit bundles the seven output arrays and runs each fit on a fresh
 * yRegression, and FitOf builds the response column and the design from plain vectors. The summary
 * cells of main are read through Fit's operator[] with the regmain indices. Failing calls are
 * checked through ErrorOf for their error numbers and for leaving the caller's arrays untouched;
 * the type library entry and the JSON command are checked too.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "foundation/yRegression.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "tests/foundation/regression_fixture.h"
#include "tests/test_support.h"

// Expected numbers: tests/foundation/regression_ref.R (R's lm) and the
// certified values of the NIST Norris and Longley data sets.

namespace kovex {
namespace {

using testing::Cols;
using testing::Column;
using testing::DataPath;
using testing::Design;
using testing::ErrorOf;

// The output arrays of one fit; Run makes a new yRegression per call, so no state passes between
// fits, and operator[] reads a 1-based cell of main.
struct Fit {
  Array<double> coef, se, t, pv, fitted, resid, main;
  void Run(Array<double> y, Array<double> x, bool intercept, bool residuals) {
    yRegression r;
    r.RegOutput(y, x, coef, se, t, pv, fitted, resid, main, intercept, residuals);
  }
  double operator[](long cell) const { return main(cell); }
};

// The one intercept flag both adds the constant column through Design and tells RegOutput about
// it, so the two cannot disagree.
Fit FitOf(const std::vector<double>& y, const Cols& x, bool intercept, bool residuals = true) {
  Fit f;
  f.Run(Column(y), Design(x, intercept), intercept, residuals);
  return f;
}

// The tolerance is relative to |expected|, so an expected 0 passes only on exact equality.
void ExpectRel(double actual, double expected, double tol, const char* what) {
  EXPECT_LE(std::fabs(actual - expected), tol * std::fabs(expected))
      << what << ": " << actual << " vs " << expected;
}

using namespace regmain;

TEST(RegOutput, FitWithInterceptMatchesR) {
  Fit f;
  yRegression r;
  // Results come back with their own bounds whatever the caller passed.
  f.coef = Array<double>(0, 99);
  f.resid = Array<double>(0, 99);
  Array<double> y = Column({1, 2, 3, 5}), x = Design({{1, 2, 3, 4}}, true);
  r.RegOutput(y, x, f.coef, f.se, f.t, f.pv, f.fitted, f.resid, f.main, true);
  ASSERT_EQ(f.coef.LBound(), 1);
  ASSERT_EQ(f.coef.UBound(), 2);
  ASSERT_EQ(f.main.UBound(), 13);
  EXPECT_NEAR(f.coef(1), -0.5, 1e-13);
  EXPECT_NEAR(f.coef(2), 1.3, 1e-13);
  EXPECT_NEAR(f.se(1), 0.474341649025257, 1e-13);
  EXPECT_NEAR(f.se(2), 0.173205080756888, 1e-13);
  EXPECT_NEAR(f.t(2), 7.50555349946514, 1e-11);
  EXPECT_NEAR(f.pv(1), 0.4023856953328032, 1e-10);
  EXPECT_NEAR(f.pv(2), 0.0172923701760092, 1e-10);
  // For y = (1,2,3,5) on x = 1..4: SSR 8.45, SSE 0.3, SST 8.75, MSE 0.3 / 2 = 0.15, F 8.45 / 0.15
  // = 56.33, S = 0.15^0.5 = 0.3873, R-sq 8.45 / 8.75 = 0.9657, R-sq(adj) 1 - 0.15 / (8.75 / 3) =
  // 0.9486.
  const double cells[13] = {1,
                            2,
                            3,
                            8.45,
                            0.3,
                            8.75,
                            8.45,
                            0.15,
                            56.3333333333333,
                            0.0172923701760092,
                            0.387298334620742,
                            0.965714285714286,
                            0.948571428571428};
  for (long k = 1; k <= 13; ++k)
    EXPECT_NEAR(f[k], cells[k - 1], 1e-10 * std::max(1.0, cells[k - 1])) << "cell " << k;
  // CalculateResidual omitted: zeros of length n.
  EXPECT_EQ(f.fitted, Array<double>::Of({0, 0, 0, 0}));
  EXPECT_EQ(f.resid, Array<double>::Of({0, 0, 0, 0}));

  Fit g = FitOf({1, 2, 3, 5}, {{1, 2, 3, 4}}, true);
  EXPECT_EQ(g.resid, Array<double>::Of({0.2, -0.1, -0.4, 0.3}));  // rounded to 7 decimals
  EXPECT_NEAR(g.fitted(1), 0.8, 1e-14);
  EXPECT_NEAR(g.fitted(4), 4.7, 1e-14);
}

TEST(RegOutput, ExactLineIsAPerfectFit) {
  // y = 2 + 3x exactly, so SSE is 0; SSR is 4.5^2 + 1.5^2 + 1.5^2 + 4.5^2 = 45 about the mean 9.5.
  Fit f = FitOf({5, 8, 11, 14}, {{1, 2, 3, 4}}, true);
  EXPECT_NEAR(f.coef(1), 2, 1e-12);
  EXPECT_NEAR(f.coef(2), 3, 1e-12);
  EXPECT_EQ(f[kSSE], 0);
  EXPECT_NEAR(f[kSSR], 45, 1e-10);
  EXPECT_EQ(f[kSST], f[kSSR]);
  EXPECT_EQ(f[kMSR], f[kSSR]);
  // The loop relies on every cell from kMSE through kRSqAdj being undefined once MSE is 0, F, p, S
  // and R-sq included.
  for (long k = kMSE; k <= kRSqAdj; ++k)
    EXPECT_EQ(f[k], MissingValue) << "cell " << k;
  for (long i = 1; i <= 2; ++i) {
    EXPECT_EQ(f.se(i), MissingValue);
    EXPECT_EQ(f.t(i), MissingValue);
    EXPECT_EQ(f.pv(i), MissingValue);
  }
  EXPECT_EQ(f.resid, Array<double>::Of({0, 0, 0, 0}));
}

TEST(RegOutput, WithoutInterceptSumsAreUncorrected) {
  // Through the origin the slope is sum xy / sum x^2 = 34 / 30 = 1.1333, SST is the raw sum of
  // squares 39 and SSR is 34^2 / 30 = 38.533.
  Fit f = FitOf({1, 2, 3, 5}, {{1, 2, 3, 4}}, false);
  EXPECT_NEAR(f.coef(1), 1.13333333333333, 1e-13);
  EXPECT_NEAR(f.se(1), 0.0720082299823096, 1e-13);
  EXPECT_NEAR(f.pv(1), 0.000557530171474225, 1e-12);  // t on 3 degrees of freedom
  const double cells[11] = {1,
                            3,
                            4,
                            38.5333333333333,
                            0.466666666666667,
                            39,
                            38.5333333333333,
                            0.155555555555556,
                            247.714285714285,
                            0.000557530171474225,
                            0.394405318873308};
  for (long k = 1; k <= 11; ++k)
    EXPECT_NEAR(f[k], cells[k - 1], 1e-11 * std::max(1.0, cells[k - 1])) << "cell " << k;
  // Without an intercept neither R-sq cell is given.
  EXPECT_EQ(f[kRSq], MissingValue);
  EXPECT_EQ(f[kRSqAdj], MissingValue);
}

TEST(RegOutput, ResidualsRoundedAndAdjustedRsqClamped) {
  // The fitted line -2/3 + x/2 leaves residuals 1/6, -1/3 and 1/6.
  Fit f = FitOf({0, 0, 1}, {{1, 2, 3}}, true);
  // 7 decimals, more for a response whose spread (2/3) is below 10: 9.
  EXPECT_EQ(f.resid, Array<double>::Of({0.166666667, -0.333333333, 0.166666667}));

  // R-sq 0.1 on 5 points: R-sq(adj) = -0.2, stored as 0.
  Fit g = FitOf({1, 3, 1, 3, 2}, {{1, 2, 3, 4, 5}}, true);
  EXPECT_NEAR(g[kRSq], 0.1, 1e-13);
  EXPECT_EQ(g[kRSqAdj], 0);
  EXPECT_NEAR(g[kP], 0.604181303590592, 1e-10);
}

// The sums of squares are formed from residuals and fitted values; the
// textbook y'y - b'X'y loses every digit of SSE here.
TEST(RegOutput, ResponseFarFromZeroKeepsItsErrorSumOfSquares) {
  // The response sits near 1e6 with a signal of about 1e-3, so any cancellation against y'y would
  // swamp SSE.
  std::vector<double> x, y;
  for (int i = 1; i <= 20; ++i) {
    x.push_back(i);
    y.push_back(1e6 + 1e-3 * i + 1e-3 * std::sin(i));
  }
  Fit f = FitOf(y, {x}, true);
  ExpectRel(f[kSSE], 1.01551373337275e-05, 1e-6, "SSE");
  ExpectRel(f[kSSR], 6.49434593477358e-04, 1e-7, "SSR");
  ExpectRel(f.coef(2), 9.88227405620952e-04, 1e-7, "slope");
  ExpectRel(f.se(2), 2.91270046602545e-05, 1e-6, "SE slope");
  ExpectRel(f[kS], 0.000751115368181342, 1e-6, "S");
  ExpectRel(f[kRSq], 0.984603857732533, 1e-7, "R-sq");
  ExpectRel(f[kF], 1151.12403687225, 1e-6, "F");
  // Exact equality: SST must be the very sum of the other two cells, not formed apart.
  EXPECT_EQ(f[kSST], f[kSSE] + f[kSSR]);
}

// A response and its predictor columns, one vector per column.
struct Table {
  std::vector<double> y;
  Cols x;
};

// The header line is skipped; in each row the first comma field is the response and the next six
// are the predictors. A file that cannot be opened gives an empty table, which the size assertion
// of the test catches.
Table ReadLongley() {
  std::ifstream in(DataPath("longley.csv"));
  std::string line;
  std::getline(in, line);
  Table t;
  t.x.resize(6);
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string cell;
    std::getline(ss, cell, ',');
    t.y.push_back(std::stod(cell));
    for (auto& c : t.x) {
      std::getline(ss, cell, ',');
      c.push_back(std::stod(cell));
    }
  }
  return t;
}

// Lines before 61 are skipped; any later line that does not read as two numbers, y then x, is left
// out.
Table ReadNorris() {
  std::ifstream in(DataPath("nist/Norris.dat"));
  std::string line;
  Table t;
  t.x.resize(1);
  for (int k = 1; std::getline(in, line); ++k) {
    if (k < 61) continue;  // the data start at line 61
    std::stringstream ss(line);
    double y, x;
    if (ss >> y >> x) {
      t.y.push_back(y);
      t.x[0].push_back(x);
    }
  }
  return t;
}

// The normal equations on Longley's ill-conditioned design reach at least 8
// digits in every coefficient (5e-9 at worst, x1) and 10 in S and R-sq.
TEST(RegOutput, LongleyCertifiedValues) {
  Table d = ReadLongley();
  ASSERT_EQ(d.y.size(), 16u);
  // 16 rows, six predictors and the constant give 6 regression and 16 - 7 = 9 error degrees of
  // freedom.
  Fit f = FitOf(d.y, d.x, true);
  const double coef[7] = {-3482258.63459582, 15.0618722713733,  -0.0358191792925910,
                          -2.02022980381683, -1.03322686717359, -0.0511041056535807,
                          1829.15146461355};
  const double se[7] = {890420.383607368,  84.9149257747667,  0.0334910077722430, 0.488399681651696,
                        0.214274163161674, 0.226073200069368, 455.478499142209};
  for (long i = 1; i <= 7; ++i) {
    ExpectRel(f.coef(i), coef[i - 1], 1e-8, "coefficient");
    ExpectRel(f.se(i), se[i - 1], 1e-8, "standard error");
  }
  ExpectRel(f[kS], 304.854073561965, 1e-9, "S");
  ExpectRel(f[kRSq], 0.995479004577296, 1e-9, "R-sq");
  ExpectRel(f[kSSE], 836424.055505907, 1e-9, "SSE");
  ExpectRel(f[kF], 330.285339234591, 1e-9, "F");
  EXPECT_EQ(f[kDFR], 6);
  EXPECT_EQ(f[kDFE], 9);
}

TEST(RegOutput, NorrisCertifiedValues) {
  Table d = ReadNorris();
  ASSERT_EQ(d.y.size(), 36u);
  Fit f = FitOf(d.y, d.x, true);
  ExpectRel(f.coef(1), -0.262323073774029, 1e-9, "B0");
  ExpectRel(f.coef(2), 1.00211681802045, 1e-9, "B1");
  ExpectRel(f.se(1), 0.232818234301152, 1e-9, "SD B0");
  ExpectRel(f.se(2), 0.429796848199937E-03, 1e-9, "SD B1");
  ExpectRel(f[kS], 0.884796396144373, 1e-9, "S");
  ExpectRel(f[kRSq], 0.999993745883712, 1e-9, "R-sq");
  ExpectRel(f[kSSR], 4255954.13232369, 1e-9, "SSR");
  ExpectRel(f[kSSE], 26.6173985294224, 1e-9, "SSE");
  ExpectRel(f[kMSE], 0.782864662630069, 1e-9, "MSE");
  ExpectRel(f[kF], 5436385.54079785, 1e-9, "F");
}

// Every output array is preset to {7, 7}; each failing case must raise one of its listed error
// numbers and leave all seven arrays as they were.
TEST(RegOutput, FailuresLeaveTheCallersArrays) {
  struct Case {
    const char* what;
    Array<double> y, x;
    bool intercept;
    std::vector<int> errors;
  };
  // The constant-only design is accepted with either error 6 or error 11.
  const Case cases[] = {
      {"identical predictors",
       Column({1, 2, 3, 5}),
       Design({{1, 2, 3, 4}, {1, 2, 3, 4}}, true),
       true,
       {5012}},
      {"unequal row counts", Column({1, 2, 3}), Design({{1, 2, 3, 4}}, true), true, {5009}},
      {"constant column only (DFR = 0)",
       Column({1, 2, 3, 5}),
       Design({{1, 1, 1, 1}}, false),
       true,
       {6, 11}},
      {"design without dimensions", Column({1, 2}), Array<double>(), true, {9}},
  };
  for (const Case& c : cases) {
    Fit f;
    Array<double> mark = Array<double>::Of({7, 7});
    f.coef = f.se = f.t = f.pv = f.fitted = f.resid = f.main = mark;
    Array<double> y = c.y, x = c.x;
    int e = ErrorOf([&] { f.Run(y, x, c.intercept, true); });
    EXPECT_NE(std::find(c.errors.begin(), c.errors.end(), e), c.errors.end())
        << c.what << ": error " << e;
    for (const auto* a : {&f.coef, &f.se, &f.t, &f.pv, &f.fitted, &f.resid, &f.main})
      EXPECT_EQ(*a, mark) << c.what;
  }
  // The message of the singular design.
  try {
    // The thrown text is compared exactly.
    FitOf({1, 2, 3, 5}, {{1, 2, 3, 4}, {1, 2, 3, 4}}, true);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Determinent equals zero, inverse can't be found !");
  }
}

// RegOutput is the first of the 12 methods, at dispid 0x60030002, with 11 parameters; FitIntercept
// is passed by value, CalculateResidual by reference and optionally.
TEST(RegOutput, TypeLibraryAndCommand) {
  const ClassInfo* c = TypeLibrary::Get().FindClass("yRegression");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->attaches);
  ASSERT_EQ(c->methods.size(), 12u);
  const MethodInfo& m = c->methods[0];
  EXPECT_EQ(m.name, "RegOutput");
  EXPECT_EQ(m.dispid, 0x60030002);
  ASSERT_EQ(m.params.size(), 11u);
  EXPECT_EQ(m.params[0].name, "M_Y");
  EXPECT_FALSE(m.params[9].byref);  // FitIntercept
  EXPECT_TRUE(m.params[10].byref);  // CalculateResidual
  EXPECT_TRUE(m.params[10].optional);

  // The call of the kovex command: JSON in, JSON out.
  auto request = nlohmann::ordered_json::parse(
      R"({"M_Y": [[1], [2], [3], [5]], "M_X": [[1, 1], [1, 2], [1, 3], [1, 4]],)"
      R"( "FitIntercept": true, "CalculateResidual": true})");
  // JSON arrays are zero-based, so coef[1] is the slope 1.3, RegMain[4] is cell 5 (SSE 0.3) and
  // Residual[2] is the third residual, -0.4.
  CallOutcome out = CallJson("kovex.yRegression", "RegOutput", request);
  ASSERT_EQ(out.status, 0) << out.response.dump();
  const auto& args = out.response["args"];
  EXPECT_NEAR(args["coef"][1].get<double>(), 1.3, 1e-12);
  EXPECT_NEAR(args["RegMain"][4].get<double>(), 0.3, 1e-12);
  EXPECT_EQ(args["Residual"][2].get<double>(), -0.4);

  // Three responses against four design rows fail with status 1 and error 5009, as in the direct
  // call.
  request["M_Y"] = nlohmann::ordered_json::parse("[[1], [2], [3]]");
  out = CallJson("kovex.yRegression", "RegOutput", request);
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.response["error"]["number"], 5009);
}

TEST(RegOutput, CreationNeedsARunningHost) {
  // While this HostWithdrawn exists, constructing a yRegression raises error 429.
  HostWithdrawn none;
  EXPECT_EQ(ErrorOf([] { yRegression r; }), 429);
}

}  // namespace
}  // namespace kovex
