// Sign, signed-rank, Mann-Whitney, Kruskal-Wallis, Mood's median and Friedman
// tests, and the order-statistic helpers behind them. Expected numbers:
// rank_tests_ref.R (R's wilcox.test, kruskal.test, chisq.test, friedman.test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "foundation/statistics.h"
#include "hypothesis/rank_support.h"
#include "hypothesis/yHTest.h"
#include "server/type_library.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
// Missing cells carry MissingValue; ExpectCells compares M with EXPECT_EQ and no tolerance, since
// only the exact marker counts as missing.
constexpr double M = MissingValue;

Array<double> Col(std::vector<double> v) {
  return Array<double>::From(std::move(v));
}
Array<std::string> Labels(std::vector<std::string> v) {
  return Array<std::string>::From(std::move(v));
}
// Both ends are included: Range(1, 10) gives the ten values 1 to 10, and from > to gives an empty
// vector.
std::vector<double> Range(int from, int to) {
  std::vector<double> v;
  for (int i = from; i <= to; ++i)
    v.push_back(i);
  return v;
}

// Expects cells first.. of got to equal want (tol); M must match exactly.
void ExpectCells(const Array<double>& got, long first, const std::vector<double>& want,
                 double tol = 1e-9) {
  // Cells are 1-based here, so want[0] is checked against cell first and want[k] against cell
  // first + k.
  for (size_t k = 0; k < want.size(); ++k) {
    const long i = first + static_cast<long>(k);
    if (want[k] == M)
      EXPECT_EQ(got(i), M) << "cell " << i;
    else
      EXPECT_NEAR(got(i), want[k], tol) << "cell " << i;
  }
}

// ---- Order-statistic helpers ------------------------------------------------

TEST(WalshOrderStatistic, EqualsThePositionInTheSortedList) {
  // A fixed seed keeps the drawn samples, and so any failure, the same on every run.
  std::mt19937 gen(7);
  for (int n : {1, 2, 3, 5, 8, 17, 40, 64, 90}) {
    // pick spans -spread..spread, so spread 3 allows only seven distinct values and heavy ties,
    // while spread 1000 allows 2001.
    for (int spread : {3, 1000}) {  // many ties, then few
      std::uniform_int_distribution<int> pick(-spread, spread);
      std::vector<double> x;
      for (int i = 0; i < n; ++i)
        x.push_back(pick(gen) / 4.0);
      std::sort(x.begin(), x.end());
      // The reference is the full sorted list of the n(n + 1)/2 Walsh averages, pairs with i == j
      // included; for n = 90 that is 4095 values.
      std::vector<double> all;
      for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
          all.push_back((x[i] + x[j]) / 2);
      std::sort(all.begin(), all.end());
      // The default, and rounds run down to a single candidate with sampled
      // pivots and with weighted-median pivots only.
      WalshSelection plain(x), sampled(x, 1, true), median_only(x, 1, false);
      // k is a 1-based rank, so the k-th smallest average is all[k - 1].
      for (size_t k = 1; k <= all.size(); ++k) {
        const auto kk = static_cast<int64_t>(k);
        ASSERT_EQ(plain(kk), all[k - 1]) << "n " << n << " k " << k;
        if (k % 5 == 1 || k == all.size()) {  // every fifth rank is enough here
          ASSERT_EQ(sampled(kk), all[k - 1]) << "n " << n << " k " << k;
          ASSERT_EQ(median_only(kk), all[k - 1]) << "n " << n << " k " << k;
        }
        // Next(k, v), given the value v of rank k, must yield the value of rank k + 1; the largest
        // rank has no successor and is skipped.
        if (k < all.size()) {
          ASSERT_EQ(plain.Next(kk, all[k - 1]), all[k]) << "n " << n;
        }
      }
    }
  }
  // Beyond the gathering threshold the selection itself must narrow down.
  std::vector<double> big;
  // 2000 values give 2000 * 2001 / 2 = 2001000 averages, so the ranks tried are the two smallest,
  // two near the middle and the largest.
  for (int i = 0; i < 2000; ++i)
    big.push_back(std::sin(i * 0.37) * 100 + (i % 7));
  std::sort(big.begin(), big.end());
  std::vector<double> all;
  for (size_t i = 0; i < big.size(); ++i)
    for (size_t j = i; j < big.size(); ++j)
      all.push_back((big[i] + big[j]) / 2);
  std::sort(all.begin(), all.end());
  for (int64_t k : {int64_t{1}, int64_t{2}, int64_t{1000000}, int64_t{1000500}, int64_t{2001000}})
    EXPECT_EQ(WalshOrderStatistic(big, k), all[static_cast<size_t>(k - 1)]) << k;

  // Rank 0, a rank above n(n + 1)/2 (two values have three averages, so 4 is one too many) and an
  // empty sample each end in error 9.
  EXPECT_EQ(ErrorOf([&] { WalshOrderStatistic({1, 2}, 0); }), 9);
  EXPECT_EQ(ErrorOf([&] { WalshOrderStatistic({1, 2}, 4); }), 9);
  EXPECT_EQ(ErrorOf([&] { WalshOrderStatistic({}, 1); }), 9);
}

