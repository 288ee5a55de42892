// Careless and hostile requests at the call boundary: each ends in the answer
// of the same data with lower bound 1, or in a numbered error with the
// results untouched.
#include <gtest/gtest.h>

#include <string>

#include "foundation/memory.h"
#include "server/json_bridge.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

json Args(const CallOutcome& o, const std::string& skip) {
  json a = o.response["args"];
  a.erase(skip);
  return a;
}

// Another lower bound gives the answer of the same data from 1 (the method
// reads its data from index 1), and the caller's array comes back as given.
TEST(CallBoundary, OtherLowerBoundsGiveTheAnswerFromOne) {
  struct {
    const char* progid;
    const char* member;
    const char* param;
    json from_one;
    json shifted;
    json extra;
  } cases[] = {
      {"kovex.yRunTest",
       "RunTestOutput",
       "dy",
       {5.1, 4.9, 6.2},
       {{"lbound", 2}, {"data", {5.1, 4.9, 6.2}}},
       json::object()},
      {"kovex.yDStat",
       "DesStatOutput",
       "dy",
       {5, 1, 3},
       {{"lbound", 0}, {"data", {5, 1, 3}}},
       json::object()},
      {"kovex.yHistogram",
       "HistogramOutput",
       "dy",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {{"lbound", -4}, {"data", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}},
       json::object()},
      {"kovex.yANOVA1",
       "OneANOVAOutput",
       "dy",
       {1, 2, 3, 5, 6, 9},
       {{"lbound", 0}, {"data", {1, 2, 3, 5, 6, 9}}},
       {{"dx", {"a", "a", "b", "b", "c", "c"}}, {"CLevel", 0.95}}},
      {"kovex.yHTest",
       "CorrelationOutput",
       "dym",
       {{1, 2}, {2, 1}, {3, 5}},
       {{"lbound", {1, -1}}, {"data", {{1, 2}, {2, 1}, {3, 5}}}},
       json::object()},
      {"kovex.yHTest",
       "CovarianceOutput",
       "dym",
       {{1}, {2}, {3}},
       {{"lbound", {1, -1}}, {"data", {{1}, {2}, {3}}}},
       json::object()},
  };
  for (const auto& c : cases) {
    json a = c.extra, b = c.extra;
    a[c.param] = c.from_one;
    b[c.param] = c.shifted;
    CallOutcome one = CallJson(c.progid, c.member, a);
    CallOutcome other = CallJson(c.progid, c.member, b);
    ASSERT_EQ(one.status, 0) << c.member << one.response.dump();
    EXPECT_EQ(other.status, 0) << c.member << other.response.dump();
    EXPECT_EQ(Args(other, c.param), Args(one, c.param)) << c.member;
    EXPECT_EQ(other.response["args"][c.param], c.shifted) << c.member;
  }
}

// Bounds outside the runtime's 32-bit range are unreadable requests that name
// the parameter; so is an array nested beyond the limit.
TEST(CallBoundary, BoundsOutsideTheRangeAreRefused) {
  const json bounds[] = {9223372036854775807LL, -9223372036854775807LL - 1, 2147483648LL,
                         json(18446744073709551615ULL), -2147483649LL};
  for (const json& lb : bounds) {
    for (const json& data : {json::array(), json{1.0, 2.0}}) {
      CallOutcome o = CallJson("kovex.yHistogram", "HistogramOutput",
                               json{{"dy", {{"lbound", lb}, {"data", data}}}});
      EXPECT_EQ(o.status, 2) << lb;
      EXPECT_EQ(o.response["error"]["number"], 9) << lb;
      EXPECT_NE(o.response["error"]["description"].get<std::string>().find("dy"),
                std::string::npos);
    }
  }
  // The last element would lie beyond the range.
  CallOutcome high = CallJson("kovex.yDStat", "DesStatOutput",
                              json{{"dy", {{"lbound", 2147483647}, {"data", {1, 2}}}}});
  EXPECT_EQ(high.status, 2);
  CallOutcome top = CallJson("kovex.yDStat", "DesStatOutput",
                             json{{"dy", {{"lbound", 2147483646}, {"data", {1, 2}}}}});
  EXPECT_EQ(top.status, 0) << top.response.dump();

  json deep = json::array({1.0});
  for (int i = 0; i < kMaxRequestDepth + 2; ++i)
    deep = json::array({deep});
  CallOutcome nested = CallJson("kovex.yHTest", "GOFOutput", json{{"dyy", deep}});
  EXPECT_EQ(nested.status, 2);
}

struct Failing {
  const char* progid;
  const char* member;
  json request;
  int number;
  const char* result;  // a result that must stay as the caller passed it
};

