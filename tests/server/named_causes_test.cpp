// Inputs a method cannot use, named through `kovex call`: a failure keeps
// its number and gets a hint naming the parameter, the row or entry and the
// fix; a call that goes on with a layout it does not expect says what it did.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/host.h"
#include "server/json_bridge.h"
#include "tests/call_outcome.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::LoadExample;
using testing::Warnings;

json UChart(const std::string& size3) {
  return {{"ChartType", "UChart"},
          {"dy", {3, 5, 2, 6, 4, 7}},
          {"dx", {"8", "8", size3, "8", "8", "8"}},
          {"dp", {"a", "a", "a", "a", "a", "a"}},
          {"LimitPos", "3"},
          {"LCLBound", ""},
          {"UCLBound", ""},
          {"EstimateType", ""},
          {"kvar1", "3"},
          {"kvar2", "9"},
          {"kvar3", "6"},
          {"kvar4", "14"},
          {"kvar5", "2"},
          {"kvar6", "4"},
          {"kvar7", "15"},
          {"kvar8", "8"}};
}

// The cars example's design with its first column (the constant) dropped
// and a second predictor, speed squared, beside speed.
json CarsWithoutConstant() {
  json r = LoadExample("yRegression.RegOutput.cars.json");
  for (json& row : r["M_X"]) {
    const double s = row[1].get<double>();
    row = json::array({s, s * s});
  }
  return r;
}

json PredictRequest(json new_points) {
  const json fit = LoadExample("yRegression.RegOutput.cars.json");
  const CallOutcome o = CallJson("kovex.yRegression", "RegOutput", fit);
  const json& main = o.response["args"]["RegMain"];
  return {{"M_X", fit["M_X"]},
          {"M_X_new", std::move(new_points)},
          {"coef", o.response["args"]["coef"]},
          {"dDoFR", main[0]},
          {"dDoFT", main[2]},
          {"dMSE", main[7]},
          {"FitIntercept", true},
          {"CLevel", 0.95}};
}

json With(json r, const std::string& name, json value) {
  r[name] = std::move(value);
  return r;
}

TEST(NamedCauses, FailuresKeepTheirNumberAndNameTheCause) {
  EchoMessages(false);
  json cars = LoadExample("yRegression.RegOutput.cars.json");
  json short_x = cars;
  short_x["M_X"].erase(short_x["M_X"].size() - 1);
  const json gof = {{"dyy", {"A", "B", "C", "D", "E"}},
                    {"dff", {40, 30, 10, 12, 8}},
                    {"dPp", {0.4, 0.25, 0.15, 0.12}},
                    {"ErrorCode", ""}};
  const json two_p = With(LoadExample("yHTest.TwoPOutput.smokers.json"), "dn2", 5);
  const json pass = With(LoadExample("yPASS.PASSOnePOutput.power.json"), "TestType", "Not equals");
  const struct {
    const char* what;
    const char* cls;
    const char* method;
    json request;
    int number;
    const char* hint;
  } cases[] = {
      {"U chart size \"8,6\"", "yControlChart", "ControlChartOutput", UChart("8,6"), 13,
       "dx row 3 is \"8,6\", no number: \"UChart\" reads each row's sample size from dx, one "
       "number with a decimal point (\"8\" or \"8.5\")"},
      {"U chart size 0", "yControlChart", "ControlChartOutput", UChart("0"), 11,
       "dx row 3 is 0, a sample size of no item: \"UChart\" divides by each row's sample size "
       "from dx, which lies above 0"},
      {"P chart size -8", "yControlChart", "ControlChartOutput",
       With(UChart("-8"), "ChartType", "PChart"), 5, "dx row 3 is -8, a sample size of no item"},
      {"new points without their 1", "yRegression", "GetPredictNew", PredictRequest({{10}, {20}}),
       9,
       "M_X_new has 1 column, M_X 2: each new point is a row with the columns of M_X, the "
       "constant 1 in column 1"},
      {"design a row short", "yRegression", "RegOutput", short_x, 5009,
       "M_X has 49 rows, M_Y 50: the design holds one row per observation of the response, in "
       "the same order"},
      {"proportions an entry short", "yHTest", "GOFOutput", gof, 9,
       "dPp has 4 rows, dyy 5: dPp gives the proportion of each row's category, one per row of "
       "dyy (left out: equal proportions)"},
      {"more events than trials", "yHTest", "TwoPOutput", two_p, 5,
       "dx2 is 70, above dn2 5: dx2 counts the events among the dn2 trials, so it lies from 0 "
       "to dn2"},
      {"alternative proportion 0", "yPASS", "PASSOnePOutput", With(pass, "aP", "0"), 11,
       "aP holds 0, where the normal approximation has no spread (p (1 - p) is 0 at 0 and 1) "
       "and its row's power cannot be formed: alternative proportions lie strictly between 0 "
       "and 1"},
      {"alternative proportion 1", "yPASS", "PASSOnePOutput", With(pass, "aP", "0.6, 1"), 11,
       "aP holds 1, where"},
  };
  for (const auto& c : cases) {
    const CallOutcome o = CallJson(std::string("kovex.") + c.cls, c.method, c.request);
    ASSERT_EQ(o.status, 1) << c.what;
    EXPECT_EQ(o.response["error"]["number"], c.number) << c.what;
    const std::string hint = o.response.value("hint", "");
    EXPECT_EQ(hint.rfind(c.hint, 0), 0u) << c.what << ": " << hint;
  }
  // A usable size or proportion beside them answers as before.
  EXPECT_EQ(CallJson("kovex.yControlChart", "ControlChartOutput", UChart("8")).status, 0);
  EXPECT_EQ(
      CallJson("kovex.yRegression", "GetPredictNew", PredictRequest({{1, 10}, {1, 20}})).status, 0);
}