// The bisections find what a scan over every position finds.
TEST(SignConfidence, BisectionMatchesTheScan) {
  // The host supplies the binomial distribution the sign intervals are built from.
  auto host = AttachHost();
  for (long n = 1; n <= 70; ++n) {
    std::vector<double> B(static_cast<size_t>(n + 1));
    for (long d = 1; d <= n; ++d)
      B[static_cast<size_t>(d)] = 1 - 2 * host->BinomDist(d - 1.0, n, 0.5, true);
    // last is the largest d with B[d] > 0; B falls as d grows, so the scan runs down from n and
    // stops at the first hit. For n = 1, B[1] = 0 and last stays 0.
    long last = 0;
    for (long d = n; d >= 1 && last == 0; --d)
      if (B[static_cast<size_t>(d)] > 0) last = d;
    SignConfidence sc(*host, n);
    EXPECT_EQ(sc.LastPositive(), last) << n;
    // The levels include ones below 0 and at 1 that no pair can bracket, and one exact value of B
    // to exercise the inclusive comparisons.
    for (double level : {-0.2, 0.0, 0.1, 0.3, 0.5, 0.8, 0.9, 0.95, 0.99, 0.999, 1.0,
                         B[static_cast<size_t>(std::min(n, 3L))]}) {
      // want is the first d with B[d] >= level >= B[d + 1] and both of them non-negative, or 0
      // when there is none.
      long want = 0;
      for (long d = 1; d <= n - 1 && want == 0; ++d) {
        const double b0 = B[static_cast<size_t>(d)], b1 = B[static_cast<size_t>(d + 1)];
        if (b0 >= level && level >= b1 && b0 >= 0 && b1 >= 0) want = d;
      }
      // A new object is built for each level, so nothing left by an earlier call on sc can affect
      // Bracket.
      SignConfidence fresh(*host, n);
      EXPECT_EQ(fresh.Bracket(level), want) << "n " << n << " level " << level;
    }
  }
}

// ---- Sign test ----------------------------------------------------------------

TEST(SignTest, OneToTenAgainstThree) {
  yHTest h;
  Array<double> dy = Col(Range(1, 10)), out;
  h.OneSignOutput(dy, 3, 0.95, "Not equals", out);
  // The output fills cells 1 to 19.
  ASSERT_EQ(out.UBound(), 19);
  // Of the ten values 2 lie below 3, 7 above and 1 on it, leaving 9 trials: p = 2 P(X <= 2) with X
  // ~ Bin(9, 0.5) = 2 * 46/512 = 0.1796875; the last cell is the median 5.5.
  ExpectCells(out, 1, {10, 2, 7, 1, 0.1796875, 5.5});
  // Rows: wider (d = 2), interpolated, narrower (d = 3).
  ExpectCells(out, 7, {0.978515625, 0.95, 0.890625});
  // For n = 10 the confidences are B(2) = 1 - 22/1024 = 0.978515625 and B(3) = 1 - 112/1024 =
  // 0.890625; the lower bounds are the 2nd and 3rd smallest values, with 2.6577 between them for
  // 0.95.
  ExpectCells(out, 10, {2, 2.65765765765766, 3}, 1e-12);
  // Upper bounds mirror them from the top: the 2nd and 3rd largest values, 9 and 8, around the
  // interpolated one.
  ExpectCells(out, 13, {9, 8.34234234234234, 8}, 1e-12);
  ExpectCells(out, 16, {2, 0, 3, 3});
  // Any other TestType: p is 0, the interval as usual.
  h.OneSignOutput(dy, 3, 0.95, "not equals", out);
  // The match is case-sensitive, so "not equals" counts as another TestType.
  EXPECT_EQ(out(5), 0);
  EXPECT_EQ(out(16), 2);
}

TEST(SignTest, PValuesAreClampedAndOneWithoutTrials) {
  yHTest h;
  Array<double> out;
  // Every value equals the test median 4, so there are no trials and each TestType gives p 1.
  Array<double> same = Col({4, 4, 4});
  for (const char* type : {"Less than", "Greater than", "Not equals"}) {
    h.OneSignOutput(same, 4, 0.95, type, out);
    EXPECT_EQ(out(5), 1) << type;
  }
  Array<double> even = Col(Range(1, 10));
  // Two-sided p would be 2 P(X <= 5) with X ~ Bin(10, 0.5), which is above 1; the cell holds 1.
  h.OneSignOutput(even, 5.5, 0.95, "Not equals", out);  // 5 below, 5 above
  EXPECT_EQ(out(5), 1);
  h.OneSignOutput(even, 5.5, 0.95, "Less than", out);
  EXPECT_NEAR(out(5), 0.623046875, 1e-12);  // P(X >= 5), X ~ Bin(10, 0.5)
}

