// Plotting positions and yReliability.Para_LS, the least-squares fit on the
// probability plot. Expected numbers from plotting_positions_ref.R (lm, cor,
// survfit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/plotting_positions.h"
#include "lifedata_engine/yReliability.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
// MissingValue plays every "none" role in these tests: the end of a row still running, a slope
// that is fitted rather than held, and the parameter or correlation Para_LS writes when it cannot
// give one.
constexpr double MV = MissingValue;

// Copies the elements in storage order, so sorted or unsorted results compare directly with vector
// literals.
std::vector<double> Values(const Array<double>& a) {
  return std::vector<double>(a.begin(), a.end());
}

// Rows from times and failure flags (0: still running, EA = MissingValue).
struct Rows {
  // SA, EA and FA all take the length of t; failed and any f must be at least that long, as they
  // are read by the same index.
  Array<double> SA, EA, FA;
  Rows(const std::vector<double>& t, const std::vector<int>& failed, std::vector<double> f = {}) {
    long n = static_cast<long>(t.size());
    SA = Array<double>(1, n);
    // Copying SA gives EA and FA its bounds; each cell is then overwritten below.
    EA = SA;
    FA = SA;
    for (long i = 1; i <= n; ++i) {
      SA(i) = t[i - 1];
      EA(i) = failed[i - 1] ? t[i - 1] : MV;
      // An empty f gives every row a frequency of 1.
      FA(i) = f.empty() ? 1 : f[i - 1];
    }
  }
};

struct LsFit {
  Array<double> P, PlotX, PlotY;
  // The value -7 is neither MissingValue nor a correlation, so an unwritten corr can pass for
  // neither.
  double corr = -7;
};

// The rows go by reference because Para_LS sorts them in place; the later tests read them back
// sorted.
LsFit RunLS(Rows& d, const std::string& pMtd, const std::string& dist, double holdslope = MV) {
  LsFit r;
  yReliability rel;
  rel.Para_LS(d.SA, d.EA, d.FA, pMtd, dist, r.P, r.corr, r.PlotX, r.PlotY, holdslope);
  return r;
}

// F read back from the Weibull probability scale ln(-ln(1 - F)).
double FromWeibullScale(double y) {
  // Inverts y = ln(-ln(1 - F)): for y = 0, F = 1 - exp(-1), about 0.632.
  return 1 - std::exp(-std::exp(y));
}

void ExpectClose(double got, double want, const std::string& what) {
  // The tolerance is relative to the expected value, but never below 1E-12 absolute, so values
  // near 0 are not held to an unreachable bound.
  EXPECT_NEAR(got, want, 1E-12 * std::max(1.0, std::fabs(want))) << what;
}

void ExpectValues(const Array<double>& got, const std::vector<double>& want) {
  // The size is checked first so the loop never reads past the end of got.
  ASSERT_EQ(got.size(), static_cast<long>(want.size()));
  for (size_t k = 0; k < want.size(); ++k)
    EXPECT_NEAR(got.data()[k], want[k], 1E-15) << "point " << k + 1;
}

const std::vector<double> kFour = {10, 20, 30, 40};
const std::vector<int> kAllFailed = {1, 1, 1, 1};
const std::vector<int> kSecondSuspended = {1, 0, 1, 1};

