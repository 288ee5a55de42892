#include "foundation/ranks.h"

#include <gtest/gtest.h>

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