TEST(SignTest, LevelsOutsideTheAvailableIntervals) {
  yHTest h;
  Array<double> dy = Col({7, 1, 5, 3}), out;  // B = 0.875, 0.375, -0.375, -0.875
  // At 0.3 only the narrower row can be formed: B(2) = 0.375 is the smallest positive B, and its
  // interval runs from the 2nd smallest value 3 to the 2nd largest 5.
  h.OneSignOutput(dy, 0, 0.3, "Not equals", out);
  ExpectCells(out, 7, {M, M, 0.375});
  ExpectCells(out, 10, {M, M, 3, M, M, 5, M, 0, 2});
  // At 0.95, above B(1) = 0.875, only the wider row remains: the whole range 1 to 7 at confidence
  // 0.875.
  h.OneSignOutput(dy, 0, 0.95, "Not equals", out);
  ExpectCells(out, 7, {0.875, M, M, 1, M, M, 7, M, M, 1, 0, M});
  // One observation: no interval.
  Array<double> one = Col({2});
  h.OneSignOutput(one, 0, 0.95, "Greater than", out);
  // One value above 0 and none below: p = P(X >= 1) for X ~ Bin(1, 0.5) = 0.5, the median is the
  // value 2, and since B(1) = 0 every interval cell is 0.
  ExpectCells(out, 1, {1, 0, 1, 0, 0.5, 2});
  ExpectCells(out, 7, std::vector<double>(12, 0.0));
  EXPECT_EQ(out(19), 0);
}

// ---- Wilcoxon signed-rank test --------------------------------------------------

const std::vector<double> kW = {1.5, 2.3, 3.1, 4.8, 5.6, 6.2, 7.7, 8.4};

TEST(SignedRank, AgreesWithRWithoutTies) {
  yHTest h;
  // The differences from 3 are -1.5, -0.7, 0.1, 1.8, 2.6, 3.2, 4.7 and 5.4, ranked by size, so W+
  // = 1 + 4 + 5 + 6 + 7 + 8 = 31.
  Array<double> dy = Col(kW), out;
  struct Case {
    const char* type;
    double p;
  } cases[] = {{"Greater than", 0.0400289599922174},
               {"Not equals", 0.0800579199844347},
               {"Less than", 0.970646295784398},
               {"greater than", 0}};
  // The p-values follow the normal approximation with a 0.5 correction: mu = 8 * 9 / 4 = 18 and
  // sigma^2 = 8 * 9 * 17 / 24 = 51, so "Greater than" is 1 - Phi(12.5 / sqrt 51) ≈ 0.0400, "Not
  // equals" twice that and "Less than" Phi(13.5 / sqrt 51) ≈ 0.9706.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    h.OneWilcoxonOutput(dy, 3, 0.95, c.type, out);
    ASSERT_EQ(out.UBound(), 9);
    // Only p varies with TestType; the estimate 4.975, the bounds 2.7 and 7.0 with confidence
    // 0.9413, and the test median in cell 9 are the same for all four texts.
    ExpectCells(out, 1, {8, 8, 31, c.p, 4.975, 2.7, 7.0, 0.941292591568795, 3}, 1e-12);
  }
}

TEST(SignedRank, TiedDifferencesAndTheWholeRange) {
  yHTest h;
  Array<double> dy = Col({1, 2, 3, 4, 5}), out;
  h.OneWilcoxonOutput(dy, 3, 0.95, "Not equals", out);
  // n 4; |d| 1, 1, 2, 2 get ranks 1.5 and 3.5; W+ = 5 = mu, z = 0.5 / 7.5^0.5.
  ExpectCells(out, 1, {5, 4, 5, 0.855132140584706, 3, 1, 5, 0.940941770909463, 3}, 1e-12);
  // "Less than" gives Phi(0.5 / sqrt 7.5) ≈ 0.5724, and the two-sided p above is twice its
  // complement.
  h.OneWilcoxonOutput(dy, 3, 0.95, "Less than", out);
  EXPECT_NEAR(out(4), 0.572433929707647, 1e-9);

  // N = 5 at 0.99 asks for K = -3: the bounds stay the smallest and largest
  // averages, with the confidence of K = 0.
  h.OneWilcoxonOutput(dy, 3, 0.99, "Not equals", out);
  ExpectCells(out, 6, {1, 5, 0.940941770909463}, 1e-12);

  // All four values exceed 0, so W+ is the full sum 1 + 2 + 3 + 4 = 10.
  Array<double> four = Col({1, 2, 3, 9});
  h.OneWilcoxonOutput(four, 0, 0.95, "Greater than", out);
  ExpectCells(out, 1, {4, 4, 10});
  // The sorted averages 1, 1.5, 2, 2, 2.5, 3, 5, 5.5, 6, 9 give (2.5 + 3)/2 = 2.75; no bounds or
  // confidence are formed, and cell 9 echoes the test median 0.
  ExpectCells(out, 5, {2.75, M, M, M, 0});  // median of the ten averages
}

