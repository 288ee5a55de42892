// The plain fits in any unit: the same rows in units 1e-18 to 1e18 give the
// unit-1 fit scaled (the location families scale both parameters, the
// log-time families shift the location by ln u, the Weibull and Exponential
// scale their scale and mean), or end in "Cannot Find solution"; never a
// table short of the maximum. Data sets: three intervals with a gap between
// them (the maximum's scale about 1e-4 of the rows' spread), an ordinary
// interval set and exact failures beside running units. References:
// unit_sweep_ref.R (direct maximisation in unit 1).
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

struct Rows {
  std::vector<double> s, e;  // e = MV: running
};

Rows Gap(double d, double u) {
  return {{2 * u, 7 * (1 + d) * u, 7 * (1 + 4 * d) * u}, {7 * u, 7 * (1 + 3 * d) * u, 11 * u}};
}

Rows Scaled(const Rows& r, double u) {
  Rows out = r;
  for (double& v : out.s)
    v *= u;
  for (double& v : out.e)
    if (v != MV) v *= u;
  return out;
}

const Rows kIntervals{{88, 93, 97, 99, 102, 105, 108, 111}, {94, 99, 103, 105, 108, 111, 114, 117}};
const Rows kCensored{{62, 75, 81, 88, 93, 97, 101, 106, 110, 118, 124, 131, 100, 120, 140},
                     {62, 75, 81, 88, 93, 97, 101, 106, 110, 118, 124, 131, MV, MV, MV}};

// ParaAnalysis by maximum likelihood: P, or nothing where the call ended in
// "Cannot Find solution" (any other message or an error fails the test).
std::vector<double> Fit(const std::string& dist, const Rows& r) {
  json request = PlainFitRequest(dist, r.s, r.e);
  CallOutcome o = CallJson("kovex.yReliability", "ParaAnalysis", request);
  EXPECT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
  if (o.status != 0) return {};
  if (!o.response["messages"].empty()) {
    EXPECT_EQ(o.response["messages"], json::array({"Cannot Find solution"}));
    return {};
  }
  return o.response["args"]["P"].get<std::vector<double>>();
}

// P in unit u against the unit-1 reference: the location within `tol`
// scales (and four units in its last place), the scale within `tol` of
// itself.
void ExpectScaled(const std::string& dist, const std::vector<double>& P, double u, double ref1,
                  double ref2, double tol) {
  if (dist == "Exponential") {
    ASSERT_GE(P.size(), 1u);
    EXPECT_NEAR(P[0] / u / ref1, 1, tol);
    return;
  }
  ASSERT_EQ(P.size(), 2u);
  const bool weibull = dist == "Weibull";
  const bool log_location = dist == "Lognormal" || dist == "Loglogistic";
  double m, mref, s, sref;
  if (weibull) {
    m = std::log(P[0] / u);
    mref = std::log(ref1);
    s = 1 / P[1];
    sref = 1 / ref2;
  } else if (log_location) {
    m = P[0] - std::log(u);
    mref = ref1;
    s = P[1];
    sref = ref2;
  } else {
    m = P[0] / u;
    mref = ref1;
    s = P[1] / u;
    sref = ref2;
  }
  const double ulp = std::nextafter(std::fabs(P[0]), INFINITY) - std::fabs(P[0]);
  const double ulp_ref = weibull ? ulp / std::fabs(P[0]) : log_location ? ulp : ulp / u;
  EXPECT_NEAR(m, mref, tol * sref + 4 * ulp_ref);
  EXPECT_NEAR(s / sref, 1, tol);
}

