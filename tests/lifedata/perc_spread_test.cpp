// The standard deviation row of the characteristics table for narrow and
// ordinary distributions, against the moments worked out in 50 digits: the
// estimate, and its standard error by the table's forward differences (the
// same perturbed parameters) and by exact derivatives.
#include <gtest/gtest.h>

#include <boost/math/special_functions/gamma.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "lifedata/perc_spread.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {
namespace {

using Big = boost::multiprecision::cpp_bin_float_50;
using BigSD = std::function<Big(const Big&, const Big&)>;

Big G(const Big& x) { return boost::math::tgamma(x); }

Big Weibull(const Big& eta, const Big& k) {
  return eta * sqrt(G(1 + 2 / k) - G(1 + 1 / k) * G(1 + 1 / k));
}
Big Lognormal(const Big& mu, const Big& s) { return sqrt(exp(2 * mu + s * s) * (exp(s * s) - 1)); }
Big Loglogistic(const Big& mu, const Big& b) {
  Big g1 = G(1 + b) * G(1 - b);
  return exp(mu) * sqrt(G(1 + 2 * b) * G(1 - 2 * b) - g1 * g1);
}

struct Case {
  std::string dist;
  double p1, p2, v1, v2, c12;
};

double DeltaSE(const Big& d1, const Big& d2, const Case& c) {
  Big s = d1 * d1 * c.v1 + 2 * d1 * d2 * c.c12 + d2 * d2 * c.v2;
  return static_cast<double>(sqrt(s));
}

TEST(PercSpread, StandardDeviationOfNarrowAndOrdinaryDistributions) {
  const std::vector<Case> cases = {
      // A Weibull shape of 1.18e7: times known to about 1e-7 of 1000.
      {"Weibull", 1000, 1.18e7, 1e-8, 1.4e10, 1e-3},
      {"Weibull", 5, 4000, 1e-4, 1e4, 0.01},
      {"Weibull", 100, 4.5, 25, 0.04, 0.1},
      {"Weibull", 100, 2, 25, 0.04, 0.1},
      {"Weibull", 3, 0.3, 0.01, 1e-4, 1e-5},
      {"Lognormal", std::log(1000), 4.2e-8, 1e-16, 1e-18, 0},
      {"Lognormal", 2, 0.5, 0.01, 0.004, 0.001},
      {"Lognormal", -3, 4, 0.01, 0.004, 0.001},
      {"Loglogistic", 7, 1e-7, 1e-14, 1e-16, 0},
      {"Loglogistic", 2, 0.05, 0.01, 1e-4, 1e-5},
      {"Loglogistic", 2, 0.3, 0.01, 1e-4, 1e-5},
      {"Loglogistic", 2, 0.45, 0.01, 1e-4, 1e-5},
  };
  const double h = std::sqrt(std::sqrt(5E-16));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dist + " " + std::to_string(c.p1) + " " + std::to_string(c.p2));
    BigSD sd = c.dist == "Weibull" ? BigSD(Weibull) : c.dist == "Lognormal" ? BigSD(Lognormal)
                                                                            : BigSD(Loglogistic);
    Big e = sd(c.p1, c.p2);
    // The table's scheme on the same doubles.
    double a1 = (1 + h) * c.p1, b2 = (1 + h) * c.p2;
    Big f1 = (sd(a1, c.p2) - e) / (Big(a1) - c.p1), f2 = (sd(c.p1, b2) - e) / (Big(b2) - c.p2);
    // Exact derivatives by a central difference in 50 digits.
    Big t1 = Big(c.p1) * 1e-20, t2 = Big(c.p2) * 1e-20;
    Big x1 = (sd(c.p1 + t1, c.p2) - sd(c.p1 - t1, c.p2)) / (2 * t1);
    Big x2 = (sd(c.p1, c.p2 + t2) - sd(c.p1, c.p2 - t2)) / (2 * t2);

    Array<double> pc = Array<double>::Of({50}), PM, PMM;
    Array<std::string> PMS;
    yReliability r;
    r.PercMTTF(0.95, c.dist, pc, c.p1, c.p2, c.v1, c.v2, c.c12, PM, PMS, PMM);
    const double want = static_cast<double>(e);
    EXPECT_NEAR(PMM(2, 1), want, 4e-15 * want);
    const double fd = DeltaSE(f1, f2, c), exact = DeltaSE(x1, x2, c);
    EXPECT_NEAR(PMM(2, 2), fd, 1e-9 * fd);
    // The forward differences' own error, of the order of h times the
    // relative curvature (2e-3 at a lognormal sigma of 4).
    EXPECT_NEAR(PMM(2, 2), exact, 5e-3 * exact);
  }
}

TEST(PercSpread, OutsideTheRangeOfTheMoment) {
  Array<double> pc = Array<double>::Of({50}), PM, PMM;
  Array<std::string> PMS;
  yReliability r;
  // The loglogistic has no standard deviation from a scale of 1/2 on.
  for (double b : {0.5, 0.7}) {
    r.PercMTTF(0.95, "Loglogistic", pc, 2, b, 0.01, 1e-4, 0, PM, PMS, PMM);
    EXPECT_EQ(PMM(2, 1), MissingValue) << b;
    EXPECT_EQ(PMM(2, 2), MissingValue) << b;
  }
  // A lognormal standard deviation beyond a double stays missing.
  r.PercMTTF(0.95, "Lognormal", pc, 1, 27, 0.01, 1e-4, 0, PM, PMS, PMM);
  EXPECT_EQ(PMM(2, 1), MissingValue);
  EXPECT_NE(PMM(1, 1), MissingValue);
  // Scale 0: a point mass.
  EXPECT_EQ(perc::LognormalSD(3, 0), 0);
  EXPECT_EQ(perc::LoglogisticSD(3, 0), 0);
}

}  // namespace
}  // namespace kovex