// The estimate and the bounds are the values the full sorted list of Walsh
// averages holds (one odd and one even number of averages).
TEST(SignedRank, EstimateAndBoundsMatchTheFullList) {
  yHTest h;
  auto host = AttachHost();
  // 150 and 151 values give 11325 and 11476 averages, one odd and one even count.
  for (long n : {150L, 151L}) {
    std::vector<double> y;
    for (long i = 1; i <= n; ++i)
      y.push_back(static_cast<double>((i * 37) % 41) / 4);  // ties
    std::vector<double> all;
    for (long i = 0; i < n; ++i)
      for (long j = i; j < n; ++j)
        all.push_back((y[static_cast<size_t>(i)] + y[static_cast<size_t>(j)]) / 2);
    // w keeps the averages unsorted, so GetMedian works from its own order.
    const Array<double> w = Col(all);
    std::sort(all.begin(), all.end());
    const double N = static_cast<double>(n);
    // For level 0.90 the formula takes the 0.95 normal quantile, that is (1 + level)/2, and K
    // counts 0-based from each end of the sorted list.
    const double K = std::nearbyint(
        N * (N + 1) / 4 - 0.5 - host->NormSInv(0.95) * std::sqrt(N * (N + 1) * (2 * N + 1) / 24));
    Array<double> dy = Col(y), out;
    h.OneWilcoxonOutput(dy, 5, 0.90, "Not equals", out);
    EXPECT_EQ(out(5), GetMedian(w)) << n;
    EXPECT_EQ(out(6), all[static_cast<size_t>(K)]) << n;
    EXPECT_EQ(out(7), all[all.size() - 1 - static_cast<size_t>(K)]) << n;
  }
}

TEST(SignedRank, EveryValueAtTheTestMedian) {
  yHTest h;
  // out starts as {-1} so the checks can show the failing calls leave it as it was.
  Array<double> dy = Col({2, 2, 2, 2, 2}), out = Col({-1});
  // With every difference zero no statistic exists, and each recognized TestType ends in error 11.
  for (const char* type : {"Less than", "Greater than", "Not equals"})
    EXPECT_EQ(ErrorOf([&] { h.OneWilcoxonOutput(dy, 2, 0.95, type, out); }), 11) << type;
  EXPECT_EQ(out, Col({-1}));
  // An unknown TestType forms no statistic, so nothing divides by zero.
  h.OneWilcoxonOutput(dy, 2, 0.95, "two-sided", out);
  // The cells read: 5 values, none nonzero, W+ 0, p 0, and the estimate and both bounds 2.
  ExpectCells(out, 1, {5, 0, 0, 0, 2, 2, 2});
  Array<double> five = Col({1, 2, 3, 4, 5});
  // A level of 1.5 ends in error 1004, the code the summary tests get for levels 0 and 1.
  EXPECT_EQ(ErrorOf([&] { h.OneWilcoxonOutput(five, 0, 1.5, "Less than", out); }), 1004);
}

// ---- Mann-Whitney -----------------------------------------------------------------

TEST(MannWhitney, SeparatedSamples) {
  yHTest h;
  Array<double> a = Col({1, 2, 3}), b = Col({4, 5, 6}), out;
  h.TwoMannWOutput(a, b, "Less than", out);
  // The rank sum of a is 1 + 2 + 3 = 6 against mu = 3 * 7 / 2 = 10.5 and sigma^2 = 3 * 3 * 7 / 12
  // = 5.25, so "Less than" gives Phi((6 - 10.5 + 0.5) / sqrt 5.25) ≈ 0.0404; cells 6 and 7 agree
  // because nothing ties, and cell 8 is -3, the median of the nine differences a - b.
  ExpectCells(out, 1, {3, 3, 2, 5, 6, 0.0404277991850261, 0.0404277991850261, -3}, 1e-12);
  h.TwoMannWOutput(a, b, "Greater than", out);
  // "Greater than" gives 1 - Phi((6 - 10.5 - 0.5) / sqrt 5.25) ≈ 0.985.
  EXPECT_NEAR(out(6), 0.985, 1e-3);
  // "Less" is not a recognized text, so both p cells are 0.
  h.TwoMannWOutput(a, b, "Less", out);
  EXPECT_EQ(out(6), 0);
  EXPECT_EQ(out(7), 0);
}

