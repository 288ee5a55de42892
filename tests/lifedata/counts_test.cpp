// Row frequencies (FA) that no count can hold: every method that takes them
// fails with 5 before it writes anything, the caller's rows unsorted, its hint
// naming the column, the row and the value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/json_bridge.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

constexpr double kMiss = 1e99;

struct CountCase {
  const char* member;
  json request;  // a call that succeeds with the plausible FA it holds
  const char* counts = "FA";
};

std::vector<CountCase> Cases() {
  const json sa = {5, 3, 8, 2, 7, 4}, ea = {5, kMiss, 8, 2, kMiss, 4}, fa = {1, 2, 1, 1, 3, 1};
  json ldr_x = json::array();
  for (int i = 0; i < 6; ++i)
    ldr_x.push_back({1, i < 3 ? 1 : 2});
  return {
      {"NonParaR", {{"SA", sa}, {"EA", ea}, {"FA", fa}, {"CLevel", 0.95}}},
      {"NonParaA",
       {{"SA", {0, 2, 4, 6}}, {"EA", {2, 4, 6, 8}}, {"FA", {3, 2, 4, 1}}, {"CLevel", 0.95}}},
      {"HandleOverlap", {{"SA", {0, 1, 5}}, {"EA", {2, 3, 6}}, {"FA", {1, 2, 3}}}},
      {"Para_LS",
       {{"SA", sa},
        {"EA", ea},
        {"FA", fa},
        {"pMtd", "Median rank"},
        {"dist", "Weibull"},
        {"holdslope", kMiss}}},
      // Para_ML's plain models are not here: their FA is a row weight that
      // multiplies the row's term, fractional and negative weights included,
      // so any finite value is taken (row_weights_test.cpp).
      {"CalPara",
       {{"SA", sa},
        {"EA", ea},
        {"FA", fa},
        {"pMtd", "Median rank"},
        {"dist", "Weibull"},
        {"Para1", 6},
        {"Para2", 2}}},
      {"ParaAnalysis",
       {{"SA0", sa},
        {"EA0", ea},
        {"FA0", fa},
        {"dist", "Weibull"},
        {"pMtd", "Median rank"},
        {"estimate", "Maximum likelihood"},
        {"hold", {kMiss, kMiss}}},
       "FA0"},
      {"ALTOutput",
       {{"SA", sa},
        {"EA", ea},
        {"FA", fa},
        {"AA", {80, 80, 80, 100, 100, 100}},
        {"CLevel", 0.95},
        {"dist", "Weibull"},
        {"pMtd", "Median rank"},
        {"estimate", "Maximum likelihood"},
        {"accf", "Arrhenius"},
        {"Percent", {10, 50}},
        {"relpercent", {10, 50}},
        {"predictT", {40}},
        {"times", {10}},
        {"hold", {kMiss, kMiss, kMiss}}}},
      {"LDROutput",
       {{"SA", sa},
        {"EA", ea},
        {"FA", fa},
        {"XA", ldr_x},
        {"XALabel", {"Intercept", "x"}},
        {"CLevel", 0.95},
        {"Distribution", "Weibull"},
        {"pMtd", "Median rank"},
        {"estimate", "Maximum likelihood"},
        {"hold", {kMiss, kMiss}}}},
  };
}

TEST(LifeDataCounts, CountsNoArithmeticCanHoldFailWithFiveWritingNothing) {
  for (const CountCase& c : Cases()) {
    CallOutcome good = CallJson("kovex.yReliability", c.member, c.request);
    ASSERT_EQ(good.status, 0) << c.member << " " << good.response.dump().substr(0, 300);
    // One bad cell among plausible counts: beyond the double's whole
    // numbers, negative, or the missing-value mark.
    for (double bad : {1e99, -1.0, 9007199254740992.0}) {
      json request = c.request;
      request[c.counts][1] = bad;
      CallOutcome o = CallJson("kovex.yReliability", c.member, request);
      const std::string where = std::string(c.member) + " with a count of " + std::to_string(bad);
      EXPECT_EQ(o.status, 1) << where;
      EXPECT_EQ(o.response["error"]["number"], 5) << where;
      // Was a bare 5 in every method but ParaAnalysis.
      const std::string named = std::string(c.counts) + " row 2 is " + (bad < 0 ? "-1;" : "");
      EXPECT_NE(o.response.value("hint", "").find(named), std::string::npos)
          << where << ": " << o.response.dump().substr(0, 300);
      for (const auto& [name, value] : o.response["args"].items()) {
        if (request.contains(name))
          EXPECT_EQ(value, request[name]) << where << ": " << name << " written";
        else
          EXPECT_TRUE(value.is_null() || value == 0 || value == "")
              << where << ": " << name << " written";
      }
    }
  }
}

}  // namespace
}  // namespace kovex
