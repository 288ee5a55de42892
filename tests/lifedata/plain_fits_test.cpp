// Plain maximum-likelihood fits through ParaAnalysis where the minimiser
// alone falls short: an Exponential beside an interval or left-censored row
// with a failure at 1E+99, Weibull rows so close together that the shape
// exceeds 1E4 (in any unit), and a row of weight 0 below time 0. Each has an
// estimate, reported at the maximum (to 1E-6 of the scale) without a
// message. References: plain_fits_ref.R.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"
#include "tests/lifedata/plain_fit_request.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
constexpr double MV = MissingValue;

const std::vector<double> kAmlStart = {9, 13, 13, 18, 23, 28, 31, 34, 45, 48, 161};
const std::vector<double> kAmlEnd = {9, 13, MV, 18, 23, MV, 31, 34, MV, 48, MV};

// The call's outcome: P, the messages and the warnings.
struct Outcome {
  std::vector<double> P;
  json messages, warnings;
};

Outcome Fit(const std::string& dist, std::vector<double> SA, std::vector<double> EA,
            std::vector<double> FA = {}) {
  json request = PlainFitRequest(dist, SA, EA);
  if (!FA.empty()) request["FA0"] = FA;
  CallOutcome o = CallJson("kovex.yReliability", "ParaAnalysis", request);
  EXPECT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
  Outcome out;
  out.messages = o.response["messages"];
  out.warnings = o.response.contains("warnings") ? o.response["warnings"] : json::array();
  if (o.status == 0) out.P = o.response["args"]["P"].get<std::vector<double>>();
  return out;
}

std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Before: the minimiser stopped where the failure at 1E+99 left it, θ =
// 7.4e59 (interval row) with no message; the closed form covered exact and
// running rows only.
TEST(PlainFits, ExponentialBesideCensoredRowsAndAFailureAt1E99) {
  struct Case {
    const char* what;
    std::vector<double> s, e;
    double theta;  // plain_fits_ref.R
  };
  const Case cases[] = {
      {"(20, 30]", {MV, 20}, {MV, 30}, 1.1111111111111111e+98},
      {"failed before 30", {MV, MV}, {MV, 30}, 1.1111111111111111e+98},
      {"5E+98, (20, 30], (40, 3E+98]", {MV, 5e98, 20, 40}, {MV, 5e98, 30, 3e98},
       1.4561873579777740e+98},
      // The closed form, as before: exact and running rows only.
      {"none", {MV}, {MV}, 1.25e98},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome o = Fit("Exponential", Join(kAmlStart, c.s), Join(kAmlEnd, c.e));
    EXPECT_TRUE(o.messages.empty()) << o.messages.dump();
    ASSERT_EQ(o.P.size(), 1u);
    EXPECT_NEAR(o.P[0] / c.theta, 1, 1E-8);
  }
}

// A weight of 0 removes a term that can be formed: the Exponential's failure
// or running unit at -5 leaves the fit of aml (total time over failures,
// 423/7). Before: the row scan read it as a time below 0 and the call ended
// in "Cannot Find solution" with a warning naming it. A weight of 1, and a
// model whose term at -5 cannot be formed (the Weibull takes ln t), still
// end in the message.
TEST(PlainFits, RowOfWeightZeroBelowTimeZero) {
  struct Case {
    const char* dist;
    double s, e, w;
    bool refused;
  };
  const Case cases[] = {
      {"Exponential", -5, -5, 0, false},
      {"Exponential", -5, MV, 0, false},
      {"Exponential", -5, -5, 1, true},
      {"Weibull", -5, -5, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dist) + " " + std::to_string(c.e) + " weight " +
                 std::to_string(c.w));
    std::vector<double> FA(kAmlStart.size(), 1);
    FA.push_back(c.w);
    Outcome o = Fit(c.dist, Join(kAmlStart, {c.s}), Join(kAmlEnd, {c.e}), FA);
    if (c.refused) {
      EXPECT_EQ(o.messages, json::array({"Cannot Find solution"}));
      continue;
    }
    EXPECT_TRUE(o.messages.empty()) << o.messages.dump();
    EXPECT_TRUE(o.warnings.empty()) << o.warnings.dump();
    ASSERT_EQ(o.P.size(), 1u);
    EXPECT_NEAR(o.P[0] / (423.0 / 7), 1, 1E-7);
  }
}