TEST(MannWhitney, TieCorrectedPValueAgreesWithR) {
  yHTest h;
  Array<double> a = Col({1, 2, 2}), b = Col({2, 3, 4}), out;
  h.TwoMannWOutput(a, b, "Not equals", out);
  // The tie-corrected p in cell 7 falls below the uncorrected one in cell 6, since the ties shrink
  // the variance.
  EXPECT_NEAR(out(7), 0.164159728478515, 1e-12);
  EXPECT_LT(out(7), out(6));
  Array<double> same = Col({5, 5}), other = Col({5, 5, 5}), keep = Col({-1});
  // All five values tie, which ends in error 11 and leaves keep untouched.
  EXPECT_EQ(ErrorOf([&] { h.TwoMannWOutput(same, other, "Not equals", keep); }), 11);
  EXPECT_EQ(keep, Col({-1}));
}

TEST(MannWhitney, PairwiseDifferencesOnlyBelowTheLimit) {
  yHTest h;
  Array<double> a = Col(Range(1, 400)), b = Col(Range(1, 250)), out;
  h.TwoMannWOutput(a, b, "Not equals", out);
  EXPECT_EQ(out(8), M);  // 100000 pairs
  Array<double> a399 = Col(Range(1, 399));
  h.TwoMannWOutput(a399, b, "Not equals", out);
  // 399 * 250 = 99750 pairs still get the median difference 74.5, so the limit lies between the
  // two counts.
  EXPECT_EQ(out(8), 74.5);
}

// ---- Kruskal-Wallis ---------------------------------------------------------------

// 1000 observations with many ties in four groups of unequal size
// (rank_tests_ref.R builds the same data).
void LargeSample(Array<double>& y, Array<std::string>& g) {
  // names repeats "w": with 31 % 5 = 1, gi is i % 5, so x, y and z get 200 rows each and w gets
  // 400 from indices 0 and 4.
  const char* names[] = {"w", "x", "y", "z", "w"};
  y.ReDim(1, 1000);
  g.ReDim(1, 1000);
  for (long i = 1; i <= 1000; ++i) {
    const long gi = (i * 31) % 5;
    // The integer division by 7 leaves at most 88 base values; 3 * (gi % 4) shifts x, y and z by
    // 3, 6 and 9 and both parts of w by 0.
    y(i) = static_cast<double>(((i * 7919) % 613) / 7 + 3 * (gi % 4));
    g(i) = names[gi];
  }
}

TEST(KruskalWallis, TwoSeparatedGroups) {
  yHTest h;
  Array<double> dy = Col(Range(1, 6)), rows, value;
  Array<std::string> dx = Labels({"A", "A", "A", "B", "B", "B"}), cat;
  // Here cat lists the groups in first-appearance order.
  h.KruskalWOutput(dy, dx, rows, value, cat);
  EXPECT_EQ(cat, Labels({"A", "B"}));
  ASSERT_EQ(rows.UBound(1), 2);
  ASSERT_EQ(rows.UBound(2), 4);
  // The mean ranks are 2 and 5 around the overall 3.5, and z = (2 - 3.5) / sqrt(N(N + 1)/12 * (1/3
  // - 1/6)) = -1.5 / sqrt(7/12).
  const double z = 1.5 / std::sqrt(7.0 / 12);
  // Row columns: group size 3, median 2, mean rank 2, then z.
  EXPECT_EQ(rows(1, 1), 3);
  EXPECT_EQ(rows(1, 2), 2);
  EXPECT_EQ(rows(1, 3), 2);
  EXPECT_NEAR(rows(1, 4), -z, 1e-12);
  EXPECT_EQ(rows(2, 3), 5);
  EXPECT_NEAR(rows(2, 4), z, 1e-12);
  // H = 12/(6 * 7) * (3 * 1.5^2 + 3 * 1.5^2) = 27/7; the value cells are N, mean rank 3.5, H, df 1
  // and p, then the tie-adjusted triple, identical here without ties.
  const double H = 27.0 / 7;
  ExpectCells(value, 1, {6, 3.5, H, 1, 0.0495346134356, H, 1, 0.0495346134356}, 1e-10);
}

