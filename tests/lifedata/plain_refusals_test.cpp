// Plain fits through ParaAnalysis that have an estimate and must report it:
// current-status rows at close inspection times or in a large unit, a held
// scale beside a unit running far out, and a row of weight 0 whose term is
// formed. Also the hint of a count column that holds no count. References:
// plain_refusals_ref.R.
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

struct Outcome {
  int status = 0;
  std::vector<double> P;
  json messages, warnings, response;
};

Outcome Call(const json& request) {
  CallOutcome o = CallJson("kovex.yReliability", "ParaAnalysis", request);
  Outcome out;
  out.status = o.status;
  out.response = o.response;
  out.messages = o.response.contains("messages") ? o.response["messages"] : json::array();
  out.warnings = o.response.contains("warnings") ? o.response["warnings"] : json::array();
  if (o.status == 0) out.P = o.response["args"]["P"].get<std::vector<double>>();
  return out;
}

// Failures at 1 and 1.001, a unit running at 1e4, the scale held at 2: the
// score in the location gives mu = 2 ln(sum of e^(t/2) / 2) = 1e4 - 2 ln 2.
// Before: "Cannot Find solution", and P written beside it with the scale
// 2.2.
TEST(PlainRefusals, HeldScaleBesideAUnitRunningFarOut) {
  json request = PlainFitRequest("Smallest Extreme Value", {1, 1.001, 1e4}, {1, 1.001, MV});
  request["hold"] = {MV, 2};
  Outcome o = Call(request);
  ASSERT_EQ(o.status, 0);
  EXPECT_TRUE(o.messages.empty()) << o.messages.dump();
  ASSERT_EQ(o.P.size(), 2u);
  EXPECT_NEAR(o.P[0], 1e4 - 2 * std::log(2.0), 1E-9 * 1e4);
  EXPECT_EQ(o.P[1], 2);
}

// aml (11 rows) beside the interval (-5, 10] of weight 0: its mass
// e^(5/theta) - e^(-10/theta) is formed, so the weight removes it and the
// fit is that of aml, 423/7. Weight 1 still names the row and refuses.
TEST(PlainRefusals, ExponentialIntervalFromBelowZeroOfWeightZero) {
  const std::vector<double> SA = {9, 13, 13, 18, 23, 28, 31, 34, 45, 48, 161, -5};
  const std::vector<double> EA = {9, 13, MV, 18, 23, MV, 31, 34, MV, 48, MV, 10};
  for (double w : {0.0, 1.0}) {
    SCOPED_TRACE("weight " + std::to_string(w));
    json request = PlainFitRequest("Exponential", SA, EA);
    std::vector<double> FA(SA.size(), 1);
    FA.back() = w;
    request["FA0"] = FA;
    Outcome o = Call(request);
    ASSERT_EQ(o.status, 0);
    if (w == 1) {
      EXPECT_EQ(o.messages, json::array({"Cannot Find solution"}));
      EXPECT_EQ(o.warnings,
                json::array({"row 12 cannot be read: an interval from -5, a time below 0"}));
      continue;
    }
    EXPECT_TRUE(o.messages.empty()) << o.messages.dump();
    EXPECT_TRUE(o.warnings.empty()) << o.warnings.dump();
    ASSERT_EQ(o.P.size(), 1u);
    EXPECT_NEAR(o.P[0] / (423.0 / 7), 1, 1E-7);
  }
}

// A count column entry that is no count fails with 5, naming the column and
// the row.
TEST(PlainRefusals, NegativeCountNamesItsRow) {
  json request = PlainFitRequest("Weibull", {9, 13, 18, 23}, {9, 13, 18, MV});
  request["FA0"] = {1, 1, -1, 1};
  Outcome o = Call(request);
  EXPECT_NE(o.status, 0);
  EXPECT_EQ(o.response["error"]["number"], 5) << o.response.dump();
  ASSERT_TRUE(o.response.contains("hint")) << o.response.dump();
  const std::string hint = o.response["hint"].get<std::string>();
  EXPECT_NE(hint.find("FA0 row 3 is -1"), std::string::npos) << hint;
}

}  // namespace
}  // namespace kovex
