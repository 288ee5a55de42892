/*
 * Tests yDotplot's DotplotOutput, which turns values and their group labels into dot coordinates:
 * x is the value placed on a bin centre, y is the height of the dot within its group's band, and
 * names lists the groups in order of first appearance. A stack of equal values rises by a fixed
 * step per dot. Once a stack is too tall it is thinned, so that a bin draws its count divided by a
 * factor, rounded to even.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "descriptive/yDotplot.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
using SArray = Array<std::string>;

// Keeps the three outputs so a test can read them after Run; Run converts the vectors into the
// library's arrays before the call.
struct Dots {
  DArray x, y;
  SArray names;
  void Run(std::vector<double> dy, std::vector<std::string> dx) {
    DArray a = DArray::From(std::move(dy));
    SArray b = SArray::From(std::move(dx));
    yDotplot().DotplotOutput(a, b, x, y, names);
  }
  // Puts every value in one group "g", so the test sees only how the values are laid out.
  void Run(std::vector<double> dy) {
    std::vector<std::string> one(dy.size(), "g");
    Run(std::move(dy), std::move(one));
  }
};

TEST(DotplotOutput, OneDotPerValueWhenStacksAreLow) {
  std::vector<double> v;
  for (int i = 0; i <= 100; ++i)
    v.push_back(i);
  Dots d;
  d.Run(v);
  ASSERT_EQ(d.x.UBound(), 101);
  for (long i = 1; i <= 101; ++i) {
    EXPECT_EQ(d.x(i), static_cast<double>(i - 1));
    // With one group and no dot above another, every dot sits at the base height 0.01.
    EXPECT_EQ(d.y(i), 0.01);
  }
  EXPECT_EQ(d.names, SArray::Of({"g"}));
}

TEST(DotplotOutput, StacksRiseAndThin) {
  struct Case {
    const char* name;
    int equal;    // how many equal values
    long dots;    // dots drawn
    double step;  // rise per dot
  } cases[] = {
      {"60 values", 60, 60, 0.89 / 60},
      // f = 4: 50 dots, rising 0.016 (0.89 / 50 is larger).
      {"200 values", 200, 50, 0.016},
  };
  for (const Case& c : cases) {
    Dots d;
    d.Run(std::vector<double>(static_cast<size_t>(c.equal), 2.5));
    ASSERT_EQ(d.x.UBound(), c.dots) << c.name;
    for (long i = 1; i <= c.dots; ++i) {
      EXPECT_EQ(d.x(i), 2.5) << c.name;
      // Dot i lies (i - 1) steps above 0.01; for example, each of 60 equal values rises by 0.89 /
      // 60, which keeps the stack within the band.
      EXPECT_NEAR(d.y(i), 0.01 + static_cast<double>(i - 1) * c.step, 1e-15) << c.name;
    }
  }
  // t = 100, f = 2: the bin of 1 value (1/2 rounds to 0) draws nothing, the bin
  // of 3 values draws 2 (1.5 rounds to even).
  std::vector<double> v(100, 0.0);
  v.insert(v.end(), {10, 5, 10, 10});
  Dots d;
  d.Run(v);
  // The 100 zeros halve to 50 dots and the three tens draw 2, which gives 52; the single 5 draws
  // none.
  ASSERT_EQ(d.x.UBound(), 52);
  EXPECT_EQ(d.x(50), 0);
  EXPECT_NEAR(d.x(51), 10, 1e-12);
  EXPECT_NEAR(d.x(52), 10, 1e-12);
  EXPECT_EQ(d.y(51), 0.01);
  EXPECT_EQ(d.y(52), 0.01 + 0.016);
}

TEST(DotplotOutput, GroupsHaveTheirOwnBandsAndHalfwayGoesUp) {
  Dots d;
  // s = 1; 0.5 lies halfway between the centres 0 and 1 and is drawn at 1.
  d.Run({0.5, 100, 0, 0.5}, {"second", "first", "second", "first"});
  EXPECT_EQ(d.names, SArray::Of({"second", "first"}));
  EXPECT_EQ(d.x, DArray::Of({0, 1, 1, 100}));
  // Dots are listed band by band in name order, ascending within a band: "second" draws 0 and 1 at
  // 0.005, and "first" draws 1 and 100 at 0.505.
  EXPECT_EQ(d.y, DArray::Of({0.005, 0.005, 0.505, 0.505}));
}

TEST(DotplotOutput, BadInputFailsAndLeavesTheResults) {
  struct Case {
    const char* name;
    DArray dy;
    SArray dx;
  } cases[] = {
      {"dy shorter than dx", DArray::Of({1, 2}), SArray::Of({"a", "a", "b"})},
      {"no labels", DArray::Of({1}), SArray()},
      {"no data", DArray(), SArray::Of({"a"})},
  };
  for (Case& c : cases) {
    DArray x = DArray::Of({42}), y;
    SArray names;
    EXPECT_EQ(ErrorOf([&] { yDotplot().DotplotOutput(c.dy, c.dx, x, y, names); }), err::kSubscript)
        << c.name;
    // A failed call keeps the caller's x, here the marker 42.
    EXPECT_EQ(x, DArray::Of({42})) << c.name;
  }
}

}  // namespace
}  // namespace kovex
