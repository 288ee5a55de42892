// z and t tests of means from summary statistics. Expected numbers from
// summary_tests_ref.R (the formulas of t.test on summaries, checked there
// against t.test on data with the same summaries).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "hypothesis/yHTest.h"
#include "server/dispatch.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

void ExpectCells(const Array<double>& v, const std::vector<std::pair<long, double>>& cells,
                 const std::string& what) {
  // The tolerance is 1e-10 up to magnitude 1 and relative beyond it: for 25 it is 2.5e-9.
  for (const auto& [i, x] : cells)
    EXPECT_NEAR(v(i), x, 1e-10 * std::max(1.0, std::fabs(x))) << what << " cell " << i;
}

// p-value and bounds by TestType: lower bound, upper bound, p.
struct Branch {
  // A bound the TestType does not form is expected as 0.
  const char* type;
  double level;
  double lo, hi, p;
};

class SummaryTests : public ::testing::Test {
 protected:
  // One yHTest object serves all the calls of a test.
  yHTest t;
};

TEST_F(SummaryTests, OneZ) {
  // With Sigma 2 and n 25 the standard error is 2/5 = 0.4 and z = (10.5 - 10)/0.4 = 1.25; the
  // two-sided 0.95 bounds are 10.5 ± 1.96 * 0.4.
  const std::vector<Branch> branches = {
      {"Not equals", 0.95, 9.716014406183978, 11.283985593816022, 0.211299547333710},
      {"Less than", 0.95, 0, 11.157941450780589, 0.894350226333145},
      {"Greater than", 0.95, 9.842058549219411, 0, 0.105649773666855},
      // Below 0.5 the one-sided bound lies on the other side of the mean.
      {"Less than", 0.3, 0, 10.290239794916785, 0.894350226333145},
      {"Greater than", 0.3, 10.709760205083215, 0, 0.105649773666855},
      {"Not equals", 0.3, 10.345871813436974, 10.654128186563026, 0.211299547333710},
      // Not one of the three texts: the statistic only.
      {"not equals", 0.95, 0, 0, 0},
  };
  // A one-sided bound uses the normal quantile of the level itself: at 0.3 that is -0.524, so the
  // upper bound is 10.5 - 0.21 ≈ 10.29.
  for (const Branch& b : branches) {
    Array<double> v;
    // Arguments run n, mean, the third value 2.1, Sigma, test mean, level, TestType; the standard
    // error uses Sigma, while cell 6 echoes 2.1.
    t.OneZOutput_S(25, 10.5, 2.1, 2, 10, b.level, b.type, v);
    ASSERT_EQ(v.UBound(), 11);
    ExpectCells(v,
                {{1, 2},
                 {2, 10},
                 {3, b.level},
                 {4, 25},
                 {5, 10.5},
                 {6, 2.1},
                 {7, 0.4},
                 {8, b.lo},
                 {9, b.hi},
                 {10, 1.25},
                 {11, b.p}},
                b.type);
  }
}

TEST_F(SummaryTests, OneT) {
  // With SD 2.1 and n 25 the standard error is 0.42 and t = 0.5/0.42 ≈ 1.1905 on 24 df; the
  // two-sided half-width is 2.064 * 0.42 ≈ 0.867.
  const std::vector<Branch> branches = {
      {"Not equals", 0.95, 9.633162604116229, 11.366837395883771, 0.245501750562808},
      {"Less than", 0.95, 0, 11.218570473561959, 0.877249124718596},
      {"Greater than", 0.95, 9.781429526438041, 0, 0.122750875281404},
      {"Less than", 0.3, 0, 10.276796016430433, 0.877249124718596},
      {"Greater than", 0.3, 10.723203983569567, 0, 0.122750875281404},
      // At 0.5 the one-sided bound is the estimate itself.
      {"Greater than", 0.5, 10.5, 0, 0.122750875281404},
      {"", 0.95, 0, 0, 0},
  };
  for (const Branch& b : branches) {
    Array<double> v;
    t.OneTOutput_S(25, 10.5, 2.1, 10, b.level, b.type, v);
    // With no Sigma cell, each cell sits one place lower than in the z output.
    ASSERT_EQ(v.UBound(), 10);
    ExpectCells(v,
                {{1, 10},
                 {2, b.level},
                 {3, 25},
                 {4, 10.5},
                 {5, 2.1},
                 {6, 0.42},
                 {7, b.lo},
                 {8, b.hi},
                 {9, 1.19047619047619},
                 {10, b.p}},
                b.type);
  }
}