void ExpectFailures(const std::vector<Failing>& cases) {
  for (const Failing& c : cases) {
    json request = c.request;
    request[c.result] = {7.0};
    CallOutcome o = CallJson(c.progid, c.member, request);
    EXPECT_EQ(o.status, 1) << c.member << o.response["error"].dump();
    EXPECT_EQ(o.response["error"]["number"], c.number) << c.member << o.response["error"].dump();
    EXPECT_FALSE(o.response.contains("return")) << c.member;
    EXPECT_EQ(o.response["args"][c.result], json({7.0})) << c.member;
  }
}

TEST(CallBoundary, RefusedArgumentsLeaveTheResults) {
  json twelve = json::array(), labels1 = json::array(), labels2 = json::array();
  for (int i = 0; i < 12; ++i) {
    twelve.push_back({i * 1.5});
    labels1.push_back(i % 3 ? "a" : "b");
    labels2.push_back(i % 2 ? "x" : "y");
  }
  ExpectFailures({
      // A response of the wrong rank.
      {"kovex.yANOVA2",
       "TwoANOVAOutput",
       {{"dy", twelve}, {"dx1", labels1}, {"dx2", labels2}, {"Additive", true}, {"dCLevel", 0.95}},
       9,
       "TANVValue"},
      // Negative spreads in the tests from summaries and the z test.
      {"kovex.yHTest",
       "OneZOutput_S",
       {{"dn", 10},
        {"dMean", 5},
        {"dSD", -1},
        {"Sigma", 1},
        {"TestMean", 4},
        {"CLevel", 0.95},
        {"TestType", "Not equals"}},
       5,
       "OneZValue"},
      {"kovex.yHTest",
       "OneZOutput_S",
       {{"dn", 10},
        {"dMean", 5},
        {"dSD", 1},
        {"Sigma", -1},
        {"TestMean", 4},
        {"CLevel", 0.95},
        {"TestType", "Not equals"}},
       5,
       "OneZValue"},
      {"kovex.yHTest",
       "OneTOutput_S",
       {{"dn", 10},
        {"dMean", 5},
        {"dSD", -1},
        {"TestMean", 4},
        {"CLevel", 0.95},
        {"TestType", "Not equals"}},
       5,
       "OneTValue"},
      {"kovex.yHTest",
       "TwoTOutput_S",
       {{"dMean1", 5},
        {"dSD1", 1},
        {"dn1", 10},
        {"dMean2", 4},
        {"dSD2", -1},
        {"dn2", 10},
        {"TestMeanD", 0},
        {"CLevel", 0.95},
        {"TestType", "Not equals"},
        {"EqualVariance", true}},
       5,
       "TwoTValue"},
      {"kovex.yHTest",
       "OneZOutput",
       {{"dy", {1, 2, 3}},
        {"Sigma", -1},
        {"TestMean", 2},
        {"CLevel", 0.95},
        {"TestType", "Not equals"}},
       5,
       "OneZValue"},
      // Values whose spread overflows.
      {"kovex.yHTest",
       "MoodsMOutput",
       {{"dy", {1e308, -1e308, 1, 2}}, {"dx", {"a", "a", "b", "b"}}},
       6,
       "MoodsMValue_I"},
      // A single column gives no point to plot.
      {"kovex.yMatrix", "MatrixOutput", {{"dy", {{1}, {2}, {3}}}, {"dyn", {"A"}}}, 9, "DataY"},
  });
}

// Results that cannot fit the memory the process can get fail with 7 before
// they are built. The guard counts each array at its own size when it is
// made: 2 GiB leaves no room for the smallest of them, the 3.2 GB matrix of
// correlations among 20,000 columns.
TEST(CallBoundary, ResultsBeyondMemoryFailWithSeven) {
  SetMemoryLimitForTesting(size_t{2} << 30);
  auto wide = [](long cols) {
    json rows = json::array();
    for (int r = 0; r < 3; ++r) {
      json row = json::array();
      for (long c = 0; c < cols; ++c)
        row.push_back(c == 0 ? 1.0 : (r + 1) * (c % 7 + 1.0) + r * r * c);
      rows.push_back(std::move(row));
    }
    return rows;
  };
  ExpectFailures({
      {"kovex.yRandom",
       "RandomOutput",
       {{"Distribution", "Normal"},
        {"NumCol", "32767"},
        {"NumRow", "32767"},
        {"Para1", "0"},
        {"Para2", "1"},
        {"Para3", ""}},
       7,
       "RandomValue"},
      {"kovex.yHTest", "CorrelationOutput", {{"dym", wide(20000)}}, 7, "corr"},
      {"kovex.yRegression", "GetVIF", {{"M_X", wide(50001)}, {"FitIntercept", true}}, 7, "VIF"},
  });
  CallOutcome check = CallJson("kovex.yRegression", "RegressionCheck",
                               json{{"M_X", wide(50001)}, {"FitIntercept", true}});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.response["error"]["number"], 7);
  SetMemoryLimitForTesting(0);
}

}  // namespace
}  // namespace kovex
