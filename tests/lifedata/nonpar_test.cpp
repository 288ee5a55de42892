// yReliability.NonParaR, NonParaA and HandleOverlap: the product-limit and
// interval analyses and the merge of overlapping intervals. Expected numbers
// from nonpar_ref.R (survival's survfit).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/constants.h"
#include "lifedata_engine/yReliability.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
constexpr double MV = MissingValue;
using Vec = std::vector<double>;

// Builds an input column from a vector; the checks below read such columns from index 1 up to the
// vector's size.
Array<double> A(Vec v) {
  return Array<double>::From(std::move(v));
}

// Checks the length first, so a short result stops the test before any read past its end, then
// compares each cell within tol; the HandleOverlap tests pass 0 to ask for exact values.
void ExpectColumn(const Array<double>& a, const Vec& want, double tol = 1e-12) {
  ASSERT_EQ(a.UBound(1), static_cast<long>(want.size()));
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(a(static_cast<long>(i) + 1), want[i], tol) << "cell " << i + 1;
}

// Holds the three input columns and every output of one NonParaR call; the outputs start empty and
// Run fills them, and SA, EA and FA may come back reordered.
struct KM {
  Array<double> SA, EA, FA, NonPR, Harz, NonPara, SX, SY, SL, SU, FX, FY, FL, FU, HX, HY;
  KM(Vec s, Vec e, Vec f) : SA(A(s)), EA(A(e)), FA(A(f)) {}
  // A fresh yReliability per call, so no state carries between runs; the default 0.95 gives the
  // 1.96 normal quantile seen in the bounds.
  void Run(double clevel = 0.95) {
    yReliability r;
    r.NonParaR(SA, EA, FA, clevel, NonPR, Harz, NonPara, SX, SY, SL, SU, FX, FY, FL, FU, HX, HY);
  }
};

// Sorted by time the rows are 5 fail, 8 censored, 10 two fails, 12 fail, 12 censored, 15 fail, 20
// two censored, nine units in all; survival steps to 8/9, then 8/9 x 5/7 = 40/63, then x 4/5 =
// 32/63, then x 2/3 = 64/189, and NonPR column 4 is one minus these.
TEST(NonParaR, WeightedCensoredRowsMatchSurvfit) {
  KM k({12, 5, 20, 10, 8, 15, 12}, {12, 5, MV, 10, MV, 15, MV}, {1, 1, 2, 2, 1, 1, 1});
  k.Run();
  // NonPR columns: failure time, units at risk, failures, cumulative failure fraction, its
  // standard error, lower and upper bound; bounds are clipped to 0 and 1, as the first row's lower
  // and the last row's upper show.
  const std::vector<Vec> rows = {
      {5, 9, 1, 0.111111111111111, 0.104756560175785, 0, 0.316430196199952},
      {10, 7, 2, 0.365079365079365, 0.169217660697877, 0.0334188445634069, 0.696739885595323},
      {12, 5, 1, 0.492063492063492, 0.176709166393983, 0.145719890193190, 0.838407093933794},
      {15, 3, 1, 0.661375661375661, 0.181629715512321, 0.305387960449255, 1}};
  ASSERT_EQ(k.NonPR.UBound(1), 4);
  for (long i = 1; i <= 4; ++i)
    for (long c = 1; c <= 7; ++c)
      EXPECT_NEAR(k.NonPR(i, c), rows[i - 1][c - 1], 1e-12) << i << "," << c;
  // In the NonPara check that follows: failures 5, censored units 4, mean 13.93 as the area under
  // the survival steps up to 20 (5 + 5 x 8/9 + 2 x 40/63 + 3 x 32/63 + 5 x 64/189), its error and
  // bounds, median 15, lower quartile 10, and MV where survival never falls to 0.25.
  ExpectColumn(k.Harz, {1.0 / 9, 1.0 / 6, 1.0 / 5, 1.0 / 3});
  // The mean's SE weights each failure time by its failures (tie at 10).
  ExpectColumn(k.NonPara, {5, 4, 13.9312169312169, 2.01662752020266, 9.9786996213874,
                           17.8837342410465, 15, 10, MV, MV});
  // The survival curve starts at (0, 1), gives each failure time twice, before and after its drop,
  // and closes at the largest time 20 with the last survival.
  ExpectColumn(k.SX, {0, 5, 5, 10, 10, 12, 12, 15, 15, 20});
  ExpectColumn(k.SY, {1, 1, 8.0 / 9, 8.0 / 9, 40.0 / 63, 40.0 / 63, 32.0 / 63, 32.0 / 63,
                      64.0 / 189, 64.0 / 189});
  // FL runs beside SX with the lower bound of the failure fraction: 0 before the first drop, and 0
  // just after 5 because that bound was clipped.
  ExpectColumn(k.FL, {0, 0, 0, 0, 0.0334188445634069, 0.0334188445634069, 0.145719890193190,
                      0.145719890193190, 0.305387960449255, 0.305387960449255});
  EXPECT_NEAR(k.SU(9), 0, 1e-12);  // 1 - FU, the smaller survival bound
  EXPECT_NEAR(k.FY(9), 0.661375661375661, 1e-12);
  // The hazard curve starts at (0, 0) and has no closing point at 20.
  ExpectColumn(k.HX, {0, 5, 5, 10, 10, 12, 12, 15, 15});
  ExpectColumn(k.HY, {0, 0, 1.0 / 9, 1.0 / 9, 1.0 / 6, 1.0 / 6, 0.2, 0.2, 1.0 / 3});
  // The caller's rows come back sorted by SA.
  for (long i = 2; i <= 7; ++i)
    EXPECT_LE(k.SA(i - 1), k.SA(i));
}