TEST_F(SummaryTests, TwoT) {
  struct Case {
    bool pooled;
    double d0, level;
    const char* type;
    double df, tstat, lo, hi, p;
  };
  // The standard errors are 2.1/sqrt 12 ≈ 0.6062 and 3.4/sqrt 15 ≈ 0.8779; Welch divides the
  // difference 1.3 by sqrt(0.3675 + 0.7707) ≈ 1.0669, so t ≈ 1.2185. Pooling gives variance (11 *
  // 4.41 + 14 * 11.56)/25 = 8.414 on 25 df and SE ≈ 1.1234, and TestMeanD 2 makes t = -0.7/1.1234
  // ≈ -0.6231.
  const std::vector<Case> cases = {
      // Welch: the Satterthwaite value 23.68 is truncated to 23.
      {false, 0, 0.95, "Not equals", 23, 1.218541770906817, -0.906945184606570, 3.506945184606572,
       0.235370011603126},
      {false, 0, 0.95, "Less than", 23, 1.218541770906817, 0, 3.128442027402230, 0.882314994198437},
      {false, 0, 0.95, "Greater than", 23, 1.218541770906817, -0.528442027402228, 0,
       0.117685005801563},
      {true, 0, 0.95, "Not equals", 25, 1.157168142961386, -1.013752011637112, 3.613752011637114,
       0.258140901456910},
      // The bounds are for the difference itself, not shifted by TestMeanD.
      {true, 2, 0.9, "Not equals", 25, -0.623090538517668, -0.618980403266744, 3.218980403266746,
       0.538868276122484},
      {true, 2, 0.9, "Less than", 25, -0.623090538517668, 0, 2.778824494854018, 0.269434138061242},
      {true, 2, 0.9, "Greater than", 25, -0.623090538517668, -0.178824494854017, 0,
       0.730565861938758},
      {true, 2, 0.9, "Greater Than", 25, -0.623090538517668, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Array<double> v;
    // Arguments: mean, SD and n of each sample, TestMeanD, level, TestType, the pooled flag, then
    // the output.
    t.TwoTOutput_S(10.5, 2.1, 12, 9.2, 3.4, 15, c.d0, c.level, c.type, c.pooled, v);
    ASSERT_EQ(v.UBound(), 16);
    ExpectCells(v,
                {{1, 12},
                 {2, 10.5},
                 {3, 2.1},
                 {4, 0.606217782649107},
                 {5, 15},
                 {6, 9.2},
                 {7, 3.4},
                 {8, 0.877876225140348},
                 {9, 1.3},
                 {10, c.lo},
                 {11, c.hi},
                 {12, c.d0},
                 {13, c.df},
                 {14, c.tstat},
                 {15, c.p},
                 {16, c.level}},
                c.type);
  }
}

// A failing call ends with the error and leaves the caller's array as it was.
TEST_F(SummaryTests, FailuresLeaveTheResultUnchanged) {
  const Array<double> before = Array<double>::Of({-1, -2});
  // v starts as a copy of before, so any write by a failing call would show.
  Array<double> v = before;
  struct Case {
    const char* what;
    std::function<void()> call;
    int error;
  };
  // A negative n gives error 5 where n 0 gives 11, and a zero SD or Sigma also gives 11.
  const std::vector<Case> cases = {
      {"z: Sigma 0", [&] { t.OneZOutput_S(25, 10.5, 2.1, 0, 10, 0.95, "Not equals", v); }, 11},
      {"z: n 0", [&] { t.OneZOutput_S(0, 10.5, 2.1, 2, 10, 0.95, "Not equals", v); }, 11},
      {"z: n negative", [&] { t.OneZOutput_S(-4, 10.5, 2.1, 2, 10, 0.95, "Not equals", v); }, 5},
      // The quantiles are taken even when TestType does not use them.
      {"z: CLevel 1", [&] { t.OneZOutput_S(25, 10.5, 2.1, 2, 10, 1, "Other", v); }, 1004},
      {"t: SD 0", [&] { t.OneTOutput_S(25, 10.5, 0, 10, 0.95, "Not equals", v); }, 11},
      {"t: n 1", [&] { t.OneTOutput_S(1, 10.5, 2.1, 10, 0.95, "Not equals", v); }, 1004},
      {"t: CLevel 0", [&] { t.OneTOutput_S(25, 10.5, 2.1, 10, 0, "Less than", v); }, 1004},
      {"Welch: n 1",
       [&] { t.TwoTOutput_S(10.5, 2.1, 1, 9.2, 3.4, 15, 0, 0.95, "Not equals", false, v); }, 11},
      {"pooled: both SD 0",
       [&] { t.TwoTOutput_S(10.5, 0, 12, 9.2, 0, 15, 0, 0.95, "Not equals", true, v); }, 11},
      // 0 / 0 in the pooled variance.
      {"pooled: no degrees of freedom",
       [&] { t.TwoTOutput_S(10.5, 2.1, 1, 9.2, 3.4, 1, 0, 0.95, "Not equals", true, v); }, 6},
      {"pooled: CLevel 1",
       [&] { t.TwoTOutput_S(10.5, 2.1, 12, 9.2, 3.4, 15, 0, 1, "Not equals", true, v); }, 1004},
  };
  // Each call must end in its error code and leave v equal to before.
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
    EXPECT_EQ(v, before) << c.what;
  }
}

