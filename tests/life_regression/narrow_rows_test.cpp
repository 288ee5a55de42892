// Accelerated-life and regression fits of interval rows of which one per
// level is narrow (narrow_rows_ref.R): three levels, each with a long row on
// either side of a row 1.4E-10 wide. The maximum has a scale of about 3E-10,
// 2E11 times below the rows' spread, and the narrow rows' masses must come
// from their own widths all the way there. Each analysis either writes its
// table at the maximum or says "Cannot Find solution" and writes none; a
// table short of the maximum (once 65 to 73 below it in log-likelihood) with
// no message is the fault.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
constexpr double MV = MissingValue;

// Records the log-likelihood of the last model fit (names with "|" or "LDR").
class RecordedFit : public yReliability {
 public:
  double loglik = 0;
  bool fitted = false;

 protected:
  void FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& dist,
                  Array<double>& P, Array<double>& MLO, Array<double>& FM,
                  Array<double>& hold) override {
    yReliability::FitAttempt(SA, EA, FA, dist, P, MLO, FM, hold);
    if (dist.find('|') != std::string::npos || dist.rfind("LDR", 0) == 0) {
      loglik = MLO(1);
      fitted = true;
    }
  }
};

struct Reference {
  const char* dist;
  bool log_time;                 // the rows about 1000 (fitted on ln t), else about 7 + x
  double loglik, sigma, e0, e1;  // b0 = base + e0 1E-10, b1 = slope + e1 1E-12
};

// narrow_rows_ref.R
const Reference kReferences[] = {
    {"Normal", false, -11.896041073151, 3.1372951058e-10, 1.4000013147, -0.0000017983},
    {"Logistic", false, -11.875992101976, 1.9286370799e-10, 1.4000016672, -0.0000023271},
    {"Smallest Extreme Value", false, -11.911629070274, 2.7436574236e-10, 2.4788546441,
     -0.0000015211},
    {"Lognormal", true, -11.896041073146, 3.1372947883e-10, 1.4000000706, 0.0000000575},
    {"Loglogistic", true, -11.875992101970, 1.9286368668e-10, 1.4000002379, 0.0000000145},
    {"Weibull", true, -11.911626848414, 2.7436546818e-10, 2.4788532385, -0.0000000007},
};

// Rows of levels x = 0, 1, 2 at stress 100 (x + 1): (-93 + x, 7 + x],
// (7.00000000007 + x, 7.00000000021 + x], (7.00000000028 + x, 107 + x], or on
// every level (1, 1000], (1000.00000007, 1000.00000021], (1000.00000028, 1E6].
void NarrowRows(bool log_time, Array<double>& SA, Array<double>& EA, Array<double>& AA) {
  const double sx[3][3] = {{-93, 7.00000000007, 7.00000000028},
                           {-92, 8.00000000007, 8.00000000028},
                           {-91, 9.00000000007, 9.00000000028}};
  const double ex[3][3] = {
      {7, 7.00000000021, 107}, {8, 8.00000000021, 108}, {9, 9.00000000021, 109}};
  const double sl[3] = {1, 1000.00000007, 1000.00000028}, el[3] = {1000, 1000.00000021, 1E6};
  SA = Array<double>(1, 9);
  EA = Array<double>(1, 9);
  AA = Array<double>(1, 9);
  for (long x = 0; x < 3; ++x)
    for (long k = 0; k < 3; ++k) {
      const long i = 3 * x + k + 1;
      SA(i) = log_time ? sl[k] : sx[x][k];
      EA(i) = log_time ? el[k] : ex[x][k];
      AA(i) = 100.0 * static_cast<double>(x + 1);
    }
}

// The table at the maximum (scale to 1E-5, coefficients to 1E-3 of the
// scale, the log-likelihood to 1E-5: each z of the fit's own rows, measured
// from their centre in a unit of their spread, is rounded to about 4E-7, below
// the 3E-6 to which the rows' doubles give their decimal ends), or the
// message and no table.
void ExpectMaximumOrMessage(const Reference& c, const RecordedFit& r,
                            const Array<double>& regtable) {
  const bool message = !Messages().empty();
  if (message) {
    EXPECT_EQ(Messages().back(), "Cannot Find solution");
    EXPECT_FALSE(regtable.IsDimmed());
    return;
  }
  ASSERT_TRUE(r.fitted);
  ASSERT_TRUE(regtable.IsDimmed());
  EXPECT_NEAR(r.loglik, c.loglik, 1E-5);
  const bool shape = std::string(c.dist) == "Weibull";
  const double p1 = shape ? 1 / c.sigma : c.sigma;
  EXPECT_NEAR(regtable(1, 1), p1, 1E-5 * p1);
  const double base = c.log_time ? std::log(1000.0) : 6, slope = c.log_time ? 0 : 0.01;
  EXPECT_NEAR(regtable(2, 1), base + c.e0 * 1E-10, 1E-3 * c.sigma);
  EXPECT_NEAR(regtable(3, 1), slope + c.e1 * 1E-12, 1E-5 * c.sigma);
}

