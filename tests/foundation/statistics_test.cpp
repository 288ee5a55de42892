/*
 * Checks the column statistics against worked values: mode, median, quartiles, sample variance and
 * standard deviation, sums and extremes of one-dimensional arrays, and the sum and sum of squares
 * of a matrix's first column. The selection behind OrderStatistics is held to a full sort element
 * for element. The routines are shown to leave the caller's array as it was. Empty, undimensioned,
 * overflowing and huge inputs are each pinned to an error number or to 0.
 */
#include "foundation/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "foundation/constants.h"
#include "foundation/sorting.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using kovex::testing::ErrorOf;

// Builds a one-dimensional array of the values with lower bound lb, 1 by default; tests pass 0 to
// see which routines walk the bounds and which count from position 1.
Array<double> D(std::vector<double> v, long lb = 1) {
  return Array<double>::From(std::move(v), lb);
}

TEST(ColumnStatistics, AcceptanceValues) {
  // Ties go to the value met first: 2 and 1 each occur twice and 2 leads. With no repeat at all,
  // {5, 3, 4} gives its first value, 5.
  EXPECT_EQ(GetMode(D({2, 1, 2, 1})), 2);
  EXPECT_EQ(GetMode(D({5, 3, 4})), 5);
  EXPECT_EQ(GetMode(D({1, 3, 3})), 3);
  EXPECT_EQ(GetMedian(D({3, 1, 2})), 2);
  EXPECT_EQ(GetMedian(D({4, 1, 3, 2})), 2.5);
  EXPECT_EQ(GetMedian(D({7})), 7);
  EXPECT_EQ(GetMedian(D({9, 1})), 5);
  EXPECT_EQ(GetVariance(D({4})), 0);
  // Sample variance divides by n - 1: mean 2.5, squared deviations 2.25 + 0.25 + 0.25 + 2.25 = 5,
  // over 3. In the next check, mean 5 and squares summing to 32 give sqrt(32 / 7).
  EXPECT_DOUBLE_EQ(GetVariance(D({1, 2, 3, 4})), 5.0 / 3.0);
  EXPECT_DOUBLE_EQ(GetStdDev(D({2, 4, 4, 4, 5, 5, 7, 9})), std::sqrt(32.0 / 7.0));
  EXPECT_EQ(GetStdDev(D({4})), 0);
  EXPECT_EQ(GetRange(D({3, -1, 7})), 8);
  EXPECT_EQ(GetMin(D({3, -1, 7})), -1);
  EXPECT_EQ(GetMax(D({3, -1, 7})), 7);
  EXPECT_EQ(GetMin(D({2, 2})), 2);
  EXPECT_EQ(GetSum(D({1.5, 2, -1})), 2.5);
  EXPECT_EQ(GetCount(D({1, 2, 3}, 0)), 3);
  // MissingValue is summed as an ordinary number here: (1 + 1E+99) / 2 rounds to 5E+98.
  EXPECT_EQ(GetMean(D({1, MissingValue})), 5E+98);

  // Both results come from the first column alone: GetColSum adds 1 + 2 + 3 = 6, and GetColSS adds
  // the squared deviations from their mean 2, 1 + 0 + 1 = 2.
  Array<double> m = Array<double>::FromRows({{1, 10}, {2, 20}, {3, 60}});
  EXPECT_EQ(GetColSum(m), 6);
  EXPECT_EQ(GetColSS(m), 2);
}

TEST(ColumnStatistics, QuartilesOfTheAcceptanceList) {
  struct Case {
    std::vector<double> x;
    double q1, q3;
  };
  // Expected quartiles interpolate at position p(n + 1). For 1..8, Q1 sits at 2.25 and Q3 at 6.75.
  // For {5, 3} the positions 0.75 and 2.25 fall outside 1..2, which gives the first and the last
  // sorted value.
  for (const Case& c : std::vector<Case>{{{8, 3, 1, 6, 2, 7, 5, 4}, 2.25, 6.75},
                                         {{1, 2, 3, 4}, 1.25, 3.75},
                                         {{1, 2, 3, 4, 5}, 1.5, 4.5},
                                         {{1, 2, 3, 4, 5, 6}, 1.75, 5.25},
                                         {{1, 2, 3}, 1, 3},
                                         {{5, 3}, 3, 5}}) {
    EXPECT_EQ(GetQ1(D(c.x)), c.q1) << c.x.size();
    EXPECT_EQ(GetQ3(D(c.x)), c.q3) << c.x.size();
  }
}

