#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "descriptive/yRunTest.h"
#include "foundation/error.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

// Expected cells from runtest_ref.R.
TEST(RunTest, AgreesWithReference) {
  struct Case {
    std::vector<double> dy;
    std::vector<double> cells;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5},
       {3, 5, 4, 2, 3.4, 3, 0.0633152289738086, 0.936684771026191, 1, 3, 4, 0.00394378895983654,
        0.996056211040164}},
      // Ties at the median fall below it; the flat step 4 -> 4 counts as down.
      {{3, 1, 4, 4, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9},
       {5, 15, 12, 6, 8.2, 5, 0.108967178467526, 0.891032821532474, 10, 9.66666666666667, 3,
        0.586168635207603, 0.413831364792397}},
      // Two observations: no variance about the median.
      {{2, 1}, {1.5, 2, 2, 2, 2, 1, 1, 0, 1, 1, 1, 0.5, 0.5}},
      // All equal: one run below the median, every step down (-1: not checked).
      {{4, 4, 4, 4}, {4, 4, 0, 1, 1, 4, 1, 0, 1, 7.0 / 3, 3, -1, -1}},
  };
  yRunTest rt;
  for (const Case& c : cases) {
    Array<double> dy = Array<double>::From(c.dy), out(0, 99);
    rt.RunTestOutput(dy, out);
    ASSERT_EQ(out.LBound(), 1);
    ASSERT_EQ(out.UBound(), 13);
    for (long i = 1; i <= 13; ++i)
      if (c.cells[i - 1] >= 0) {
        EXPECT_NEAR(out(i), c.cells[i - 1], 1e-12) << "cell " << i;
      }
  }
}

TEST(RunTest, FailuresLeaveTheResultAsItWas) {
  yRunTest rt;
  const Array<double> before = Array<double>::Of({7});
  auto run = [&](Array<double> dy) {
    Array<double> out = before;
    int e = ErrorOf([&] { rt.RunTestOutput(dy, out); });
    if (e != 0) {
      EXPECT_EQ(out, before);
    }
    return e;
  };
  EXPECT_EQ(run(Array<double>::Of({5})), err::kOverflow);  // 0/0 in the variance
  EXPECT_EQ(run(Array<double>(1, 0)), err::kSubscript);
  EXPECT_EQ(run(Array<double>()), err::kSubscript);
  // Data starting after 1 has no position 1 to read.
  EXPECT_EQ(run(Array<double>::From({5.1, 4.9, 6.2}, 2)), err::kSubscript);

  // The current run up or down is a 16-bit count: 32,767 rising steps pass,
  // 32,768 overflow.
  std::vector<double> rising(32768);
  for (size_t i = 0; i < rising.size(); ++i)
    rising[i] = static_cast<double>(i);
  EXPECT_EQ(run(Array<double>::From(rising)), 0);
  rising.push_back(1e6);
  EXPECT_EQ(run(Array<double>::From(rising)), err::kOverflow);
}

}  // namespace
}  // namespace kovex
