#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "descriptive/yBoxCox.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

const std::vector<double> kSkewed = {2.3, 5.1, 1.2, 8.7, 3.3, 4.4,  12.5, 2.2, 6.1, 3.8,
                                     9.9, 1.7, 4.9, 7.2, 2.8, 15.1, 3.1,  5.6, 2.5, 6.8};

Array<std::string> Labels(const std::vector<int>& ids) {
  std::vector<std::string> s;
  for (int id : ids)
    s.push_back(std::to_string(id));
  return Array<std::string>::From(s);
}

Array<std::string> Distinct(size_t n) {
  std::vector<int> ids;
  for (size_t i = 1; i <= n; ++i)
    ids.push_back(static_cast<int>(i));
  return Labels(ids);
}

struct Outcome {
  double lambda = -7, minSD = -7, cisd = -7, lower = 11, upper = 12;
  Array<double> dataX = Array<double>::Of({-1}), dataY = Array<double>::Of({-1});
  Array<double> transformed = Array<double>::Of({-1});
  int error = 0;
};

Outcome Search(const std::vector<double>& y, Array<std::string> x,
               const std::string& specify = "") {
  yBoxCox bc;
  Outcome o;
  Array<double> dy = Array<double>::From(y);
  o.error = ErrorOf([&] {
    bc.BoxcoxOutput(dy, x, true, specify, o.lambda, o.minSD, o.cisd, o.lower, o.upper, o.dataX,
                    o.dataY, o.transformed);
  });
  return o;
}

// Expected numbers from boxcox_ref.R.
TEST(BoxCox, SearchAgreesWithReference) {
  struct Case {
    const char* what;
    std::vector<double> y;
    Array<std::string> x;
    double lambda, minSD, cisd;
    long points;
    double firstSD, lastSD;
  };
  const Case cases[] = {
      // CISD was MinimumSD + TInv(0.05, df) / df: 4.35164570925998, 2.72004992283408 and
      // 2.6595116493101 below, a number added to an SD in the data's unit.
      {"single observations", kSkewed, Distinct(20), -0.015625, 4.24148654850165, 4.70511789359811,
       18, 4.80526030114344, 62.0108449944545},
      // Label 1 forms one subgroup of eight but starts two runs: D = 7+3+3+3+7.
      {"labelled subgroups", kSkewed,
       Labels({1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 1, 1, 1, 1}), 0.0234375,
       2.62578296520208, 2.87100004834666, 19, 3.33488660745684, 80.0431031586841},
      // The first window rises towards smaller lambda: the search moves above it.
      {"minimum above the first window",
       {20, 19, 19.5, 18, 17, 19.8, 15, 19.2, 18.5, 19.9, 12, 19.6, 16, 19.7},
       Distinct(14),
       5.6875,
       2.4933294449668,
       2.90664346192418,
       11,
       2.5737802757589,
       2.50939836682027},
  };
  for (const Case& c : cases) {
    Outcome o = Search(c.y, c.x);
    ASSERT_EQ(o.error, 0) << c.what;
    EXPECT_DOUBLE_EQ(o.lambda, c.lambda) << c.what;
    EXPECT_NEAR(o.minSD, c.minSD, 1e-12 * c.minSD) << c.what;
    EXPECT_NEAR(o.cisd, c.cisd, 1e-12 * c.cisd) << c.what;
    EXPECT_EQ(o.lower, 11);
    EXPECT_EQ(o.upper, 12);
    ASSERT_EQ(o.dataX.UBound(), c.points) << c.what;
    ASSERT_EQ(o.dataY.UBound(), c.points) << c.what;
    for (long i = 2; i <= c.points; ++i)
      EXPECT_LT(o.dataX(i - 1), o.dataX(i)) << c.what;
    EXPECT_NEAR(o.dataY(1), c.firstSD, 1e-12 * c.firstSD) << c.what;
    EXPECT_NEAR(o.dataY(c.points), c.lastSD, 1e-12 * c.lastSD) << c.what;
    for (long i = 1; i <= static_cast<long>(c.y.size()); ++i)
      EXPECT_DOUBLE_EQ(o.transformed(i), std::pow(c.y[i - 1], c.lambda));
  }
}