TEST_F(SummaryTests, ReachableThroughTheRegistry) {
  // The class is created by its registered name, as a client would create it.
  Dispatch d = Dispatch::Create("kovex.yHTest");
  std::vector<Variant> args = {
      Variant(10.5),           Variant(2.1), Variant(12.0), Variant(9.2),          Variant(3.4),
      Variant(15.0),           Variant(0.0), Variant(0.95), Variant("Not equals"), Variant(false),
      Variant(Array<double>())};
  // These arguments match TwoTOutput_S; with pooled false the Welch df 23 comes back in cell 13 of
  // the last argument, which the call writes back into args.
  d.Invoke(kDispIdBase + 2 + 21, args);  // slot 22
  EXPECT_EQ(args[10].ToDoubleArray()(13), 23);
  std::vector<Variant> z = {Variant(25.0),         Variant(10.5),           Variant(2.1),
                            Variant(2.0),          Variant(10.0),           Variant(0.95),
                            Variant("Not equals"), Variant(Array<double>())};
  // Calls by name resolve as well: cell 10 carries the z statistic 1.25.
  d.Invoke("OneZOutput_S", z);
  EXPECT_NEAR(z[7].ToDoubleArray()(10), 1.25, 1e-12);
  std::vector<Variant> one_t = {Variant(25.0),           Variant(10.5), Variant(2.1),
                                Variant(10.0),           Variant(0.95), Variant("Not equals"),
                                Variant(Array<double>())};
  // Cell 10 of the one-sample t output holds the two-sided p-value.
  d.Invoke("OneTOutput_S", one_t);
  EXPECT_NEAR(one_t[6].ToDoubleArray()(10), 0.245501750562808, 1e-12);
}

}  // namespace
}  // namespace kovex
