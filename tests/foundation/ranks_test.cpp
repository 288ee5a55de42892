#include "foundation/ranks.h"

#include <gtest/gtest.h>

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
