/*
 * Tests yHistogram's HistogramOutput, which counts the data into classes around the midpoints gi
 * and returns the midpoints, the counts and a normal curve scaled to the number of values. When gi
 * is undimensioned, the method chooses the midpoints and writes them back into gi; supplied
 * midpoints stay as they are. Class boundaries lie halfway between adjacent midpoints, a value on
 * a boundary counts into the upper class, and the end classes are open. A failing call leaves all
 * three outputs as the caller passed them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "descriptive/yHistogram.h"
#include "foundation/constants.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

// The three result arrays, kept together so each case can check them or seed them with markers.
struct Outputs {
  DArray interval, frequency, normal;
};

TEST(HistogramOutput, ChoosesClassesCountsAndScalesTheCurve) {
  yHistogram h;
  DArray dy = DArray::Of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  DArray gi;
  Outputs out;
  out.frequency = DArray(0, 99);  // the caller's bounds are replaced
  h.HistogramOutput(dy, gi, out.interval, out.frequency, out.normal);

  // Ten values from 1 to 10 give five classes of width 2 centred on the even numbers, with two
  // values each.
  EXPECT_EQ(gi, DArray::Of({2, 4, 6, 8, 10}));
  EXPECT_EQ(out.interval, gi);
  EXPECT_EQ(out.frequency, DArray::Of({2, 2, 2, 2, 2}));
  // histogram_ref.R
  const double curve[] = {1.496284163694786, 2.581677434206155, 2.879251213565766,
                          2.075615088150366, 0.967172100382926};
  double total = 0;
  for (long j = 1; j <= 5; ++j) {
    EXPECT_NEAR(out.normal(j), curve[j - 1], 1e-12);
    total += out.normal(j);
  }
  // The curve is scaled so its cells add up to the count, 10.
  EXPECT_NEAR(total, 10, 1e-12);
  // The curve peaks in the third class, whose midpoint 6 lies nearest the mean 5.5.
  EXPECT_EQ(std::max_element(out.normal.begin(), out.normal.end()) - out.normal.begin(), 2);
}

TEST(HistogramOutput, CountsOnBoundariesIntoTheUpperClassAndOpenEnds) {
  yHistogram h;
  struct Case {
    const char* name;
    std::vector<double> dy, gi, frequency;
  } cases[] = {
      {"boundary", {1, 3, 3.5}, {2, 4}, {1, 2}},
      {"open ends", {-5, 4.99, 5, 20}, {0, 10}, {2, 2}},
      {"several classes", {0.5, 1, 1.49, 1.5, 2.6, 9}, {0, 1, 2, 3}, {0, 3, 1, 2}},
  };
  // In "several classes", the boundaries 0.5, 1.5 and 2.5 put 0.5, 1 and 1.49 into class 2, 1.5
  // into class 3, and 2.6 and 9 into class 4, which leaves class 1 empty.
  for (const Case& c : cases) {
    DArray dy = DArray::From(c.dy), gi = DArray::From(c.gi);
    Outputs out;
    h.HistogramOutput(dy, gi, out.interval, out.frequency, out.normal);
    EXPECT_EQ(out.frequency, DArray::From(c.frequency)) << c.name;
    EXPECT_EQ(gi, DArray::From(c.gi)) << c.name;  // supplied midpoints stay
  }
  // histogram_ref.R
  DArray dy = DArray::Of({-5, 4.99, 5, 20}), gi = DArray::Of({0, 10});
  Outputs out;
  h.HistogramOutput(dy, gi, out.interval, out.frequency, out.normal);
  // The two cells share the curve's total of 4, the number of values.
  EXPECT_NEAR(out.normal(1), 1.88273213539983, 1e-12);
  EXPECT_NEAR(out.normal(2), 2.11726786460017, 1e-12);
}

// Values on every class boundary and one step either side of it, for evenly
// and unevenly spaced midpoints, negative and fractional ones, and many
// classes: a value on a boundary goes into the upper class, values far out
// into the end classes.
TEST(HistogramOutput, ValuesOnAndNextToEveryBoundary) {
  yHistogram h;
  std::vector<std::vector<double>> midpoints = {
      {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7},
      {-3.3, -2.2, -1.1, 0, 1.1, 2.2, 3.3, 4.4},
      {1, 2, 4, 8, 16, 17, 100},
      {0, 1e-9, 1, 1e9},
      {5, 6},
  };
  std::vector<double> many;
  for (int j = 0; j < 257; ++j)
    many.push_back(1000 + 0.37 * j);
  midpoints.push_back(many);
  for (const std::vector<double>& g : midpoints) {
    const size_t m = g.size();
    // Two values a million beyond the outer midpoints test the open end classes.
    std::vector<double> bounds, dy = {g.front() - 1e6, g.back() + 1e6};
    for (size_t j = 0; j + 1 < m; ++j)
      bounds.push_back(g[j] + (g[j + 1] - g[j]) / 2);
    for (double b : bounds)
      for (double v : {b, std::nextafter(b, -HUGE_VAL), std::nextafter(b, HUGE_VAL)})
        dy.push_back(v);
    for (double v : g)
      dy.push_back(v);
    // The class of a value is the number of boundaries at or below it.
    std::vector<double> expected(m, 0);
    for (double v : dy) {
      size_t c = 0;
      // Counts the boundaries at or below v; the boundaries ascend, so the scan stops at the first
      // one above v.
      while (c < bounds.size() && bounds[c] <= v)
        ++c;
      expected[c] += 1;
    }
    DArray y = DArray::From(dy), gi = DArray::From(g);
    Outputs out;
    h.HistogramOutput(y, gi, out.interval, out.frequency, out.normal);
    EXPECT_EQ(out.frequency, DArray::From(expected)) << m << " classes from " << g.front();
  }
}

TEST(HistogramOutput, ZeroSpreadGivesNoCurve) {
  yHistogram h;
  // Chosen classes: one class holding every value.
  DArray dy = DArray::Of({3, 3, 3}), gi;
  Outputs out;
  h.HistogramOutput(dy, gi, out.interval, out.frequency, out.normal);
  EXPECT_EQ(gi, DArray::Of({3}));
  EXPECT_EQ(out.interval, DArray::Of({3}));
  EXPECT_EQ(out.frequency, DArray::Of({3}));
  // With zero spread the curve cannot be drawn, so its one cell is MissingValue while the count is
  // still 3.
  EXPECT_EQ(out.normal, DArray::Of({MissingValue}));
  // Supplied classes: counted as usual, every curve cell missing.
  gi = DArray::Of({4, 6, 8});
  h.HistogramOutput(dy, gi, out.interval, out.frequency, out.normal);
  // All three values lie below the boundary 5, so they count into the first class.
  EXPECT_EQ(out.frequency, DArray::Of({3, 0, 0}));
  EXPECT_EQ(out.normal, DArray::Of({MissingValue, MissingValue, MissingValue}));
}

TEST(HistogramOutput, BadInputFailsAndLeavesTheResults) {
  yHistogram h;
  struct Case {
    const char* name;
    DArray dy, gi;
    int error;
  } cases[] = {
      // Midpoints out of order would give negative counts.
      {"decreasing", DArray::Of({1, 2, 3}), DArray::Of({1, 3, 2}), err::kInvalidArgument},
      {"repeated", DArray::Of({1, 2, 3}), DArray::Of({1, 2, 2}), err::kInvalidArgument},
      {"no midpoint", DArray::Of({1, 2, 3}), DArray(1, 0), err::kSubscript},
      {"no data", DArray(), DArray(), err::kSubscript},
      {"empty data", DArray(1, 0), DArray::Of({1, 2}), err::kOverflow},
      {"dy not one-based", DArray::From({1, 2, 3}, 2), DArray::Of({1, 2}), err::kSubscript},
  };
  for (Case& c : cases) {
    // Each output starts as a different marker so that any overwrite shows.
    Outputs out{DArray::Of({7}), DArray::Of({8}), DArray::Of({9})};
    EXPECT_EQ(
        ErrorOf([&] { h.HistogramOutput(c.dy, c.gi, out.interval, out.frequency, out.normal); }),
        c.error)
        << c.name;
    EXPECT_EQ(out.interval, DArray::Of({7})) << c.name;
    EXPECT_EQ(out.frequency, DArray::Of({8})) << c.name;
    EXPECT_EQ(out.normal, DArray::Of({9})) << c.name;
  }
}

}  // namespace
}  // namespace kovex
