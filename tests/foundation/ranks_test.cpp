#include "foundation/ranks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/test_support.h"

namespace kovex {
namespace {

using kovex::testing::ErrorOf;

Array<double> D(std::vector<double> v, long lb = 1) {
  return Array<double>::From(std::move(v), lb);
}

TEST(Ties, SumsOverTieGroups) {
  struct Case {
    std::vector<double> x;
    double sum, pairs;
  };
  for (const Case& c : std::vector<Case>{{{3, 1, 2, 3, 2, 3}, 30, 4},
                                         {{1, 2, 3}, 0, 0},
                                         {{4, 4, 4, 4, 4}, 120, 10},
                                         {{0, -0.0, 7}, 6, 1},
                                         {{9}, 0, 0}}) {
    Array<double> a = D(c.x);
    EXPECT_EQ(GetTieSum(a), c.sum);
    EXPECT_EQ(GetTiePairs(a), c.pairs);
    EXPECT_EQ(a, D(c.x));  // the column is not changed
    // The same sums read off while ranking; consecutive ranks never tie.
    for (bool average : {true, false}) {
      Array<double> r;
      Ties t;
      GetRanks(a, r, average, t);
      EXPECT_EQ(t.sum, average ? c.sum : 0);
      EXPECT_EQ(t.pairs, average ? c.pairs : 0);
      EXPECT_EQ(t.sum, GetTieSum(r));
      EXPECT_EQ(t.pairs, GetTiePairs(r));
    }
  }
}

// Ranking's tie sums equal those of a second sort of the ranks, on columns
// with many tie groups of every size, NaN among them (a NaN ties with nothing).
TEST(Ties, FromRankingMatchASecondSort) {
  for (long n : {2L, 17L, 1000L, 4099L}) {
    std::vector<double> x(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i)
      x[static_cast<size_t>(i)] = static_cast<double>((i * 7919) % (n / 2 + 1) % 37);
    if (n > 100) x[50] = x[60] = std::nan("");
    Array<double> a = D(x), r;
    Ties t;
    GetRanks(a, r, true, t);
    EXPECT_EQ(t.sum, GetTieSum(r)) << n;
    EXPECT_EQ(t.pairs, GetTiePairs(r)) << n;
  }
}

TEST(Ranks, AveragedAndInSortOrder) {
  struct Case {
    std::vector<double> x;
    bool average;
    std::vector<double> ranks;
  };
  for (const Case& c : std::vector<Case>{
           {{30, 10, 20}, true, {3, 1, 2}},
           {{5, 7, 5, 9}, true, {1.5, 3, 1.5, 4}},
           {{2, 2, 2}, true, {2, 2, 2}},
           {{1, 4, 4, 4, 4, 0}, true, {2, 4.5, 4.5, 4.5, 4.5, 1}},
           {{5, 7, 5, 9}, false, {2, 3, 1, 4}},  // the quicksort puts the later 5 first
           {{8}, false, {1}},
       }) {
    Array<double> r;
    GetRanks(D(c.x), r, c.average);
    EXPECT_EQ(r, D(c.ranks));
  }
}

// Averaged ranks of long columns against counting: rank = (number below) +
// (number equal + 1) / 2. Values of every sign and scale, with ties, -0 and
// +0 (equal), infinities and subnormals.
TEST(Ranks, AveragedRanksOfLongColumnsByCounting) {
  const double specials[] = {0.0, -0.0, 1e-310, -1e-310, HUGE_VAL, -HUGE_VAL, 1e300, -1e300};
  for (long n : {2047L, 2048L, 5000L, 100000L}) {
    std::vector<double> x(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
      const long h = (i * 7919) % 1000003;
      double v = static_cast<double>(h % 613) * (h % 2 ? -1.0 : 1.0) / 8.0;
      if (h % 5 == 0) v = std::ldexp(static_cast<double>(h % 97), static_cast<int>(h % 400) - 200);
      if (h % 11 == 0) v = specials[h % 8];
      x[static_cast<size_t>(i)] = v;
    }
    std::vector<double> sorted = x;
    std::sort(sorted.begin(), sorted.end());
    Array<double> r;
    Ties t;
    GetRanks(D(x), r, true, t);
    ASSERT_EQ(r.UBound(), n);
    for (long i = 0; i < n; ++i) {
      const double v = x[static_cast<size_t>(i)];
      const auto below = std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin();
      const auto upto = std::upper_bound(sorted.begin(), sorted.end(), v) - sorted.begin();
      ASSERT_EQ(r(i + 1), static_cast<double>(below) + static_cast<double>(upto - below + 1) / 2)
          << n << " " << i;
    }
    EXPECT_EQ(t.sum, GetTieSum(D(x))) << n;
    EXPECT_EQ(t.pairs, GetTiePairs(D(x))) << n;
  }
}

TEST(Ranks, FailuresLeaveTheResult) {
  Array<double> r = D({42}), none, empty = D({});
  EXPECT_EQ(ErrorOf([&] { GetRanks(empty, r, true); }), 9);
  EXPECT_EQ(ErrorOf([&] { GetRanks(none, r, true); }), 9);
  EXPECT_EQ(r, D({42}));
  EXPECT_EQ(ErrorOf([&] { GetTieSum(empty); }), 9);
  EXPECT_EQ(ErrorOf([&] { GetTiePairs(none); }), 9);
}

}  // namespace
}  // namespace kovex