TEST(PlottingPositions, Methods) {
  struct Case {
    const char* method;
    const std::vector<int>& failed;
    std::vector<double> F;
  };
  // With all four failed, median ranks are (i - 0.3)/(n + 0.4). Kaplan-Meier's last point, at 1,
  // becomes the previous F plus 0.9 of the remaining gap: 0.75 + 0.9 * 0.25 = 0.975. Modified
  // Kaplan-Meier averages neighbouring steps: (0.25 + 0.5)/2 = 0.375. An unknown name, including a
  // lowercase one, still gives one point per failure, each 0.
  const Case cases[] = {
      {"Median rank",
       kSecondSuspended,
       {0.15909090909090906, 0.46212121212121204, 0.76515151515151503}},
      {"Kaplan-Meier", kSecondSuspended, {0.25, 0.625, 0.9625}},
      {"Modified Kaplan-Meier", kSecondSuspended, {0.125, 0.4375, 0.8125}},
      {"Herd-Johnson", kSecondSuspended, {0.2, 0.46666666666666667, 0.73333333333333339}},
      {"Turnbull", kSecondSuspended, {0.25, 0.5, 0.75}},  // the suspension's frequency counts
      {"median rank", kSecondSuspended, {0, 0, 0}},
      {"Median rank", kAllFailed, {0.7 / 4.4, 1.7 / 4.4, 2.7 / 4.4, 3.7 / 4.4}},
      {"Herd-Johnson", kAllFailed, {0.2, 0.4, 0.6, 0.8}},
      {"Modified Kaplan-Meier", kAllFailed, {0.125, 0.375, 0.625, 0.875}},
      {"Kaplan-Meier", kAllFailed, {0.25, 0.5, 0.75, 0.975}},
      {"Turnbull", kAllFailed, {0.25, 0.5, 0.75}},  // the last point, at 1, is dropped
      {"Other", kAllFailed, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Rows given out of order come back sorted.
    Rows d({40, 10, 30, 20}, {c.failed[3], c.failed[0], c.failed[2], c.failed[1]});
    PlottingPositions p = GetPlottingPositions(d.SA, d.EA, d.FA, c.method);
    // Turnbull sorts by end time; the other methods sort by start time.
    if (std::string(c.method) == "Turnbull")
      EXPECT_TRUE(std::is_sorted(d.EA.begin(), d.EA.end())) << c.method;
    else
      EXPECT_EQ(Values(d.SA), kFour) << c.method;
    ASSERT_EQ(p.F.UBound(), static_cast<long>(c.F.size())) << c.method;
    for (size_t k = 0; k < c.F.size(); ++k)
      EXPECT_NEAR(p.F(static_cast<long>(k) + 1), c.F[k], 1E-15) << c.method << " point " << k + 1;
    // Each returned point carries an end time, so none is left as MissingValue.
    for (long k = 1; k <= p.F.UBound(); ++k)
      EXPECT_NE(p.e(k), MV) << c.method;
  }
}

TEST(PlottingPositions, TurnbullCountsFrequenciesAndSortsByEnd) {
  // Two interval rows (0, 20] x 5 and (10, 15] x 3: sorted by end, F = 3/8, 8/8.
  Rows d({0, 10}, {1, 1}, {5, 3});
  d.EA(1) = 20;
  d.EA(2) = 15;
  PlottingPositions t = GetPlottingPositions(d.SA, d.EA, d.FA, "Turnbull");
  EXPECT_EQ(Values(d.EA), (std::vector<double>{15, 20}));
  EXPECT_EQ(Values(d.SA), (std::vector<double>{10, 0}));
  EXPECT_EQ(Values(d.FA), (std::vector<double>{3, 5}));
  ASSERT_EQ(t.F.UBound(), 1);
  EXPECT_EQ(t.F(1), 0.375);
  EXPECT_EQ(t.e(1), 15);
  EXPECT_EQ(t.f(1), 3);

  // Frequencies 5, 3 on two failures: only Turnbull reads them.
  Rows w({10, 20}, {1, 1}, {5, 3});
  // Median rank counts each row once whatever its frequency: n = 2 gives 0.7/2.4 and 1.7/2.4.
  // Turnbull gives 5/8, and drops 8/8.
  PlottingPositions mr = GetPlottingPositions(w.SA, w.EA, w.FA, "Median rank");
  ExpectValues(mr.F, {0.7 / 2.4, 1.7 / 2.4});
  PlottingPositions tb = GetPlottingPositions(w.SA, w.EA, w.FA, "Turnbull");
  EXPECT_EQ(Values(tb.F), (std::vector<double>{0.625}));

  Rows z({10, 20}, {1, 1}, {0, 0});
  // A frequency total of 0 raises an error here, unlike Para_LS further down.
  EXPECT_NE(ErrorOf([&] { GetPlottingPositions(z.SA, z.EA, z.FA, "Turnbull"); }), 0);
}

TEST(PlottingPositions, TiesCornersAndEmpty) {
  // Equal times are separate points with consecutive ranks.
  Rows tie({20, 10, 10}, {1, 1, 1});
  PlottingPositions p = GetPlottingPositions(tie.SA, tie.EA, tie.FA, "Median rank");
  EXPECT_EQ(Values(p.s), (std::vector<double>{10, 10, 20}));
  // Tied times keep separate, consecutive ranks: 0.7/3.4, then 1.7/3.4.
  ExpectValues(p.F, {0.7 / 3.4, 1.7 / 3.4, 2.7 / 3.4});

  // Kaplan-Meier reaching 1 at the first failure has no previous point: F = 0.
  Rows last({10, 20}, {0, 1});
  // The only failure comes after the one suspension, so Kaplan-Meier reaches 1 at once. With no
  // earlier point to fall back on, F is 0.
  EXPECT_EQ(Values(GetPlottingPositions(last.SA, last.EA, last.FA, "Kaplan-Meier").F),
            (std::vector<double>{0}));
  Rows one({10}, {1});
  EXPECT_EQ(Values(GetPlottingPositions(one.SA, one.EA, one.FA, "Kaplan-Meier").F),
            (std::vector<double>{0}));

  // No failure row: empty results.
  Rows none({10, 20}, {0, 0});
  // With no failure rows, F and s come back with no elements.
  PlottingPositions q = GetPlottingPositions(none.SA, none.EA, none.FA, "Median rank");
  EXPECT_EQ(q.F.size(), 0);
  EXPECT_EQ(q.s.UBound(), 0);
}

TEST(PlottingPositions, MissingCellsFailBeforeSorting) {
  for (const char* method : {"Median rank", "Turnbull"}) {
    Rows d({30, 10, 20}, {1, 1, 1});
    Rows shortEA = d;
    shortEA.EA.ReDimPreserve(2);
    // A short EA or an empty FA raises error 9 before any sorting, so SA and EA stay as passed.
    EXPECT_EQ(ErrorOf([&] { GetPlottingPositions(shortEA.SA, shortEA.EA, shortEA.FA, method); }),
              9);
    EXPECT_EQ(Values(shortEA.SA), (std::vector<double>{30, 10, 20})) << method;
    EXPECT_EQ(Values(shortEA.EA), (std::vector<double>{30, 10})) << method;
    Rows shortFA = d;
    shortFA.FA = Array<double>();
    EXPECT_EQ(ErrorOf([&] { GetPlottingPositions(shortFA.SA, shortFA.EA, shortFA.FA, method); }),
              9);
    EXPECT_EQ(Values(shortFA.SA), (std::vector<double>{30, 10, 20})) << method;
  }
}

TEST(ParaLS, Distributions) {
  struct Case {
    const char* method;
    const char* dist;
    std::vector<double> P;
    double corr;
  };
  const Case cases[] = {
      {"Median rank", "Weibull", {29.400299252508699, 1.6828154074639072}, 0.99611090035644234},
      {"Median rank",
       "Smallest Extreme Value",
       {31.078178846546201, 12.722192472430322},
       0.99306421861846594},
      {"Median rank", "Exponential", {24.946567660483723}, MV},
      {"Median rank", "Normal", {25.000000000000004, 15.203569790067178}, 0.99919564392523952},
      {"Median rank", "Lognormal", {3.0970985505810327, 0.69498052618112471}, 0.98085858014308924},
      {"Median rank", "Logistic", {25.000000000000004, 9.1378949294636396}, 0.99871320344441616},
      {"Median rank",
       "Loglogistic",
       {3.0970985505810327, 0.41787370538222807},
       0.98077294111055291},
      {"Herd-Johnson", "Normal", {25, 17.981689609419977}, 0.99956915062890539},
  };
  for (const Case& c : cases) {
    Rows d(kFour, kAllFailed);
    // Four failures at 10, 20, 30, 40 under median ranks. The normal and logistic means come out
    // at 25 because the ranks are symmetric about the middle.
    LsFit f = RunLS(d, c.method, c.dist);
    ASSERT_EQ(f.P.UBound(), static_cast<long>(c.P.size())) << c.dist;
    for (size_t k = 0; k < c.P.size(); ++k)
      ExpectClose(f.P(static_cast<long>(k) + 1), c.P[k], c.dist);
    // Exponential fits a single parameter and reports no correlation.
    if (c.corr == MV)
      EXPECT_EQ(f.corr, MV) << c.dist;
    else
      ExpectClose(f.corr, c.corr, c.dist);
    // PlotX holds the failure times in sorted order.
    EXPECT_EQ(Values(f.PlotX), kFour) << c.dist;
  }
}

TEST(ParaLS, HeldSlopeAndExponentialScale) {
  Rows d(kFour, kAllFailed);
  LsFit w = RunLS(d, "Median rank", "Weibull", 2);
  // Holding the shape at 2 moves only the scale. The correlation equals the free fit's, so it does
  // not depend on the held slope.
  ExpectClose(w.P(1), 28.105899489004468, "held shape");
  EXPECT_EQ(w.P(2), 2);
  ExpectClose(w.corr, 0.99611090035644234, "held shape");
  LsFit n = RunLS(d, "Median rank", "Normal", 10);
  ExpectClose(n.P(1), 25.000000000000004, "held sigma");
  EXPECT_EQ(n.P(2), 10);

  // "Exponential" ignores the held slope and plots on the Weibull scale.
  LsFit e = RunLS(d, "Median rank", "Exponential", 2);
  ASSERT_EQ(e.P.UBound(), 1);
  ExpectClose(e.P(1), 24.946567660483723, "exponential");
  EXPECT_EQ(e.corr, MV);
  for (long k = 1; k <= 4; ++k)
    EXPECT_NEAR(FromWeibullScale(e.PlotY(k)), (k - 0.3) / 4.4, 1E-15);
}

// Points that cannot be placed on the scales stay in the plot but not in the
// line; a line that cannot be formed gives no estimate.
TEST(ParaLS, PointsOffTheScaleAndNoLine) {
  // Rows 10 F, 20 S, 30 F, 40 F and a left-censored row (MV, 25].
  Rows lc({10, 20, 30, 40, MV}, {1, 0, 1, 1, 1});
  lc.EA(5) = 25;
  LsFit a = RunLS(lc, "Median rank", "Weibull");
  // The left-censored row keeps its rank but has no time on the plot. It lands fourth with PlotX =
  // MissingValue, and it stays out of the line.
  ExpectClose(a.P(1), 47.68574433826933, "left-censored");
  ExpectClose(a.P(2), 1.3106347542446475, "left-censored");
  ExpectClose(a.corr, 0.98394235118428475, "left-censored");
  EXPECT_EQ(Values(a.PlotX), (std::vector<double>{10, 30, 40, MV}));
  EXPECT_NEAR(FromWeibullScale(a.PlotY(4)), 0.82407407407407407, 1E-15);

  // A failure at time 0 has no logarithm.
  Rows zero({0, 10, 20, 30, 40}, {1, 1, 1, 1, 1});
  LsFit z = RunLS(zero, "Median rank", "Weibull");
  ExpectClose(z.P(1), 24.426556200569568, "failure at 0");
  ExpectClose(z.P(2), 1.2173194018911542, "failure at 0");
  ExpectClose(z.corr, 0.98356052491855639, "failure at 0");
  // The failure at 0 stays on the plot at PlotX = 0, but its missing logarithm keeps it out of the
  // fitted line.
  EXPECT_EQ(z.PlotX(1), 0);

  struct Case {
    const char* what;
    std::vector<double> t;
    std::vector<int> failed;
    const char* method;
    const char* dist;
    double holdslope;
    bool corr;  // whether a correlation is still given
  };
  // Each case ends with no estimate. The shape held at 0 still yields a correlation.
  const Case cases[] = {
      {"unknown method", kFour, kAllFailed, "median rank", "Weibull", MV, false},
      {"unknown method, linear scale", kFour, kAllFailed, "median rank", "Normal", MV, false},
      {"unknown method, exponential", kFour, kAllFailed, "median rank", "Exponential", MV, false},
      {"shape held at 0", kFour, kAllFailed, "Median rank", "Weibull", 0, true},
      {"failures at one time", {5, 10, 10, 50}, {0, 1, 1, 0}, "Median rank", "Weibull", MV, false},
      {"a single failure", {10, 20}, {1, 0}, "Median rank", "Normal", 3, false},
      {"only the failure at 0 and one more",
       {0, 10},
       {1, 1},
       "Median rank",
       "Lognormal",
       MV,
       false},
  };
  for (const Case& c : cases) {
    Rows d(c.t, c.failed);
    LsFit f = RunLS(d, c.method, c.dist, c.holdslope);
    EXPECT_EQ(f.P(1), MV) << c.what;
    // Only the two-parameter fits have a second entry; exponential has one.
    if (f.P.UBound() == 2) {
      EXPECT_EQ(f.P(2), MV) << c.what;
    }
    EXPECT_EQ(f.corr != MV, c.corr) << c.what;
    // The plot still gets one point per failure row, even when no line is formed.
    EXPECT_EQ(f.PlotX.UBound(), static_cast<long>(std::count(c.failed.begin(), c.failed.end(), 1)))
        << c.what;
  }
}

TEST(ParaLS, RowsThatCannotBeTakenAndNoFit) {
  // EA one cell short: nothing sorted, the plot arrays as passed.
  Rows d({30, 10, 20, 40}, kAllFailed);
  d.EA.ReDimPreserve(3);
  LsFit f;
  // The plot arrays are pre-filled, so the test can show Para_LS leaves them untouched when the
  // rows are rejected.
  f.PlotX = Array<double>::Of({7});
  f.PlotY = Array<double>::Of({8});
  yReliability rel;
  rel.Para_LS(d.SA, d.EA, d.FA, "Median rank", "Weibull", f.P, f.corr, f.PlotX, f.PlotY, MV);
  // Both parameters and the correlation come back as MissingValue, and no row has moved.
  EXPECT_EQ(Values(f.P), (std::vector<double>{MV, MV}));
  EXPECT_EQ(f.corr, MV);
  EXPECT_EQ(Values(d.SA), (std::vector<double>{30, 10, 20, 40}));
  EXPECT_EQ(Values(d.EA), (std::vector<double>{30, 10, 20}));
  EXPECT_EQ(Values(f.PlotX), (std::vector<double>{7}));
  EXPECT_EQ(Values(f.PlotY), (std::vector<double>{8}));

  // A distribution outside the list: zero plot arrays.
  Rows u(kFour, kAllFailed);
  LsFit g = RunLS(u, "Median rank", "weibull");
  EXPECT_EQ(Values(g.P), (std::vector<double>{MV, MV}));
  EXPECT_EQ(g.corr, MV);
  // A distribution name outside the list, here differing only in case, gives plot arrays of the
  // right length filled with 0.
  EXPECT_EQ(Values(g.PlotX), (std::vector<double>(4, 0)));
  EXPECT_EQ(Values(g.PlotY), (std::vector<double>(4, 0)));

  // No failure row: empty plot arrays.
  Rows s(kFour, {0, 0, 0, 0});
  LsFit h = RunLS(s, "Median rank", "Weibull");
  EXPECT_EQ(Values(h.P), (std::vector<double>{MV, MV}));
  EXPECT_EQ(h.corr, MV);
  EXPECT_EQ(h.PlotX.size(), 0);
  EXPECT_EQ(h.PlotY.size(), 0);

  // Turnbull frequencies that add up to 0: no fit, nothing raised.
  Rows t(kFour, kAllFailed, {0, 0, 0, 0});
  // Para_LS turns the Turnbull error on zero frequencies into "no fit": both parameters are
  // MissingValue and nothing is raised.
  LsFit k = RunLS(t, "Turnbull", "Weibull");
  EXPECT_EQ(Values(k.P), (std::vector<double>{MV, MV}));
}

TEST(ParaLS, TurnbullPlotsEndsSortedByEnd) {
  // Intervals (0, 15], (5, 10], (20, 30] and a suspension at 25; sorted by end.
  Rows d({0, 5, 20, 25}, {1, 1, 1, 0}, {1, 2, 1, 1});
  d.EA(1) = 15;
  d.EA(2) = 10;
  d.EA(3) = 30;
  LsFit f = RunLS(d, "Turnbull", "Weibull");
  EXPECT_EQ(Values(d.EA), (std::vector<double>{10, 15, 30, MV}));
  EXPECT_EQ(Values(d.SA), (std::vector<double>{5, 0, 20, 25}));
  EXPECT_EQ(Values(f.PlotX), (std::vector<double>{10, 15, 30}));
  const double F[] = {0.4, 0.6, 0.8};
  for (long k = 1; k <= 3; ++k)
    EXPECT_NEAR(FromWeibullScale(f.PlotY(k)), F[k - 1], 1E-15);
  EXPECT_NE(f.P(1), MV);
}

TEST(ParaLS, RegisteredInSlotFour) {
  const ClassInfo* info = TypeLibrary::Get().FindClass("yReliability");
  ASSERT_NE(info, nullptr);
  const MethodInfo* m = info->Find("Para_LS");
  ASSERT_NE(m, nullptr);
  // The dispatch id and the parameter order are checked as literals, since callers bind by both.
  EXPECT_EQ(m->dispid, 0x60030005);
  std::vector<std::string> names;
  for (const ParamInfo& p : m->params)
    names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"SA", "EA", "FA", "pMtd", "dist", "P", "corr", "PlotX",
                                             "PlotY", "holdslope"}));
  bool listed = false;
  const auto classes = ClassesJson();
  // The JSON class listing must place Para_LS in slot 4.
  for (const auto& c : classes["classes"])
    if (c["class"] == "yReliability")
      for (const auto& method : c["methods"])
        if (method["name"] == "Para_LS") listed = method["slot"] == 4;
  EXPECT_TRUE(listed);
  CallOutcome out = CallJson("kovex.yReliability", "Para_LS",
                             {{"SA", {40, 10, 30, 20}},
                              {"EA", {40, 10, 30, 20}},
                              {"FA", {1, 1, 1, 1}},
                              {"pMtd", "Median rank"},
                              {"dist", "Weibull"},
                              {"holdslope", MV}});
  ASSERT_EQ(out.status, 0) << out.response.dump();
  // The JSON arrays are 0-based, so P[1] is the Weibull shape. SA comes back sorted, beginning at
  // 10.
  EXPECT_NEAR(out.response["args"]["P"][1].get<double>(), 1.6828154074639072, 1E-12);
  EXPECT_EQ(out.response["args"]["SA"][0], 10.0);
}

}  // namespace
}  // namespace kovex
