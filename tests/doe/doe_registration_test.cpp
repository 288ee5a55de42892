// The design classes through the automation boundary: one call of each
// method with JSON in and out, 2-D inputs included.
#include <gtest/gtest.h>

#include <string>

#include "server/json_bridge.h"
#include "server/type_library.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

// Each case makes one call through CallJson by the name "kovex." plus the class, and passes only
// if the status is 0 and the named array under the response's args has the expected number of
// elements.
TEST(DOEClasses, RegisteredAndCallableByName) {
  // Rows built with json::array: a pair of texts in braces would read as an object.
  const json x =
      json::array({json::array({"-", "-"}), json::array({"+", "-"}), json::array({"-", "+"}),
                   json::array({"+", "+"}), json::array({"-", "-"})});
  // Flat responses for the yFactorial cases; the DOEAnaOutput case gives its dy as rows of one
  // value instead.
  const json y = {1, 3, 2, 6, 1.5};
  // One call: the class and method to reach, the JSON request, the key under args to measure and
  // the size that key's array must have.
  struct Case {
    const char* cls;
    const char* method;
    json request;
    const char* result;
    size_t size;
  };
  // Index 3, the DOEAnaOutput case, is reused after the loop; RemoveAlias must return one term
  // fewer than the four it is given, and 363 for PlotY1 is the same size the interaction tests
  // check.
  const Case cases[] = {
      {"yDOEGenerate", "DOEGenOutput",
       json{{"Factor", 2},
            {"Design", 1},
            {"Replicate", 1},
            {"Block", 1},
            {"Center", 1},
            {"Randomize", false},
            {"FType", {"Numeric", "Text"}},
            {"FLow", {"1", "a"}},
            {"FHigh", {"3", "b"}},
            {"FName", {"X", "Y"}}},
       "DOE_M", 6},
      {"yDOEGenerate", "DOEGenPBOutput",
       json{{"Factor", 3},
            {"Run", 12},
            {"Replicate", 2},
            {"Blocking", true},
            {"Center", 0},
            {"Randomize", true},
            {"FType", {"Numeric", "Numeric", "Numeric"}},
            {"FLow", {"", "", ""}},
            {"FHigh", {"", "", ""}},
            {"FName", {"A", "B", "C"}}},
       "DOE_M", 24},
      {"yDOEAnalyse", "RemoveAlias",
       json{{"Factor", 3},
            {"Design", 1},
            {"Replicate", 1},
            {"Block", 1},
            {"AnalyseBlock", false},
            {"TSel", {"A", "B", "C", "BC"}}},
       "TSel", 3},
      {"yDOEAnalyse", "DOEAnaOutput",
       json{{"dy", {{1}, {3}, {2}, {6}, {1.5}}},
            {"dx", x},
            {"dc", {1, 1, 1, 1, 1}},
            {"db", {1, 1, 1, 1, 1}},
            {"TSel", {"A", "B"}},
            {"FName", {"A", "B"}},
            {"FType", {"Text", "Text"}},
            {"FLow", {"-", "-"}},
            {"FHigh", {"+", "+"}},
            {"DesignType", 2},
            {"Factor", 2},
            {"Design", 1},
            {"Center", 0},
            {"Replicate", 1},
            {"Block", false},
            {"AnalyseBlock", false},
            {"AnalyseCenter", false}},
       "CcoefO", 3},
      {"yFactorial", "MainEffectsOutput",
       json{{"dy", y},
            {"dx", x},
            {"dc", {1, 1, 1, 1, 1}},
            {"FName", {"A", "B"}},
            {"FLow", {"-", "-"}},
            {"FHigh", {"+", "+"}}},
       "PlotY", 6},
      {"yFactorial", "InteractionsOutput",
       json{{"dy", y},
            {"dx", x},
            {"dc", {1, 1, 1, 1, 1}},
            {"FName", {"A", "B"}},
            {"FLow", {"-", "-"}},
            {"FHigh", {"+", "+"}}},
       "PlotY1", 363},
      {"yFactorial", "CubeOutput",
       json{{"dy", {1, 2}},
            {"dx", {{"-", "-", "-"}, {"+", "+", "+"}}},
            {"dc", {1, 1}},
            {"FName", {"A", "B", "C"}},
            {"FLow", {"-", "-", "-"}},
            {"FHigh", {"+", "+", "+"}}},
       "CubePointL", 2},
  };
  for (const Case& c : cases) {
    // Labels any failure in this iteration with the class and method.
    SCOPED_TRACE(std::string(c.cls) + "." + c.method);
    CallOutcome out = CallJson(std::string("kovex.") + c.cls, c.method, c.request);
    // ASSERT ends the whole test at the first failed call, so the cases after it are not run.
    ASSERT_EQ(out.status, 0) << out.response.dump();
    EXPECT_EQ(out.response["args"][c.result].size(), c.size) << out.response.dump();
  }
  // A Plackett-Burman Block True comes back as a copy of Replicate.
  json req = cases[3].request;
  req["Block"] = true;
  req["Replicate"] = 1;
  // Only the echoed Block is checked here, not the status: with Replicate 1 it must come back as 1
  // rather than as true.
  CallOutcome out = CallJson("kovex.yDOEAnalyse", "DOEAnaOutput", req);
  EXPECT_EQ(out.response["args"]["Block"], 1) << out.response.dump();
}

}  // namespace
}  // namespace kovex