// Before, 7 of the 273 fits were tables far from the maximum with no
// message (the gap set's Normal, Logistic and Smallest Extreme Value in unit
// 1e-15, 1e12 scales off; the interval set's three in 1e-18, 1e14 scales
// off), the censored set's Smallest Extreme Value in 1e-18 was 2.1e-5 scales
// off, and the gap set's three in 1e-18 ended in "Cannot Find solution".
TEST(UnitSweep, EveryUnitGivesTheUnitOneFitScaled) {
  struct Case {
    const char* set;
    const char* dist;
    double ref1, ref2;
  };
  const Case cases[] = {
      {"gap", "Weibull", 7.0024788267909894, 2551.8885280826344},
      {"gap", "Exponential", 6.6648401044371282, 0},
      {"gap", "Smallest Extreme Value", 7.002478853113959, 0.0027436549425435843},
      {"gap", "Normal", 7.0014000000000003, 0.0031372948360806436},
      {"gap", "Logistic", 7.0013999999999994, 0.0019286369159132713},
      {"gap", "Lognormal", 1.9461101151376976, 0.00044809536359877888},
      {"gap", "Loglogistic", 1.9461101169232475, 0.00027546447023836914},
      {"intervals", "Weibull", 106.57971037481268, 17.260395365216869},
      {"intervals", "Exponential", 103.34597292328479, 0},
      {"intervals", "Smallest Extreme Value", 106.75859575954379, 6.0449646786918549},
      {"intervals", "Normal", 103.37396684382347, 6.9937127011101694},
      {"intervals", "Logistic", 103.54874437626205, 4.1543247027777417},
      {"intervals", "Lognormal", 4.6360468019104593, 0.068248340454526726},
      {"intervals", "Loglogistic", 4.6386332980370435, 0.040421763405938609},
      {"censored", "Weibull", 115.49775229190487, 4.938142849060374},
      {"censored", "Exponential", 128.83333333332499, 0},
      {"censored", "Smallest Extreme Value", 117.08942168917675, 21.535745734344932},
      {"censored", "Normal", 106.27362978128021, 24.303705493411101},
      {"censored", "Logistic", 105.90624853112369, 14.395216831158169},
      {"censored", "Lognormal", 4.6464398179343451, 0.24971472459568766},
      {"censored", "Loglogistic", 4.651643576375311, 0.14495291853088413},
  };
  int refused = 0;
  for (const Case& c : cases) {
    for (int k = -18; k <= 18; k += 3) {
      const double u = std::pow(10.0, k);
      SCOPED_TRACE(std::string(c.set) + " " + c.dist + " unit 1e" + std::to_string(k));
      const std::string set = c.set;
      const Rows rows = set == "gap"         ? Gap(1e-4, u)
                        : set == "intervals" ? Scaled(kIntervals, u)
                                             : Scaled(kCensored, u);
      std::vector<double> P = Fit(c.dist, rows);
      if (P.empty()) {
        ++refused;
        continue;
      }
      ExpectScaled(c.dist, P, u, c.ref1, c.ref2, 1e-6);
    }
  }
  // Each of these sets has an estimate, and every unit reaches it.
  EXPECT_EQ(refused, 0);
}

// The gap set where the maximum's scale is 1e-8 to 1e-13 of the times: the
// fit in units of D = 7ud from 7u (the rows as formed here, rounded).
// Before: Normal in unit 1e-6 at d = 1e-10 gave (7.0036e-06, 4.2e-07), 6e8
// scales wide, with no message; in unit 1 the same. A refusal is allowed; a
// table short of the maximum is not.
TEST(UnitSweep, GapFarBelowTheTimes) {
  struct Case {
    const char* dist;
    double u, d, zref, sref;
  };
  const Case cases[] = {
      {"Normal", 1e-06, 1e-10, 2.0000000345152049, 4.4818503581525908},
      {"Normal", 1, 1e-10, 2.0000001654810933, 4.4818501366594861},
      {"Logistic", 1e-09, 1e-08, 1.9999999970915625, 2.7551955904326553},
      {"Smallest Extreme Value", 1e-07, 1e-08, 3.5412187343152151, 3.9195070608750413},
      {"Smallest Extreme Value", 1e-09, 1e-09, 3.5412187378962496, 3.9195070648381654},
      // The narrow interval 4.6e-13 of the scale wide at the point it stopped
      // (sigma 3.05e9, with no message): its mass was lost in the rounding
      // of its two tails.
      {"Normal", 1e+09, 1e-13, 1.999991280692315, 4.4818302265152594},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dist) + " " + std::to_string(c.u) + " " + std::to_string(c.d));
    std::vector<double> P = Fit(c.dist, Gap(c.d, c.u));
    if (P.empty()) continue;
    ASSERT_EQ(P.size(), 2u);
    const double D = 7 * c.u * c.d;
    const double ulp = std::nextafter(P[0], INFINITY) - P[0];
    EXPECT_NEAR((P[0] - 7 * c.u) / D, c.zref, 1e-5 * c.sref + 4 * ulp / D);
    EXPECT_NEAR(P[1] / D / c.sref, 1, 1e-5);
  }
}

}  // namespace
}  // namespace kovex
