// Two-variance F test, Bartlett's and Levene's tests. Expected numbers from
// equal_variances_ref.R (R's var.test, bartlett.test, car::leveneTest).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "hypothesis/yHTest.h"
#include "server/dispatch.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

const std::vector<double> kA = {10, 7, 20, 14, 14, 12, 10, 23, 17, 20, 14, 13};
const std::vector<double> kB = {11, 17, 21, 11, 16, 14, 17, 17, 19, 21, 7, 13};

// R's InsectSprays: counts of sprays A to F, 12 each, in that order.
const std::vector<double> kInsects = {10, 7,  20, 14, 14, 12, 10, 23, 17, 20, 14, 13,   // A
                                      11, 17, 21, 11, 16, 14, 17, 17, 19, 21, 7,  13,   // B
                                      0,  1,  7,  2,  3,  1,  2,  1,  3,  0,  1,  4,    // C
                                      3,  5,  12, 6,  4,  3,  5,  5,  5,  5,  2,  4,    // D
                                      3,  5,  3,  5,  3,  6,  1,  1,  3,  2,  6,  4,    // E
                                      11, 9,  15, 22, 15, 16, 13, 10, 26, 26, 24, 13};  // F

Array<std::string> Labels(const std::vector<std::string>& names, int each) {
  std::vector<std::string> out;
  for (const std::string& n : names)
    out.insert(out.end(), static_cast<size_t>(each), n);
  return Array<std::string>::From(out);
}

Array<double> Concat(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> v = a;
  v.insert(v.end(), b.begin(), b.end());
  return Array<double>::From(v);
}

void ExpectNear(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-10 * std::max(1.0, std::fabs(expected))) << what;
}

// Row r, columns 1..n of a table against expected values.
void ExpectRow(const Array<double>& t, long r, const std::vector<double>& expected) {
  for (size_t c = 0; c < expected.size(); ++c)
    ExpectNear(t(r, static_cast<long>(c + 1)), expected[c],
               "row " + std::to_string(r) + " column " + std::to_string(c + 1));
}

std::vector<std::string> Texts(const Array<std::string>& a) {
  return {a.begin(), a.end()};
}

class EqualVariances : public ::testing::Test {
 protected:
  yHTest t;
  // Sentinels: a failing call must leave them as they were.
  Array<double> value = Array<double>::Of({-1});
  Array<std::string> category = Array<std::string>::Of({"untouched"});

  void ExpectUntouched() {
    EXPECT_EQ(value, Array<double>::Of({-1}));
    EXPECT_EQ(category, Array<std::string>::Of({"untouched"}));
  }
};

TEST_F(EqualVariances, FTestMatchesR) {
  Array<double> dy = Concat(kA, kB);
  Array<std::string> dx = Labels({"A", "B"}, 12);
  t.FTestOutput(dy, dx, 0.95, value, category);
  ASSERT_EQ(value.UBound(1), 2);
  ASSERT_EQ(value.UBound(2), 7);
  ExpectRow(value, 1,
            {14.5, 22.2727272727273, 12, 3.19134057457525, 4.71939903724269, 8.72385152660430,
             1.220930232558139});
  ExpectRow(value, 2,
            {15.3333333333333, 18.2424242424242, 12, 2.88820310097736, 4.27111510526516,
             7.89519465027896, 0.746444956247152});
  EXPECT_EQ(Texts(category), (std::vector<std::string>{"A", "B"}));
}

// The smaller variance first: F is below 1, the p-value takes the larger
// variance over the smaller with the degrees of freedom swapped.
TEST_F(EqualVariances, FTestSmallerVarianceFirstAndLevel90) {
  Array<double> dy = Concat(kB, kA);
  Array<std::string> dx = Labels({"B", "A"}, 12);
  t.FTestOutput(dy, dx, 0.90, value, category);
  ExpectRow(value, 1,
            {15.3333333333333, 18.2424242424242, 12, 3.02563722934442, 4.27111510526516,
             7.25183244839867, 0.819047619047619});
  ExpectRow(value, 2,
            {14.5, 22.2727272727273, 12, 3.34319939296677, 4.71939903724269, 8.01296388220221,
             0.746444956247152});
}

