// Accelerated-life and regression fits of exact rows about a line with a
// tiny scatter: the scale (or 1 / the Weibull shape) is a millionth or a
// billionth of the times, and the fit must get there in a unit of its own.
// Expected numbers from tight_rows_ref.R (survreg on the same rows measured
// from a line in a unit of the scatter's size, mapped back).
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

// Counts the attempts of the model fit (names with "|" or "LDR").
class CountingFits : public yReliability {
 public:
  int model_attempts = 0;

 protected:
  void FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& dist,
                  Array<double>& P, Array<double>& MLO, Array<double>& FM,
                  Array<double>& hold) override {
    if (dist.find('|') != std::string::npos || dist.rfind("LDR", 0) == 0) ++model_attempts;
    yReliability::FitAttempt(SA, EA, FA, dist, P, MLO, FM, hold);
  }
};

struct Case {
  std::string dist;
  double r;                // relative scatter
  std::vector<double> t0;  // the level times the rows scatter about
  std::vector<double> p;   // survreg: P1, b0, b1
  std::vector<double> se;  // survreg: standard errors of b0, b1
};

const std::vector<double> kSevLine = {700, 550, 400};
const std::vector<double> kWeibullLine = {1000 * std::exp(0.2), 1000, 1000 * std::exp(-0.2)};

// Stress 100, 150, 200, nine rows each: t0 * (1 + r sin(2.1 k + 1.3 l)).
void Rows(const Case& c, Array<double>& SA, Array<double>& AA) {
  SA = Array<double>(1, 27);
  AA = Array<double>(1, 27);
  for (long l = 1; l <= 3; ++l)
    for (long k = 1; k <= 9; ++k) {
      long i = (l - 1) * 9 + k;
      SA(i) = c.t0[static_cast<size_t>(l - 1)] * (1 + c.r * std::sin(2.1 * k + 1.3 * l));
      AA(i) = 50 + 50 * l;
    }
}

// P1, b0, b1 and the standard errors of b0 and b1 against survreg: P1 to
// 1E-6 (1E-4 where the scatter is 1E-9 and the rounding of the times is a
// ten-millionth of it), the coefficients to 1E-3 of the scale, the
// standard errors to 1E-3 (2E-2).
void ExpectFit(const Case& c, const Array<double>& regtable) {
  const bool fine = c.r >= 1E-6;
  ASSERT_TRUE(regtable.IsDimmed());
  EXPECT_NEAR(regtable(1, 1), c.p[0], (fine ? 1E-6 : 1E-4) * c.p[0]);
  const double scale = c.dist == "Weibull" ? 1 / c.p[0] : c.p[0];
  for (long k = 2; k <= 3; ++k) {
    EXPECT_NEAR(regtable(k, 1), c.p[static_cast<size_t>(k - 1)], 1E-3 * scale) << k;
    const double se = c.se[static_cast<size_t>(k - 2)];
    EXPECT_NEAR(regtable(k, 2), se, (fine ? 1E-3 : 2E-2) * se) << k;
  }
}

// A call that fitted at its first attempt, without a message or a warning,
// wrote both residual summaries and matches survreg.
void ExpectAnalysis(const Case& c, const CountingFits& r, const Array<double>& regtable,
                    const Array<double>& SResitable, const Array<double>& CSResitable) {
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(MethodWarnings().empty());
  EXPECT_EQ(r.model_attempts, 1);
  ExpectFit(c, regtable);
  EXPECT_TRUE(SResitable.IsDimmed());
  EXPECT_TRUE(CSResitable.IsDimmed());
}

