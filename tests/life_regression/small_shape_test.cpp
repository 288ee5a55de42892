// Life-data regression on current-status rows whose failures do not depend
// on the time (small_shape_ref.R): the maximum has a Weibull shape below
// 0.001 and coefficients in the hundreds. Before, the fit reached that
// maximum, a later phase failed on it (a percentile of e^-2200, a residual at
// a location of e^800), and the retry refitted ten times, ending beside the
// last attempt's table (shape 0.00086848, off the maximum) in "Cannot Find
// solution" with no percentile or residual table. Now the fit is made once
// and every phase writes its results: the percentiles and their bounds on the
// log scale, 0 where they fall below the range of a double and 1E+99, named
// in a warning, where they rise above it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"
#include "tests/life_regression/counted_fits.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

// small_shape_ref.R: the maximum (shape, intercept, x1..x8), its standard
// errors, and ln t_p with its standard error at the two new settings.
const double kP[] = {0.0008682826271, 383.2253176, -342.9055595, 260.4293048,  -69.11087488,
                     -321.0420257,    90.87700297, -105.2320343, -171.3732383, 64.14471189};
const double kSE[] = {0.02584655, 11270.955, 10206.27,  7751.8702, 2049.5607,
                      9557.9479,  2711.3178, 3136.7519, 5098.3389, 1915.2152};
struct LogPercentile {
  double percent, y, se;
};
const LogPercentile kLogPercentiles[] = {{10, -2208.519878, 65878.923},
                                         {50, -38.88714806, 1296.4133},
                                         {10, -2599.332505, 77493.097},
                                         {50, -429.6997744, 12910.088}};

TEST(SmallShape, RegressionFitsOnceAndWritesEveryTable) {
  const std::vector<std::vector<double>> rows =
      testing::ReadCsvRows("current_status_small_shape.csv");
  const long n = static_cast<long>(rows.size());
  Array<double> SA(1, n), EA(1, n), FA(1, n), XA(1, n, 1, 10);
  for (long i = 1; i <= n; ++i) {
    const std::vector<double>& r = rows[static_cast<size_t>(i - 1)];
    SA(i) = r[1] == 1 ? MV : r[0];
    EA(i) = r[1] == 1 ? r[0] : MV;
    FA(i) = 1;
    XA(i, 1) = XA(i, 2) = 1;
    for (long j = 3; j <= 10; ++j)
      XA(i, j) = r[static_cast<size_t>(j - 1)];
  }
  Array<std::string> XALabel(1, 10);
  Array<double> Percent = Array<double>::Of({10, 50}), times = Array<double>::Of({100});
  Array<double> XAnew(1, 2, 1, 8), hold = Array<double>::Of({MV, MV});
  for (long j = 1; j <= 8; ++j)
    XAnew(2, j) = j % 2 ? 1 : -1;
  Array<double> regtable, ptiletable, timestable, SRes, CSRes, PX, PY, PH, LRS, PXc, PYc, PHc, LRCS;
  Array<std::string> labels;
  CountedFits rel;
  EchoMessages(false);
  ClearMessages();
  rel.LDROutput(SA, EA, FA, XA, XALabel, 0.95, "Weibull", "Median rank", "Maximum likelihood",
                Percent, times, XAnew, hold, regtable, labels, ptiletable, timestable, SRes, CSRes,
                PX, PY, PH, LRS, PXc, PYc, PHc, LRCS);
  EXPECT_EQ(rel.regression_fits, 1);  // was 10
  EXPECT_TRUE(Messages().empty());    // was {"Cannot Find solution"}
  ASSERT_EQ(regtable.UBound(1), 10);
  for (long k = 1; k <= 10; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    EXPECT_NEAR(regtable(k, 1), kP[i], 1e-4 * kSE[i]) << "row " << k;
    // The information in closed form (was differenced on a surface this
    // flat: within 5e-3).
    EXPECT_NEAR(regtable(k, 2), kSE[i], 1e-4 * kSE[i]) << "row " << k;
  }

  // Each percentile row as its log-scale form gives it: exp(y), exp(y) se,
  // exp(y -/+ z se); 0 below the range of a double, 1E+99 above it.
  const double z = 1.959963984540054, top = std::log(1.7976931348623157e308);
  ASSERT_EQ(ptiletable.UBound(1), 4);
  int beyond = 0;
  for (long r = 1; r <= 4; ++r) {
    SCOPED_TRACE("ptiletable row " + std::to_string(r));
    const LogPercentile& want = kLogPercentiles[r - 1];
    EXPECT_EQ(ptiletable(r, 1), want.percent);
    const double t = ptiletable(r, 2);
    if (want.y < -745) {
      EXPECT_EQ(t, 0);
      EXPECT_EQ(ptiletable(r, 3), 0);
    } else {
      EXPECT_NEAR(std::log(t), want.y, 1e-4 * want.se);
      EXPECT_NEAR(ptiletable(r, 3) / t, want.se, 5e-3 * want.se);
    }
    EXPECT_EQ(ptiletable(r, 4), 0);  // e^(y - z se) is far below a double
    if (want.y + z * want.se > top) {
      EXPECT_EQ(ptiletable(r, 5), MV);
      ++beyond;
    } else {
      EXPECT_NEAR(std::log(ptiletable(r, 5)), want.y + z * want.se, 5e-3 * z * want.se);
    }
  }
  // ... and, the rows being all found failed or running, that the residual
  // plots of "Median rank" have no point to draw.
  ASSERT_EQ(MethodWarnings().size(), 2u);
  EXPECT_EQ(
      MethodWarnings()[0].rfind("ptiletable: " + std::to_string(beyond) + " cell(s) beyond", 0), 0u)
      << MethodWarnings()[0];
  EXPECT_EQ(MethodWarnings()[1].rfind("the residual probability plots (PlotX_RS, PlotY_RS, "
                                      "PlotX_RCS, PlotY_RCS) have no point to draw",
                                      0),
            0u)
      << MethodWarnings()[1];

  // The survival table and both residual analyses are written.
  ASSERT_EQ(timestable.UBound(1), 2);
  for (long r = 1; r <= 2; ++r) {
    EXPECT_GT(timestable(r, 3), 0);
    EXPECT_LT(timestable(r, 3), 1);
    EXPECT_LE(timestable(r, 4), timestable(r, 3));
    EXPECT_GE(timestable(r, 5), timestable(r, 3));
  }
  EXPECT_EQ(SRes.UBound(1), 13);
  EXPECT_EQ(CSRes.UBound(1), 13);
  ClearMessages();
}

}  // namespace
}  // namespace kovex