TEST(KruskalWallis, AgreesWithRWithTies) {
  yHTest h;
  Array<double> dy = Col({3, 1, 2, 2, 5, 4, 2}), rows, value;
  Array<std::string> dx = Labels({"b", "a", "b", "a", "a", "b", "a"}), cat;
  h.KruskalWOutput(dy, dx, rows, value, cat);
  EXPECT_EQ(cat, Labels({"b", "a"}));  // first appearance, not sorted
  // Three values tie at 2, so the adjustment divides 0.5 by 1 - (27 - 3)/(343 - 7) ≈ 0.9286,
  // giving 0.5385.
  ExpectCells(value, 3, {0.5, 1, 0.479500122186953, 0.538461538461538, 1, 0.463071015014588},
              1e-12);

  Array<double> y;
  Array<std::string> g;
  LargeSample(y, g);
  h.KruskalWOutput(y, g, rows, value, cat);
  EXPECT_EQ(cat, Labels({"x", "y", "z", "w"}));
  ExpectCells(value, 1,
              {1000, 500.5, 16.5447896928072, 3, 0.000876630276802847, 16.5468477917936, 3,
               0.00087577748781548},
              1e-10);
  // Columns: group size, median and mean rank, for x, y, z and w in cat order.
  const double want[4][3] = {
      {200, 46.5, 493.065}, {200, 49.5, 529.535}, {200, 52, 555.7325}, {400, 44, 462.08375}};
  for (long r = 1; r <= 4; ++r)
    for (long c = 1; c <= 3; ++c)
      EXPECT_NEAR(rows(r, c), want[r - 1][c - 1], 1e-10) << r << "," << c;
}

TEST(KruskalWallis, AllEqualAndSingleGroup) {
  yHTest h;
  Array<double> dy = Col({4, 4, 4, 4}), rows, value;
  Array<std::string> dx = Labels({"p", "q", "p", "q"}), cat;
  h.KruskalWOutput(dy, dx, rows, value, cat);
  // With all four values tied the tie divisor is 1 - (64 - 4)/(64 - 4) = 0, so the adjusted H and
  // its p are missing while H is 0 and p is 1.
  ExpectCells(value, 3, {0, 1, 1, M, 1, M});
  EXPECT_EQ(rows(1, 4), 0);
  EXPECT_EQ(rows(2, 4), 0);

  Array<std::string> one = Labels({"p", "p", "p", "p"}), keep = Labels({"k"});
  Array<double> keep_rows = Col({-1}), keep_value = Col({-1});
  // A single group ends in error 6, and the outputs keep what they held.
  EXPECT_EQ(ErrorOf([&] { h.KruskalWOutput(dy, one, keep_rows, keep_value, keep); }), 6);
  EXPECT_EQ(keep_value, Col({-1}));
  EXPECT_EQ(keep, Labels({"k"}));
  Array<double> short_y = Col({1, 2});
  // Two values against four labels give error 9.
  EXPECT_EQ(ErrorOf([&] { h.KruskalWOutput(short_y, dx, rows, value, cat); }), 9);
}

// ---- Mood's median test -----------------------------------------------------------

TEST(MoodsMedian, TwoSeparatedGroups) {
  yHTest h;
  Array<double> dy = Col(Range(1, 6)), rows, value;
  Array<std::string> dx = Labels({"B", "B", "B", "A", "A", "A"}), cat;
  dy = Col({4, 5, 6, 1, 2, 3});
  bool less = false;
  // Each group has only three values, and less comes back true.
  h.MoodsMOutput(dy, dx, rows, value, cat, less);
  // Unlike KruskalWOutput, this call sorts cat.
  EXPECT_EQ(cat, Labels({"A", "B"}));  // sorted
  EXPECT_TRUE(less);
  // Around the grand median 3.5, A has 3 values below and 0 above and B the reverse; column 3 is
  // the median, column 4 a quartile spread, and columns 5 and 6 the interval, here each group's
  // whole range.
  const double want[2][6] = {{3, 0, 2, 2, 1, 3}, {0, 3, 5, 2, 4, 6}};
  for (long r = 1; r <= 2; ++r)
    for (long c = 1; c <= 6; ++c)
      EXPECT_EQ(rows(r, c), want[r - 1][c - 1]) << r << "," << c;
  // The 2 x 2 table 3, 0 / 0, 3 expects 1.5 in each cell, so chi-square = 4 * 1.5^2 / 1.5 = 6 with
  // 1 df.
  ExpectCells(value, 1, {3.5, 6, 1, 0.0143058784354296}, 1e-12);
}