TEST(NarrowRows, AcceleratedLifeAtTheMaximumOrTheMessage) {
  EchoMessages(false);
  for (const Reference& c : kReferences) {
    SCOPED_TRACE(c.dist);
    Array<double> SA, EA, AA, FA(1, 9);
    NarrowRows(c.log_time, SA, EA, AA);
    FA.Fill(1);
    Array<double> Percent = Array<double>::Of({10, 50}), relpercent = Percent,
                  predictT = Array<double>::Of({150}), times = Array<double>::Of({8}),
                  hold = Array<double>::Of({MV, MV, MV});
    Array<double> idvl, regtable, modelf, SResitable, CSResitable, ptiletable, timestable, PlotXi,
        PlotYi, PlotHi, PlotVi, PlotLi, PlotUi, PlotLinei, LineXYm, PlotX_RS, PlotY_RS, PlotHVLU_RS,
        PlotX_RCS, PlotY_RCS, PlotHVLU_RCS, RelX, RelA, RelACIL, RelACIU;
    RecordedFit r;
    ClearMessages();
    ASSERT_EQ(ErrorOf([&] {
                r.ALTOutput(SA, EA, FA, AA, 0.95, c.dist, "Median rank", "Maximum likelihood",
                            "Linear", Percent, relpercent, predictT, times, hold, idvl, regtable,
                            modelf, SResitable, CSResitable, ptiletable, timestable, PlotXi, PlotYi,
                            PlotHi, PlotVi, PlotLi, PlotUi, PlotLinei, LineXYm, PlotX_RS, PlotY_RS,
                            PlotHVLU_RS, PlotX_RCS, PlotY_RCS, PlotHVLU_RCS, RelX, RelA, RelACIL,
                            RelACIU);
              }),
              0);
    ExpectMaximumOrMessage(c, r, regtable);
    ClearMessages();
  }
}

TEST(NarrowRows, RegressionAtTheMaximumOrTheMessage) {
  EchoMessages(false);
  for (const Reference& c : kReferences) {
    SCOPED_TRACE(c.dist);
    Array<double> SA, EA, AA, FA(1, 9), XA(1, 9, 1, 3);
    NarrowRows(c.log_time, SA, EA, AA);
    FA.Fill(1);
    for (long i = 1; i <= 9; ++i) {
      XA(i, 1) = 1;
      XA(i, 2) = 1;
      XA(i, 3) = AA(i);
    }
    Array<std::string> XALabel = Array<std::string>::Of({"Weight", "Intercept", "Stress"});
    Array<double> Percent = Array<double>::Of({10, 50}), times = Array<double>::Of({8}),
                  XAnew(1, 1, 1, 1), hold = Array<double>::Of({MV, MV});
    XAnew(1, 1) = 150;
    Array<double> regtable, ptiletable, timestable, SResitable, CSResitable, PlotX_RS, PlotY_RS,
        PlotHVLU_RS, LineXY_RS, PlotX_RCS, PlotY_RCS, PlotHVLU_RCS, LineXY_RCS;
    Array<std::string> regtablelabel;
    RecordedFit r;
    ClearMessages();
    ASSERT_EQ(ErrorOf([&] {
                r.LDROutput(SA, EA, FA, XA, XALabel, 0.95, c.dist, "Median rank",
                            "Maximum likelihood", Percent, times, XAnew, hold, regtable,
                            regtablelabel, ptiletable, timestable, SResitable, CSResitable,
                            PlotX_RS, PlotY_RS, PlotHVLU_RS, LineXY_RS, PlotX_RCS, PlotY_RCS,
                            PlotHVLU_RCS, LineXY_RCS);
              }),
              0);
    ExpectMaximumOrMessage(c, r, regtable);
    ClearMessages();
  }
}

}  // namespace
}  // namespace kovex
