/*
 * Tests the zone chart and the Z-MR chart of yControlChart. Zone and Zmr each hold every argument
 * of one call, with defaults. A test changes fields, then calls Run, which builds fresh arrays
 * from the fields and returns the error code caught by ErrorOf. Outputs that tests inspect after
 * failures are preset to {-7}, so an unwritten array can be told from a written one. Row reads one
 * row of a two-dimensional limit table, which has one column per multiple in the limits string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "spc/yControlChart.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
using D = Array<double>;
using S = Array<std::string>;
using V = std::vector<double>;
constexpr double MV = MissingValue;

// Absolute tolerance of 1e-12. Expected MissingValue cells must be exactly MissingValue.
void ExpectNear(const V& got, const V& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    if (want[i] == MV)
      EXPECT_EQ(got[i], MV) << what << " " << i;
    else
      EXPECT_NEAR(got[i], want[i], 1e-12) << what << " " << i;
  }
}

// Walks columns 1 to UBound(2) of the given row. For LCL and UCL these are the lines at each
// listed multiple, for example -1, -2 and -3 for "1,2,3".
V Row(const D& t, long row) {
  V v;
  for (long j = 1; j <= t.UBound(2); ++j)
    v.push_back(t(row, j));
  return v;
}

// One call of ZoneChartOutput.
struct Zone {
  V y;
  std::vector<std::string> x, p;
  Zone(V values, std::vector<std::string> labels, std::vector<std::string> phases = {})
      : y(std::move(values)), x(std::move(labels)), p(std::move(phases)) {}
  // The sigma type is two names joined by ">". A type without ">" fails with 9 in the Failures
  // test. The moving-range span mr is text, so an empty span can fail as a parse error, 13.
  std::string sigma_type = "Average Moving Range>Pooled Std Dev", mr = "2";
  bool reset = false;
  // Scores added for a point in zones 1 to 4. The Zone4 test shows a point scoring abs(z4) or more
  // signals, so -8 acts like 8.
  double z1 = 0, z2 = 2, z3 = 4, z4 = 8;
  // Empty mean and sd leave the centre and sigma to be estimated from the data. Text such as "0"
  // and "1" supplies historical values.
  std::string mean, sd, limits = "1,2,3";
  D DataX, DataY, DataYFailed = D::Of({-7}), CCL, LCL, UCL, Cum, PhaseX = D::Of({-7}),
                  PhaseY = D::Of({-7});

  int Run() {
    D dy = D::From(y);
    // Without phases every row gets phase "1", so there is a single phase and PhaseX is never
    // written.
    S dx = S::From(x), dp = S::From(p.empty() ? std::vector<std::string>(y.size(), "1") : p);
    yControlChart chart;
    return ErrorOf([&] {
      chart.ZoneChartOutput(dy, dx, dp, sigma_type, mr, reset, z1, z2, z3, z4, mean, sd, limits,
                            DataX, DataY, DataYFailed, CCL, LCL, UCL, Cum, PhaseX, PhaseY);
    });
  }
};

// Labels "1" to "n" make every row a subgroup of its own, so the chart plots individual values.
std::vector<std::string> Numbers(size_t n) {
  std::vector<std::string> x;
  for (size_t i = 1; i <= n; ++i)
    x.push_back(std::to_string(i));
  return x;
}

// Expected numbers: zone_zmr_ref.R.
TEST(ZoneChart, IndividualValuesInOnePhase) {
  Zone z{{10, 12, 11, 14, 13, 9, 15, 16, 15, 17}, Numbers(10)};
  ASSERT_EQ(z.Run(), 0);
  // Positions are zone middles in sigma units: a point in zone 1 above plots at 0.5, in zone 2
  // below at -1.5, and beyond zone 3 at ±3.5.
  ExpectNear(z.DataY.values(), {-1.5, -0.5, -1.5, 0.5, -0.5, -2.5, 0.5, 1.5, 0.5, 1.5}, "DataY");
  // Scores accumulate while points stay on one side and restart when the centre is crossed. Here
  // -1.5 scores 2, -0.5 adds 0 (still 2), -1.5 adds 2 to make 4, and 0.5 crosses to restart at 0.
  ExpectNear(z.Cum.values(), {2, 2, 4, 0, 0, 4, 0, 2, 2, 4}, "scores");
  ExpectNear(z.DataYFailed.values(), V(10, MV), "no signal");
  ExpectNear(Row(z.LCL, 4), {-1, -2, -3}, "LCL");
  ExpectNear(Row(z.UCL, 4), {1, 2, 3}, "UCL");
  ExpectNear(z.CCL.values(), V(10, 0), "CCL");
  // One phase gives no divider, so PhaseX keeps its preset.
  EXPECT_EQ(z.PhaseX, D::Of({-7}));
}

TEST(ZoneChart, APhaseWithoutSigmaPlotsNothing) {
  // The last phase has one row: no moving range, no sigma, no zones. Zone4
  // -8 signals at a score of 8, as +8 does.
  Zone z{{10, 12, 11, 14, 13, 9, 15, 16, 15, 17}, Numbers(10)};
  z.p = std::vector<std::string>(9, "p");
  z.p.push_back("q");
  z.z4 = -8;
  ASSERT_EQ(z.Run(), 0);
  // The divider sits after row 9 of 10, at 9/10. Three cells with PhaseY -4, 4, -4 draw its line.
  ExpectNear(z.PhaseX.values(), {0.9, 0.9, 0.9}, "PhaseX");
  EXPECT_EQ(z.PhaseY, D::Of({-4, 4, -4}));
  ExpectNear(z.DataY.values(), {-1.5, -0.5, -0.5, 0.5, 0.5, -1.5, 1.5, 1.5, 1.5, MV}, "DataY");
  ExpectNear(z.Cum.values(), {2, 2, 2, 0, 0, 2, 2, 4, 6, MV}, "scores");
  ExpectNear(z.DataYFailed.values(), V(10, MV), "no signal");
  ExpectNear(z.CCL.values(), V(10, 0), "lines stay");
  ExpectNear(Row(z.UCL, 10), {1, 2, 3}, "lines stay");
}

// Subgroups of three give four means. With z1 = 1 and the default z3 = 4 and z4 = 8, a mean at
// -3.5 scores 8 and signals, so DataYFailed shows its position.
TEST(ZoneChart, SubgroupsAndScoring) {
  Zone z{{10, 12, 11, 14, 13, 15, 9, 10, 8, 16, 15, 17},
         {"a", "a", "a", "b", "b", "b", "c", "c", "c", "d", "d", "d"}};
  z.sigma_type = "Average Moving Range>rbar";
  z.z1 = 1;
  ASSERT_EQ(z.Run(), 0);
  ExpectNear(z.DataY.values(), {-2.5, 2.5, -3.5, 3.5}, "DataY");
  ExpectNear(z.Cum.values(), {4, 4, 8, 8}, "scores restart at each crossing");
  ExpectNear(z.DataYFailed.values(), {MV, MV, -3.5, 3.5}, "signals");

  // Four means in zone 2 above (sigma 1 from HistSD, centre 0): 2, 4, 6, 8, 10;
  // with ResetScore the fifth restarts at 2. A mean on c + s is in zone 1, on
  // the centre at -0.5, and neither restarts the score.
  struct Case {
    V y;
    bool reset;
    V pos, cum;
  };
  // In the third case, 2.5 lies in zone 3 and scores 4. -3 is zone 3 below, which restarts at 4.
  // -3.5 lies beyond zone 3, adding 8 to make 12.
  const Case cases[] = {
      {{1.5, 1.5, 1.5, 1.5, 1.5}, false, {1.5, 1.5, 1.5, 1.5, 1.5}, {2, 4, 6, 8, 10}},
      {{1.5, 1.5, 1.5, 1.5, 1.5}, true, {1.5, 1.5, 1.5, 1.5, 1.5}, {2, 4, 6, 8, 2}},
      {{1, 0, 2.5, -3, -3.5}, false, {0.5, -0.5, 2.5, -2.5, -3.5}, {0, 0, 4, 4, 12}},
  };
  for (const Case& c : cases) {
    Zone h{c.y, Numbers(c.y.size())};
    h.mean = "0";
    h.sd = "1";
    h.reset = c.reset;
    ASSERT_EQ(h.Run(), 0);
    ExpectNear(h.DataY.values(), c.pos, "positions");
    ExpectNear(h.Cum.values(), c.cum, "scores");
  }
}

TEST(ZoneChart, Failures) {
  struct Case {
    const char* what;
    Zone z;
    int error;
    bool phases_written;
  };
  // An empty span fails with 13 and a sigma type without ">" fails with 9, both before the phase
  // dividers. Bad limits fail with 13 after the two phases' dividers are already written.
  Zone no_mr{{1, 2, 3, 4}, {"a", "a", "b", "b"}};
  no_mr.mr = "";
  Zone no_split{{1, 2, 3, 4}, {"a", "a", "b", "b"}};
  no_split.sigma_type = "Pooled Std Dev";
  Zone bad_limits{{1, 2, 3, 4}, Numbers(4), {"p", "p", "q", "q"}};
  bad_limits.limits = "x";
  Case cases[] = {{"MRLength empty", no_mr, 13, false},
                  {"SigmaType without >", no_split, 9, false},
                  {"LimitPos x", bad_limits, 13, true}};
  for (Case& c : cases) {
    EXPECT_EQ(c.z.Run(), c.error) << c.what;
    // A PhaseX other than its preset {-7} shows that the dividers were drawn before the failure.
    EXPECT_EQ(c.z.PhaseX != D::Of({-7}), c.phases_written) << c.what;
    EXPECT_EQ(c.z.DataYFailed, D::Of({-7})) << c.what;
    EXPECT_FALSE(c.z.DataY.IsDimmed()) << c.what;
  }
}

// One call of ZMROutput.
struct Zmr {
  // Part A comes back after part B, so "By parts" and "By runs" group these rows differently.
  V y = {10, 12, 20, 23, 21, 11};
  std::vector<std::string> x = {"A", "A", "B", "B", "B", "A"};
  std::string group = "By parts", sigma_type = "Average Moving Range";
  double mr = 2;
  // lbound is the floor for the moving-range lower lines. ubound empty means no ceiling.
  std::string limits = "1,2,3", lbound = "0", ubound;
  D hist_mean, hist_sd;
  // dy is kept as a member so tests can read what the call left in the caller's array.
  D dy;
  D DataY1, CCL1, LCL1, UCL1, DataY2, CCL2, LCL2, UCL2, DataX, PhaseX = D::Of({-7}),
                                                               PhaseY = D::Of({-7});

  int Run() {
    dy = D::From(y);
    S dx = S::From(x);
    yControlChart chart;
    return ErrorOf([&] {
      chart.ZMROutput(dy, dx, group, sigma_type, mr, DataY1, CCL1, LCL1, UCL1, DataY2, CCL2, LCL2,
                      UCL2, DataX, PhaseX, PhaseY, limits, lbound, ubound, hist_mean, hist_sd);
    });
  }
};

TEST(ZMRChart, GroupTypes) {
  Zmr parts;
  ASSERT_EQ(parts.Run(), 0);
  // Part A's values 10, 12, 11 have mean 11 and moving ranges 2 and 1, averaging 1.5. Sigma is
  // 1.5/1.128, so Z of 10 is -1/1.3298 = -0.752.
  ExpectNear(parts.DataY1.values(), {-0.752, 0.752, -0.6016, 0.752, -0.1504, 0}, "By parts Z");
  // Moving ranges of Z are taken only between neighbours in one run. Row 3 starts the B run, and
  // row 6 is a lone A.
  ExpectNear(parts.DataY2.values(), {MV, 1.504, MV, 1.3536, 0.9024, MV}, "MR inside runs");
  ExpectNear(parts.CCL2.values(), V(6, 1.128), "CCL2");
  // Z has sigma 1, so the centre is d2 = 1.128 and each multiple subtracts 0.8525. The line at 1
  // is 0.2755; the lines at 2 and 3 would be negative and are clipped to lbound 0.
  ExpectNear(Row(parts.LCL2, 1), {0.2755, 0, 0}, "LCL2 bounded at 0");
  ExpectNear(Row(parts.UCL2, 1), {1.9805, 2.833, 3.6855}, "UCL2");
  ExpectNear(Row(parts.LCL1, 1), {-1, -2, -3}, "LCL1");
  ExpectNear(Row(parts.UCL1, 6), {1, 2, 3}, "UCL1");
  // Label changes after rows 2 and 5 give dividers at 2/6 and 5/6, three cells each.
  ExpectNear(parts.PhaseX.values(), {2. / 6, 2. / 6, 2. / 6, 5. / 6, 5. / 6, 5. / 6}, "PhaseX");
  EXPECT_EQ(parts.PhaseY, D::Of({0, 1, 0, 0, 1, 0}));
  EXPECT_EQ(parts.DataX, D::Of({1, 2, 3, 4, 5, 6}));

  Zmr runs;
  runs.group = "By runs";
  ASSERT_EQ(runs.Run(), 0);
  // By runs, A's first run 10, 12 has a single range of 2, giving sigma 2/1.128 and Z of 10 as
  // -0.564. The lone last A has no sigma, so it is MissingValue.
  ExpectNear(runs.DataY1.values(), {-0.564, 0.564, -0.6016, 0.752, -0.1504, MV}, "By runs Z");

  for (const char* g : {"Constant", "by runs"}) {  // an unlisted type groups all rows
    Zmr one;
    one.group = g;
    ASSERT_EQ(one.Run(), 0);
    EXPECT_NEAR(one.DataY1(1), -0.583448275862069, 1e-12) << g;
    EXPECT_EQ(one.DataY2(1), MV) << g;
    for (long i = 2; i <= 6; ++i)
      EXPECT_NE(one.DataY2(i), MV) << g;
  }

  Zmr lower;
  // A sigma type in other case is not matched, so no sigma is found. Z and MR are then all
  // MissingValue, CCL2 is 0, and the lower lines are -k × 0.8525 with no floor.
  lower.sigma_type = "average moving range";
  lower.lbound = "";
  ASSERT_EQ(lower.Run(), 0);
  ExpectNear(lower.DataY1.values(), V(6, MV), "no sigma, no Z");
  ExpectNear(lower.DataY2.values(), V(6, MV), "no Z, no MR");
  ExpectNear(lower.CCL2.values(), V(6, 0), "CCL2 0");
  ExpectNear(Row(lower.LCL2, 1), {-0.8525, -1.705, -2.5575}, "MR LCL without sigma");

  Zmr single;
  single.x = std::vector<std::string>(6, "A");
  ASSERT_EQ(single.Run(), 0);
  EXPECT_EQ(single.PhaseX, D::Of({-7}));
}

// Under "Relative to size" the caller's dy holds the natural logarithms
// afterwards, every cell to its upper bound (also beyond the labels); a value
// of 0 or less anywhere fails with 5 before any cell is replaced.
TEST(ZMRChart, RelativeToSizeReplacesDyByItsLogarithms) {
  Zmr rel;
  rel.group = "Relative to size";
  rel.y.push_back(100);  // a cell beyond the last label
  ASSERT_EQ(rel.Run(), 0);
  ExpectNear(rel.DataY1.values(),
             {-0.896031449621833, 0.869247810232163, -0.608534958670311, 0.744672322631042,
              -0.136137363960731, 0.0267836393896745},
             "Z of the logarithms");
  std::vector<double> logs;
  for (double v : rel.y)
    logs.push_back(std::log(v));
  ExpectNear(rel.dy.values(), logs, "dy replaced");

  // Index 3 is inside the labelled rows and index 6 beyond them. Either failure leaves dy
  // untouched and writes neither DataY1 nor the dividers.
  for (size_t bad : {3, 6}) {  // inside the labelled rows, and beyond them
    Zmr zero;
    zero.group = "Relative to size";
    zero.y.push_back(100);
    zero.y[bad] = bad == 3 ? 0 : -1;
    EXPECT_EQ(zero.Run(), 5) << bad;
    EXPECT_EQ(zero.dy, D::From(zero.y)) << bad;
    EXPECT_FALSE(zero.DataY1.IsDimmed()) << bad;
    EXPECT_EQ(zero.PhaseX, D::Of({-7})) << bad;
  }
}

TEST(ZMRChart, HistoricalValuesAndFailures) {
  Zmr hist;
  hist.hist_mean = D::Of({11, 11, 21, 21, 21, 11});
  hist.hist_sd = D::Of({1, 1, 2, 2, 2, 4});
  ASSERT_EQ(hist.Run(), 0);
  // Z is (y - historical mean) / historical sd per row: (10 - 11)/1 = -1, (20 - 21)/2 = -0.5, (11
  // - 11)/4 = 0.
  ExpectNear(hist.DataY1.values(), {-1, 1, -0.5, 1, 0, 0}, "historical Z");

  Zmr no_limits;
  no_limits.limits = "";
  // Empty limits fail with 9. A non-numeric ubound fails with 13. Two sd cells for six rows fail
  // with 9.
  EXPECT_EQ(no_limits.Run(), 9);
  Zmr bad_bound;
  bad_bound.ubound = "abc";
  EXPECT_EQ(bad_bound.Run(), 13);
  EXPECT_FALSE(bad_bound.DataY1.IsDimmed());
  EXPECT_NE(bad_bound.PhaseX, D::Of({-7}));  // the dividers come first
  Zmr short_sd;
  short_sd.hist_sd = D::Of({1, 1});
  EXPECT_EQ(short_sd.Run(), 9);

  // A span of 2.5 is 2 everywhere (half to even): the same chart as 2.
  Zmr half;
  half.mr = 2.5;
  ASSERT_EQ(half.Run(), 0);
  ExpectNear(half.DataY2.values(), {MV, 1.504, MV, 1.3536, 0.9024, MV}, "span 2.5");
  ExpectNear(half.CCL2.values(), V(6, 1.128), "d2 of 2");
}

TEST(ZMRChart, RunMovingRangesOfMissingValues) {
  // Part B has one row and part C equal values: no sigma (MissingValue, 0),
  // so their Z is MissingValue; a window of MissingValue only stays
  // MissingValue.
  Zmr c;
  c.x = {"A", "A", "A", "B", "C", "C"};
  c.y = {1, 2, 4, 7, 3, 3};
  ASSERT_EQ(c.Run(), 0);
  const double s = 1.5 / 1.128;  // deviations -4/3, -1/3, 5/3
  ExpectNear(c.DataY1.values(), {-4 / 3. / s, -1 / 3. / s, 5 / 3. / s, MV, MV, MV}, "Z");
  ExpectNear(c.DataY2.values(), {MV, 1 / s, 2 / s, MV, MV, MV}, "MR");
  // One run: a window that mixes MissingValue with numbers rounds to it.
  Zmr mixed;
  mixed.group = "Constant";
  mixed.hist_mean = D::Of({0, 0, 0, 0, 0, 0});
  // Z is y/10 except in row 3, where sd 0 makes it MissingValue. Row 2's window holds 1 and 1.2,
  // giving 0.2. Rows 3 and 4 include row 3's MissingValue, so they stay MissingValue. Rows 5 and 6
  // give 0.2 and 1.
  mixed.hist_sd = D::Of({10, 10, 0, 10, 10, 10});
  ASSERT_EQ(mixed.Run(), 0);
  ExpectNear(mixed.DataY2.values(), {MV, 0.2, MV, MV, 0.2, 1}, "mixed windows");
}

}  // namespace
}  // namespace kovex