// Only the first two labels (in order of first appearance) are compared;
// Category still lists every label. Rows interleave.
TEST_F(EqualVariances, FTestIgnoresLaterLabels) {
  std::vector<double> y;
  std::vector<std::string> x;
  for (size_t i = 0; i < 12; ++i) {
    y.push_back(kA[i]);
    x.push_back("A");
    y.push_back(kB[i]);
    x.push_back("B");
    if (i % 3 == 0) {
      y.push_back(1000.0 * static_cast<double>(i));
      x.push_back("C");
    }
  }
  Array<double> dy = Array<double>::From(y);
  Array<std::string> dx = Array<std::string>::From(x);
  t.FTestOutput(dy, dx, 0.95, value, category);
  ExpectRow(value, 1, {14.5, 22.2727272727273, 12});
  ExpectNear(value(2, 7), 0.746444956247152, "p");
  EXPECT_EQ(Texts(category), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(EqualVariances, FTestFromSummaries) {
  t.FTestOutput_S(2.5, 10, 4, 16, 0.95, value);
  ExpectRow(value, 1, {0, 6.25, 10, 1.6353081510658, 2.5, 5.03413271021853, 0.390625});
  ExpectRow(value, 2, {0, 16, 16, 2.83585250558602, 4, 6.63181054720585, 0.157443733960142});
  // A negative standard deviation is taken as given: the variance is its
  // square and column 5 shows the value unchanged; F, p and the bounds are
  // those of the positive value.
  Array<double> negative;
  t.FTestOutput_S(-2.5, 10, 4, 16, 0.95, negative);
  ExpectRow(negative, 1, {0, 6.25, 10, 1.6353081510658, -2.5, 5.03413271021853, 0.390625});
  EXPECT_EQ(negative(2, 7), value(2, 7));
}

// With very unequal sample sizes the ratio can lie below the median of its F
// distribution; the two-sided p-value stays a probability (R's var.test:
// 2 * min(P, 1 - P) = 0.649030801298799, where twice the upper tail is 1.35).
TEST_F(EqualVariances, FTestPValueStaysAProbability) {
  t.FTestOutput_S(1.01, 101, 1, 2, 0.95, value);
  EXPECT_NEAR(value(2, 7), 0.649030801298799, 1e-12);
}

// Failures end the call with the error and write nothing. A group without
// spread (also a group of one value) has no variance ratio: division by zero.
TEST_F(EqualVariances, FTestFailuresWriteNothing) {
  struct Case {
    const char* what;
    std::vector<double> y;
    std::vector<std::string> x;
    double level;
    int error;
  };
  const std::vector<Case> cases = {
      {"zero variance", {5, 5, 5, 1, 2, 3}, {"a", "a", "a", "b", "b", "b"}, 0.95, 11},
      {"zero variance second", {1, 2, 3, 4, 4}, {"a", "a", "a", "b", "b"}, 0.95, 11},
      {"one value", {1, 2, 3, 4}, {"a", "a", "a", "b"}, 0.95, 11},
      {"CLevel 1", {1, 2, 3, 4, 6}, {"a", "a", "b", "b", "b"}, 1.0, 11},
      {"one label", {1, 2, 3}, {"a", "a", "a"}, 0.95, 6},
      {"dx longer than dy", {1, 2, 3, 4}, {"a", "a", "b", "b", "b"}, 0.95, 9},
  };
  for (const Case& c : cases) {
    Array<double> dy = Array<double>::From(c.y);
    Array<std::string> dx = Array<std::string>::From(c.x);
    EXPECT_EQ(ErrorOf([&] { t.FTestOutput(dy, dx, c.level, value, category); }), c.error) << c.what;
    ExpectUntouched();
  }
  EXPECT_EQ(ErrorOf([&] { t.FTestOutput_S(2, 10, 0, 12, 0.95, value); }), 11);
  EXPECT_EQ(ErrorOf([&] { t.FTestOutput_S(0, 10, 2, 12, 0.95, value); }), 11);
  EXPECT_EQ(ErrorOf([&] { t.FTestOutput_S(2, 10, 3, 12, 1.0, value); }), 11);
  ExpectUntouched();
}

TEST_F(EqualVariances, BartlettAndLeveneMatchROnInsectSprays) {
  Array<double> dy = Array<double>::From(kInsects);
  Array<std::string> dx = Labels({"A", "B", "C", "D", "E", "F"}, 12);
  Array<double> levene;
  Array<std::string> levene_category;
  t.BarlettOutput(dy, dx, 0.95, value, category);
  t.LeveneOutput(dy, dx, 0.95, levene, levene_category);

  const std::vector<std::vector<double>> groups = {
      {14.5, 22.2727272727273, 12, 2.99677075512814, 4.71939903724269, 9.90192759486608},
      {15.3333333333333, 18.2424242424242, 12, 2.71211498291164, 4.27111510526516,
       8.96136821403084},
      {2.08333333333333, 3.90151515151515, 12, 1.25424815593208, 1.97522534195852,
       4.14428577987864},
      {4.91666666666667, 6.26515151515152, 12, 1.58939781422955, 2.50302846870576,
       5.25168701977222},
      {3.5, 3, 12, 1.09983478098751, 1.73205080756888, 3.63407322666163},
      {16.6666666666667, 38.6060606060606, 12, 3.94543203319631, 6.21337755219016,
       13.0364934509329}};
  ASSERT_EQ(value.UBound(1), 6);
  ASSERT_EQ(levene.UBound(1), 6);
  for (long j = 1; j <= 6; ++j) {
    ExpectRow(value, j, groups[static_cast<size_t>(j - 1)]);
    ExpectRow(levene, j, groups[static_cast<size_t>(j - 1)]);
  }
  ExpectNear(value(1, 7), 25.9598253203687, "Bartlett");
  ExpectNear(value(2, 7), 9.08512233294531e-05, "Bartlett p");
  ExpectNear(levene(1, 7), 3.82135631322592, "Levene");
  ExpectNear(levene(2, 7), 0.00422279113899214, "Levene p");
  for (long j = 3; j <= 6; ++j) {
    EXPECT_EQ(value(j, 7), 0.0);
    EXPECT_EQ(levene(j, 7), 0.0);
  }
  const std::vector<std::string> sprays = {"A", "B", "C", "D", "E", "F"};
  EXPECT_EQ(Texts(category), sprays);
  EXPECT_EQ(Texts(levene_category), sprays);
}

// Group B has no spread. Levene's statistic is defined there and matches R;
// Bartlett's needs the logarithm of every variance and fails. Groups follow
// the first appearance of the labels (B, A, C).
TEST_F(EqualVariances, ZeroVarianceGroup) {
  Array<double> dy = Array<double>::Of({5, 3, 5, 4, 5, 8, 7, 5, 6, 5, 9});
  Array<std::string> dx =
      Array<std::string>::Of({"B", "A", "B", "C", "B", "A", "C", "B", "A", "C", "A"});
  t.LeveneOutput(dy, dx, 0.95, value, category);
  ExpectRow(value, 1, {5, 0, 4, 0, 0, 0, 4});
  ExpectRow(value, 2, {6.5, 7, 4, 1.33750775017447, 2.64575131106459, 14.389683254125, 0.0625});
  ExpectRow(value, 3,
            {5.33333333333333, 2.33333333333333, 3, 0.698126902024793, 1.52752523165195,
             16.6982545847036, 0});
  EXPECT_EQ(Texts(category), (std::vector<std::string>{"B", "A", "C"}));

  value = Array<double>::Of({-1});
  category = Array<std::string>::Of({"untouched"});
  EXPECT_EQ(ErrorOf([&] { t.BarlettOutput(dy, dx, 0.95, value, category); }), 11);
  ExpectUntouched();
}

TEST_F(EqualVariances, BartlettAndLeveneFailures) {
  using Method = void (yHTest::*)(Array<double>&, Array<std::string>&, double, Array<double>&,
                                  Array<std::string>&);
  struct Case {
    const char* what;
    Method method;
    std::vector<double> y;
    std::vector<std::string> x;
    double level;
    int error;
  };
  const Method bartlett = &yHTest::BarlettOutput, levene = &yHTest::LeveneOutput;
  const std::vector<std::string> one = {"a", "a", "a"};
  const std::vector<std::string> two = {"a", "a", "b", "b", "b"};
  const std::vector<Case> cases = {
      // A single label: no degrees of freedom between groups.
      {"Bartlett one label", bartlett, {1, 2, 4}, one, 0.95, 11},
      {"Levene one label", levene, {1, 2, 4}, one, 0.95, 9},
      // A group of one value: no interval for its standard deviation (0/0).
      {"Bartlett one value", bartlett, {1, 2, 3}, {"a", "a", "b"}, 0.95, 11},
      {"Levene one value", levene, {1, 2, 3}, {"a", "a", "b"}, 0.95, 6},
      {"Bartlett CLevel 1", bartlett, {1, 2, 3, 5, 8}, two, 1.0, 11},
      {"Levene CLevel 1", levene, {1, 2, 3, 5, 8}, two, 1.0, 11},
      {"Bartlett dx longer", bartlett, {1, 2, 3, 5}, two, 0.95, 9},
      {"Levene dx longer", levene, {1, 2, 3, 5}, two, 0.95, 9},
      {"Levene no label", levene, {1}, {}, 0.95, 9},
  };
  for (const Case& c : cases) {
    Array<double> dy = Array<double>::From(c.y);
    Array<std::string> dx = Array<std::string>::From(c.x);
    EXPECT_EQ(ErrorOf([&] { (t.*c.method)(dy, dx, c.level, value, category); }), c.error) << c.what;
    ExpectUntouched();
  }
}

TEST_F(EqualVariances, StatisticsAtTheirLimits) {
  // Equal variances: Bartlett's statistic is 0 and its p-value 1.
  Array<double> dy = Array<double>::Of({1, 2, 3, 4, 5, 6, 7, 8, 9});
  Array<std::string> dx = Labels({"a", "b", "c"}, 3);
  t.BarlettOutput(dy, dx, 0.95, value, category);
  EXPECT_NEAR(value(1, 7), 0.0, 1e-12);
  EXPECT_NEAR(value(2, 7), 1.0, 1e-12);
  // Every group of two values: the deviations from the medians are equal,
  // there is no within-group spread and the statistic cannot be formed.
  Array<double> pairs = Array<double>::Of({1, 3, 2, 7, 4, 5});
  Array<std::string> px = Labels({"a", "b", "c"}, 2);
  t.LeveneOutput(pairs, px, 0.95, value, category);
  EXPECT_EQ(value(1, 7), MissingValue);
  EXPECT_EQ(value(2, 7), MissingValue);
}

TEST_F(EqualVariances, ReachableThroughTheRegistry) {
  Dispatch d = Dispatch::Create("kovex.yHTest");
  std::vector<Variant> args = {Variant(Concat(kA, kB)), Variant(Labels({"A", "B"}, 12)),
                               Variant(0.95), Variant(Array<double>()),
                               Variant(Array<std::string>())};
  d.Invoke(kDispIdBase + 2 + 16, args);  // slot 17
  ExpectNear(args[3].ToDoubleArray()(2, 7), 0.746444956247152, "p");
  std::vector<Variant> s = {Variant(2.5),  Variant(10.0), Variant(4.0),
                            Variant(16.0), Variant(0.95), Variant(Array<double>())};
  d.Invoke("FTestOutput_S", s);
  ExpectNear(s[5].ToDoubleArray()(2, 7), 0.157443733960142, "p");
}

}  // namespace
}  // namespace kovex
