/*
 * Tests yNormality. NormTestOutput returns five cells: the mean, the standard deviation, the
 * count, the Anderson-Darling statistic A^2 and its p value. These are checked against reference
 * values, with one case for each range of the modified statistic A* that the p formula uses, plus
 * extreme tails. NormTestPlotOutput returns a sorted copy of the data with a fitted and an
 * empirical normal score per value. A failure of NormTestOutput leaves its result as passed, while
 * the plot method writes what it can and keeps zeros where a step fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "descriptive/yNormality.h"
#include "foundation/host.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

// Returns the given number of copies of v, followed by last.
std::vector<double> Repeat(double v, int times, double last) {
  std::vector<double> r(static_cast<size_t>(times), v);
  r.push_back(last);
  return r;
}

// 99 values from 0.001 to 0.099 and one value of a million, so the last fitted probability rounds
// to 1.
std::vector<double> NearZeroAndOutlier() {
  std::vector<double> r;
  for (int i = 1; i <= 99; ++i)
    r.push_back(i / 1000.0);
  r.push_back(1e6);
  return r;
}

TEST(NormTestOutput, AndersonDarlingAgreesWithTheReference) {
  // normality_ref.R: mean, sd, A^2 and p; one case for each range of the p formula.
  struct Case {
    const char* name;
    std::vector<double> data;
    double mean, sd, a2, p;
  } cases[] = {
      {"0.34 < A* <= 0.6",
       {2, 4, 4, 4, 5, 5, 7, 9},
       5,
       2.138089935299395,
       0.456259891821247,
       0.191585517108997},
      {"A* <= 0.2",
       {-1.960, -1.440, -1.150, -0.935, -0.755, -0.598, -0.454, -0.319, -0.189, -0.063,
        0.063,  0.189,  0.319,  0.454,  0.598,  0.755,  0.935,  1.150,  1.440,  1.960},
       0,
       0.9940412466291325,
       0.0513150679022090,
       0.9998271726453020},
      {"0.2 < A* <= 0.34",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18},
       7.384615384615385,
       4.699972722233991,
       0.208538407749540,
       0.826156543217715},
      {"0.6 < A* <= 13",
       {1, 1, 1, 1, 2, 2, 3, 5, 8, 13, 21},
       5.27272727272727249,
       6.43569590783947909,
       1.25149114194514866,
       0.00160175428341591},
      // The outlier's fitted probability rounds to 1: ln(1 - u) comes from its
      // upper tail, A^2 stays finite and A* > 13 gives p = 0.
      {"outlier", NearZeroAndOutlier(), 10000.0494999999992, 99999.9950000040844, 38.2350265005595,
       0},
      // 44.7 standard deviations out: even the tail probability underflows.
      {"far below", Repeat(0, 1999, -1), -0.0005, 0.0223606797749979, 772.1699639675421167, 0},
      {"far above", Repeat(0, 1999, 1), 0.0005, 0.0223606797749979, 772.300038485284, 0},
  };
  yNormality t;
  // In the "far" cases, 1999 zeros and one value of plus or minus 1 give a standard deviation of
  // 0.02236, so the odd value lies about 44.7 standard deviations from the mean.
  for (const Case& c : cases) {
    DArray data = DArray::From(c.data), value;
    t.NormTestOutput(data, value);
    ASSERT_EQ(value.UBound(), 5) << c.name;
    // Tolerances are relative to the size of each expected value, with 1 added for means near 0.
    EXPECT_NEAR(value(1), c.mean, 1e-12 * (1 + std::fabs(c.mean))) << c.name;
    EXPECT_NEAR(value(2), c.sd, 1e-12 * c.sd) << c.name;
    EXPECT_EQ(value(3), static_cast<double>(c.data.size())) << c.name;
    EXPECT_NEAR(value(4), c.a2, 1e-9 * c.a2) << c.name;
    EXPECT_NEAR(value(5), c.p, 1e-9) << c.name;
  }
}

TEST(NormTestOutput, ZeroSpreadFailsAndLeavesTheResult) {
  yNormality t;
  const std::vector<double> bad[] = {{3, 3, 3}, {7}};
  for (const auto& v : bad) {
    DArray data = DArray::From(v), value = DArray::Of({1, 2});
    // Zero spread, including a single value, fails in the host function and keeps the caller's
    // array.
    EXPECT_EQ(ErrorOf([&] { t.NormTestOutput(data, value); }), err::kHostFunction);
    EXPECT_EQ(value, DArray::Of({1, 2}));
  }
  DArray none, value = DArray::Of({1, 2});
  // Undimensioned data fails with a subscript error instead.
  EXPECT_EQ(ErrorOf([&] { t.NormTestOutput(none, value); }), err::kSubscript);
  EXPECT_EQ(value, DArray::Of({1, 2}));
}

TEST(NormTestPlotOutput, SortedDataWithFittedAndEmpiricalScores) {
  yNormality t;
  DArray x, fitted, empirical;
  // normality_ref.R
  DArray data = DArray::Of({3, 1, 4, 1.5, 9, 2.6});
  t.NormTestPlotOutput(data, x, fitted, empirical);
  // x is the data sorted ascending; the input array itself keeps its order.
  EXPECT_EQ(x, DArray::Of({1, 1.5, 2.6, 3, 4, 9}));
  const double fit[] = {-0.870320616907473, -0.697409236064929, -0.317004198211331,
                        -0.178675093537296, 0.167147668147793,  1.896261476573237};
  const double emp[] = {-1.231321714074395, -0.630033865633061, -0.198197160374163,
                        0.198197160374163,  0.630033865633061,  1.231321714074395};
  // The empirical scores are symmetric, and the outer ones match the probability 1 - 0.5^(1/n):
  // for n = 6 that is about 0.109, which gives the score -1.231.
  for (long i = 1; i <= 6; ++i) {
    EXPECT_NEAR(fitted(i), fit[i - 1], 1e-12) << i;
    EXPECT_NEAR(empirical(i), emp[i - 1], 1e-12) << i;
  }
  EXPECT_EQ(data, DArray::Of({3, 1, 4, 1.5, 9, 2.6}));

  data = DArray::Of({5, 2});
  t.NormTestPlotOutput(data, x, fitted, empirical);
  // For two values the probabilities are 1 - 0.5^(1/2), about 0.293, and its complement, which
  // give -0.545 and 0.545.
  EXPECT_NEAR(empirical(1), -0.54495213561736, 1e-12);
  EXPECT_NEAR(empirical(2), 0.54495213561736, 1e-12);

  // The outlier's fitted probability rounds to 1: its score is the standardised value.
  data = DArray::From(NearZeroAndOutlier());
  t.NormTestPlotOutput(data, x, fitted, empirical);
  EXPECT_NEAR(fitted(1), -0.10000049000002, 1e-12);
  // (1e6 - 10000.0495) / 99999.995 is 9.9.
  EXPECT_NEAR(fitted(100), 9.89999999999960, 1e-12);
}

TEST(NormTestPlotOutput, FailingStepsLeaveZeros) {
  yNormality t;
  DArray x, fitted, empirical;
  // Zero spread: the fitted scores keep 0, the empirical ones are computed.
  DArray data = DArray::Of({4, 4});
  t.NormTestPlotOutput(data, x, fitted, empirical);
  EXPECT_EQ(x, DArray::Of({4, 4}));
  // The fitted step fails for zero spread and leaves its zeros, while the empirical scores need
  // only the count.
  EXPECT_EQ(fitted, DArray::Of({0, 0}));
  EXPECT_NEAR(empirical(1), -0.54495213561736, 1e-12);
  // A single value: score 0 for the probability 0.5.
  data = DArray::Of({7});
  t.NormTestPlotOutput(data, x, fitted, empirical);
  EXPECT_EQ(empirical, DArray::Of({0}));
  // No data at all: nothing to sort or score, and no error.
  data = DArray();
  t.NormTestPlotOutput(data, x, fitted, empirical);
  EXPECT_FALSE(x.IsDimmed());
  // Undimensioned data leaves x undimensioned and gives empty score arrays with bounds 1 to 0.
  EXPECT_EQ(fitted, DArray(1, 0));
  EXPECT_EQ(empirical, DArray(1, 0));
}

}  // namespace
}  // namespace kovex