// A design whose first column varies, fitted with FitIntercept true: the
// fit is the one asked for (column 1 in the constant's place), and the call
// says so once, with how to give the constant.
TEST(NamedCauses, DesignWithoutItsConstantWarns) {
  EchoMessages(false);
  const CallOutcome o = CallJson("kovex.yRegression", "RegOutput", CarsWithoutConstant());
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(Warnings(o),
            "M_X column 1, the constant, is not constant (row 1 4, row 3 7): with FitIntercept "
            "true M_X holds the constant 1 in column 1, then the predictors (none is added); the "
            "model is fitted as given, column 1 in the constant's place, so it has no "
            "intercept: its sums of squares, degrees of freedom and F are those of a fit "
            "through 0, as with FitIntercept false, and R-sq is missing (give a first column of "
            "ones, or FitIntercept false for a fit through 0)\n");
  // The same design without an intercept, and the example with its column
  // of ones, fit in silence.
  EXPECT_EQ(Warnings(CallJson("kovex.yRegression", "RegOutput",
                              With(CarsWithoutConstant(), "FitIntercept", false))),
            "");
  EXPECT_EQ(Warnings(CallJson("kovex.yRegression", "RegOutput",
                              LoadExample("yRegression.RegOutput.cars.json"))),
            "");
}

// A fallback that ends in a failure (individual values with a moving-range
// estimate of 0 and a limit given) is said once, in the hint.
TEST(NamedCauses, AFallbackEndingInAFailureIsSaidOnce) {
  EchoMessages(false);
  json r = LoadExample("yCapability.CapabilityOutput.resistivity.json");
  for (size_t i = 0; i < r["dx"].size(); ++i)
    r["dx"][i] = std::to_string(i + 1);
  r["estimate1"] = "average range";
  const CallOutcome o = CallJson("kovex.yCapability", "CapabilityOutput", r);
  ASSERT_EQ(o.status, 1);
  EXPECT_EQ(o.response["error"]["number"], 11);
  EXPECT_EQ(o.response.value("hint", ""),
            "estimate1 \"average range\" is not one of \"Average Moving Range\", \"Median Moving "
            "Range\" (compared without regard to case); that estimate is 0 (on individual values "
            "the call then fails with 11 when a limit is given)");
  EXPECT_EQ(Warnings(o), "");
}

}  // namespace
}  // namespace kovex
