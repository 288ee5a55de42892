// A Normal regression whose exact rows lie within about 4E-8 of a plane
// (tests/data/near_plane.csv, near_plane_ref.R): 5,000 rows, 250 exact and
// 4,750 running below the plane, integer weights, seven predictors of which
// two are nearly collinear and one lies near 1E6. The maximum has a scale of
// 3.8E-8, about 1E-9 of the times, where the objective's rounding at the
// differencing steps moves the Newton step by thousandths of a standard
// error: LDROutput must write the maximum at its first attempt with no
// message, and Para_ML started at it must stay there (both were refused at
// the maximum, the call saved by its retry).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "foundation/matrix.h"
#include "lifedata_engine/yReliability.h"
#include "tests/life_regression/counted_fits.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

struct Rows {
  Array<double> SA, EA, FA, XA;
  Rows() {
    static const std::vector<std::vector<double>> rows =
        testing::ReadCsvRows("near_plane.csv");  // t, status, w, x1..x7
    const long n = static_cast<long>(rows.size());
    SA = Array<double>(1, n);
    EA = Array<double>(1, n);
    FA = Array<double>(1, n);
    XA = Array<double>(1, n, 1, 9);
    for (long i = 1; i <= n; ++i) {
      const std::vector<double>& r = rows[static_cast<size_t>(i - 1)];
      SA(i) = r[0];
      EA(i) = r[1] == 1 ? r[0] : MV;
      FA(i) = r[2];
      XA(i, 1) = r[2];
      XA(i, 2) = 1;
      for (long c = 0; c < 7; ++c)
        XA(i, c + 3) = r[static_cast<size_t>(c + 3)];
    }
  }
};

// near_plane_ref.R (Newton steps from survreg's answer to a step of 1E-6
// standard errors): intercept, x1..x7, sigma, and their standard errors. Those
// of x2 and x3 (0.00149495 from the inverse of the near-singular Hessian) are
// the exact rows' least squares on x2 and x3 - x2 by QR, as the script prints
// them last.
const double kEstimate[9] = {-949.99992467375205,  1.0000000023867737,     1.9984088273875633,
                             -0.99840882554780963, 0.00099999992466866423, 0.49999999701575737,
                             0.30000000055361659,  -0.19999999943697525,   3.8241403672330593e-08};
const double kSE[9] = {0.000153486, 1.41924e-09, 0.0014973024, 0.0014973024, 1.53487e-10,
                       2.94324e-09, 4.98452e-10, 7.63527e-10,  1.02942e-09};
// The log-likelihood there. The times (about 50) are doubles, so each z is
// known to about 2E-7 and the sum of 750 weighted terms z^2 / 2 to about
// 5E-6: no fit of these rows can be compared more closely than that.
constexpr double kLoglik = 10805.6818739;
constexpr double kLoglikResolution = 2E-5;

// Para_ML's P: sigma, then the intercept and x1..x7.
double Estimate(const Array<double>& P, long k) {
  return k == 9 ? P(1) : P(k + 1);
}

// Para_ML started at the reference's maximum: its error number.
int FitFromTheMaximum(Rows& d, Array<double>& P, Array<double>& MLO, Array<double>& FM) {
  Array<double> hold(1, 9);
  hold.Fill(MV);
  P = Array<double>(1, 9);
  P(1) = kEstimate[8];
  for (long k = 2; k <= 9; ++k)
    P(k) = kEstimate[k - 2];
  yReliability rel;
  return testing::ErrorOf([&] { rel.Para_ML(d.SA, d.EA, d.XA, "LDRNormal", P, MLO, FM, hold); });
}

TEST(NearPlane, ParaMLFromTheMaximumStaysThere) {
  Rows d;
  Array<double> P, MLO, FM;
  ASSERT_EQ(FitFromTheMaximum(d, P, MLO, FM), 0);
  EXPECT_NEAR(MLO(1), kLoglik, kLoglikResolution);
  for (long k = 1; k <= 9; ++k)
    EXPECT_NEAR(Estimate(P, k), kEstimate[k - 1], 1E-3 * kSE[k - 1]) << k;
}

// The information matrix at the maximum gives the standard errors of the
// exact rows' least squares (kSE): the objective's rounding at the usual
// differencing steps (each z known to about 1E-7) moved them by 2 to 4 %.
TEST(NearPlane, InformationGivesTheStandardErrors) {
  Rows d;
  Array<double> P, MLO, FM;
  ASSERT_EQ(FitFromTheMaximum(d, P, MLO, FM), 0);
  const Array<double> V = MatInverseBalanced(FM);
  for (long k = 1; k <= 9; ++k) {
    const long i = k == 9 ? 1 : k + 1;
    EXPECT_NEAR(std::sqrt(V(i, i)), kSE[k - 1], 1E-3 * kSE[k - 1]) << k;
  }
}

TEST(NearPlane, RegressionWritesTheMaximum) {
  Rows d;
  Array<std::string> XALabel =
      Array<std::string>::Of({"w", "Intercept", "x1", "x2", "x3", "x4", "x5", "x6", "x7"});
  Array<double> Percent = Array<double>::Of({10, 50}), times = Array<double>::Of({40, 50});
  Array<double> XAnew(1, 1, 1, 7);
  for (long c = 1; c <= 7; ++c)
    XAnew(1, c) = d.XA(1, c + 2);
  Array<double> hold = Array<double>::Of({MV, MV});
  Array<double> regtable, ptiletable, timestable, SRes, CSRes, X1, Y1, H1, L1, X2, Y2, H2, L2;
  Array<std::string> regtablelabel;
  ClearMessages();
  CountedFits rel;
  rel.LDROutput(d.SA, d.EA, d.FA, d.XA, XALabel, 0.95, "Normal", "Kaplan-Meier",
                "Maximum likelihood", Percent, times, XAnew, hold, regtable, regtablelabel,
                ptiletable, timestable, SRes, CSRes, X1, Y1, H1, L1, X2, Y2, H2, L2);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(rel.regression_fits, 1);  // a first attempt at the maximum is kept
  ASSERT_TRUE(regtable.IsDimmed());
  ASSERT_EQ(regtable.UBound(1), 9);
  // regtable: sigma in row 1, then the intercept and x1..x7.
  for (long k = 1; k <= 9; ++k) {
    const long row = k == 9 ? 1 : k + 1;
    EXPECT_NEAR(regtable(row, 1), kEstimate[k - 1], 1E-2 * kSE[k - 1]) << k;
  }
}

}  // namespace
}  // namespace kovex
