// Exact rows about a line with a tiny scatter beside one unit found failed
// at an inspection far out, through `kovex call`: the late unit says nothing
// of the others (its term is 0 at the maximum), so every inspection time
// gives the fit of the exact rows. The fit's time origin once sat among the
// ends of all rows, far from the exact ones, and the rounding of y - origin
// took their scatter: tables short of the maximum or "Cannot Find solution".
// Expected numbers from far_end_ref.R (least squares on the exact rows).
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/host.h"
#include "server/json_bridge.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
constexpr double MV = 1E+99;

double Scatter(int i) {
  return ((i * 37) % 101) / 101.0 - 0.5;
}  // as in far_end_ref.R

struct Case {
  std::string member, dist;
  std::vector<double> p;   // the scale, intercept and slope
  // The standard errors of intercept and slope; none for the lognormal,
  // whose ln t keep only some 1e-6 of the scale in their rounding: its
  // differenced information matrix is 1 to 11 % off with or without the late
  // unit, a fault of its own.
  std::vector<double> se;
};

// 20 exact rows y = a0 + a1 x + D scatter (ln t for the lognormal; LDROutput
// x = i, ALTOutput the stress 1 + i mod 3) and a unit at row 1's x found
// failed before T.
json Request(const Case& c, double T) {
  const bool log = c.dist == "Lognormal";
  const double a0 = log ? 1 : 1000, a1 = log ? 0.01 : 0.5, D = log ? 1e-9 : 3e-6;
  const bool ldr = c.member == "LDROutput";
  json sa = json::array(), ea = json::array(), x = json::array();
  for (int i = 1; i <= 21; ++i) {
    const int k = i <= 20 ? i : 1;
    const double xi = ldr ? k : 1 + k % 3;
    const double y = a0 + a1 * xi + D * Scatter(k);
    const double t = log ? std::exp(y) : y;
    sa.push_back(i <= 20 ? t : MV);
    ea.push_back(i <= 20 ? t : T);
    x.push_back(xi);
  }
  json r = {{"SA", sa}, {"EA", ea}, {"CLevel", "0.95"}, {"pMtd", "Median rank"},
            {"estimate", "Maximum likelihood"}};
  if (ldr) {
    json XA = json::array();
    for (const json& v : x)
      XA.push_back({1, 1, v});
    r["FA"] = std::vector<double>(21, 1);
    r["XA"] = XA;
    r["XALabel"] = {"w", "c", "x"};
    r["Distribution"] = c.dist;
    r["hold"] = {MV, MV};
  } else {
    r["FA"] = std::vector<double>(21, 1);
    r["AA"] = x;
    r["dist"] = c.dist;
    r["accf"] = "Linear";
    r["Percent"] = {10, 50};
    r["relpercent"] = {50};
    r["hold"] = {MV, MV, MV};
  }
  return r;
}

// The call writes its tables without a message or warning and matches the
// exact rows' least squares: the scale to 1e-5 (the lognormal's ln t keep
// some 1e-6 of it in their rounding), the coefficients to 1e-3 of the scale,
// the standard errors (where given) to 1e-3.
void ExpectFit(const Case& c, double T) {
  const std::string what = c.member + " " + c.dist + " T = " + std::to_string(T);
  CallOutcome out = CallJson("kovex.yReliability", c.member, Request(c, T));
  ASSERT_EQ(out.status, 0) << what << "\n" << out.response.dump();
  EXPECT_TRUE(out.response.value("messages", json::array()).empty())
      << what << ": " << out.response["messages"];
  EXPECT_TRUE(out.response.value("warnings", json::array()).empty())
      << what << ": " << out.response["warnings"];
  const json& reg = out.response["args"]["regtable"];
  ASSERT_TRUE(reg.is_array() && reg.size() >= 3) << what;
  EXPECT_NEAR(reg[0][0].get<double>(), c.p[0], 1e-5 * c.p[0]) << what;
  for (size_t k = 1; k <= 2; ++k)
    EXPECT_NEAR(reg[k][0].get<double>(), c.p[k], 1e-3 * c.p[0]) << what << " " << k;
  for (size_t k = 1; k <= c.se.size(); ++k)
    EXPECT_NEAR(reg[k][1].get<double>(), c.se[k - 1], 1e-3 * c.se[k - 1]) << what << " " << k;
}

TEST(FarEnd, ExactRowsBesideALateInspection) {
  EchoMessages(false);
  const std::vector<Case> cases = {
      {"LDROutput", "Normal", {8.41119010588025e-07, 999.999999842105, 0.500000014047495},
       {3.90726e-07, 3.26172e-08}},
      {"LDROutput", "Lognormal", {2.80372997486776e-10, 0.999999999947369, 0.0100000000046825},
       {}},
      {"ALTOutput", "Normal", {8.36752683166387e-07, 999.99999968938, 0.500000146450564},
       {5.12074e-07, 2.32521e-07}},
      {"ALTOutput", "Lognormal", {2.78917577857483e-10, 0.99999999989646, 0.0100000000488168},
       {}},
  };
  // Before, LDROutput Normal: standard errors 20 % off at T = 1e4, the scale
  // 8.41094e-7 at 1e6 and 6.79e-6 at 1e8, "Cannot Find solution" at 1e12;
  // Lognormal: "Cannot Find solution" at 1e6, the scale 1e-5 off at 1e8 and
  // 1e12; ALTOutput Normal: a standard error 1.7e-3 off at 1e6, "Cannot Find
  // solution" at 1e8 and 1e12.
  for (const Case& c : cases)
    for (double T : {1e4, 1e6, 1e8, 1e12})
      ExpectFit(c, T);
}

}  // namespace
}  // namespace kovex