// statistics_ref.R: R's quantile(type = 6) of the first n values of base.
TEST(ColumnStatistics, QuartilesAgreeWithRType6) {
  const std::vector<double> base = {4.2, -1.5, 9.75, 3,  3,  0.125, 12, -7.5, 6.5, 2.25,
                                    8,   1,    5.5,  10, -2, 7.25,  4,  11,   0,   3.5};
  struct Case {
    long n;
    double q1, q3;
  };
  // For n = 2 the prefix is {4.2, -1.5}, so both quartiles clamp to the smaller and the larger
  // value. The 1e-12 tolerance allows for the printed decimals against the computed interpolation.
  const Case cases[] = {
      {1, 4.2000000000000002, 4.2000000000000002},
      {2, -1.5, 4.2000000000000002},
      {3, -1.5, 9.75},
      {4, -0.375, 8.3625000000000007},
      {5, 0.75, 6.9749999999999996},
      {6, -0.28125, 5.5875000000000004},
      {7, 0.125, 9.75},
      {8, -1.09375, 8.3625000000000007},
      {9, -0.6875, 8.125},
      {10, -0.28125, 7.3125},
      {11, 0.125, 8},
      {12, 0.34375, 7.625},
      {13, 0.5625, 7.25},
      {20, 0.34375, 7.8125},
  };
  for (const Case& c : cases) {
    Array<double> x = D(std::vector<double>(base.begin(), base.begin() + c.n));
    EXPECT_NEAR(GetQ1(x), c.q1, 1e-12) << "n = " << c.n;
    EXPECT_NEAR(GetQ3(x), c.q3, 1e-12) << "n = " << c.n;
  }
}

TEST(ColumnStatistics, CallersColumnIsUnchanged) {
  Array<double> a = D({4, 1, 3, 2, 9});
  const Array<double> before = a;
  // Median, quartiles and mode must work on their own copy: the unsorted order {4, 1, 3, 2, 9} has
  // to survive all four calls.
  GetMedian(a);
  GetQ1(a);
  GetQ3(a);
  GetMode(a);
  EXPECT_EQ(a, before);
}

TEST(ColumnStatistics, EmptyAndUndimensionedColumns) {
  // empty is dimensioned with no element, while none is not dimensioned at all; the two fail
  // differently below.
  Array<double> empty = D({}), none;
  EXPECT_EQ(GetCount(empty), 0);
  EXPECT_EQ(GetSum(empty), 0);
  EXPECT_EQ(GetMin(empty), 0);
  EXPECT_EQ(GetMax(empty), 0);
  EXPECT_EQ(GetRange(empty), 0);
  EXPECT_EQ(GetVariance(empty), 0);
  EXPECT_EQ(GetStdDev(empty), 0);
  // Sums, extremes and spreads of an empty column are 0, but the mean fails with 6, and the mode
  // and the order statistics fail with 9.
  EXPECT_EQ(ErrorOf([&] { GetMean(empty); }), 6);
  for (auto f : {GetMode, GetMedian, GetQ1, GetQ3})
    EXPECT_EQ(ErrorOf([&] { f(empty); }), 9);

  // Only the variance and the standard deviation give 0 for an undimensioned array; every other
  // routine, GetCount included, fails with 9.
  EXPECT_EQ(GetVariance(none), 0);
  EXPECT_EQ(GetStdDev(none), 0);
  EXPECT_EQ(ErrorOf([&] { GetCount(none); }), 9);
  for (auto f : {GetMode, GetSum, GetMean, GetMin, GetMax, GetRange, GetMedian, GetQ1, GetQ3,
                 GetColSum, GetColSS})
    EXPECT_EQ(ErrorOf([&] { f(none); }), 9);
  // The column routines want a matrix; a matrix with no row sums to 0.
  EXPECT_EQ(ErrorOf([&] { GetColSum(D({1, 2})); }), 9);
  EXPECT_EQ(GetColSS(Array<double>(1, 0, 1, 2)), 0);
}