// Grouped frequencies 2+1+1+3+1+2+1 make the same eleven units as the ungrouped rows, so the mean
// and its error must match.
TEST(NonParaR, TiedWeightedFailuresMatchSurvfitMeanError) {
  // Grouped and ungrouped rows give the same answer.
  KM grouped({3, 3, 5, 6, 6, 8, 9}, {3, 3, MV, 6, 6, 8, MV}, {2, 1, 1, 3, 1, 2, 1});
  KM ungrouped({3, 3, 3, 5, 6, 6, 6, 6, 8, 8, 9}, {3, 3, 3, MV, 6, 6, 6, 6, 8, 8, MV}, Vec(11, 1));
  for (KM* k : {&grouped, &ungrouped}) {
    k->Run();
    EXPECT_NEAR(k->NonPara(3), 5.909090909090909, 1e-12);
    EXPECT_NEAR(k->NonPara(4), 0.667836056636185, 1e-12);
  }
}

// Only time 7 fails; with three units at risk survival drops to 2/3 and never reaches 0.5, so the
// median and upper quartile are MV, while the lower quartile is 7 and the mean is 7 + 4 x 2/3 =
// 9.667 up to the last time 11.
TEST(NonParaR, OneFailureOrOneUnitLeavesTheMeanErrorMissing) {
  KM k({4, 7, 9, 11}, {MV, 7, MV, MV}, {1, 1, 1, 1});
  k.Run();
  ASSERT_EQ(k.NonPR.UBound(1), 1);
  const Vec row = {7, 3, 1, 1.0 / 3, 0.272165526975909, 0, 0.866767964039479};
  for (long c = 1; c <= 7; ++c)
    EXPECT_NEAR(k.NonPR(1, c), row[c - 1], 1e-12);
  ExpectColumn(k.NonPara, {1, 3, 9.66666666666667, MV, MV, MV, MV, 7, MV, MV});
  ExpectColumn(k.SX, {0, 7, 7, 11});

  // A single failing unit: survival goes from 1 to 0 at 6, so mean, median and both quartiles are
  // 6, the spread between quartiles 0, and the error and bounds MV.
  KM one({6}, {6}, {1});
  one.Run();
  ExpectColumn(one.NonPara, {1, 0, 6, MV, MV, MV, 6, 6, 6, 0});
  ExpectColumn(one.SY, {1, 1, 0});
}

