/*
 * Checks yControlTest::CCTest, which writes a marker "#t#" for each special-cause test t that a
 * point fails, joined in test order. Unit builds charts with centre 0 and one-sigma lines at ±1.
 * RunTests and Only pass the K texts with the rest left empty, and Marked turns the markers into
 * 1-based point numbers. Scan recomputes every window from scratch, and the last test compares it
 * with CCTest on seeded random charts holding ties, phase changes and missing values.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "spc/yControlTest.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
using D = Array<double>;
using S = Array<std::string>;
constexpr double MV = MissingValue;

// One entry per point: centre, lower and upper one-sigma lines, value and phase text.
struct Chart {
  std::vector<double> c, l, u, x;
  std::vector<std::string> dp;
};

// Points at centre 0 with one-sigma lines at -1 and +1, one phase.
Chart Unit(const std::vector<double>& x) {
  Chart ch;
  ch.x = x;
  ch.c.assign(x.size(), 0);
  ch.l.assign(x.size(), -1);
  ch.u.assign(x.size(), 1);
  ch.dp.assign(x.size(), "0");
  return ch;
}

// Runs CCTest with the K texts (index 0 = test 1); the markers per point.
std::vector<std::string> RunTests(const Chart& ch, const std::vector<std::string>& k) {
  D c = D::From(ch.c), l = D::From(ch.l), u = D::From(ch.u), x = D::From(ch.x);
  S dp = S::From(ch.dp), failed;
  std::vector<std::string> kv = k;
  // Missing K texts become empty, which leaves those tests off.
  kv.resize(8);
  yControlTest t;
  t.CCTest(c, l, u, x, dp, failed, kv[0], kv[1], kv[2], kv[3], kv[4], kv[5], kv[6], kv[7]);
  return failed.values();
}

// Only test `test` (1-8) with K text `k`.
std::vector<std::string> Only(const Chart& ch, int test, const std::string& k) {
  std::vector<std::string> kv(8);
  kv[static_cast<size_t>(test - 1)] = k;
  return RunTests(ch, kv);
}

// Returns the 1-based positions of points carrying any marker.
std::vector<int> Marked(const std::vector<std::string>& f) {
  std::vector<int> at;
  for (size_t i = 0; i < f.size(); ++i)
    if (!f[i].empty()) at.push_back(static_cast<int>(i + 1));
  return at;
}

TEST(SpecialCauseTests, WindowExamples) {
  using V = std::vector<int>;
  struct Case {
    const char* what;
    int test;
    const char* k;
    std::vector<double> x;
    V marked;
  };
  const std::vector<double> above11(11, 0.5), centre9(9, 0.0), rise7 = {1, 2, 3, 4, 5, 6, 7};
  std::vector<double> zig15, at1(15, 1.0), alt8;
  for (int i = 0; i < 15; ++i)
    zig15.push_back(i % 2 ? 1 : -1);
  for (int i = 0; i < 8; ++i)
    alt8.push_back(i % 2 ? -1.5 : 1.5);
  std::vector<double> zig_tie = zig15;
  // Repeating the seventh value puts a zero step inside the zig-zag.
  zig_tie[7] = zig_tie[6];
  std::vector<double> at1_hair = at1;
  // Just above the +1 sigma line, so outside the inclusive band that test 7 counts.
  at1_hair[7] = 1.0000001;
  std::vector<double> alt8_centre = alt8, alt8_line = alt8;
  // alt8_centre puts point 5 on the centre, and alt8_line puts it on the +1 sigma line.
  alt8_centre[4] = 0;
  alt8_line[4] = 1;
  // Test 2 reads K points, and test 3 reads K + 1 points for K steps. Test 5 reads K + 1 points,
  // of which K must lie beyond 2 sigma, the last among them; in "+2.0 +2.5 +2.2" the 2.0 sits on
  // the line, yet the other two suffice.
  const Case cases[] = {
      {"beyond 3 sigma", 1, "3", {3, 3.5, -3.5, -3}, V{2, 3}},
      {"K 0 marks every point off the centre", 1, "0", {0, 0.1, -0.1}, V{2, 3}},
      {"11 above, K 9", 2, "9", above11, V{9, 10, 11}},
      {"nine on the centre line", 2, "9", centre9, V{9}},
      {"seven rising, K 6", 3, "6", rise7, V{7}},
      {"six rising, K 6", 3, "6", {1, 2, 3, 4, 5, 6}, V{}},
      {"a tie resets the trend", 3, "3", {1, 2, 2, 3, 4}, V{}},
      {"15 zig-zag, K 14", 4, "14", zig15, V{15}},
      {"a repeat stops the zig-zag", 4, "14", zig_tie, V{}},
      {"+2.5 +0.5 +2.2", 5, "2", {2.5, 0.5, 2.2}, V{3}},
      {"+2.5 -0.5 +2.2", 5, "2", {2.5, -0.5, 2.2}, V{}},
      {"+2.5 +2.2 +0.5", 5, "2", {2.5, 2.2, 0.5}, V{}},
      {"+2.0 +2.5 +2.2", 5, "2", {2.0, 2.5, 2.2}, V{3}},
      {"below: -1.5 -0.5 -1.2", 6, "2", {-1.5, -0.5, -1.2}, V{3}},
      {"15 on +1 sigma", 7, "15", at1, V{15}},
      {"a hair above +1 sigma", 7, "15", at1_hair, V{}},
      {"8 alternating beyond 1 sigma", 8, "8", alt8, V{8}},
      {"a point on the centre ends test 8", 8, "8", alt8_centre, V{}},
      {"a point on the line ends test 8", 8, "8", alt8_line, V{}},
      {"K larger than the points", 2, "20", above11, V{}},
      {"K below 1 marks nothing", 2, "0", above11, V{}},
      {"negative K marks nothing", 3, "-2", rise7, V{}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Marked(Only(Unit(c.x), c.test, c.k)), c.marked) << c.what;
}

TEST(SpecialCauseTests, PhasesAndMissingPointsBarWindows) {
  // Eleven points above the centre; a phase change at point 4.
  Chart ch = Unit(std::vector<double>(11, 0.5));
  for (size_t i = 3; i < 11; ++i)
    ch.dp[i] = "1";
  // Phase 0 holds points 1–3 and phase 1 points 4–11. Windows of three never cross the change, so
  // point 3 is marked and phase 1's first full window ends at point 6.
  EXPECT_EQ(Marked(Only(ch, 2, "3")), (std::vector<int>{3, 6, 7, 8, 9, 10, 11}));
  // A point without a value is never marked and bars every window holding it.
  Chart miss = Unit(std::vector<double>(6, 0.5));
  miss.x[2] = MV;
  // Windows of two: (1,2) marks point 2, the windows holding point 3 are barred, and (4,5) and
  // (5,6) mark points 5 and 6.
  EXPECT_EQ(Marked(Only(miss, 2, "2")), (std::vector<int>{2, 5, 6}));
  // A phase without a centre line (MissingValue) is not a run on one side.
  Chart nocentre = Unit(std::vector<double>(4, 0.5));
  nocentre.c.assign(4, MV);
  nocentre.l.assign(4, MV);
  nocentre.u.assign(4, MV);
  EXPECT_EQ(Marked(Only(nocentre, 2, "2")), std::vector<int>{});
  EXPECT_EQ(Marked(Only(nocentre, 1, "1")), std::vector<int>{});
}

TEST(SpecialCauseTests, MarkersJoinInTestOrder) {
  // Nine points above: the ninth is two of three beyond 2 sigma and four of
  // five beyond 1 sigma, and ends a run of nine on one side.
  Chart ch = Unit({2.5, 2.5, 2.5, 2.5, 2.5, 2.5, 2.5, 2.5, 2.5});
  // Test 2 gets K " 9 " with spaces around it, test 5 gets K 2 and test 6 gets K 4.
  std::vector<std::string> f = RunTests(ch, {"", " 9 ", "", "", "2", "4", "", ""});
  EXPECT_EQ(f[8], "#2##5##6#");
  EXPECT_EQ(f[0], "");
  // All tests off: n empty texts.
  EXPECT_EQ(RunTests(ch, {}), std::vector<std::string>(9));
}

TEST(SpecialCauseTests, KTextsAreConvertedBeforeAnyTestRuns) {
  Chart ch = Unit({1, 2, 3, 4, 5});
  // "2.5" reads 2 (half to even): four rising steps mark points 3 to 5.
  EXPECT_EQ(Marked(Only(ch, 3, "2.5")), (std::vector<int>{3, 4, 5}));
  // "3.5" reads 4, so only point 5 ends four rising steps.
  EXPECT_EQ(Marked(Only(ch, 3, "3.5")), (std::vector<int>{5}));
  struct Case {
    std::vector<std::string> k;
    int error;
  };
  // A bad K text in any position stops CCTest before it writes failed, which keeps "kept"; "x" and
  // the two large numbers give the codes shown.
  const Case cases[] = {{{"3", "x"}, 13}, {{"40000"}, 6}, {{"", "", "32767"}, 6}};
  for (const Case& c : cases) {
    D cc = D::From(ch.c), l = D::From(ch.l), u = D::From(ch.u), x = D::From(ch.x);
    S dp = S::From(ch.dp), failed = S::Of({"kept"});
    std::vector<std::string> kv = c.k;
    kv.resize(8);
    yControlTest t;
    EXPECT_EQ(ErrorOf([&] {
                t.CCTest(cc, l, u, x, dp, failed, kv[0], kv[1], kv[2], kv[3], kv[4], kv[5], kv[6],
                         kv[7]);
              }),
              c.error);
    EXPECT_EQ(failed, S::Of({"kept"}));
  }
  // A centre column shorter than the points fails once a test reads it.
  D cc = D::Of({0}), l = D::From(ch.l), u = D::From(ch.u), x = D::From(ch.x);
  S dp = S::From(ch.dp), failed;
  yControlTest t;
  EXPECT_EQ(ErrorOf([&] { t.CCTest(cc, l, u, x, dp, failed, "3", "", "", "", "", "", "", ""); }),
            9);
}

// The tests as their windows read, point by point: the reference for the
// running counts on random charts with ties, phases and missing points.
std::vector<std::string> Scan(const Chart& ch, const std::vector<int>& K) {
  const long n = static_cast<long>(ch.x.size());
  std::vector<std::string> out(static_cast<size_t>(n));
  // Lines at m sigma are measured separately on each side of the centre, which matters for the
  // random charts' uneven upper widths.
  auto up = [&](long j, double m) { return ch.c[j] + m * (ch.u[j] - ch.c[j]); };
  auto lo = [&](long j, double m) { return ch.c[j] - m * (ch.c[j] - ch.l[j]); };
  for (int t = 1; t <= 8; ++t) {
    const long k = K[static_cast<size_t>(t - 1)];
    for (long i = 0; i < n; ++i) {
      bool mark = false;
      if (t == 1) {
        // Test 1 uses K itself as the sigma multiple; a point whose value or line is MissingValue
        // is never marked.
        mark = ch.x[i] != MV && ch.l[i] != MV && ch.u[i] != MV &&
               (ch.x[i] > up(i, k) || ch.x[i] < lo(i, k));
      } else if (k >= 1) {
        // Tests 2, 7 and 8 read K points; tests 3 to 6 read K + 1, so test 3 sees K steps.
        const long len = (t == 2 || t >= 7) ? k : k + 1;
        const long s = i - len + 1;
        if (s < 0) continue;
        bool ok = true;
        for (long j = s; j <= i; ++j) {
          // Every point in the window must share the last point's phase and have a value. Test 2
          // also needs centres, and tests 5 to 8 need both lines.
          ok = ok && ch.dp[j] == ch.dp[i] && ch.x[j] != MV;
          if (t == 2) ok = ok && ch.c[j] != MV;
          if (t >= 5) ok = ok && ch.l[j] != MV && ch.u[j] != MV;
        }
        if (!ok) continue;
        long above = 0, below = 0, rise = 0, fall = 0, alt = 0, b_up = 0, b_lo = 0, in = 0,
             out1 = 0;
        // Test 5 counts points beyond 2 sigma; test 6 uses 1 sigma, as do the in and out counts
        // for tests 7 and 8.
        const double m = t == 5 ? 2 : 1;
        for (long j = s; j <= i; ++j) {
          above += ch.x[j] > ch.c[j];
          below += ch.x[j] < ch.c[j];
          b_up += ch.x[j] > up(j, m);
          b_lo += ch.x[j] < lo(j, m);
          in += lo(j, 1) <= ch.x[j] && ch.x[j] <= up(j, 1);
          out1 += ch.x[j] > up(j, 1) || ch.x[j] < lo(j, 1);
          if (j > s) {
            rise += ch.x[j] > ch.x[j - 1];
            fall += ch.x[j] < ch.x[j - 1];
            if (j > s + 1) {
              const double d1 = ch.x[j - 1] - ch.x[j - 2], d2 = ch.x[j] - ch.x[j - 1];
              alt += (d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0);
            }
          }
        }
        // A point on the centre is neither above nor below, so a window of only such points still
        // marks.
        if (t == 2) mark = !(above > 0 && below > 0);
        if (t == 3) mark = rise == k || fall == k;
        // K + 1 points give K steps and K − 1 turns, and every turn must reverse sign. The check
        // on the first step matters when K is 1, where no turn is counted.
        if (t == 4) mark = alt == k - 1 && ch.x[s + 1] != ch.x[s];
        if (t == 5 || t == 6)
          mark = (above == len && b_up >= k && ch.x[i] > up(i, m)) ||
                 (below == len && b_lo >= k && ch.x[i] < lo(i, m));
        // Test 7 counts the band inclusively; test 8 counts only points strictly outside it.
        if (t == 7) mark = in == len;
        if (t == 8) mark = out1 == len;
      }
      if (mark) out[static_cast<size_t>(i)] += "#" + std::to_string(t) + "#";
    }
  }
  return out;
}

TEST(SpecialCauseTests, RunningCountsAgreeWithAScanOfEveryWindow) {
  // The fixed seed keeps every round reproducible.
  std::mt19937 gen(11);
  std::uniform_int_distribution<int> step(-6, 6), coin(0, 29), k(1, 4);
  std::vector<long> seen(9, 0);  // markers per test over all rounds
  for (int round = 0; round < 60; ++round) {
    Chart ch;
    int phase = 0;
    for (int i = 0; i < 200; ++i) {
      // Each point has a 1-in-30 chance of starting a new phase.
      if (coin(gen) == 0) ++phase;
      const double c = phase % 2 ? 1 : 0;
      // Missing centres, missing sigma lines and missing values each appear with a 1-in-30 chance.
      // Centres alternate 0 and 1 by phase, the upper width is 0.5 on every third phase, and
      // values lie on half-steps, so ties and exact line hits occur.
      ch.c.push_back(coin(gen) == 1 ? MV : c);
      const bool no_sigma = coin(gen) == 2;
      ch.l.push_back(no_sigma ? MV : c - 1);
      ch.u.push_back(no_sigma ? MV : c + (phase % 3 ? 1 : 0.5));
      ch.x.push_back(coin(gen) == 3 ? MV : c + 0.5 * step(gen));
      ch.dp.push_back(std::to_string(phase));
    }
    std::vector<int> K(8);
    std::vector<std::string> texts(8);
    for (int t = 0; t < 8; ++t) {
      // Test 1 gets K 0–3, tests 2, 7 and 8 get 4–7, and tests 3 to 6 get 1–4.
      K[static_cast<size_t>(t)] = t == 0 ? k(gen) - 1 : k(gen) + (t == 1 || t >= 6 ? 3 : 0);
      texts[static_cast<size_t>(t)] = std::to_string(K[static_cast<size_t>(t)]);
    }
    const std::vector<std::string> got = RunTests(ch, texts);
    ASSERT_EQ(got, Scan(ch, K)) << "round " << round;
    // Each marker is three characters, "#t#", so the digits sit at positions 1, 4, 7 and so on.
    for (const std::string& f : got)
      for (size_t p = 1; p < f.size(); p += 3)
        ++seen[static_cast<size_t>(f[p] - '0')];
  }
  // Requiring each test to fire at least once keeps the comparison from passing on empty marker
  // lists.
  for (int t = 1; t <= 8; ++t)
    EXPECT_GT(seen[static_cast<size_t>(t)], 0) << "test " << t << " never marked";
}

}  // namespace
}  // namespace kovex
