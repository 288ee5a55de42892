// Sums without rounding: whether a signed sum of doubles is exactly 0.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/exact_sum.h"

namespace kovex {
namespace {

TEST(ExactSum, ZeroOnlyWhenExactlyZero) {
  struct Case {
    std::vector<double> values;
    bool zero;
  };
  const double tiny = std::ldexp(1.0, -1074), big = std::ldexp(1.0, 1000);
  const std::vector<Case> cases = {
      {{}, true},
      {{1e20, 1, -1e20, -1}, true},       // lost in a rounded sum
      {{1e20, 1, -1e20}, false},          // a rounded sum gives 0
      {{0.1, 0.2, -0.3}, false},          // the stored values' sum is 2^-56
      {{0.5, 0.25, -0.75}, true},         // exact in binary
      {{big, tiny, -big, 1, -1}, false},  // parts 2^2074 apart
      {{big, tiny, -big, -tiny}, true},
      {{std::ldexp(1.0, 60), 1, std::ldexp(1.0, -60), -1, -std::ldexp(1.0, 60)}, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    ExactSum s;
    for (double v : cases[i].values)
      s.Add(v);
    EXPECT_TRUE(s.Finite()) << "case " << i;
    EXPECT_EQ(s.IsZero(), cases[i].zero) << "case " << i;
    // The same values negated and added to the sum cancel it.
    ExactSum twice = s;
    twice.Add(s, true);
    EXPECT_TRUE(twice.IsZero()) << "case " << i;
  }
}

TEST(ExactSum, OverflowLeavesTheSumUnknown) {
  ExactSum s;
  s.Add(1e308);
  s.Add(1e308);
  EXPECT_FALSE(s.Finite());
  ExactSum t;
  t.Add(INFINITY);
  EXPECT_FALSE(t.Finite());
}

// A million terms whose running total in double loses them: 1 and then
// alternately 1E16 + 2 and -1E16 (each pair adds 2 exactly, the 1 is lost
// at once); a million thirds, whose running total drifts by hundreds of
// units in the last place.
TEST(CompensatedSum, KeepsWhatARunningTotalLoses) {
  CompensatedSum pairs, thirds;
  pairs.Add(1);
  for (int k = 0; k < 500000; ++k) {
    pairs.Add(1E16 + 2);
    pairs.Add(-1E16);
  }
  EXPECT_EQ(static_cast<double>(pairs.Value()), 1000001.0);
  const double third = 1.0 / 3;
  for (int k = 0; k < 1000000; ++k)
    thirds.Add(third);
  // The exact sum of the stored third, 10^6 times, rounded once.
  EXPECT_EQ(static_cast<double>(thirds.Value()), 1000000 * third);
}

// The product's rounding error makes it exact: checked on values whose
// product needs more than 53 bits and on one near the split's limit.
TEST(TwoProduct, ProductPlusErrorIsExact) {
  const double cases[][2] = {{1.0 / 3, 3.0},
                             {0.1, 0.7},
                             {1 + std::ldexp(1.0, -52), 1 - std::ldexp(1.0, -53)},
                             {-123456789.123, 987654.321},
                             {std::ldexp(1.0, 900) / 3, -7.0 / 11}};
  for (const auto& c : cases) {
    double high, low, p, err;
    SplitHalves(c[0], high, low);
    EXPECT_EQ(high + low, c[0]);
    TwoProduct(high, low, c[1], p, err);
    EXPECT_EQ(p, c[0] * c[1]);
    // p + err less the four products of the halves (each exact) is 0.
    double bh, bl;
    SplitHalves(c[1], bh, bl);
    ExactSum rest;
    for (double v : {p, err, -high * bh, -high * bl, -low * bh, -low * bl})
      rest.Add(v);
    EXPECT_TRUE(rest.IsZero()) << c[0] << " * " << c[1];
  }
}

}  // namespace
}  // namespace kovex
