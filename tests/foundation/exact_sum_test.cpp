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

}  // namespace
}  // namespace kovex