TEST(ColumnStatistics, BoundsEachRoutineReads) {
  // Lower bound 0: the sums walk the bounds, the mode and the order
  // statistics count from position 1.
  Array<double> zb = D({100, 1, 3, 3}, 0);
  // The sum reads indices 0 to 3, 100 + 1 + 3 + 3 = 107, and the maximum sees the 100 at index 0.
  EXPECT_EQ(GetSum(zb), 107);
  EXPECT_EQ(GetMax(zb), 100);
  EXPECT_EQ(GetMode(zb), 3);
  // The mode skips index 0: of {5, 7} only 7 is read. A count from index 0 would give the first
  // value, 5.
  EXPECT_EQ(GetMode(D({5, 7}, 0)), 7);
}

TEST(ColumnStatistics, SelectionGivesTheSortedCopyElementForElement) {
  // Sizes around the quartile positions' cases, heavy ties and a spread of
  // values; every element asked for in a scrambled order (so each request
  // lands between positions already placed) must be the full sort's.
  uint64_t seed = 12345;
  // A fixed-seed linear congruential step keeps the data the same on every run. The top 31 bits of
  // the 64-bit state become each value.
  auto next = [&] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(seed >> 33);
  };
  for (long n : {1L, 2L, 3L, 4L, 5L, 7L, 8L, 33L, 100L, 1001L}) {
    // levels 3 folds every value onto -1.5, -0.5 or 0.5, which gives heavy ties; 1e9 leaves the
    // values spread.
    for (double levels : {3.0, 1e9}) {
      Array<double> a(1, n);
      for (long i = 1; i <= n; ++i)
        a(i) = std::fmod(next(), levels) - levels / 2;
      Array<double> sorted = a;
      QuickSortD(sorted, 0, 0, true);
      // One OrderStatistics answers all n requests, so each request relies on the partial order
      // that earlier ones left.
      OrderStatistics x(a);
      for (long j = 0; j < n; ++j) {
        // 7919 is prime and larger than every n here, so j * 7919 mod n visits each of 0..n - 1
        // exactly once, in a scrambled order.
        long i = 1 + (j * 7919) % n;
        ASSERT_EQ(x(i), sorted(i)) << "n " << n << " i " << i;
      }
      // One past the upper bound fails with 9.
      EXPECT_EQ(ErrorOf([&] { x(n + 1); }), 9);
      double q1, med, q3;
      // GetQuartiles on the unsorted array must match the single-value routines on the sorted copy
      // and on the unsorted one.
      GetQuartiles(a, q1, med, q3);
      EXPECT_EQ(q1, GetQ1(sorted));
      EXPECT_EQ(med, GetMedian(sorted));
      EXPECT_EQ(q3, GetQ3(sorted));
      EXPECT_EQ(GetQ1(a), q1);
      EXPECT_EQ(GetMedian(a), med);
      EXPECT_EQ(GetQ3(a), q3);
    }
  }
  // Columns selection does not take (NaN, other bounds) keep the full sort.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN is unequal even to itself, so only where the NaNs land is compared.
  OrderStatistics withNan(D({3, nan, 1}));
  Array<double> sortedNan = D({3, nan, 1});
  QuickSortD(sortedNan, 0, 0, true);
  for (long i = 1; i <= 3; ++i)
    EXPECT_EQ(std::isnan(withNan(i)), std::isnan(sortedNan(i)));
  OrderStatistics zb(D({100, 1, 3, 3}, 0));
  // These results index by the array's own bounds: with lower bound 0 the smallest value is at 0
  // and the largest at 3. The median is (3 + 100) / 2 = 51.5.
  EXPECT_EQ(zb(0), 1);
  EXPECT_EQ(zb(3), 100);
  EXPECT_EQ(GetMedian(D({100, 1, 3, 3}, 0)), 51.5);  // sorted positions 2 and 3
}

