/*
 * Tests yMatrix's MatrixOutput, which lays out a scatterplot matrix on the unit square: the points
 * of each pair of columns, tick positions and labels on the axes, and grid lines. Each column is
 * scaled into the inner part of its panel, and a constant column is given the range from its value
 * to its value plus 1. With partial set, the points of each pair are drawn once; otherwise the
 * mirrored block follows. Draw runs the call through ErrorOf so a test can check both the error
 * number and the outputs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "descriptive/yMatrix.h"
#include "foundation/error.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

// The nine outputs of MatrixOutput and the error number of the call.
struct Plot {
  Array<double> dataY, dataX, axisY, axisX, gridY, gridX;
  Array<std::string> axisL;
  int error = 0;
};

Plot Draw(Array<double> dy, Array<std::string> dyn, bool partial = false) {
  yMatrix m;
  Plot p;
  p.error = ErrorOf([&] {
    m.MatrixOutput(dy, dyn, p.dataY, p.dataX, p.axisY, p.axisX, p.axisL, p.gridY, p.gridX, partial);
  });
  return p;
}

void ExpectValues(const Array<double>& got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got.LBound(), 1) << what;
  ASSERT_EQ(got.UBound(), static_cast<long>(want.size())) << what;
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got(static_cast<long>(i) + 1), want[i], 1e-15) << what << " " << i + 1;
}

TEST(MatrixPlot, TwoVariablesOneRow) {
  Plot p = Draw(Array<double>::FromRows({{3, 7}}), Array<std::string>::Of({"A", "B"}));
  ASSERT_EQ(p.error, 0);
  // Two panels of width 0.5 with a margin of 0.05: the point's x is column 1 at its minimum in
  // panel 2, which is 0.5 + 0.05, and its y is column 2 at its minimum in panel 1.
  ExpectValues(p.dataX, {0.55, 0.05}, "DataX");
  ExpectValues(p.dataY, {0.05, 0.55}, "DataY");
  // A constant column is labelled with its value and its value plus 1.
  ExpectValues(p.axisX, {0.05, 0, 0.45, 0, 0.25, 0.55, 0, 0.95, 0, 0.75}, "AxisX");
  ExpectValues(p.axisY, {0, 0.05, 0, 0.45, 0.25, 0, 0.55, 0, 0.95, 0.75}, "AxisY");
  EXPECT_EQ(p.axisL, Array<std::string>::Of({"3", "3", "4", "4", "A", "7", "7", "8", "8", "B"}));
  ExpectValues(p.gridX, {0.5, 0.5, 0.5, 1, 1, 0, 1}, "GridX");
  ExpectValues(p.gridY, {0, 1, 0, 0, 0.5, 0.5, 0.5}, "GridY");
}

TEST(MatrixPlot, PairsInOrderAndTheMirroredBlock) {
  // Column 1 spans 0..2, column 2 10..20, column 3 is constant 5 (range 5..6).
  const Array<double> dy = Array<double>::FromRows({{0, 10, 5}, {2, 20, 5}});
  const auto names = Array<std::string>::Of({"x", "y", "z"});
  // Three panels of width 1/3 with margins of 1/30: a and b are the inner ends of panel 1, c and d
  // are those of panel 2, and e is the lower inner end of panel 3, where the constant column sits
  // at its minimum 5.
  const double a = 1.0 / 30, b = 9.0 / 30, c = 11.0 / 30, d = 19.0 / 30, e = 21.0 / 30;
  // Pairs (1,2), (1,3), (2,3), two rows each; then the same mirrored.
  const std::vector<double> x = {c, d, e, e, e, e}, y = {a, b, a, b, c, d};
  Plot half = Draw(dy, names, true);
  ASSERT_EQ(half.error, 0);
  ExpectValues(half.dataX, x, "DataX half");
  ExpectValues(half.dataY, y, "DataY half");
  Plot full = Draw(dy, names);
  std::vector<double> fx = x, fy = y;
  // The full matrix appends the same points with x and y exchanged.
  fx.insert(fx.end(), y.begin(), y.end());
  fy.insert(fy.end(), x.begin(), x.end());
  ExpectValues(full.dataX, fx, "DataX full");
  ExpectValues(full.dataY, fy, "DataY full");
  EXPECT_EQ(full.axisL(11), "5");
  EXPECT_EQ(full.axisL(13), "6");
  EXPECT_EQ(full.axisL(15), "z");
  EXPECT_EQ(full.gridX.UBound(), 13);
  // 2/3 is the boundary between panels 2 and 3.
  EXPECT_NEAR(full.gridX(4), 2.0 / 3, 1e-15);
}

TEST(MatrixPlot, FailuresLeaveEveryArrayAsItWas) {
  auto untouched = [](const Plot& p) {
    // True when none of the checked outputs has been given bounds.
    return !p.dataY.IsDimmed() && !p.dataX.IsDimmed() && !p.axisL.IsDimmed() && !p.gridX.IsDimmed();
  };
  // (k - 1) * k * n is a 16-bit count, also with the half matrix.
  Plot p = Draw(Array<double>(1, 16384, 1, 2), Array<std::string>::Of({"A", "B"}), true);
  EXPECT_EQ(p.error, err::kOverflow);
  EXPECT_TRUE(untouched(p));
  EXPECT_EQ(Draw(Array<double>(1, 16383, 1, 2), Array<std::string>::Of({"A", "B"})).error, 0);
  // Too few names.
  p = Draw(Array<double>::FromRows({{1, 2, 3}}), Array<std::string>::Of({"A", "B"}));
  EXPECT_EQ(p.error, err::kSubscript);
  EXPECT_TRUE(untouched(p));
  // Not a table.
  EXPECT_EQ(Draw(Array<double>::Of({1, 2}), Array<std::string>::Of({"A"})).error, err::kSubscript);
}

}  // namespace
}  // namespace kovex
