// The tails in log space and the likelihood terms built on them: values deep
// in the tails against R (pnorm and plogis with log.p, far_tails_ref.R),
// intervals far narrower than the scale (narrow_interval_ref.R), the
// censored row that must keep its weight, and the point at which no term can
// be formed, which must fail rather than count as the best value.
#include "lifedata_engine/tails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "lifedata_engine/likelihood.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
constexpr double MV = MissingValue;

struct Value {
  const char* what;
  double got, want;
};

TEST(Tails, AgreeWithRDeepInTheTails) {
  const std::vector<Value> values = {
      {"normal upper -40", LogNormalUpper(-40), 0},
      {"normal upper -5", LogNormalUpper(-5), -2.86651612963764e-07},
      {"normal upper 0", LogNormalUpper(0), -6.93147180559945e-01},
      {"normal upper 8", LogNormalUpper(8), -3.50134371599146e+01},
      {"normal upper 20", LogNormalUpper(20), -2.03917155371097e+02},
      {"normal upper 37", LogNormalUpper(37), -6.89030585576891e+02},
      {"normal upper 38", LogNormalUpper(38), -7.26557216018820e+02},
      {"normal upper 50", LogNormalUpper(50), -1.25483136113942e+03},
      {"normal lower -8", LogNormalLower(-8), -3.50134371599146e+01},
      {"logistic upper -40", LogLogisticUpper(-40), -4.24835425529159e-18},
      {"logistic upper 40", LogLogisticUpper(40), -40},
      {"logistic upper 800", LogLogisticUpper(800), -800},
      {"logistic lower -800", LogLogisticLower(-800), -800},
      {"extreme lower -800", LogExtremeLower(-800), -800},
      {"extreme lower -30", LogExtremeLower(-30), -30},
      {"extreme lower -18", LogExtremeLower(-18), -1.80000000076150e+01},
      {"extreme lower -1", LogExtremeLower(-1), -1.17830709642072e+00},
      {"extreme lower 3", LogExtremeLower(3), -1.89217874881069e-09},
      {"normal (8, 9]", LogNormalInterval(8, 9), -35.0136185934372},
      {"normal (-41, -40]", LogNormalInterval(-41, -40), -804.608442013754},
      {"normal (-1, 2]", LogNormalInterval(-1, 2), -0.200166294324463},
      {"logistic (30, 31]", LogLogisticInterval(30, 31), -30.4586751453872},
      {"extreme (-40, -39]", LogExtremeInterval(-40, -39), -39.4586751453871},
      {"extreme (2, 3]", LogExtremeInterval(2, 3), -7.38905916081726},
  };
  for (const Value& v : values)
    EXPECT_NEAR(v.got, v.want, 1e-13 * std::max(1.0, std::fabs(v.want))) << v.what;
  // An interval whose end does not lie above its start has no mass.
  EXPECT_EQ(LogNormalInterval(2, 2), -INFINITY);
  EXPECT_TRUE(std::isnan(LogLogisticInterval(3, 2)));
}

// Intervals far narrower than the scale, against R (narrow_interval_ref.R):
// the difference of the tails at the two ends kept 6 to 10 digits of such a
// mass (1.5 + 2^-30: a relative error of about 1e-7), which turned a fit's
// differences into noise. Each width is exact in the z's given, so the mass
// from the z's alone and from the row's own width must both hold; an interval
// whose ends round to the same z keeps its mass through its width.
TEST(Tails, NarrowIntervalsFromTheirWidth) {
  struct Case {
    const char* family;
    double z, w, want;
  };
  const Case cases[] = {
      {"normal", 1.5, 9.3132257461547852e-10, -2.283835395070152e+01},
      {"normal", -30, 9.5367431640625e-07, -4.647818678392549e+02},
      {"normal", 0.5, 9.9999999999999995e-21, -4.709564039308559e+01},
      {"logistic", 0.29999999999999999, 7.4505805969238281e-09, -2.012368436461022e+01},
      {"logistic", -40, 0.000244140625, -4.831764409392332e+01},
      {"extreme", -2, 5.9604644775390625e-08, -1.877086759090628e+01},
      {"extreme", 2, 1.52587890625e-05, -1.647945973241016e+01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.z));
    const std::string f = c.family;
    const double ze = c.z + c.w;
    auto width = [&] { return c.w; };
    const double from_width = f == "normal"     ? LogNormalInterval(c.z, ze, width)
                              : f == "logistic" ? LogLogisticInterval(c.z, ze, width)
                                                : LogExtremeInterval(c.z, ze, width);
    EXPECT_NEAR(from_width, c.want, 1e-13 * std::fabs(c.want));
    const double from_z = f == "normal"     ? LogNormalInterval(c.z, ze)
                          : f == "logistic" ? LogLogisticInterval(c.z, ze)
                                            : LogExtremeInterval(c.z, ze);
    if (ze - c.z == c.w)
      EXPECT_NEAR(from_z, c.want, 1e-13 * std::fabs(c.want));
    else
      EXPECT_EQ(from_z, -INFINITY);  // (0.5, 0.5]: nothing to go by
  }
}

