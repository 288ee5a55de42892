/*
 * Exercises yControlChart::ControlChartOutput on variable, attribute, moving-average, EWMA and
 * between/within charts, then on failing inputs and on a list of limit multiples. Each test fills
 * a Call with inputs and option texts. Run hands them to ControlChartOutput through ErrorOf, and
 * the output tables are then read back from the same Call. The outputs start as sentinels (-7 and
 * "old"), so a failing call can be checked for which ones it wrote. ExpectNear compares results
 * row by row and treats MissingValue as an exact value.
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

// One call of ControlChartOutput: the inputs, the options and the results.
struct Call {
  std::string type;
  V y;
  std::vector<std::string> x, p;  // labels and phases; empty: "1" for every row
  std::string limits, lbound, ubound, estimate;
  // Eight K texts for the special-cause tests, index 0 for test 1; an empty text leaves that test
  // off.
  std::vector<std::string> k = std::vector<std::string>(8);
  // Option texts passed after the K texts. The tests use mr as the moving-range span, ma as the
  // moving-average length, sd as a historical sigma, weight as the EWMA lambda, and between and
  // within as historical sigmas for the IMRRS charts.
  std::string mean, sd, mr, ma, weight, between, within;

  Call(std::string t, V values, std::vector<std::string> labels = {},
       std::vector<std::string> phases = {}, std::string limit_pos = "1", std::string lcl = "",
       std::string ucl = "", std::string est = "")
      : type(std::move(t)),
        y(std::move(values)),
        x(std::move(labels)),
        p(std::move(phases)),
        limits(std::move(limit_pos)),
        lbound(std::move(lcl)),
        ubound(std::move(ucl)),
        estimate(std::move(est)) {}

  // The sentinel seeds in PhaseX, PhaseY and FailedTest let the failure test tell written tables
  // from untouched ones; the other tables stay undimmed until a call fills them.
  D DataX, DataY, CCL, LCL, UCL, PhaseX = D::Of({-7}), PhaseY = D::Of({-7});
  S FailedTest = S::Of({"old"});

  // Builds fresh input arrays on each call, so one Call can run again after its options change, as
  // bw1 does; the outputs are overwritten in place. Returns the code ErrorOf reports, 0 on
  // success.
  int Run() {
    D dy = D::From(y);
    // An empty label or phase list becomes "1" on every row, giving one shared label and a single
    // phase.
    S dx = S::From(x.empty() ? std::vector<std::string>(y.size(), "1") : x);
    S dp = S::From(p.empty() ? std::vector<std::string>(y.size(), "1") : p);
    yControlChart chart;
    return ErrorOf([&] {
      chart.ControlChartOutput(type, dy, dx, dp, DataX, DataY, CCL, LCL, UCL, PhaseX, PhaseY,
                               FailedTest, limits, lbound, ubound, estimate, k[0], k[1], k[2], k[3],
                               k[4], k[5], k[6], k[7], mean, sd, mr, ma, weight, between, within);
    });
  }
  // Reads rows 1 to UBound(1) of one column: result tables are 1-based, and col picks a limit
  // multiple when LimitPos lists several.
  V Column(const D& t, long col) const {
    V v;
    for (long i = 1; i <= t.UBound(1); ++i)
      v.push_back(t(i, col));
    return v;
  }
  V Lower(long col = 1) const { return Column(LCL, col); }
  V Upper(long col = 1) const { return Column(UCL, col); }
};

void ExpectNear(const V& got, const V& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    if (want[i] == MV)
      EXPECT_EQ(got[i], MV) << what << " " << i;
    else
      EXPECT_NEAR(got[i], want[i], 1e-12 * std::max(1.0, std::fabs(want[i]))) << what << " " << i;
  }
}

// Expected numbers: control_charts_ref.R.
TEST(ControlChart, XbarWithEachWithinEstimator) {
  struct Case {
    const char* estimate;
    double sigma;
  };
  // The sigma that each within estimator gives for the data below. An unknown name gives 0, which
  // collapses both limits onto the centre.
  const Case cases[] = {{"Pooled Std Dev", 1.59576898737355},
                        {"sbar", 1.77245287525533},
                        {"Rbar", 1.77304964539007},
                        {"none of them", 0}};
  for (const Case& c : cases) {
    // Runs of equal labels form the subgroups A {2, 4}, B {9} and A {5, 7}, with means 3, 9 and 6.
    // The centre 5.4 is the mean of all five values, and the one-sigma limits shrink by the square
    // root of each subgroup size.
    Call call{"XBAR", {2, 4, 9, 5, 7}, {"A", "A", "B", "A", "A"}};
    call.estimate = c.estimate;
    ASSERT_EQ(call.Run(), 0);
    ExpectNear(call.DataY.values(), {3, 9, 6}, "means");
    ExpectNear(call.CCL.values(), {5.4, 5.4, 5.4}, "centre");
    const double s = c.sigma;
    ExpectNear(call.Lower(), {5.4 - s / std::sqrt(2), 5.4 - s, 5.4 - s / std::sqrt(2)}, c.estimate);
    ExpectNear(call.Upper(), {5.4 + s / std::sqrt(2), 5.4 + s, 5.4 + s / std::sqrt(2)}, c.estimate);
    EXPECT_EQ(call.DataX, D::Of({1, 2, 3}));
    // No K text is set, yet FailedTest is still replaced by S(1, 3) rather than keeping "old".
    EXPECT_EQ(call.FailedTest, S(1, 3));
    EXPECT_EQ(call.PhaseX, D::Of({-7}));  // one phase: dividers untouched
  }
  Call one{"XBAR", {1, 3, 2}, {"a", "b", "c"}, {}, "1", "", "", "Pooled Std Dev"};
  ASSERT_EQ(one.Run(), 0);  // one-row subgroups fall back to the moving ranges of span 2
  // Mean 2 and moving ranges 2 and 1 give an average range of 1.5; dividing it by 1.128 turns it
  // into sigma.
  ExpectNear(one.Lower(), V(3, 2 - 1.5 / 1.128), "fallback");
}

TEST(ControlChart, IndividualsAndMovingRanges) {
  // Ranges 2 and 1 average 1.5, giving sigma 1.5 / 1.128 = 1.3298, and LimitPos "3" puts the
  // limits 3.9894 either side of the mean 2.
  Call amr{"INDIVIDUAL", {1, 3, 2}, {}, {}, "3", "", "", "Average Moving Range"};
  amr.mr = "2";
  ASSERT_EQ(amr.Run(), 0);
  ExpectNear(amr.CCL.values(), {2, 2, 2}, "centre");
  ExpectNear(amr.Lower(), V(3, -1.98936170212766), "LCL");
  ExpectNear(amr.Upper(), V(3, 5.98936170212766), "UCL");

  // Ranges 2, 1 and 4 have median 2, giving sigma 2 / 0.954 = 2.0964 about the mean 3.
  Call mmr{"INDIVIDUAL", {1, 3, 2, 6}, {}, {}, "1", "", "", "MEDIAN moving range"};
  mmr.mr = "2";
  ASSERT_EQ(mmr.Run(), 0);
  ExpectNear(mmr.Lower(), V(4, 0.90356394129979), "MMR LCL");
  ExpectNear(mmr.Upper(), V(4, 5.09643605870021), "MMR UCL");

  // The first row has no range, so it plots MissingValue. The centre is 1.128 times the sigma 2 /
  // 0.954, and LCLBound "0" lifts the negative lower limit to 0.
  Call mr{"MR", {1, 3, 2, 6}, {}, {}, "3", "0", "", "Median Moving Range"};
  mr.mr = "2";
  ASSERT_EQ(mr.Run(), 0);
  ExpectNear(mr.DataY.values(), {MV, 2, 1, 4}, "ranges");
  ExpectNear(mr.CCL.values(), V(4, 2.36477987421384), "MR centre");
  ExpectNear(mr.Lower(), V(4, 0), "bounded LCL");
  ExpectNear(mr.Upper(), V(4, 7.72641509433962), "MR UCL");

  // Span 3 on two rows: no moving range, so no sigma and no lines.
  Call few{"MR", {1, 3}, {}, {}, "1", "", "", "Average Moving Range"};
  few.mr = "3";
  ASSERT_EQ(few.Run(), 0);
  ExpectNear(few.DataY.values(), {MV, MV}, "no range");
  ExpectNear(few.CCL.values(), {MV, MV}, "no centre");
  ExpectNear(few.Lower(), {MV, MV}, "no LCL");
}

TEST(ControlChart, RangeAndStandardDeviationCharts) {
  V y;
  std::vector<std::string> x;
  for (int i = 0; i < 10; ++i) {
    y.push_back(i * 1.5 + (i % 3));
    x.push_back(i < 5 ? "a" : "b");
  }
  // With sd "2" as sigma and subgroups of five, the centre 1.879972 is 2 times the c4 factor
  // 0.939986 for n = 5.
  Call s{"SCHART", y, x, {}, "1", "", "", "Pooled Std Dev"};
  s.sd = "2";
  ASSERT_EQ(s.Run(), 0);
  ExpectNear(s.CCL.values(), V(2, 1.879972), "S centre");
  ExpectNear(s.Lower(), V(2, 1.197546), "S LCL");
  ExpectNear(s.Upper(), V(2, 2.562398), "S UCL");

  Call r{"RCHART", y, x, {}, "1", "", "", "Sbar"};  // not an R chart estimator: sigma 0
  ASSERT_EQ(r.Run(), 0);
  ExpectNear(r.CCL.values(), V(2, 0), "R centre");
  ExpectNear(r.Upper(), V(2, 0), "R UCL");

  Call ones{"RCHART", {1, 2, 3}, {"a", "b", "c"}, {}, "1", "", "", "Rbar"};
  ASSERT_EQ(ones.Run(), 0);  // one-row subgroups: no range and no sigma
  ExpectNear(ones.DataY.values(), V(3, MV), "R points");
  ExpectNear(ones.CCL.values(), V(3, MV), "R centre");
}

TEST(ControlChart, PhasesCutByRunsOfPhaseLabels) {
  // The phase runs A, A | B, B, B | A make three phases, cut after rows 2 and 5.
  Call c{"INDIVIDUAL", {1, 2, 4, 3, 5, 9}, {}, {"A", "A", "B", "B", "B", "A"}};
  c.estimate = "Average Moving Range";
  c.mr = "2";
  c.k[1] = "1";  // test 2 with K 1 marks each point off its phase's centre
  ASSERT_EQ(c.Run(), 0);
  // Each divider sits at its row over the row count, 2/6 and 5/6, and is written three times with
  // heights 0, 1 and 0.
  ExpectNear(c.PhaseX.values(), {2. / 6, 2. / 6, 2. / 6, 5. / 6, 5. / 6, 5. / 6}, "PhaseX");
  EXPECT_EQ(c.PhaseY, D::Of({0, 1, 0, 0, 1, 0}));
  // Each phase has its own centre; the one-row phase has no sigma.
  ExpectNear(c.DataY.values(), {1, 2, 4, 3, 5, 9}, "values");
  // The centres 1.5 and 4 are the means of {1, 2} and of {4, 3, 5}.
  ExpectNear(c.CCL.values(), {1.5, 1.5, 4, 4, 4, MV}, "centres");
  // Test 2 takes a point on the centre line (4) as a run of its own; the
  // phase without a centre line gets no marker.
  EXPECT_EQ(c.FailedTest, S::Of({"#2#", "#2#", "#2#", "#2#", "#2#", ""}));
}

TEST(ControlChart, AttributeCharts) {
  // The labels carry the sample sizes: 10/100 and 5/200 give 0.1 and 0.025, and p bar is 15/300 =
  // 0.05. Three sigma at n = 100 is 3·sqrt(0.05·0.95/100) = 0.0654, so the first lower limit falls
  // below 0 and is clipped at the bound "0".
  Call p{"PChart", {10, 5}, {"100", "200"}, {}, "3", "0"};
  ASSERT_EQ(p.Run(), 0);
  ExpectNear(p.DataY.values(), {0.1, 0.025}, "proportions");
  ExpectNear(p.CCL.values(), {0.05, 0.05}, "p bar");
  ExpectNear(p.Lower(), {0, 0.00376689497773268}, "P LCL");
  ExpectNear(p.Upper(), {0.11538348415311, 0.0962331050222673}, "P UCL");

  struct Case {
    const char* type;
    V y;
    std::vector<std::string> sizes;
    const char* mean;
    V centre, lower, upper;
  };
  // NP: mean "0.1" with n 50 gives centre 5 and sigma sqrt(50·0.1·0.9). C: centre 4, sigma 2. U:
  // 16/8 = 2, sigma sqrt(2/8) = 0.5. All-zero P: p bar 0 and sigma 0.
  const Case cases[] = {
      {"NPChart", {5}, {"50"}, "0.1", {5}, {5 - std::sqrt(4.5)}, {5 + std::sqrt(4.5)}},
      {"CChart", {3, 5}, {}, "", {4, 4}, {2, 2}, {6, 6}},
      {"UChart", {16}, {"8"}, "", {2}, {1.5}, {2.5}},
      {"PChart", {0, 0}, {"10", "20"}, "", {0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    Call call{c.type, c.y, c.sizes};
    call.mean = c.mean;
    ASSERT_EQ(call.Run(), 0) << c.type;
    ExpectNear(call.CCL.values(), c.centre, c.type);
    ExpectNear(call.Lower(), c.lower, c.type);
    ExpectNear(call.Upper(), c.upper, c.type);
  }
}

TEST(ControlChart, MovingAverageAndEwma) {
  // A window of 3 over 2, 4, 6, 8 averages to 2, 3, 4 and 6, the early windows holding only the
  // points seen so far. Each limit uses sigma 6 over the square root of the window's point count,
  // about the centre 5, so the first UCL is 11.
  Call ma{"MA", {2, 4, 6, 8}, {"1", "2", "3", "4"}, {}, "1", "", "", "Average Moving Range"};
  ma.mr = "2";
  ma.ma = "3";
  ma.sd = "6";
  ASSERT_EQ(ma.Run(), 0);
  ExpectNear(ma.DataY.values(), {2, 3, 4, 6}, "MA");
  ExpectNear(ma.Upper(), {11, 5 + 6 / std::sqrt(2), 5 + 6 / std::sqrt(3), 5 + 6 / std::sqrt(3)},
             "MA UCL");

  // Labels 1, 1, 2, 2, 2, 2 are not consecutive row numbers: subgroups of 2 and 4.
  Call sub{"MA", {1, 3, 4, 4, 4, 4}, {"1", "1", "2", "2", "2", "2"}, {}, "1", "", "", "x>Rbar"};
  sub.ma = "2";
  sub.sd = "4";
  ASSERT_EQ(sub.Run(), 0);
  ExpectNear(sub.DataY.values(), {2, 3}, "MA of subgroup means");
  ExpectNear(sub.Upper(), {10. / 3 + 4 / std::sqrt(2), 10. / 3 + 2 * std::sqrt(0.75)},
             "MA sub UCL");

  // Subgroup numbers 1 (ten rows) and 2: subgroups of 10 and 1.
  V y(10, 10.0);
  y.push_back(13);
  std::vector<std::string> x(10, "1");
  x.push_back("2");
  Call ewma{"EWMA", y, x, {}, "1", "", "", "Average Moving Range>Pooled Std Dev"};
  ewma.weight = "0.2";
  ewma.sd = "1";
  ASSERT_EQ(ewma.Run(), 0);
  ExpectNear(ewma.DataY.values(), {10.2181818181818, 10.7745454545455}, "EWMA");
  // The centre is the mean of all eleven values, (100 + 13) / 11.
  const double c = 113. / 11;
  // The newest subgroup carries the largest weight: S(2) = 0.64 / 10 + 1 / 1.
  ExpectNear(ewma.Upper(), {c + 0.0632455532033676, c + 0.206300751331642}, "EWMA UCL");

  // Individual values with lambda 0.2: S = 1, 1.64, 2.0496.
  Call ind{"EWMA", {12, 10, 8}, {"7", "8", "9"}, {}, "1", "", "", "Average Moving Range"};
  ind.weight = "0.2";
  ind.sd = "1";
  ind.mean = "10";
  ind.mr = "2";
  ASSERT_EQ(ind.Run(), 0);
  // Starting from the mean 10: 0.2·12 + 0.8·10 = 10.4, then 0.2·10 + 0.8·10.4 = 10.32.
  ExpectNear(ind.DataY.values(), {10.4, 10.32, 9.856}, "EWMA individual");
  ExpectNear(ind.Upper(), {10.2, 10 + 0.2 * std::sqrt(1.64), 10 + 0.2 * std::sqrt(2.0496)},
             "EWMA individual UCL");
}

TEST(ControlChart, BetweenWithinCharts) {
  V y;
  std::vector<std::string> x;
  for (int g = 0; g < 3; ++g)
    for (int j = 0; j < 4; ++j) {
      // Three subgroups of four: 10–13, 12–15 and 11–14, with means 11.5, 13.5 and 12.5.
      y.push_back((g == 0 ? 10 : g == 1 ? 12 : 11) + j);
      x.push_back(std::to_string(g));
    }
  const std::string est = "Average Moving Range>Pooled Std Dev";
  Call bw1{"IMRRS1", y, x, {}, "1", "", "", est};
  bw1.mr = "2";
  ASSERT_EQ(bw1.Run(), 0);
  // The subgroup means have moving ranges 2 and 1, and the limits sit 1.5 / 1.128 = 1.3298 either
  // side of 12.5.
  ExpectNear(bw1.Lower(), V(3, 11.1702127659574), "IMRRS1 LCL");
  ExpectNear(bw1.Upper(), V(3, 13.8297872340426), "IMRRS1 UCL");
  bw1.between = "2";
  bw1.within = "3";
  ASSERT_EQ(bw1.Run(), 0);
  // With historical sigmas of 2 between and 3 within, the half-width is sqrt(2² + 3²/4) = 2.5
  // about 12.5.
  ExpectNear(bw1.Lower(), V(3, 10), "historical LCL");
  ExpectNear(bw1.Upper(), V(3, 15), "historical UCL");

  Call bw2{"IMRRS2", y, x, {}, "1", "", "", est};
  bw2.mr = "2";
  ASSERT_EQ(bw2.Run(), 0);
  // Ranges of the consecutive subgroup means 11.5, 13.5 and 12.5; the first subgroup has none.
  ExpectNear(bw2.DataY.values(), {MV, 2, 1}, "IMRRS2 ranges");
  ExpectNear(bw2.CCL.values(), V(3, 1.5), "IMRRS2 centre");

  Call bw3{"IMRRS3", y, x, {}, "1", "", "", est};
  bw3.mr = "2";
  ASSERT_EQ(bw3.Run(), 0);  // modal size 4 < 10: the R chart
  ExpectNear(bw3.DataY.values(), {3, 3, 3}, "IMRRS3 ranges");
  ExpectNear(bw3.CCL.values(), V(3, 2.73287716450166), "IMRRS3 centre");

  // A modal size of 10 or more takes the S chart for "Pooled Std Dev".
  V big;
  std::vector<std::string> big_x;
  for (int i = 0; i < 30; ++i) {
    // Each subgroup of ten alternates 3 and 1, so its standard deviation is sqrt(10 / 9) = sqrt(40
    // / 36).
    big.push_back(i % 2 ? 1 : 3);
    big_x.push_back(std::to_string(i / 10));
  }
  Call s_chart{"IMRRS3", big, big_x, {}, "1", "", "", est};
  s_chart.mr = "2";
  ASSERT_EQ(s_chart.Run(), 0);
  ExpectNear(s_chart.DataY.values(), V(3, std::sqrt(40. / 36)), "IMRRS3 standard deviations");
}

TEST(ControlChart, FailuresAndWhatTheyLeave) {
  // Each case names the bad input, the expected error code, and whether PhaseX and FailedTest had
  // already been written when the call stopped. The last two checks require that no failing call
  // leaves DataY or LCL dimmed.
  const D untouched = D::Of({-7});
  struct Case {
    const char* what;
    Call call;
    int error;
    bool phases_written, tests_written;
  };
  // The chart type is matched case-sensitively: "xbar" fails where "XBAR" works.
  Call lower_type{"xbar", {1, 2}};
  Call no_limits{"INDIVIDUAL", {1, 2, 3, 4}, {}, {"a", "a", "b", "b"}, ""};
  no_limits.estimate = "Average Moving Range";
  no_limits.mr = "2";
  Call blank_sd{"XBAR", {1, 2}, {}, {}, "1", "", "", "Pooled Std Dev"};
  blank_sd.sd = "  ";
  Call no_split{"IMRRS1", {1, 2, 3, 4}, {"a", "a", "b", "b"}, {}, "1", "", "", "Pooled Std Dev"};
  Call bad_size{"PChart", {1, 2}, {"10", "n/a"}};
  Call bad_k{"INDIVIDUAL", {1, 2, 3, 4}, {}, {"a", "a", "b", "b"}};
  bad_k.estimate = "Average Moving Range";
  bad_k.mr = "2";
  bad_k.k[0] = "x";
  Call bad_bound{"CChart", {1, 2}, {}, {}, "1", "zero"};
  Call no_rows{"XBAR", {}};
  Call no_window{"MA", {1, 2, 3}, {"1", "2", "3"}, {}, "1", "", "", "Average Moving Range"};
  no_window.mr = "2";
  no_window.ma = "0.4";  // rounds to 0: an empty window
  Case cases[] = {
      {"ChartType in lower case", lower_type, 9, false, false},
      {"LimitPos empty", no_limits, 9, true, true},
      {"HistSD of blanks", blank_sd, 13, false, false},
      {"IMRRS1 without >", no_split, 9, false, false},
      {"sample size n/a", bad_size, 13, false, false},
      {"K text x", bad_k, 13, true, false},
      {"LCLBound zero", bad_bound, 13, false, true},
      {"no rows", no_rows, 9, false, false},
      {"MALength below 1", no_window, 6, false, false},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.call.Run(), c.error) << c.what;
    EXPECT_EQ(c.call.PhaseX != untouched, c.phases_written) << c.what;
    EXPECT_EQ(c.call.FailedTest != S::Of({"old"}), c.tests_written) << c.what;
    EXPECT_FALSE(c.call.DataY.IsDimmed()) << c.what;
    EXPECT_FALSE(c.call.LCL.IsDimmed()) << c.what;
  }
}

TEST(ControlChart, LimitMultiplesInTheirWrittenOrder) {
  // LimitPos lists three multiples with stray spaces, read in order into columns 1 to 3. This C
  // chart has centre 4 and sigma 2.
  Call c{"CChart", {3, 5}, {}, {}, " 1, 0 ,-2", "", " 5 "};
  ASSERT_EQ(c.Run(), 0);
  ExpectNear(c.Lower(1), {2, 2}, "k 1");
  ExpectNear(c.Lower(2), {4, 4}, "k 0");
  // A negative multiple moves the lower line above the centre: 4 + 2·2 = 8.
  ExpectNear(c.Lower(3), {8, 8}, "k -2 swaps the side");
  // UCLBound " 5 " caps 4 + 2 = 6 at 5.
  ExpectNear(c.Upper(1), {5, 5}, "bounded at 5");
  ExpectNear(c.Upper(3), {0, 0}, "k -2");
}

}  // namespace
}  // namespace kovex
