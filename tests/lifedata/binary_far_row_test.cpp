// The binary response's maximum (binary_response.h) beside a unit found
// failed far above its location: under the extreme value its score and
// curvature are 0 there (its probability is 1 to the doubles), and the
// maximum is that of the other rows. Before, the curvature was formed as 0
// times the overflowing f'/f = 1 - e^z, NaN: no maximum was found, and a
// life-data regression on nearly separated current-status rows fell back on
// a fit from the pooled start that crept for tens of thousands of
// evaluations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lifedata_engine/binary_response.h"

namespace kovex {
namespace {

// A constant and one predictor; failed units above 0 and running ones below,
// one of each on the other side (so a finite maximum exists).
BinaryRows Rows(bool far_row) {
  BinaryRows r;
  const std::vector<double> failed = {0.5, 1, 2, 3, -0.3}, running = {-0.5, -1, -2, -3, 0.3};
  r.X.assign(2, {});
  auto add = [&](double x, int8_t side) {
    r.X[0].push_back(1);
    r.X[1].push_back(x);
    r.w.push_back(1);
    r.side.push_back(side);
  };
  for (double x : failed)
    add(x, 1);
  for (double x : running)
    add(x, -1);
  if (far_row) add(1000, 1);
  return r;
}

TEST(BinaryFarRow, MaximumOfTheOtherRows) {
  for (int family : {0, 1, 2}) {
    SCOPED_TRACE(family);
    std::vector<double> near(2, 0.0), far(2, 0.0);
    ASSERT_TRUE(BinaryResponseMaximum(Rows(false), StandardFamily{family}, near));
    ASSERT_TRUE(BinaryResponseMaximum(Rows(true), StandardFamily{family}, far));
    ASSERT_GT(near[1], 0.5);  // the far row's z = 1000 g[1] lies beyond e^z's range
    for (size_t j = 0; j < 2; ++j)
      EXPECT_NEAR(far[j], near[j], 1e-9 * (1 + std::fabs(near[j])));
  }
}

}  // namespace
}  // namespace kovex