const std::vector<Case> kCases = {
    {"Smallest Extreme Value",
     1E-6,
     kSevLine,
     {0.000353862846860525, 1000.00052461905, -3.00000216077832},
     {0.000257085, 1.62552e-06}},
    {"Smallest Extreme Value",
     1E-9,
     kSevLine,
     {3.53862852634292e-07, 1000.00000052462, -3.00000000216078},
     {2.57085e-07, 1.62552e-09}},
    {"Weibull",
     1E-6,
     kWeibullLine,
     {1567594.6850989, 7.50775564125714, -0.00400000005299379},
     {4.56499e-07, 2.91709e-09}},
    {"Weibull",
     1E-9,
     kWeibullLine,
     {1567594551.77195, 7.50775527934441, -0.004000000000053},
     {4.56499e-10, 2.9171e-12}},
    // The level times rounded to five digits lie off the line by about 1E-6,
    // a thousand times the levels' own scatter: the start's shape, the mean
    // of the levels' shapes, overflows every term at the start's line.
    {"Weibull",
     1E-9,
     {1221.4, 1000, 818.73},
     {1331881.78485097, 7.50775260863716, -0.00399998661624202},
     {9.95704e-07, 6.5585e-09}},
};

TEST(TightRows, AcceleratedLifeFitsFromItsStart) {
  EchoMessages(false);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.dist + " at " + std::to_string(c.r) + " from " + std::to_string(c.t0[0]));
    Array<double> SA, EA, FA(1, 27), AA;
    Rows(c, SA, AA);
    EA = SA;
    FA.Fill(1);
    Array<double> Percent = Array<double>::Of({10, 50}), relpercent = Percent,
                  predictT = Array<double>::Of({120}), times = Array<double>::Of({500}),
                  hold = Array<double>::Of({MV, MV, MV});
    Array<double> idvl, regtable, modelf, SResitable, CSResitable, ptiletable, timestable, PlotXi,
        PlotYi, PlotHi, PlotVi, PlotLi, PlotUi, PlotLinei, LineXYm, PlotX_RS, PlotY_RS, PlotHVLU_RS,
        PlotX_RCS, PlotY_RCS, PlotHVLU_RCS, RelX, RelA, RelACIL, RelACIU;
    CountingFits r;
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
    ExpectAnalysis(c, r, regtable, SResitable, CSResitable);
  }
}

TEST(TightRows, RegressionFitsFromItsStart) {
  EchoMessages(false);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.dist + " at " + std::to_string(c.r) + " from " + std::to_string(c.t0[0]));
    Array<double> SA, EA, FA(1, 27), AA, XA(1, 27, 1, 3);
    Rows(c, SA, AA);
    EA = SA;
    FA.Fill(1);
    for (long i = 1; i <= 27; ++i) {
      XA(i, 1) = 1;
      XA(i, 2) = 1;
      XA(i, 3) = AA(i);
    }
    Array<std::string> XALabel = Array<std::string>::Of({"Weight", "Intercept", "Stress"});
    Array<double> Percent = Array<double>::Of({10, 50}), times = Array<double>::Of({500}),
                  XAnew(1, 1, 1, 1), hold = Array<double>::Of({MV, MV});
    XAnew(1, 1) = 120;
    Array<double> regtable, ptiletable, timestable, SResitable, CSResitable, PlotX_RS, PlotY_RS,
        PlotHVLU_RS, LineXY_RS, PlotX_RCS, PlotY_RCS, PlotHVLU_RCS, LineXY_RCS;
    Array<std::string> regtablelabel;
    CountingFits r;
    ClearMessages();
    ASSERT_EQ(ErrorOf([&] {
                r.LDROutput(SA, EA, FA, XA, XALabel, 0.95, c.dist, "Median rank",
                            "Maximum likelihood", Percent, times, XAnew, hold, regtable,
                            regtablelabel, ptiletable, timestable, SResitable, CSResitable,
                            PlotX_RS, PlotY_RS, PlotHVLU_RS, LineXY_RS, PlotX_RCS, PlotY_RCS,
                            PlotHVLU_RCS, LineXY_RCS);
              }),
              0);
    ExpectAnalysis(c, r, regtable, SResitable, CSResitable);
  }
}

}  // namespace
}  // namespace kovex