TEST(ColumnStatistics, OverflowIsAnError) {
  const double big = std::numeric_limits<double>::max();
  Array<double> huge = D({big, big, -big});
  // The sum, the mean and the range big - (-big) all exceed the double range. The median of {big,
  // big} also fails with 6, although its true value big is representable.
  EXPECT_EQ(ErrorOf([&] { GetSum(huge); }), 6);
  EXPECT_EQ(ErrorOf([&] { GetMean(huge); }), 6);
  EXPECT_EQ(ErrorOf([&] { GetRange(huge); }), 6);
  EXPECT_EQ(ErrorOf([&] { GetMedian(D({big, big})); }), 6);
  // The deviations big and -big from the mean 0 square beyond the double range.
  EXPECT_EQ(ErrorOf([&] { GetColSS(Array<double>::FromRows({{big}, {-big}})); }), 6);
}

// The variance and the standard deviation are 0 only for fewer than two
// values. Where squares would overflow the values are scaled first: a spread
// the float range holds is found, one beyond it fails with 6 (never 0).
TEST(ColumnStatistics, SpreadOfHugeValues) {
  const double big = std::numeric_limits<double>::max();
  // -1 marks a case that must fail; no variance or deviation is negative, so it cannot be mistaken
  // for an expected value.
  constexpr double kFails = -1;
  // In the largest-of-both-signs case the mean is big / 3 and the deviations are 2/3, 2/3 and -4/3
  // of big. Their squares sum to 24/9 big squared, and over 2 that is 4/3 big squared, whose root,
  // 1.15 big, is itself out of range. In the last case the variance, 1E+400 / 3, overflows, but
  // its root, 1E+200 / sqrt(3), does not.
  const struct {
    const char* what;
    std::vector<double> v;
    double var, sd;
  } cases[] = {
      {"1E+160 of both signs", {1e160, -1e160, 1e160, -1e160}, kFails, 1.1547005383792515e160},
      {"1E+300 of both signs", {1e300, -1e300}, kFails, std::sqrt(2.0) * 1e300},
      {"1E+150 of both signs", {1e150, -1e150}, 2e300, std::sqrt(2.0) * 1e150},
      {"the largest value thrice", {big, big, big}, 0, 0},
      {"the largest of both signs", {big, big, -big}, kFails, kFails},
      {"a huge value and a small one", {1e200, 1, 1e200}, kFails, 5.773502691896258e199},
  };
  for (const auto& c : cases) {
    for (auto [name, want, f] : {std::tuple{"variance", c.var, &GetVariance},
                                 std::tuple{"standard deviation", c.sd, &GetStdDev}}) {
      const Array<double> a = D(c.v);
      // A failing case must raise exactly 6 and a passing one nothing. got starts at -2, so an
      // assignment that never happens shows in the value check.
      if (want == kFails) {
        EXPECT_EQ(ErrorOf([&] { f(a); }), 6) << c.what << ", " << name;
      } else {
        double got = -2;
        EXPECT_EQ(ErrorOf([&] { got = f(a); }), 0) << c.what << ", " << name;
        // With want 0 the tolerance 1e-15 * want is 0, so the all-equal case must give exactly 0.
        EXPECT_NEAR(got, want, 1e-15 * want) << c.what << ", " << name;
      }
    }
  }
  // Two values or more are needed for a spread: fewer give 0.
  EXPECT_EQ(GetVariance(D({big})), 0);
  EXPECT_EQ(GetStdDev(D({-big})), 0);
}

}  // namespace
}  // namespace kovex
