// The t tests' power near 1 against the exact noncentral t (expected numbers:
// t_power_tails_ref.R, the distribution integrated over its normal part).
// Where both beta complements at the series' start index lay within 1e-10 of
// 1, the lower tail came out as Phi(-delta), without the terms of the lower
// indices that carry it: one-sample, n 120, d 0.5 gave 0.99999998 for
// 0.99992792, two-sample, n 50, d 1.2 gave 1.0 for 0.99996560, and the size
// searches stopped short of their targets (117 for 124, 49 for 55).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/array.h"
#include "power/yPASS.h"
#include "power/yPASS_seam.h"
#include "tests/case_requests.h"

namespace kovex {
namespace {

constexpr const char* kFolder = "exact";

// The power of one row through the method, sigma 1, alpha 0.05.
double Power(yPASS& pass, int samples, const std::string& type, double n, double d) {
  Array<double> r;
  const std::string size = std::to_string(static_cast<long>(n)), diff = std::to_string(d);
  if (samples == 1)
    pass.PASSOneTOutput("3", size, diff, "", 1, type, 0.05, r);
  else
    pass.PASSTwoTOutput("3", size, diff, "", 1, type, 0.05, r);
  return r(1, 3);
}

// One- and two-sample powers in every direction, noncentralities up to 40 and
// powers to 1 - 1e-12 (both directions of a "Not equals" test summed). A
// power above 0.999 is its lower tail summed as such; below, the series
// stands, which leaves up to 6.6e-7 at delta 40 (0.99810825 for 0.99810890
// at n 2, d 28, "Not equals") and 1.2e-8 at delta 5.
TEST(TPowerTails, PowersNearOneAreTheExactNoncentralT) {
  yPASS pass;
  const struct {
    int samples;
    const char* type;
    double n, d, power;
  } rows[] = {
      {1, "Greater than", 120, 0.5, 0.99992792334374303},
      {1, "Greater than", 115, 0.5, 0.99988561068942439},
      {1, "Greater than", 55, 1.2, 0.99999999999952927},
      {1, "Greater than", 10, 3, 0.99999999999847067},
      {1, "Greater than", 2, 28, 0.99999999941525497},
      {1, "Greater than", 400, 0.36, 0.99999998512402932},
      {1, "Less than", 124, -0.5, 0.99995028800543728},
      {1, "Less than", 60, -1.1, 0.99999999999376776},
      {1, "Less than", 1000, -0.21, 0.99999970032497953},
      {1, "Less than", 3, -23, 1},
      {1, "Not equals", 120, 0.5, 0.99974228342877336},
      {1, "Not equals", 55, -1.2, 0.99999999999375766},
      {1, "Not equals", 200, 0.55, 0.99999999627163894},
      {1, "Not equals", 40, 0.3, 0.45652211270613569},
      {2, "Greater than", 50, 1.2, 0.99999195373918848},
      {2, "Greater than", 10, 4, 0.99999999999782974},
      {2, "Greater than", 200, 0.55, 0.99993991310400399},
      {2, "Greater than", 3, 0.8, 0.20501562760092298},
      {2, "Less than", 55, -1.2, 0.99999796794833029},
      {2, "Less than", 2, -28, 1},
      {2, "Less than", 10, -3, 0.99999917036778529},
      {2, "Greater than", 2, 40, 1},
      {1, "Greater than", 4, 20, 1},
      {2, "Not equals", 3, -30, 1},
      {1, "Less than", 2, -20, 0.99999033944516291},
      {2, "Not equals", 50, 1.2, 0.99996560121701161},
      {2, "Not equals", 54, -1.2, 0.99998768401442173},
      {2, "Not equals", 10, 4, 0.99999999994436706},
      {2, "Not equals", 400, 0.36, 0.99911118404127242},
      {2, "Not equals", 1000, -0.21, 0.99686693972564622},
  };
  for (const auto& r : rows)
    EXPECT_NEAR(Power(pass, r.samples, r.type, r.n, r.d), r.power, 1e-7)
        << r.samples << " sample, " << r.type << ", n " << r.n << ", d " << r.d;
}

// The tails themselves where the complements saturate, on either side of 0
// and with either sign of delta: a lower tail to its own last digits, and at
// t < 0 the upper tail at -t with -delta, Phi(-delta) less the sum, to the
// rounding of those two (1e-18 where they are 2e-8).
TEST(TPowerTails, SaturatedTailsHoldTheirDigits) {
  yPASS pass;
  const struct {
    double t, df, delta, cdf, tolerance;
  } cases[] = {
      {1.6577589, 119, 5.4772256, 7.2076534979818901e-05, 1e-14},
      {-1.6577589, 119, 5.4772256, 6.6370814051535267e-13, 1e-18},
      {1, 30, 5, 3.5203124026423383e-05, 1e-14},
      {0.5, 10, 5, 3.6609533341245864e-06, 1e-15},
      {2, 5, 12, 1.810369311316056e-16, 1e-24},
      {1, 100, -5, 0.99999999890297286, 1e-15},
      {-1, 100, 5, 1.0970270667663114e-09, 1e-18},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(yPASSProbe::NonCentralTCdf(pass, c.t, c.df, c.delta), c.cdf, c.tolerance)
        << c.t << " " << c.df << " " << c.delta;
}

// The size searches: the first size whose power reaches the target, where
// one less does not.
TEST(TPowerTails, SizesReachTheirTargetWhereOneLessDoesNot) {
  yPASS pass;
  const struct {
    int samples;
    const char* type;
    double d, target, n;
  } rows[] = {
      {1, "Greater than", 0.5, 0.99995, 124},
      {2, "Not equals", 1.2, 0.99999, 55},
  };
  for (const auto& r : rows) {
    Array<double> out;
    const std::string diff = std::to_string(r.d), target = std::to_string(r.target);
    if (r.samples == 1)
      pass.PASSOneTOutput("1", "", diff, target, 1, r.type, 0.05, out);
    else
      pass.PASSTwoTOutput("1", "", diff, target, 1, r.type, 0.05, out);
    EXPECT_EQ(out(1, 2), r.n) << r.samples << " sample, " << r.type << ", d " << r.d;
    EXPECT_GE(out(1, 4), r.target);
    EXPECT_EQ(out(1, 4), Power(pass, r.samples, r.type, r.n, r.d));
    EXPECT_LT(Power(pass, r.samples, r.type, r.n - 1, r.d), r.target);
  }
}

// The kept requests, against their README's references.
TEST(TPowerTails, KeptRequests) {
  const struct {
    const char* file;
    const char* result;
    int column;
    double want, tolerance;
  } cases[] = {
      {"t-power-one-sample-n-120.PASSOneTOutput.json", "PASSOneTValue", 2, 0.99992792334374297,
       1e-7},
      {"t-power-two-sample-n-50.PASSTwoTOutput.json", "PASSTwoTValue", 2, 0.99996560121701160,
       1e-7},
      {"t-size-one-sample-power-0.99995.PASSOneTOutput.json", "PASSOneTValue", 1, 124, 0},
      {"t-size-two-sample-power-0.99999.PASSTwoTOutput.json", "PASSTwoTValue", 1, 55, 0},
  };
  for (const auto& c : cases) {
    const testing::CaseAnswer a = testing::RunCase("kovex.yPASS", kFolder, c.file);
    ASSERT_EQ(a.status, 0) << c.file << ": " << a.answer.dump().substr(0, 300);
    const auto& row = a.answer["args"][c.result][0];
    EXPECT_NEAR(row[c.column].get<double>(), c.want, c.tolerance) << c.file;
  }
}

}  // namespace
}  // namespace kovex
