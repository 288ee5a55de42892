// Slips the life-data methods name rather than fit past: a held shape or
// scale of 0 or below, rows that all weigh 0, a regression column that is a
// combination of the columns before it, and probability plots of which no
// point can be drawn. The requests kept under tests/data/cases/life/ (their
// README gives the references) and fixtures of their kind.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"
#include "tests/call_outcome.h"
#include "tests/case_requests.h"
#include "tests/example_requests.h"
#include "tests/lifedata/plain_fit_request.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::Hint;
using testing::RunCase;
constexpr double MV = MissingValue;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

json CaseRequest(const std::string& file) {
  std::ifstream in(testing::CasePath("life", file));
  return json::parse(in);
}

// Weibull, hold [1E+99, -1]: it was fitted as if held at 1 (exit 0).
TEST(HeldValues, CaseNegativeHeldShapeIsRefused) {
  const testing::CaseAnswer a =
      RunCase("kovex.yReliability", "life", "weibull-negative-held-shape.Para_ML.json");
  ASSERT_TRUE(a.answer.is_object());
  EXPECT_EQ(a.answer["error"].value("number", 0), 5) << a.answer.dump();
  const std::string hint = a.answer.value("hint", "");
  EXPECT_TRUE(Contains(hint, "hold entry 2 (the Weibull shape) is -1;")) << hint;
  EXPECT_TRUE(Contains(hint, "above 0")) << hint;
}

// Every weight 0: the minimiser's division by zero, now with its cause.
TEST(HeldValues, CaseAllWeightsZeroSaysSo) {
  const testing::CaseAnswer a =
      RunCase("kovex.yReliability", "life", "weibull-all-weights-zero.Para_ML.json");
  ASSERT_TRUE(a.answer.is_object());
  EXPECT_EQ(a.answer["error"].value("number", 0), 11) << a.answer.dump();
  EXPECT_TRUE(Contains(a.answer.value("hint", ""), "every row weight in FA is 0"))
      << a.answer.dump();
}

// x2 = x1 + 273.15 beside the constant: a bare 5012 before.
TEST(HeldValues, CaseAliasedPredictorNamesItsColumns) {
  const testing::CaseAnswer a =
      RunCase("kovex.yReliability", "life", "ldr-predictor-aliased-with-constant.LDROutput.json");
  ASSERT_TRUE(a.answer.is_object());
  EXPECT_EQ(a.answer["error"].value("number", 0), 5012) << a.answer.dump();
  EXPECT_TRUE(Contains(a.answer.value("hint", ""),
                       "XA column 4 is a combination of the constant (XA column 2) and XA "
                       "column 3"))
      << a.answer.dump();
}

// A column that copies an earlier one is named with that column alone; a
// design without dependent columns still fits.
TEST(HeldValues, AliasedColumnsNamedByWhatTheyCombine) {
  json request = CaseRequest("ldr-predictor-aliased-with-constant.LDROutput.json");
  json& XA = request["XA"];
  for (json& row : XA)
    row[3] = 2.5 * row[2].get<double>();  // a multiple of x1, no constant
  CallOutcome o = CallJson("kovex.yReliability", "LDROutput", request);
  EXPECT_EQ(testing::ErrorNumber(o), 5012);
  EXPECT_TRUE(Contains(Hint(o), "XA column 4 is a combination of XA column 3:")) << Hint(o);
  for (json& row : XA)
    row[3] = row[2].get<double>() * row[2].get<double>();
  o = CallJson("kovex.yReliability", "LDROutput", request);
  EXPECT_EQ(testing::ErrorNumber(o), 0) << Hint(o);
}