// The same lengths in mm, um and km: the threshold is the same multiple of
// the minimum, sqrt(1 + t^2 / 19), and the same lambdas of the curve lie
// below it (boxcox_ref.R). With the threshold MinimumSD + t / df the ratio
// was 1.00026 in mm, 1.0000003 in um and 260 in km.
TEST(BoxCox, IntervalDoesNotDependOnTheUnit) {
  const double ratio = 1.10930869160961;
  const std::vector<double> below = {-0.5, -0.25,   -0.125, -0.0625, -0.03125, -0.015625,
                                     0,    0.03125, 0.0625, 0.125,   0.25,     0.5};
  for (double unit : {1.0, 1000.0, 1e-6}) {
    std::vector<double> y;
    for (double v : kSkewed)
      y.push_back(v * 100 * unit);
    Outcome o = Search(y, Distinct(20));
    ASSERT_EQ(o.error, 0) << unit;
    EXPECT_EQ(o.lambda, -0.015625) << unit;
    EXPECT_NEAR(o.cisd / o.minSD, ratio, 1e-13) << unit;
    std::vector<double> inside;
    for (long i = 1; i <= o.dataX.UBound(); ++i)
      if (o.dataY(i) < o.cisd) inside.push_back(o.dataX(i));
    EXPECT_EQ(inside, below) << unit;
  }
}

TEST(BoxCox, SubgroupModeNeedsEqualNeighbours) {
  // Labels 1, 2, 1, 2 repeat but never side by side: single observations.
  std::vector<int> alternating;
  for (int i = 0; i < 20; ++i)
    alternating.push_back(1 + i % 2);
  Outcome a = Search(kSkewed, Labels(alternating)), b = Search(kSkewed, Distinct(20));
  EXPECT_EQ(a.lambda, b.lambda);
  EXPECT_EQ(a.cisd, b.cisd);
}

TEST(BoxCox, FlatDataLeavesTheSearchResultsUntouched) {
  Outcome o = Search({4, 4, 4, 4, 4}, Distinct(5));
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.lambda, -7);
  EXPECT_EQ(o.minSD, -7);
  EXPECT_EQ(o.cisd, -7);
  EXPECT_EQ(o.dataX, Array<double>::Of({3, 4, 5}));
  EXPECT_EQ(o.dataY, Array<double>::Of({0, 0, 0}));
  // The caller's lambda is the power.
  EXPECT_DOUBLE_EQ(o.transformed(1), std::pow(4, -7));
}

TEST(BoxCox, SpecifiedLambdaChoosesThePower) {
  Outcome o = Search(kSkewed, Distinct(20), " 0 ");
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.lambda, -0.015625);  // the search still runs
  for (long i = 1; i <= 20; ++i)
    EXPECT_DOUBLE_EQ(o.transformed(i), std::log(kSkewed[i - 1]));
  o = Search(kSkewed, Distinct(20), "0.5");
  EXPECT_DOUBLE_EQ(o.transformed(3), std::sqrt(1.2));
}

TEST(BoxCox, Failures) {
  // Non-positive data fail before anything is written.
  for (double bad : {0.0, -1.0}) {
    std::vector<double> y = kSkewed;
    y[7] = bad;
    Outcome o = Search(y, Distinct(20));
    EXPECT_EQ(o.error, err::kInvalidArgument);
    EXPECT_EQ(o.lambda, -7);
    EXPECT_EQ(o.dataX, Array<double>::Of({-1}));
    EXPECT_EQ(o.transformed, Array<double>::Of({-1}));
  }
  // A single observation: 0/0 in the moving-range average.
  EXPECT_EQ(Search({3}, Distinct(1)).error, err::kOverflow);
  // D = 1 asks c4 for 0.
  EXPECT_EQ(Search({1, 2, 3, 4}, Labels({1, 1, 2, 3})).error, err::kDivisionByZero);
  // A subgroup of more than 32,767 observations overflows its 16-bit size.
  EXPECT_EQ(Search(std::vector<double>(32768, 2.0), Labels(std::vector<int>(32768, 1))).error,
            err::kOverflow);
  // A power that is not a number: the curve is written, Transformed is not.
  Outcome o = Search(kSkewed, Distinct(20), "abc");
  EXPECT_EQ(o.error, err::kTypeMismatch);
  EXPECT_EQ(o.lambda, -0.015625);
  EXPECT_EQ(o.dataX.UBound(), 18);
  EXPECT_EQ(o.transformed, Array<double>::Of({-1}));
  // Labels shorter than the data.
  EXPECT_EQ(Search(kSkewed, Distinct(10)).error, err::kSubscript);
}

}  // namespace
}  // namespace kovex
