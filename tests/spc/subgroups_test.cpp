#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/statistics.h"
#include "spc/constants.h"
#include "spc/sigma_estimators.h"
#include "spc/subgroups.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
using D = Array<double>;
using S = Array<std::string>;
constexpr double MV = MissingValue;

std::vector<double> Stat(const D& y, const S& g, const std::string& stat) {
  D r;
  GetSubgroupStat(y, g, r, stat);
  return r.values();
}

TEST(Subgroups, RunsOfEqualLabelsWithEveryStatistic) {
  // "A" reappearing after "B" opens a third subgroup; "a" differs from "A".
  const D y = D::Of({2, 4, 9, 5, 7, 1});
  const S g = S::Of({"A", "A", "B", "A", "A", "a"});
  using V = std::vector<double>;
  EXPECT_EQ(Stat(y, g, "N"), (V{2, 1, 2, 1}));
  EXPECT_EQ(Stat(y, g, "N_1"), (V{1, 0, 1, 0}));
  EXPECT_EQ(Stat(y, g, "Mean"), (V{3, 9, 6, 1}));
  EXPECT_EQ(Stat(y, g, "Variance"), (V{2, MV, 2, MV}));
  EXPECT_EQ(Stat(y, g, "Range"), (V{2, MV, 2, MV}));
  EXPECT_DOUBLE_EQ(Stat(y, g, "Stddev")[0], std::sqrt(2.0));
  EXPECT_EQ(Stat(y, g, "Stddev")[1], MV);
  EXPECT_EQ(Stat(y, g, "VarPart"), (V{1, 1, 0, 1, 1, 0}));

  // A name in another case is no statistic: the result stays as passed.
  D kept = D::Of({42});
  GetSubgroupStat(y, g, kept, "mean");
  EXPECT_EQ(kept, D::Of({42}));
}

TEST(Subgroups, ShortColumnsFailWithSubscriptOutOfRange) {
  D r;
  EXPECT_EQ(ErrorOf([&] { GetSubgroupStat(D::Of({1}), S::Of({"a", "a"}), r, "N"); }), 9);
  EXPECT_EQ(ErrorOf([&] { GetSubgroupStat(D::Of({1}), S(1, 0), r, "N"); }), 9);
  EXPECT_EQ(ErrorOf([&] { GetSubgroupStat(D::Of({1, 2}), S::Of({"a"}), r, "VarPart"); }), 9);
  EXPECT_FALSE(r.IsDimmed());
}

// A subgroup whose variance is beyond the float range is an overflow, not a
// variance of 0, but only where the variances (or the squared deviations)
// are used: the standard deviations, means and ranges of the same subgroups
// stand, and so does Sbar. (The whole summary used to fail with 6; then
// "Stddev" and Sbar still did, marked below.)
TEST(Subgroups, OverflowingVarianceFailsWhereItIsUsed) {
  const D y = D::Of({1e160, -1e160, 1, 2});
  const S g = S::Of({"A", "A", "B", "B"});
  struct Case {
    const char* stat;
    int error;
  };
  for (const Case& c : {Case{"Mean", 0}, Case{"Range", 0}, Case{"N", 0}, Case{"VarPart", 6},
                        Case{"Variance", 6}, Case{"Stddev", 0} /* was 6 */}) {
    D r = D::Of({42});
    EXPECT_EQ(ErrorOf([&] { GetSubgroupStat(y, g, r, c.stat); }), c.error) << c.stat;
    if (c.error) {
      EXPECT_EQ(r, D::Of({42})) << c.stat;
    }
  }
  D range;
  GetSubgroupStat(y, g, range, "Range");
  EXPECT_EQ(range, D::Of({2e160, 1}));
  // The standard deviation as GetStdDev takes it: sqrt(2) 1e160.
  D sd;
  GetSubgroupStat(y, g, sd, "Stddev");
  EXPECT_EQ(sd(1), GetStdDev(D::Of({1e160, -1e160})));
  EXPECT_NEAR(sd(1), std::sqrt(2.0) * 1e160, 1e146);
  EXPECT_EQ(sd(2), std::sqrt(0.5));
  EXPECT_EQ(ErrorOf([&] { GetSigmaPooled(y, g); }), 6);
  // Was 6: equal sizes, the mean standard deviation over c4(2).
  EXPECT_NEAR(GetSigmaSbar(y, g), (sd(1) + sd(2)) / 2 / GetC4(2), 1e146);
  EXPECT_NEAR(GetSigmaRbar(y, g), 0.5 * (2e160 + 1) / 1.128, 1e147);
}

// Squares whose sum overflows while the variance itself fits: the standard
// deviation and variance are those of GetStdDev and GetVariance.
TEST(Subgroups, VarianceWithinRangeFromOverflowingSquares) {
  const D values = D::Of({1e154, -1e154, 1e154, -1e154});
  D y = D::Of({1e154, -1e154, 1e154, -1e154, 5});
  const S g = S::Of({"A", "A", "A", "A", "B"});
  D sd, var;
  GetSubgroupStat(y, g, sd, "Stddev");
  GetSubgroupStat(y, g, var, "Variance");
  EXPECT_EQ(sd(1), GetStdDev(values));
  EXPECT_EQ(var(1), GetVariance(values));
  EXPECT_NEAR(sd(1), 1e154 * std::sqrt(4.0 / 3), 1e140);
  EXPECT_EQ(sd(2), MV);
  EXPECT_NEAR(GetSigmaSbar(y, g), sd(1) / GetC4(4), 1e140);
}