// Four exact rows base * (1 + k sp + (k^2 mod 3) 0.3 sp), k = 0..3, in units
// 1e-12 to 1e12: shapes 1.08e5 to 1.08e8. Before: 7 of these 400 calls
// ended in "Cannot Find solution" (the first trial moved the scale by its
// own size, every term overflowed, and so did each retry from 0.9 times the
// start), and fits stood up to 5.5e-5 of the scale off the maximum, passed
// as rounding noise.
TEST(PlainFits, WeibullOfLargeShapesInAnyUnit) {
  struct Case {
    double sp, base, eta, shape;  // plain_fits_ref.R, unit 1
  };
  const Case cases[] = {
      {1e-05, 1, 1.0000219180319325, 108457.11323555886},
      {1e-05, 2.5, 2.5000547950798309, 108457.11323575796},
      {1e-05, 5, 5.0001095901596617, 108457.11323575796},
      {1e-05, 7.3, 7.300160001633107, 108457.11323583682},
      {1e-06, 1, 1.0000021918073061, 1084553.9911054547},
      {1e-06, 2.5, 2.5000054795182653, 1084553.9911604975},
      {1e-06, 5, 5.0000109590365307, 1084553.9911604975},
      {1e-06, 7.3, 7.3000160001933345, 1084553.9910881484},
      {1e-07, 1, 1.0000002191807718, 10845522.774119286},
      {1e-07, 2.5, 2.5000005479519292, 10845522.773762029},
      {1e-07, 5, 5.0000010959038583, 10845522.773762029},
      {1e-07, 7.3, 7.3000016000196339, 10845522.770636279},
      {1e-08, 1, 1.0000000219180776, 108455210.33788069},
      {1e-08, 2.5, 2.5000000547951942, 108455210.65347208},
      {1e-08, 5, 5.0000001095903883, 108455210.65347208},
      {1e-08, 7.3, 7.3000001600019662, 108455210.30749387},
  };
  for (const Case& c : cases) {
    for (int e = -12; e <= 12; ++e) {
      const double u = std::pow(10.0, e);
      SCOPED_TRACE("sp " + std::to_string(c.sp) + " base " + std::to_string(c.base) + " unit 1e" +
                   std::to_string(e));
      std::vector<double> t;
      for (int k = 0; k < 4; ++k)
        t.push_back(c.base * (1 + k * c.sp + (k * k % 3) * 0.3 * c.sp) * u);
      Outcome o = Fit("Weibull", t, t);
      EXPECT_TRUE(o.messages.empty()) << o.messages.dump();
      ASSERT_EQ(o.P.size(), 2u);
      // ln eta in units of the scale 1/shape, and the shape, to 1E-6; the
      // rows rounded in unit u move the maximum by about 1e-16 / sp.
      const double tol = 1E-6 + 4E-16 / c.sp;
      EXPECT_NEAR(std::log(o.P[0] / (c.eta * u)) * c.shape, 0, tol);
      EXPECT_NEAR(o.P[1] / c.shape, 1, tol);
    }
  }
}

// Running at 10, failed before 20, failed at 20.00002: shape 1.29e6. Before:
// 1289673.708, 9.5e-6 of the scale short (its Newton step passed as rounding
// noise), 6.0e-11 below the maximum in 50-digit log-likelihood.
TEST(PlainFits, WeibullAtTheMaximumBesideACensoredEnd) {
  Outcome o = Fit("Weibull", {10, MV, 20.00002}, {MV, 20, 20.00002});
  EXPECT_TRUE(o.messages.empty()) << o.messages.dump();
  ASSERT_EQ(o.P.size(), 2u);
  const double eta = 20.000011098052781, shape = 1289661.4280092146;  // plain_fits_ref.R
  EXPECT_NEAR(std::log(o.P[0] / eta) * shape, 0, 1E-6);
  EXPECT_NEAR(o.P[1] / shape, 1, 1E-6);  // was 1289673.7082874794
}

}  // namespace
}  // namespace kovex