TEST(MoodsMedian, GroupIntervals) {
  yHTest h;
  std::vector<double> y;
  std::vector<std::string> g;
  auto add = [&](const std::string& label, const std::vector<double>& v) {
    for (double x : v) {
      y.push_back(x);
      g.push_back(label);
    }
  };
  add("ten", Range(1, 10));
  add("six", Range(1, 6));
  add("five", Range(1, 5));
  add("one", {3});
  Array<double> dy = Col(y), rows, value;
  Array<std::string> dx = Labels(g), cat;
  bool less = false;
  h.MoodsMOutput(dy, dx, rows, value, cat, less);
  // The labels come back in alphabetical order, not by appearance.
  EXPECT_EQ(cat, Labels({"five", "one", "six", "ten"}));
  EXPECT_EQ(rows(1, 5), 1);  // B(1) = 0.9375 < 0.95: the range
  EXPECT_EQ(rows(1, 6), 5);
  EXPECT_EQ(rows(2, 4), 0);  // a single value: no spread, no interval
  EXPECT_EQ(rows(2, 5), 0);
  EXPECT_EQ(rows(2, 6), 0);
  EXPECT_NEAR(rows(3, 5), 1.357, 1e-3);  // i = 1, not the range
  EXPECT_NEAR(rows(3, 6), 5.643, 1e-3);
  // The ten-value group gets the same 0.95 interval as the sign test of 1 to 10 in
  // SignTest.OneToTenAgainstThree.
  EXPECT_NEAR(rows(4, 5), 2.65765765765766, 1e-9);
  EXPECT_NEAR(rows(4, 6), 8.34234234234234, 1e-9);
  // Column 4 is the quartile difference: for 1 to 10 the quartiles fall at positions (n + 1)/4 =
  // 2.75 and 3(n + 1)/4 = 8.25.
  EXPECT_NEAR(rows(4, 4), 8.25 - 2.75, 1e-12);
}

TEST(MoodsMedian, AgreesWithChisqTest) {
  yHTest h;
  Array<double> y, rows, value;
  Array<std::string> g, cat;
  LargeSample(y, g);
  bool less = true;  // every group has 6 or more: left as passed
  // With groups of 200 and 400, less is returned as passed, whether true or false.
  h.MoodsMOutput(y, g, rows, value, cat, less);
  EXPECT_TRUE(less);
  less = false;
  h.MoodsMOutput(y, g, rows, value, cat, less);
  EXPECT_FALSE(less);
  // The grand median is 47, and four groups give 3 df.
  ExpectCells(value, 1, {47, 6.24062406240624, 3, 0.100472503696614}, 1e-10);

  Array<double> flat = Col({2, 2, 2, 2}), keep = Col({-1});
  Array<std::string> two = Labels({"a", "b", "a", "b"});
  // Every value equals the median, which ends in error 6 and leaves keep unchanged.
  EXPECT_EQ(ErrorOf([&] { h.MoodsMOutput(flat, two, rows, keep, cat, less); }), 6);
  EXPECT_EQ(keep, Col({-1}));
  EXPECT_TRUE(less);  // set during the computation
}

// ---- Friedman -----------------------------------------------------------------------

class Friedman : public ::testing::Test {
 protected:
  yHTest h;
  // Each block holds one row per treatment, in a different order in each block, so the
  // first-appearance order is C, B, A.
  Array<std::string> trt = Labels({"C", "B", "A", "B", "C", "A", "A", "B", "C", "C", "A", "B"});
  Array<std::string> blk = Labels({"1", "1", "1", "2", "2", "2", "3", "3", "3", "4", "4", "4"});
  // The design of the example, listed out of treatment order.
  Array<double> Data(std::vector<double> abc) {
    // abc lists each block's A, B and C values in turn; a row takes the value of its block and
    // treatment, so row 1 (block 1, C) gets abc[2].
    std::vector<double> y;
    for (long i = 1; i <= 12; ++i) {
      const long block = (i - 1) / 3;
      const long t = trt(i) == "A" ? 0 : (trt(i) == "B" ? 1 : 2);
      y.push_back(abc[static_cast<size_t>(3 * block + t)]);
    }
    return Col(y);
  }
  Array<double> rows, value;
  Array<std::string> cat;
};

TEST_F(Friedman, RandomizedBlockExample) {
  Array<double> dy = Data({10, 12, 11, 14, 15, 13, 9, 11, 10, 16, 18, 17});
  // The block ranks sum to A 5, B 12 and C 7, so the statistic is 12/(4 * 3 * 4) * (25 + 144 + 49)
  // - 3 * 4 * 4 = 6.5 on 2 df.
  h.FriedmanOutput(dy, trt, blk, rows, value, cat);
  EXPECT_EQ(cat, Labels({"A", "B", "C"}));
  // With 2 df the p-value is exp(-6.5/2) ≈ 0.0388; without ties the adjusted triple repeats it,
  // and cell 7 is 12.5, the median of all twelve values.
  ExpectCells(value, 1, {6.5, 2, 0.038774207831722, 6.5, 2, 0.038774207831722, 12.5}, 1e-12);
  // Column 1 counts the blocks and column 3 is each treatment's rank sum.
  const double want[3][3] = {{4, 11.5, 5}, {4, 13.5, 12}, {4, 12.5, 7}};
  for (long r = 1; r <= 3; ++r)
    for (long c = 1; c <= 3; ++c)
      EXPECT_NEAR(rows(r, c), want[r - 1][c - 1], 1e-12) << r << "," << c;
}

