// The residual analyses of exact rows about a line with a tiny scatter
// beside one unit found failed far out, through `kovex call`. In the
// extreme-value families that unit's Cox-Snell residual, e^z with z near
// 1e18, lies beyond the range of a double; it once failed the residual sets
// with 6, and both residual analyses gave up beside a model at its maximum.
//
// At the maximum of a location-scale model with a constant, the score
// equations make the extreme-value fit of the standardized residuals
// location 0 and scale 1, and the exponential fit of the Cox-Snell residuals
// mean 1 (the far unit's term is 0 in both): that is the reference, to the
// model's own accuracy.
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

// 20 exact rows y = a0 + a1 x + D s(k), s(k) = ((k p) mod 101) / 101 - 0.5
// (y = ln t for the Weibull; LDROutput x = k, ALTOutput the stress
// 1 + k mod 3), and a unit at row 1's x found failed before T.
json Request(const std::string& member, const std::string& dist, double D, int p, double T) {
  const bool log = dist == "Weibull";
  const double a0 = log ? std::log(1000.0) : 1000, a1 = log ? 0.01 : 0.5;
  const bool ldr = member == "LDROutput";
  json sa = json::array(), ea = json::array(), x = json::array();
  for (int i = 1; i <= 21; ++i) {
    const int k = i <= 20 ? i : 1;
    const double xi = ldr ? k : 1 + k % 3;
    const double y = a0 + a1 * xi + D * (((k * p) % 101) / 101.0 - 0.5);
    const double t = log ? std::exp(y) : y;
    sa.push_back(i <= 20 ? t : MV);
    ea.push_back(i <= 20 ? t : T);
    x.push_back(xi);
  }
  json r = {{"SA", sa},
            {"EA", ea},
            {"FA", std::vector<double>(21, 1)},
            {"CLevel", "0.95"},
            {"pMtd", "Median rank"},
            {"estimate", "Maximum likelihood"}};
  if (ldr) {
    json XA = json::array();
    for (const json& v : x)
      XA.push_back({1, 1, v});
    r["XA"] = XA;
    r["XALabel"] = {"w", "c", "x"};
    r["Distribution"] = dist;
    r["hold"] = {MV, MV};
  } else {
    r["AA"] = x;
    r["dist"] = dist;
    r["accf"] = "Linear";
    r["Percent"] = {10, 50};
    r["relpercent"] = {50};
    r["hold"] = {MV, MV, MV};
  }
  return r;
}

bool Mentions(const json& warnings, const std::string& words) {
  for (const json& w : warnings)
    if (w.get<std::string>().find(words) != std::string::npos) return true;
  return false;
}

struct Case {
  std::string dist;
  double D;
};

const std::vector<Case> kCases = {{"Smallest Extreme Value", 3e-6},
                                  {"Smallest Extreme Value", 3e-8},
                                  {"Weibull", 1e-7},
                                  {"Weibull", 1e-9}};

// Both analyses keep the late unit left-censored in the residual sets: both
// residual analyses are fitted. Before, every ALTOutput call here wrote
// neither summary ("the residual analysis failed with error 6"); LDROutput
// entered the unit as an exact row at the residuals of its end, a Cox-Snell
// residual beyond any double, so its Cox-Snell analysis gave up (one message
// and the warning "the analysis of the Cox-Snell residuals found no
// solution"), its standardized one fitted.
TEST(FarEndResiduals, BothAnalysesFitBothResidualSets) {
  EchoMessages(false);
  for (const char* member : {"ALTOutput", "LDROutput"})
    for (const Case& c : kCases)
      for (int p : {37, 53, 71})
        for (double T : {1e6, 1e12}) {
          const std::string what = std::string(member) + " " + c.dist + " D " +
                                   std::to_string(c.D) + " p " + std::to_string(p) + " T " +
                                   std::to_string(T);
          CallOutcome out =
              CallJson("kovex.yReliability", member, Request(member, c.dist, c.D, p, T));
          ASSERT_EQ(out.status, 0) << what << "\n" << out.response.dump();
          EXPECT_TRUE(out.response.value("messages", json::array()).empty()) << what;
          const json warnings = out.response.value("warnings", json::array());
          EXPECT_FALSE(Mentions(warnings, "residual")) << what << ": " << warnings;
          const json& args = out.response["args"];
          ASSERT_TRUE(args["regtable"].is_array()) << what;
          const json& rs = args["SResitable"];
          const json& cs = args["CSResitable"];
          ASSERT_TRUE(rs.is_array() && rs.size() >= 2 && cs.is_array() && cs.size() >= 2) << what;
          EXPECT_NEAR(rs[0].get<double>(), 0, 1e-4) << what;
          EXPECT_NEAR(rs[1].get<double>(), 1, 1e-4) << what;
          EXPECT_NEAR(cs[0].get<double>(), 1, 1e-4) << what;
        }
}

}  // namespace
}  // namespace kovex