// Without censoring the error is the sample standard deviation over root n: rows 1,1,1,1,5 have
// mean 1.8, sample variance 3.2 and error sqrt(3.2/5) = 0.8; the values 1 to 5 give sqrt(2.5/5) =
// 0.7071.
TEST(NonParaR, UncensoredErrorIsWeightedByFrequency) {
  KM grouped({1, 5}, {1, 5}, {4, 1});
  grouped.Run();
  EXPECT_NEAR(grouped.NonPara(3), 1.8, 1e-12);
  EXPECT_NEAR(grouped.NonPara(4), 0.8, 1e-12);
  KM five({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, Vec(5, 1));
  five.Run();
  // 1.95996398454005 is the two-sided 95% normal quantile; the last four cells are median 3,
  // quartiles 2 and 4 and their difference 2.
  ExpectColumn(five.NonPara, {5, 0, 3, 0.707106781186548, 3 - 1.95996398454005 * 0.707106781186548,
                              3 + 1.95996398454005 * 0.707106781186548, 3, 2, 4, 2});
  EXPECT_EQ(five.NonPR(5, 5), 0);  // n = d: no Greenwood term
  // Five distinct failures and no closing point: 1 + 2 x 5 = 11 curve points.
  EXPECT_EQ(five.SX.UBound(1), 11);
}

TEST(NonParaR, MissingTimesAndErrors) {
  // A failure at the time MissingValue counts at risk but gives no row, and
  // the curve gets no closing point.
  KM k({MV, 2, 4}, {3, 2, MV}, {1, 1, 1});
  k.Run();
  ASSERT_EQ(k.NonPR.UBound(1), 1);
  EXPECT_EQ(k.NonPR(1, 2), 3);
  EXPECT_EQ(k.SX.UBound(1), 3);
  EXPECT_EQ(k.NonPara(1), 2);

  // Error 9 when no row has a failure, and when EA is shorter than SA; the short case fails before
  // any reordering of SA.
  KM censored({1, 2}, {MV, MV}, {1, 1});
  EXPECT_EQ(ErrorOf([&] { censored.Run(); }), 9);
  KM short_ea({1, 2, 3}, {1, 2}, {1, 1, 1});
  EXPECT_EQ(ErrorOf([&] { short_ea.Run(); }), 9);
  EXPECT_EQ(short_ea.SA(1), 1);  // nothing moved
}

// Holds the inputs and outputs of one NonParaA call; hold starts as a single MV and is passed to
// the call.
struct Turnbull {
  Array<double> SA, EA, FA, SEFS, ESSLU, NPA, hold, X, Y, L, U, FX, FY, FL, FU;
  Turnbull(Vec s, Vec e, Vec f) : SA(A(s)), EA(A(e)), FA(A(f)), hold(A({MV})) {}
  void Run() {
    yReliability r;
    r.NonParaA(SA, EA, FA, 0.95, SEFS, ESSLU, NPA, hold, X, Y, L, U, FX, FY, FL, FU);
  }
};

// ESSLU columns: interval end, survival, its error, lower and upper bound, one row for each finite
// end 100, 200 and 300.
void ExpectTurnbullTable(const Turnbull& t) {
  const std::vector<Vec> esslu = {
      {100, 0.85, 0.0798435971133565, 0.693509425261695, 1},
      {200, 0.6, 0.109544511501033, 0.385296702753941, 0.814703297246059},
      {300, 0.4, 0.109544511501033, 0.185296702753941, 0.614703297246059}};
  ASSERT_EQ(t.ESSLU.UBound(1), 3);
  for (long i = 1; i <= 3; ++i)
    for (long c = 1; c <= 5; ++c)
      EXPECT_NEAR(t.ESSLU(i, c), esslu[i - 1][c - 1], 1e-12) << i << "," << c;
  ExpectColumn(t.X, {0, 100, 100, 200, 200, 300, 300});
  ExpectColumn(t.Y, {1, 1, 0.85, 0.85, 0.6, 0.6, 0.4});
  EXPECT_NEAR(t.FL(7), 1 - 0.185296702753941, 1e-12);
}

// Masses are frequency over the 20 units: 3, 5, 4 and 8 give 0.15, 0.25, 0.2 and 0.4; survival
// after 100 is 0.85 with error sqrt(0.15 x 0.85 / 20) = 0.0798 and lower bound 0.85 - 1.96 x
// 0.0798 = 0.6935, the upper clipped to 1.
TEST(NonParaA, MassesSurvivalAndCountsMatchSurvfit) {
  Turnbull t({100, 0, 300, 200}, {200, 100, MV, 300}, {5, 3, 8, 4});
  t.Run();
  // SEFS columns: interval start, end (MV for the open last one), mass and its error, e.g.
  // sqrt(0.25 x 0.75 / 20) = 0.0968.
  const std::vector<Vec> sefs = {{0, 100, 0.15, 0.0798435971133566},
                                 {100, 200, 0.25, 0.0968245836551854},
                                 {200, 300, 0.2, 0.0894427190999916},
                                 {300, MV, 0.4, 0.109544511501033}};
  ASSERT_EQ(t.SEFS.UBound(1), 4);
  for (long i = 1; i <= 4; ++i)
    for (long c = 1; c <= 4; ++c)
      EXPECT_NEAR(t.SEFS(i, c), sefs[i - 1][c - 1], 1e-12) << i << "," << c;
  ExpectTurnbullTable(t);
  // NPA counts units by kind: here 8 with no end and 12 in closed intervals.
  ExpectColumn(t.NPA, {8, 12, 0, 0});
  ExpectColumn(t.SA, {100, 0, 300, 200});  // the caller's order stays

  // Two right-censored rows: the table stops at the last finite end.
  Turnbull split({100, 0, 250, 300, 200}, {200, 100, MV, MV, 300}, {5, 3, 2, 6, 4});
  split.Run();
  EXPECT_EQ(split.SEFS.UBound(1), 5);
  ExpectTurnbullTable(split);
}

TEST(NonParaA, RowKindsAndErrors) {
  Turnbull kinds({MV, 5, 7, 9, MV}, {3, 5, 8, MV, MV}, {1, 2, 3, 4, 5});
  kinds.Run();
  // NPA order from these rows: 9 open-ended units (4 with only an end missing, 5 with both), 3 in
  // an interval, 1 with only a start missing, 2 exact at 5.
  ExpectColumn(kinds.NPA, {9, 3, 1, 2});

  struct Case {
    Vec s, e, f;
    int error;
  };
  // Error 5 for a frequency of 0 or below, 9 for the shape of the rows; every case leaves SEFS and
  // NPA undimensioned.
  const Case cases[] = {
      {{0, 10}, {10, 20}, {1, 0}, 5},         // a frequency of 0
      {{0, 10}, {10, 20}, {1, -2}, 5},        // a negative frequency
      {{0}, {10}, {1}, 9},                    // one row
      {{0, 10}, {MV, MV}, {1, 1}, 9},         // no finite end before the last row
      {{0, 10, 20}, {10, 20}, {1, 1, 1}, 9},  // rows of unequal length
  };
  for (const Case& c : cases) {
    Turnbull t(c.s, c.e, c.f);
    EXPECT_EQ(ErrorOf([&] { t.Run(); }), c.error);
    EXPECT_FALSE(t.SEFS.IsDimmed());
    EXPECT_FALSE(t.NPA.IsDimmed());
  }
}

// Three parallel columns: start, end, frequency.
struct Rows {
  Vec s, e, f;
};

// Overlapping finite rows form groups; a group whose largest start is at or below its smallest end
// becomes one row over that common part with the summed frequency, placed after the rows left as
// they are; in the second case 0-10 and 5-15 become 5-10 with 2 + 3 = 5.
TEST(HandleOverlap, GroupsMergeToTheirCommonPart) {
  const struct {
    Rows in, out;
  } cases[] = {
      // One pair, merged last.
      {{{0, 20}, {10, MV}, {2, 1}}, {{0, 20}, {10, MV}, {2, 1}}},
      {{{0, 5, 30}, {10, 15, 40}, {2, 3, 1}}, {{30, 5}, {40, 10}, {1, 5}}},
      // Two separate groups, each merged, after the other rows.
      {{{0, 1, 10, 11, 50}, {2, 3, 12, 13, MV}, {1, 1, 1, 1, 2}},
       {{50, 1, 11}, {MV, 2, 12}, {2, 2, 2}}},
      // A chain without a common point stays as it is.
      {{{0, 1, 2.5}, {2, 3, 4}, {1, 1, 1}}, {{0, 1, 2.5}, {2, 3, 4}, {1, 1, 1}}},
      // Touching and identical intervals do not overlap.
      {{{1, 2, 5, 5}, {2, 3, 6, 6}, {1, 1, 1, 1}}, {{1, 2, 5, 5}, {2, 3, 6, 6}, {1, 1, 1, 1}}},
      // An exact row inside an interval; a nested interval; censored rows stay.
      {{{MV, 0, 4, 8}, {3, 10, 4, MV}, {1, 2, 3, 4}}, {{MV, 8, 4}, {3, MV, 4}, {1, 4, 5}}},
      {{{0, 2}, {10, 3}, {1, 1}}, {{2}, {3}, {2}}},
      // Identical intervals joined through a third.
      {{{0, 0, 5}, {10, 10, 15}, {1, 1, 1}}, {{5}, {10}, {3}}},
  };
  for (const auto& c : cases) {
    Array<double> SA = A(c.in.s), EA = A(c.in.e), FA = A(c.in.f);
    yReliability r;
    r.HandleOverlap(SA, EA, FA);
    ExpectColumn(SA, c.out.s, 0);
    ExpectColumn(EA, c.out.e, 0);
    ExpectColumn(FA, c.out.f, 0);
  }
}

// The pair test over every two rows and a group search by hand, on small
// integer ends (ties, touching, identical, exact, reversed and open rows).
Rows MergeByPairs(const Rows& in) {
  size_t n = in.s.size();
  // Rows with MV at either end never join a group.
  auto fin = [&](size_t i) { return in.s[i] != MV && in.e[i] != MV; };
  // Strictly inside, so a shared end point gives no link: 1-2 and 2-3 stay apart, and two
  // identical rows link only through a third row.
  auto inside = [&](double x, size_t j) { return in.s[j] < x && x < in.e[j]; };
  std::vector<std::vector<size_t>> adj(n);
  // Both directions are pushed for each ordered pair, so a list may repeat a neighbour; the search
  // below marks rows before pushing them, so a repeat is skipped.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      if (i != j && fin(i) && fin(j) && (inside(in.s[i], j) || inside(in.e[i], j))) {
        adj[i].push_back(j);
        adj[j].push_back(i);
      }
  // -1 means no group.
  std::vector<long> group(n, -1);
  std::vector<std::vector<size_t>> groups;
  // Groups are found in order of their smallest row, which fixes the order of the merged rows in
  // the output.
  for (size_t i = 0; i < n; ++i) {
    if (group[i] >= 0 || adj[i].empty()) continue;
    groups.push_back({});
    std::vector<size_t> stack = {i};
    // A row is marked when pushed, so each row enters the stack once.
    group[i] = static_cast<long>(groups.size()) - 1;
    while (!stack.empty()) {
      size_t k = stack.back();
      stack.pop_back();
      groups.back().push_back(k);
      for (size_t j : adj[k])
        if (group[j] < 0) {
          group[j] = group[i];
          stack.push_back(j);
        }
    }
  }
  Rows out, merged;
  std::vector<bool> merges(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    // Start values far outside the test's ends, so the first member sets lo and hi.
    double lo = -1e300, hi = 1e300, f = 0;
    std::sort(groups[g].begin(), groups[g].end());
    for (size_t k : groups[g]) {
      lo = std::max(lo, in.s[k]);
      hi = std::min(hi, in.e[k]);
      f += in.f[k];
    }
    // Equal bounds still merge: an exact row 4-4 inside 0-10 becomes 4-4 with frequency 5; the
    // chain 0-2, 1-3, 2.5-4 has lo 2.5 above hi 2 and stays.
    merges[g] = lo <= hi;
    if (merges[g]) {
      merged.s.push_back(lo);
      merged.e.push_back(hi);
      merged.f.push_back(f);
    }
  }
  // Kept rows first in input order, then the merged ones, the layout HandleOverlap is expected to
  // give.
  for (size_t i = 0; i < n; ++i)
    if (group[i] < 0 || !merges[static_cast<size_t>(group[i])]) {
      out.s.push_back(in.s[i]);
      out.e.push_back(in.e[i]);
      out.f.push_back(in.f[i]);
    }
  out.s.insert(out.s.end(), merged.s.begin(), merged.s.end());
  out.e.insert(out.e.end(), merged.e.begin(), merged.e.end());
  out.f.insert(out.f.end(), merged.f.begin(), merged.f.end());
  return out;
}

