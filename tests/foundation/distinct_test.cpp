/*
 * Checks the distinct-value helpers and the dimension tests. Distinct values must keep
 * first-appearance order under exact equality. Counts must stay correct over a large input, and
 * error 9 must leave the previous result untouched when index 1 holds no element. GetGCD returns
 * an Int16 variant, or a message string when an argument is zero.
 */
#include "foundation/distinct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace kovex {
namespace {

using kovex::testing::ErrorOf;

// Each helper builds an array whose first index is lb, which defaults to 1.
Array<double> D(std::vector<double> v, long lb = 1) {
  return Array<double>::From(std::move(v), lb);
}
Array<std::string> S(std::vector<std::string> v, long lb = 1) {
  return Array<std::string>::From(std::move(v), lb);
}

TEST(Distinct, FirstAppearanceOrderAndExactEquality) {
  Array<double> u;
  GetUniqueD(D({3, 1, 3, 2, 1}), u);
  EXPECT_EQ(u, D({3, 1, 2}));
  // 0 and -0.0 compare equal, so only one survives, and its sign shows which one was kept.
  GetUniqueD(D({0, -0.0}), u);
  EXPECT_EQ(u.UBound(), 1);
  EXPECT_FALSE(std::signbit(u(1)));  // the first one seen is kept
  GetUniqueD(D({-0.0, 0, 1}), u);
  EXPECT_EQ(u.UBound(), 2);
  EXPECT_TRUE(std::signbit(u(1)));
  // In doubles 0.1 + 0.2 differs from 0.3, so both values stay distinct.
  GetUniqueD(D({0.1 + 0.2, 0.3}), u);  // no tolerance
  EXPECT_EQ(u.UBound(), 2);
  // With lower bound 0 the 9 sits at index 0 and is skipped, leaving 4, 4, 5.
  GetUniqueD(D({9, 4, 4, 5}, 0), u);  // index 0 is not read
  EXPECT_EQ(u, D({4, 5}));

  Array<std::string> s;
  GetUniqueS(S({"b", "a", "B", "a", ""}), s);
  EXPECT_EQ(s, S({"b", "a", "B", ""}));
  GetUniqueS(S({"x"}), s);
  EXPECT_EQ(s, S({"x"}));
}

TEST(Distinct, ManyValuesKeepTheirOrderAndCounts) {
  // Enough values to grow the hash index several times.
  const long n = 50000;
  Array<double> a(1, n);
  // 7919 shares no factor with 1000, so residues repeat with period 1000. Over 50000 rows each of
  // the 1000 values then occurs exactly 50 times.
  for (long i = 1; i <= n; ++i)
    a(i) = static_cast<double>((i * 7919) % 1000);
  std::vector<double> values;
  std::vector<long> counts;
  GetUniqueCountsD(a, values, counts);
  ASSERT_EQ(values.size(), 1000u);
  for (size_t k = 0; k < values.size(); ++k) {
    EXPECT_EQ(values[k], a(static_cast<long>(k) + 1));  // the first 1000 rows are all distinct
    EXPECT_EQ(counts[k], 50);
  }
}

TEST(Distinct, NoElementAtIndexOneLeavesTheResult) {
  Array<double> u = D({7});
  Array<std::string> s = S({"keep"});
  Array<double> none;
  Array<std::string> noText;
  EXPECT_EQ(ErrorOf([&] { GetUniqueD(none, u); }), 9);
  EXPECT_EQ(ErrorOf([&] { GetUniqueD(D({}), u); }), 9);
  // Bounds 2..3 give no element at index 1, even though the array holds data.
  EXPECT_EQ(ErrorOf([&] { GetUniqueD(D({1, 2}, 2), u); }), 9);
  EXPECT_EQ(ErrorOf([&] { GetUniqueD(D({1}, 0), u); }), 9);
  EXPECT_EQ(ErrorOf([&] { GetUniqueS(noText, s); }), 9);
  EXPECT_EQ(u, D({7}));
  EXPECT_EQ(s, S({"keep"}));
}

TEST(Distinct, DimensionTests) {
  Array<double> none;
  Array<std::string> noText;
  EXPECT_FALSE(IsDimmedD(none));
  EXPECT_TRUE(IsDimmedD(D({1})));
  // An empty array with bounds 1..0 still counts as dimmed.
  EXPECT_TRUE(IsDimmedD(D({})));
  EXPECT_FALSE(IsDimmedS(noText));
  EXPECT_TRUE(IsDimmedS(S({"a"})));
  Array<double> erased = D({1});
  // Erase returns the array to the undimmed state.
  erased.Erase();
  EXPECT_FALSE(IsDimmedD(erased));
}

TEST(GreatestCommonDivisor, ValuesAndZeroArguments) {
  struct Case {
    int16_t a, b, gcd;
  };
  for (const Case& c : std::vector<Case>{{12, -18, 6},
                                         {-4, -6, 2},
                                         {5, 3, 1},
                                         {7, 7, 7},
                                         {1, 97, 1},
                                         {6, 4, 2},
                                         {-32768, 6, 2}}) {
    Variant g = GetGCD(c.a, c.b);
    ASSERT_EQ(g.type(), VType::Int16) << c.a << " " << c.b;
    EXPECT_EQ(g.ToDouble(), c.gcd) << c.a << " " << c.b;
  }
  for (auto [a, b] : {std::pair<int16_t, int16_t>{0, 5}, {5, 0}, {0, 0}}) {
    Variant g = GetGCD(a, b);
    ASSERT_EQ(g.type(), VType::String);
    // A zero argument yields a message string instead of a number, and converting that string to a
    // double raises 13.
    EXPECT_EQ(g.ToString(), "ERROR: Argument(s) must be non-zero");
    EXPECT_EQ(ErrorOf([&] { g.ToDouble(); }), 13);
  }
  // The double value is 32768, one past the Int16 maximum. Only the value is checked here, not the
  // type.
  EXPECT_EQ(GetGCD(-32768, -32768).ToDouble(), 32768);
}

}  // namespace
}  // namespace kovex