// Expected numbers: control_charts_ref.R.
TEST(SigmaEstimators, WithinSubgroupEstimates) {
  const D y = D::Of({2, 4, 9, 5, 7});
  const S g = S::Of({"A", "A", "B", "A", "A"});
  // df = 2, so the pooled estimate divides by c4(3), not by a subgroup's c4.
  EXPECT_NEAR(GetSigmaPooled(y, g), 1.59576898737355, 1e-13);
  EXPECT_NEAR(GetSigmaSbar(y, g), 1.77245287525533, 1e-13);
  EXPECT_NEAR(GetSigmaRbar(y, g), 1.77304964539007, 1e-13);

  const D ones = D::Of({1, 2, 3});
  const S each = S::Of({"a", "b", "c"});
  EXPECT_EQ(GetSigmaPooled(ones, each), MV);
  EXPECT_EQ(GetSigmaSbar(ones, each), MV);
  EXPECT_EQ(GetSigmaRbar(ones, each), MV);
}

TEST(SigmaEstimators, MovingRangeEstimates) {
  EXPECT_DOUBLE_EQ(GetSigmaAMR(D::Of({1, 3, 2}), 2), 1.5 / 1.128);
  EXPECT_DOUBLE_EQ(GetSigmaMMR(D::Of({1, 3, 2, 6}), 2), 2 / 0.954);
  EXPECT_DOUBLE_EQ(GetSigmaAMR(D::Of({1, 3, 2, 6}), 3), 3 / 1.693);
  EXPECT_EQ(GetSigmaAMR(D::Of({1, 3}), 3), MV);
  EXPECT_EQ(GetSigmaMMR(D::Of({1, 3}), 3), MV);
  // A span between whole numbers is rounded half to even, as the constants are.
  EXPECT_DOUBLE_EQ(GetSigmaAMR(D::Of({1, 3, 2}), 2.5), 1.5 / 1.128);
  EXPECT_EQ(ErrorOf([] { GetSigmaAMR(D::Of({1, 3, 2}), 0); }), 9);
  EXPECT_EQ(ErrorOf([] { GetSigmaMMR(D::Of({1, 3, 2}), -1); }), 9);
}

TEST(SigmaEstimators, SubgroupMeanFormsKeepTheModalSize) {
  // Sizes 4, 4, 3, 4, 4: the size-3 subgroup drops out and its neighbours
  // become adjacent (means 1, 3, 5, 2 -> ranges 2, 2, 3).
  D y(1, 19);
  S g(1, 19);
  const std::vector<std::pair<int, double>> groups = {{4, 1}, {4, 3}, {3, 100}, {4, 5}, {4, 2}};
  long r = 1;
  for (size_t k = 0; k < groups.size(); ++k)
    for (int j = 0; j < groups[k].first; ++j, ++r) {
      y(r) = groups[k].second;
      g(r) = std::to_string(k);
    }
  EXPECT_DOUBLE_EQ(GetSigmaAMRSub(y, g, 2), (7.0 / 3) / 1.128);
  EXPECT_DOUBLE_EQ(GetSigmaMMRSub(y, g, 2), 2 / 0.954);
  EXPECT_EQ(GetSigmaAMRSub(y, g, 5), MV);
  EXPECT_EQ(GetSigmaMMRSub(y, g, 5), MV);

  // Sizes 2, 3, 2, 3: the tie goes to 2, the size seen first (means 1.5 and 7.5).
  const D t = D::Of({1, 2, 3, 4, 5, 7, 8, 9, 9, 9});
  const S tg = S::Of({"a", "a", "b", "b", "b", "c", "c", "d", "d", "d"});
  EXPECT_DOUBLE_EQ(GetSigmaAMRSub(t, tg, 2), 6 / 1.128);

  // Sizes 1, 1, 2: the modal size is 1 and no subgroup qualifies.
  const D o = D::Of({1, 2, 3, 4});
  const S og = S::Of({"a", "b", "c", "c"});
  EXPECT_EQ(ErrorOf([&] { GetSigmaAMRSub(o, og, 2); }), 9);
  EXPECT_EQ(ErrorOf([&] { GetSigmaMMRSub(o, og, 2); }), 9);
}

// The sliding-window ranges equal a scan of every window.
TEST(SigmaEstimators, MovingRangesEqualAScanOfEveryWindow) {
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> pick(0, 9);  // many ties
  std::vector<double> y(300);
  for (double& v : y)
    v = pick(gen);
  for (long w : {1L, 2L, 3L, 5L, 17L, 300L}) {
    std::vector<double> got(y.size(), -1);
    MovingRanges(y.data(), static_cast<long>(y.size()), w, got.data());
    for (long i = w - 1; i < static_cast<long>(y.size()); ++i) {
      auto lo = y.begin() + (i - w + 1), hi = y.begin() + i + 1;
      ASSERT_EQ(got[static_cast<size_t>(i)], *std::max_element(lo, hi) - *std::min_element(lo, hi))
          << "w " << w << " i " << i;
    }
  }
}

}  // namespace
}  // namespace kovex