// Para_ML with each kind of held place: a shape or scale of 0 or below is
// refused, naming hold, the entry and the value; a location any finite
// number. A held place of P keeps the value the caller passed there.
TEST(HeldValues, ParaMLRefusesOnlyAShapeOrScaleNotAboveZero) {
  struct Case {
    std::string dist;
    std::vector<double> P, hold;
    std::string refused;  // the hint's start; "" where it fits
  };
  const std::vector<Case> cases = {
      {"Weibull", {150, 2}, {0, MV}, "hold entry 1 (the Weibull scale) is 0;"},
      {"Weibull", {150, 2}, {MV, -3}, "hold entry 2 (the Weibull shape) is -3;"},
      {"Lognormal", {5, 1}, {MV, 0}, "hold entry 2 (the scale) is 0;"},
      {"Normal", {150, 50}, {MV, -0.5}, "hold entry 2 (the scale) is -0.5;"},
      {"Exponential", {150}, {-100}, "hold entry 1 (the Exponential mean) is -100;"},
      {"Weibull|Arrhenius", {2, 5, 0.1}, {-2, MV, MV}, "hold entry 1 (the Weibull shape) is -2;"},
      {"Normal|Linear", {50, 100, 1}, {0, MV, MV}, "hold entry 1 (the scale) is 0;"},
      {"Normal", {150, 50}, {-10, MV}, ""},
      {"Weibull", {150, 2}, {MV, 1.5}, ""},
  };
  const json rows = CaseRequest("weibull-negative-held-shape.Para_ML.json");
  for (const Case& c : cases) {
    json request = rows;
    request["dist"] = c.dist;
    request["P"] = c.P;
    request["hold"] = c.hold;
    if (c.dist.find('|') != std::string::npos) {
      std::vector<double> stress;
      for (size_t i = 0; i < rows["SA"].size(); ++i)
        stress.push_back(i % 2 ? 40 : 80);
      request["FA"] = stress;
    }
    const CallOutcome o = CallJson("kovex.yReliability", "Para_ML", request);
    if (c.refused.empty()) {
      ASSERT_EQ(o.status, 0) << c.dist << " " << Hint(o);
      for (size_t k = 0; k < c.hold.size(); ++k)
        if (c.hold[k] != MV) {
          EXPECT_EQ(o.response["args"]["P"][k].get<double>(), c.P[k]) << c.dist;
        }
      continue;
    }
    EXPECT_EQ(testing::ErrorNumber(o), 5) << c.dist;
    EXPECT_EQ(Hint(o).rfind(c.refused, 0), 0u) << c.dist << ": " << Hint(o);
  }
}

// The analyses refuse such a hold before any fit: no attempt, no message.
TEST(HeldValues, AnalysesRefuseAHeldScaleBeforeFitting) {
  struct Case {
    std::string example, method;
    std::vector<double> hold;
    std::string refused;
  };
  const std::vector<Case> cases = {
      {"yReliability.ParaAnalysis.aml.json",
       "ParaAnalysis",
       {MV, -2},
       "hold entry 2 (the Weibull shape) is -2;"},
      {"yReliability.ALTOutput.motorettes.json",
       "ALTOutput",
       {0, MV, MV},
       "hold entry 1 (the scale) is 0;"},
      {"yReliability.LDROutput.ovarian.json",
       "LDROutput",
       {-1, MV},
       "hold entry 1 (the Weibull scale) is -1;"},
  };
  for (const Case& c : cases) {
    json request = testing::LoadExample(c.example);
    request["hold"] = c.hold;
    const CallOutcome o = CallJson("kovex.yReliability", c.method, request);
    EXPECT_EQ(testing::ErrorNumber(o), 5) << c.method;
    EXPECT_EQ(Hint(o).rfind(c.refused, 0), 0u) << c.method << ": " << Hint(o);
    EXPECT_FALSE(o.response.contains("messages") && !o.response["messages"].empty())
        << c.method << ": " << o.response["messages"].dump();
  }
}

// Current status: every failure row is found failed (left-censored), so
// "Median rank" has no start to plot any point at, and says so once;
// "Turnbull" plots them at their ends.
TEST(HeldValues, ProbabilityPlotWithoutAPointSaysSo) {
  std::vector<double> SA, EA, FA;
  const double failed[] = {15, 20, 25, 28, 29, 30};
  for (int k = 0; k < 6; ++k) {
    const double t = 1 + 0.1 * k;
    SA.insert(SA.end(), {MV, t});
    EA.insert(EA.end(), {t, MV});
    FA.insert(FA.end(), {failed[k], 30 - failed[k]});
  }
  for (const char* method : {"Median rank", "Turnbull"}) {
    json request = PlainFitRequest("Weibull", SA, EA);
    request["FA0"] = FA;
    request["pMtd"] = method;
    const CallOutcome o = CallJson("kovex.yReliability", "ParaAnalysis", request);
    ASSERT_EQ(o.status, 0) << method << ": " << Hint(o);
    const std::vector<std::string> warnings = testing::WarningList(o.response);
    const std::string none =
        "the probability plot (PlotX, PlotY) has no point to draw: all 6 of its points are "
        "left-censored rows";
    int said = 0;
    for (const std::string& w : warnings)
      said += w.rfind(none, 0) == 0;
    EXPECT_EQ(said, std::string(method) == "Turnbull" ? 0 : 1)
        << method << ": " << testing::WarningLines(o.response);
  }
}

}  // namespace
}  // namespace kovex