TEST(HandleOverlap, SweepAgreesWithThePairTest) {
  // A fixed seed makes every round repeatable.
  std::mt19937 gen(9);
  for (int round = 0; round < 300; ++round) {
    // Negative lengths give reversed rows and zero lengths exact rows; kinds 0 and 1 open one end,
    // each in about one draw of twelve.
    std::uniform_int_distribution<int> size(1, 25), end(0, 40), len(-2, 8), kind(0, 11);
    Rows in;
    int n = size(gen);
    for (int i = 0; i < n; ++i) {
      double s = end(gen), e = s + len(gen);
      int k = kind(gen);
      if (k == 0) e = MV;
      if (k == 1) s = MV;
      in.s.push_back(s);
      in.e.push_back(e);
      // Frequencies 1 to n are distinct, which makes each kept row identifiable in FA.
      in.f.push_back(i + 1);
    }
    Rows want = MergeByPairs(in);
    Array<double> SA = A(in.s), EA = A(in.e), FA = A(in.f);
    yReliability r;
    r.HandleOverlap(SA, EA, FA);
    // Exact comparison: merged ends are copied from input ends and frequencies are small integer
    // sums.
    ASSERT_EQ(SA.values(), want.s) << "round " << round;
    ASSERT_EQ(EA.values(), want.e) << "round " << round;
    ASSERT_EQ(FA.values(), want.f) << "round " << round;
    // Columns that cannot take the new rows in place (a longer end column, a
    // frequency column from 0) give the same rows from 1.
    Array<double> SB = A(in.s), EB(1, n + 1), FB(0, n);
    for (int i = 1; i <= n; ++i) {
      EB(i) = in.e[static_cast<size_t>(i - 1)];
      FB(i) = in.f[static_cast<size_t>(i - 1)];
    }
    r.HandleOverlap(SB, EB, FB);
    ASSERT_EQ(SB.values(), want.s) << "round " << round;
    ASSERT_EQ(EB.values(), want.e) << "round " << round;
    ASSERT_EQ(FB.values(), want.f) << "round " << round;
    // The frequency column comes back indexed from 1 though it was passed from 0.
    ASSERT_EQ(FB.LBound(1), 1);
  }
}