TEST_F(Friedman, TiedBlockAgreesWithR) {
  // Block 1 now ties B and C at 12, each ranked 2.5, so the sums are A 5, B 11.5 and C 7.5, and
  // 0.25 * 213.5 - 48 = 5.375.
  Array<double> dy = Data({10, 12, 12, 14, 15, 13, 9, 11, 10, 16, 18, 17});
  h.FriedmanOutput(dy, trt, blk, rows, value, cat);
  // The tie adjustment divides by 1 - 6/(4 * 24) = 0.9375, giving 5.7333.
  ExpectCells(value, 1, {5.375, 2, 0.0680508540250102, 5.73333333333333, 2, 0.0568882383461015},
              1e-12);
  EXPECT_EQ(rows(2, 3), 11.5);
  EXPECT_EQ(rows(3, 3), 7.5);

  Array<double> flat = Col(std::vector<double>(12, 3.0));
  // Every block ties fully, so the divisor is 0 and the adjusted statistic and its p are missing;
  // cell 7 is the common value 3.
  h.FriedmanOutput(flat, trt, blk, rows, value, cat);
  ExpectCells(value, 1, {0, 2, 1, M, 2, M, 3});
}

TEST_F(Friedman, IncompleteDesignReturnsMissingValues) {
  Array<double> dy = Data({10, 12, 11, 14, 15, 13, 9, 11, 10, 16, 18, 17});
  // Eleven observations for 3 x 4 levels.
  Array<double> eleven = Col(std::vector<double>(dy.begin(), dy.end() - 1));
  // Twelve observations with one cell given twice and another not at all.
  Array<std::string> doubled = blk;
  // Block 3 then has four rows and block 4 only two.
  doubled(12) = "3";
  for (Array<double>* y : {&eleven, &dy}) {
    // The twelve values are paired with the doubled blocks, the eleven with the original ones.
    Array<std::string>& blocks = y == &dy ? doubled : blk;
    // rows is refilled before each call, so an empty result comes from the call itself.
    rows = Col({-1});
    h.FriedmanOutput(*y, trt, blocks, rows, value, cat);
    // cat is filled even though every value cell is missing.
    EXPECT_EQ(cat, Labels({"C", "B", "A"}));  // first appearance
    ASSERT_EQ(value.UBound(), 7);
    for (double v : value)
      EXPECT_EQ(v, M);
    // rows is dimensioned but holds no cells.
    EXPECT_TRUE(rows.IsDimmed());
    EXPECT_EQ(rows.size(), 0);
  }
  Array<std::string> short_blk = Labels({"1", "2", "3", "4"});  // t x b = 12 passes
  // The twelve values against four block labels give error 9.
  EXPECT_EQ(ErrorOf([&] { h.FriedmanOutput(dy, trt, short_blk, rows, value, cat); }), 9);
}

// ---- Interface ------------------------------------------------------------------------

TEST(RankTestInterface, SlotsKeepTheirDispatchIds) {
  // The dispatch ids are read from the class the type library registers.
  const ClassInfo* c = TypeLibrary::Get().FindClass("yHTest");
  ASSERT_NE(c, nullptr);
  const char* names[] = {"ChisquareOutput",  "GOFOutput",         "CorrelationOutput",
                         "CovarianceOutput", "OneWilcoxonOutput", "OneSignOutput",
                         "TwoMannWOutput",   "KruskalWOutput",    "MoodsMOutput",
                         "FriedmanOutput"};
  int32_t id = 0x60030008;  // slot 7
  for (const char* name : names) {
    const MethodInfo* m = c->Find(name);
    ASSERT_NE(m, nullptr) << name;
    // The ten methods hold consecutive ids counting up from the slot-7 id.
    EXPECT_EQ(m->dispid, id++) << name;
  }
  const MethodInfo* chi = c->Find("ChisquareOutput");
  ASSERT_EQ(chi->params.size(), 8u);
  EXPECT_TRUE(chi->params[5].byref);  // Obstotal
  EXPECT_TRUE(chi->params[7].optional);
  // Parameter indices are 0-based, so MoodsMOutput's index 5 is its sixth argument, the less flag
  // the Mood tests pass.
  EXPECT_EQ(c->Find("MoodsMOutput")->params[5].type, PType::Bool);
}

}  // namespace
}  // namespace kovex