// A unit still running 40 standard deviations above the location keeps its
// term, ln(1 - Phi(40)), in every family on that scale; a weight of 0 removes
// a term that can be formed; a time of 0 in a log-time family adds nothing.
TEST(Tails, CensoredRowsFarOutKeepTheirTerm) {
  auto nll = [](const std::string& dist, std::vector<double> p, std::vector<double> sa,
                std::vector<double> ea, std::vector<double> fa) {
    Array<double> P = Array<double>::From(p), SA = Array<double>::From(sa),
                  EA = Array<double>::From(ea), FA = Array<double>::From(fa),
                  hold = Array<double>::Of({MV, MV});
    return NegLogLikelihood(P, SA, EA, FA, dist, hold);
  };
  EXPECT_NEAR(nll("Normal", {0, 1}, {40}, {MV}, {1}), 804.608442013754, 1e-9);
  EXPECT_NEAR(nll("Normal", {0, 1}, {MV}, {-40}, {2}), 2 * 804.608442013754, 1e-9);
  EXPECT_NEAR(nll("Lognormal", {0, 1}, {std::exp(40)}, {MV}, {1}), 804.608442013754, 1e-9);
  EXPECT_NEAR(nll("Logistic", {0, 1}, {800}, {MV}, {1}), 800, 1e-9);
  EXPECT_NEAR(nll("Smallest Extreme Value", {0, 1}, {MV}, {-800}, {1}), 800, 1e-9);
  EXPECT_NEAR(nll("Weibull", {1, 2}, {MV}, {1E-200}, {1}), 400 * std::log(10.0), 1e-9);
  EXPECT_EQ(nll("Normal", {0, 1}, {40, 45}, {MV, MV}, {1, 0}),
            nll("Normal", {0, 1}, {40}, {MV}, {1}));
  // A weight of 0 removes a finite term, but the term is still formed: a
  // unit running at 1E+300, whose survival is 0, fails the evaluation at
  // weight 0 too (it used to be left out).
  EXPECT_EQ(ErrorOf([&] { nll("Normal", {0, 1}, {40, 1E+300}, {MV, MV}, {1, 0}); }), 5);
  EXPECT_EQ(nll("Loglogistic", {0, 1}, {0}, {MV}, {1}), 0);
  // A left-censored row at 0 and an interval ending below its start have no
  // mass: the evaluation fails.
  EXPECT_EQ(ErrorOf([&] { nll("Weibull", {1, 2}, {MV}, {0}, {1}); }), 5);
  EXPECT_EQ(ErrorOf([&] { nll("Normal", {0, 1}, {3}, {2}, {1}); }), 5);
}

// Accelerated-life and regression rows whose every term overflows at the
// point: the evaluation fails; no term is left out to make the sum 0.
TEST(Tails, APointWithoutAnyTermFails) {
  Array<double> SA = Array<double>::Of({3, 5, 12}), EA = Array<double>::Of({3, 5, MV}),
                stress = Array<double>::Of({40, 60, 80}), hold = Array<double>::Of({MV, MV, MV});
  Array<double> P = Array<double>::Of({1, -2000, -40});
  EXPECT_NE(ErrorOf([&] { NegLogLikelihood(P, SA, EA, stress, "Weibull|Linear", hold); }), 0);
  Array<double> Q = Array<double>::Of({1E-300, 1, 1});
  EXPECT_NE(ErrorOf([&] { NegLogLikelihood(Q, SA, EA, stress, "Normal|Linear", hold); }), 0);
  Array<double> XA(1, 3, 1, 3);
  for (long i = 1; i <= 3; ++i) {
    XA(i, 1) = XA(i, 2) = 1;
    XA(i, 3) = stress(i);
  }
  Array<double> R = Array<double>::Of({1, -2000, -40});
  EXPECT_NE(ErrorOf([&] { NegLogLikelihood(R, SA, EA, XA, "LDRWeibull", hold); }), 0);
}

}  // namespace
}  // namespace kovex