// Error 9 for an undimensioned SA and for columns of unequal length, with every column left as
// passed.
TEST(HandleOverlap, BadArraysFailBeforeAnyChange) {
  yReliability r;
  Array<double> none, EA = A({1, 2}), FA = A({1, 1});
  EXPECT_EQ(ErrorOf([&] { r.HandleOverlap(none, EA, FA); }), 9);
  ExpectColumn(EA, {1, 2}, 0);
  Array<double> SA = A({0, 5, 7});
  EXPECT_EQ(ErrorOf([&] { r.HandleOverlap(SA, EA, FA); }), 9);
  ExpectColumn(SA, {0, 5, 7}, 0);
}

// Checks each method name appears in the class's registered methods with its dispatch id, then
// calls HandleOverlap through the JSON bridge.
TEST(NonParaR, RegisteredInSlotsTwelveToFourteen) {
  const ClassInfo* info = TypeLibrary::Get().FindClass("yReliability");
  ASSERT_NE(info, nullptr);
  std::vector<std::pair<std::string, int32_t>> want = {
      {"NonParaR", 0x6003000D}, {"NonParaA", 0x6003000E}, {"HandleOverlap", 0x6003000F}};
  for (const auto& [name, dispid] : want) {
    bool found = false;
    for (const MethodInfo& m : info->methods)
      if (m.name == name) {
        found = true;
        EXPECT_EQ(m.dispid, dispid) << name;
      }
    EXPECT_TRUE(found) << name;
  }
  // 0-10 and 5-15 overlap in 5-10, so SA comes back as [5] and FA as [5], the sum 2 + 3.
  CallOutcome out = CallJson("kovex.yReliability", "HandleOverlap",
                             {{"SA", {0, 5}}, {"EA", {10, 15}}, {"FA", {2, 3}}});
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_EQ(out.response["args"]["SA"], nlohmann::json::array({5}));
  EXPECT_EQ(out.response["args"]["FA"], nlohmann::json::array({5}));
}

}  // namespace
}  // namespace kovex
