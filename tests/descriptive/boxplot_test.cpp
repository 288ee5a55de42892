/*
 * Checks yBoxplot::BoxplotOutput against numbers from boxplot_ref.R. Each case fills a Box through
 * Run, then compares the box outline points, the outliers, the positions and values of the median
 * labels, and the group labels. TwoGroups builds two interleaved groups, and the other cases use a
 * single group "g". The bad-input cases expect err::kSubscript and results left as they were set
 * beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "descriptive/yBoxplot.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
using SArray = Array<std::string>;

// Run passes these fields to BoxplotOutput as its results, so a test can preset one and see
// whether a failed call changed it.
struct Box {
  DArray x, y, ox, oy, nx, ny, my, ly;
  SArray lx;
  void Run(DArray dy, SArray dx) {
    yBoxplot().BoxplotOutput(dy, dx, x, y, ox, oy, nx, ny, my, lx, ly);
  }
};

// Group A: 0, 1, 1, 1, 1, 2, 3.5 (Q1 1, median 1, Q3 2, upper fence 3.5 = max).
// Group B: 10, ..., 16, 100 (Q1 11.25, median 13.5, Q3 15.75, upper fence 22.5).
// The rows interleave the groups; B's first row comes second.
void TwoGroups(DArray& dy, SArray& dx) {
  const std::vector<double> a = {0, 1, 1, 1, 1, 2, 3.5}, b = {10, 11, 12, 13, 14, 15, 16, 100};
  std::vector<double> y;
  std::vector<std::string> x;
  // The loop runs over B's eight values. While i < 7 an A row goes before each B row, so the rows
  // read A, B, A, B, … and end with B's 100 on its own.
  for (size_t i = 0; i < b.size(); ++i) {
    if (i < a.size()) y.push_back(a[i]), x.push_back("A");
    y.push_back(b[i]), x.push_back("B");
  }
  dy = DArray::From(y);
  dx = SArray::From(x);
}

TEST(BoxplotOutput, DrawsOneBoxPerGroup) {
  DArray dy;
  SArray dx;
  TwoGroups(dy, dx);
  Box box;
  box.Run(dy, dx);

  // boxplot_ref.R
  const double ya[13] = {1, 2, 2, 3.5, 2, 2, 1, 1, 0, 1, 1, 1, 1};
  const double yb[13] = {13.5,  15.75, 15.75, 22.5,  15.75, 15.75, 11.25,
                         11.25, 10,    11.25, 11.25, 13.5,  13.5};
  const double xa[13] = {0.125, 0.125, 0.25, 0.25,  0.25,  0.375, 0.375,
                         0.25,  0.25,  0.25, 0.125, 0.125, 0.375};
  // Each group's outline has 13 points, so two groups give 26.
  ASSERT_EQ(box.x.UBound(), 26);
  ASSERT_EQ(box.y.UBound(), 26);
  for (long p = 1; p <= 13; ++p) {
    EXPECT_EQ(box.y(p), ya[p - 1]) << p;
    EXPECT_EQ(box.y(p + 13), yb[p - 1]) << p;
    EXPECT_EQ(box.x(p), xa[p - 1]) << p;
    // B's outline has the same x values as A's, moved 0.5 to the right.
    EXPECT_EQ(box.x(p + 13), xa[p - 1] + 0.5) << p;
  }
  // Only B's 100 lies beyond its fence of 22.5. Its x, 0.75, is the middle of B's outline (0.625
  // to 0.875).
  EXPECT_EQ(box.ox, DArray::Of({0.75}));
  EXPECT_EQ(box.oy, DArray::Of({100}));
  EXPECT_EQ(box.nx, DArray::Of({3, 7}));
  EXPECT_EQ(box.ny, DArray::Of({1, 13.5}));
  // The means are rounded to four places: A is 9.5 / 7 = 1.357142… giving 1.3571, and B is 191 / 8
  // = 23.875.
  EXPECT_EQ(box.my, DArray::Of({1.3571, 23.875}));
  EXPECT_EQ(box.lx, SArray::Of({"A", "B"}));
  EXPECT_EQ(box.ly, DArray::Of({1, 13.5}));
}

TEST(BoxplotOutput, ValuesBeyondTheFencesAreOutliers) {
  struct Case {
    const char* name;
    std::vector<double> dy;
    std::vector<double> outliers;
    double upper, lower;  // points 4 and 9: the whisker ends
  } cases[] = {
      // Q3 + 1.5 IQR = 3.5 is the largest value itself: no outlier.
      {"on the fence", {0, 1, 1, 1, 1, 2, 3.5}, {}, 3.5, 0},
      {"above", {0, 1, 1, 1, 1, 2, 3.6}, {3.6}, 3.5, 0},
      {"below", {1, -1.5, 1, 1, 1, 2, 3}, {-1.5}, 3, -0.5},
      {"both, data order", {9, 1, 1, 1, 1, 2, -9}, {9, -9}, 3.5, -0.5},
  };
  for (const Case& c : cases) {
    Box box;
    box.Run(DArray::From(c.dy), SArray::From(std::vector<std::string>(c.dy.size(), "g")));
    if (c.outliers.empty()) {
      // With no outlier, ox and oy are left without dimensions.
      EXPECT_FALSE(box.ox.IsDimmed()) << c.name;
      EXPECT_FALSE(box.oy.IsDimmed()) << c.name;
    } else {
      EXPECT_EQ(box.oy, DArray::From(c.outliers)) << c.name;
      EXPECT_EQ(box.ox, DArray::From(std::vector<double>(c.outliers.size(), 0.5))) << c.name;
    }
    EXPECT_EQ(box.y(4), c.upper) << c.name;
    EXPECT_EQ(box.y(9), c.lower) << c.name;
    EXPECT_EQ(box.nx, DArray::Of({3})) << c.name;
    EXPECT_EQ(box.x(1), 0.25) << c.name;
    EXPECT_EQ(box.x(3), 0.5) << c.name;
    EXPECT_EQ(box.x(6), 0.75) << c.name;
  }
}

TEST(BoxplotOutput, LabelsAreCaseSensitiveAndOnlyTheLabelsAreRounded) {
  Box box;
  box.Run(DArray::Of({2.123456, 5, 2.123456, 7}), SArray::Of({"b", "B", "b", "B"}));
  EXPECT_EQ(box.lx, SArray::Of({"b", "B"}));
  EXPECT_EQ(box.ny, DArray::Of({2.1235, 6}));
  EXPECT_EQ(box.my, DArray::Of({2.1235, 6}));
  // ly keeps the unrounded median 2.123456, while ny and my hold it rounded to four places.
  EXPECT_EQ(box.ly, DArray::Of({2.123456, 6}));
}

TEST(BoxplotOutput, BadInputFailsAndLeavesTheResults) {
  struct Case {
    const char* name;
    DArray dy;
    SArray dx;
  } cases[] = {
      {"dy shorter than dx", DArray::Of({1, 2}), SArray::Of({"a", "a", "b"})},
      {"no labels", DArray::Of({1}), SArray()},
      {"empty labels", DArray::Of({1}), SArray(1, 0)},
      {"no data", DArray(), SArray::Of({"a"})},
  };
  for (Case& c : cases) {
    Box box;
    box.x = DArray::Of({42});
    box.lx = SArray::Of({"kept"});
    // The preset x and lx survive, so each bad shape fails before any result is written.
    EXPECT_EQ(ErrorOf([&] { box.Run(c.dy, c.dx); }), err::kSubscript) << c.name;
    EXPECT_EQ(box.x, DArray::Of({42})) << c.name;
    EXPECT_EQ(box.lx, SArray::Of({"kept"})) << c.name;
  }
}

}  // namespace
}  // namespace kovex
