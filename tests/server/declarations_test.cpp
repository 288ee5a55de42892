// The declarations of the registrations as the command uses them: results
// that are not read, inputs that are rebased, and the hint that names the
// recognised texts of an option.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/class_frame.h"
#include "server/dispatch.h"
#include "server/json_bridge.h"
#include "server/reference.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

// A binary logistic regression of ten rows on one predictor.
json LogisticRequest() {
  json y = json::array(), x = json::array();
  const int events[10] = {0, 0, 1, 0, 0, 1, 0, 1, 1, 1};
  for (int i = 0; i < 10; ++i) {
    y.push_back({events[i]});
    x.push_back({1, i + 1});
  }
  return json{{"Y", y}, {"x", x}, {"X_nom", {"Constant", "x"}}, {"link_f", "Logit"}};
}

TEST(Declarations, ResultsOfAnEarlierCallPassedBackChangeNothing) {
  CallOutcome plain = CallJson("kovex.yLogistic", "Binary_regression", LogisticRequest());
  ASSERT_EQ(plain.status, 0) << plain.response.dump();
  // The tables of the first call passed in again, as a caller keeps them.
  json again = LogisticRequest();
  for (const char* name : {"regtable", "GOFtable", "Associationtable", "SumMeasure", "leverage"})
    again[name] = plain.response["args"][name];
  again["loglikelihood"] = 5;
  CallOutcome second = CallJson("kovex.yLogistic", "Binary_regression", again);
  EXPECT_EQ(second.response, plain.response);
}

TEST(Declarations, FactorLevelsAreInputsRebasedToOne) {
  json request{{"dataarrayY", {1, 2, 3, 4, 10}},
               {"dataarrayF1", {"a", "b", "a", "b", "a"}},
               {"dataarrayF2", {"x", "x", "y", "y", "y"}},
               {"uF1", {"a", "b"}},
               {"uF2", {"x", "y"}},
               {"numfactors", 2}};
  CallOutcome one = CallJson("kovex.yMultiVari", "MultivariOutput", request);
  ASSERT_EQ(one.status, 0) << one.response.dump();
  EXPECT_EQ(one.response["args"]["PlotY1"], json({1.0, 2.0, 6.5, 4.0}));
  request["uF1"] = json{{"lbound", 0}, {"data", {"a", "b"}}};
  CallOutcome zero = CallJson("kovex.yMultiVari", "MultivariOutput", request);
  ASSERT_EQ(zero.status, 0) << zero.response.dump();
  for (const char* name : {"PlotX1", "PlotY1", "PlotX2", "PlotY2"})
    EXPECT_EQ(zero.response["args"][name], one.response["args"][name]) << name;
  EXPECT_EQ(zero.response["args"]["uF1"], request["uF1"]);  // back as it was passed
}

TEST(Declarations, AnUnknownOptionTextGetsAHint) {
  json chart{{"ChartType", "Xbar"},    {"dy", {1, 2, 3, 4}}, {"dx", {"1", "1", "2", "2"}},
             {"dp", {"", "", "", ""}}, {"LimitPos", "3"},    {"EstimateType", "Rbar"}};
  for (const char* empty : {"LCLBound", "UCLBound", "kvar1", "kvar2", "kvar3", "kvar4", "kvar5",
                            "kvar6", "kvar7", "kvar8"})
    chart[empty] = "";
  CallOutcome failed = CallJson("kovex.yControlChart", "ControlChartOutput", chart);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.response["error"]["number"], 9);
  const std::string hint = failed.response.value("hint", "");
  EXPECT_EQ(hint.rfind("ChartType \"Xbar\" is not one of \"XBAR\", \"RCHART\", \"SCHART\",", 0), 0u)
      << hint;
  EXPECT_FALSE(failed.response.contains("warnings"));

  // A power method falls back on an unknown alternative: a success with a warning.
  json power{{"obj", "3"},     {"SSize", "10"}, {"Diff", "1"},
             {"Power", ""},    {"dSigma", 1},   {"TestType", "not equals"},
             {"dSLevel", 0.05}};
  CallOutcome fell = CallJson("kovex.yPASS", "PASSOneZOutput", power);
  ASSERT_EQ(fell.status, 0) << fell.response.dump();
  ASSERT_EQ(fell.response["warnings"].size(), 1u);
  const std::string warning = fell.response["warnings"][0].get<std::string>();
  EXPECT_EQ(warning.rfind("TestType \"not equals\" is not one of \"Not equals\"", 0), 0u);
  // The warning says what the method did instead.
  EXPECT_NE(warning.find("; no critical value is used"), std::string::npos) << warning;
  EXPECT_FALSE(fell.response.contains("hint"));

  power["TestType"] = "Not equals";
  CallOutcome fine = CallJson("kovex.yPASS", "PASSOneZOutput", power);
  ASSERT_EQ(fine.status, 0);
  EXPECT_FALSE(fine.response.contains("warnings"));
  // The fallback answer differs from the recognised one: the warning is due.
  EXPECT_NE(fine.response["args"], fell.response["args"]);
}

json Example(const std::string& file) { return testing::LoadExample(file); }

// Values the reference allows get no warning: a parameter the call does not
// read, an empty text that means a choice, every text the method takes. A
// text the method does not take still gets one, saying what was done instead.
TEST(Declarations, NoWarningOnAValueTheReferenceAllows) {
  json pchart{{"ChartType", "PChart"},
              {"dy", {3, 5, 2, 4, 6, 3}},
              {"dx", {"50", "50", "50", "50", "50", "50"}},
              {"dp", {"", "", "", "", "", ""}},
              {"LimitPos", "3"},
              {"EstimateType", ""}};
  for (const char* empty : {"LCLBound", "UCLBound", "kvar1", "kvar2", "kvar3", "kvar4", "kvar5",
                            "kvar6", "kvar7", "kvar8"})
    pchart[empty] = "";
  struct Case {
    const char* what;
    const char* cls;
    const char* method;
    json request;
    const char* param;
    const char* value;
    const char* warning;  // the start of the warning due, or nullptr
  } cases[] = {
      {"estimate1 is not read on subgroups", "kovex.yCapability", "CapabilityOutput",
       Example("yCapability.CapabilityOutput.resistivity.json"), "estimate1", "", nullptr},
      {"EstimateType is not read by an attribute chart", "kovex.yControlChart",
       "ControlChartOutput", pchart, "EstimateType", "", nullptr},
      {"DisplayP empty means percent", "kovex.yCapabilityW", "CapabilityWeibullOutput",
       Example("yCapabilityW.CapabilityWeibullOutput.ballbearings.json"), "DisplayP", "", nullptr},
      {"a moving-range name alone on individual values", "kovex.yControlChart", "ZoneChartOutput",
       Example("yControlChart.ZoneChartOutput.nile.json"), "SigmaType", "Average Moving Range",
       nullptr},
      {"the median moving range alone", "kovex.yControlChart", "ZoneChartOutput",
       Example("yControlChart.ZoneChartOutput.nile.json"), "SigmaType", "Median Moving Range",
       nullptr},
      {"a misspelt alternative", "kovex.yHTest", "OneTOutput",
       Example("yHTest.OneTOutput.sleep.json"), "TestType", "not equals",
       "TestType \"not equals\" is not one of \"Not equals\", \"Less than\", \"Greater than\" "
       "(compared exactly); t is computed, the p-value and bounds are left at 0"},
      {"a display text that is not taken", "kovex.yCapabilityW", "CapabilityWeibullOutput",
       Example("yCapabilityW.CapabilityWeibullOutput.ballbearings.json"), "DisplayC", "pp",
       "DisplayC \"pp\" is not one of \"Pp\", \"Z & Sigma\" (compared exactly); cells 8 to 10 "
       "stay 0"},
  };
  for (Case& c : cases) {
    c.request[c.param] = c.value;
    CallOutcome out = CallJson(c.cls, c.method, c.request);
    ASSERT_EQ(out.status, 0) << c.what << ": " << out.response.dump();
    if (c.warning == nullptr) {
      EXPECT_FALSE(out.response.contains("warnings")) << c.what << ": " << out.response["warnings"];
    } else {
      ASSERT_TRUE(out.response.contains("warnings")) << c.what;
      EXPECT_EQ(out.response["warnings"][0].get<std::string>().rfind(c.warning, 0), 0u)
          << c.what << ": " << out.response["warnings"][0];
    }
  }
}

// Every example, and every text its method declares (and the empty text
// where declared), passed in place of the example's: no warning.
TEST(Declarations, NoExampleAndNoDeclaredTextGetsAWarning) {
  size_t calls = 0;
  for (const testing::ExampleRequest& x : testing::ExampleRequests()) {
    const std::string& file = x.file;
    const std::string& cls = x.cls;
    const std::string& method = x.method;
    const json& base = x.request;
    const MethodInfo* m = TypeLibrary::Get().FindClass(cls)->Find(method);
    ASSERT_NE(m, nullptr) << file;
    std::vector<std::pair<std::string, std::string>> tries = {{"", ""}};
    for (const ParamInfo& p : m->params) {
      if (p.out || p.type != PType::String || !base.contains(p.name)) continue;
      for (const std::string& t : p.help.texts)
        tries.push_back({p.name, t});
      if (p.help.or_empty) tries.push_back({p.name, ""});
    }
    for (const auto& [name, text] : tries) {
      json request = base;
      if (!name.empty()) request[name] = text;
      CallOutcome out = CallJson("kovex." + cls, method, request);
      ++calls;
      // A subgroup estimator is declared for the charts of subgroups; on a
      // chart of individual values it gives sigma 0, which the chart notes
      // (no warning here before the chart said so).
      const bool individual_chart =
          method == "ControlChartOutput" && name == "EstimateType" &&
          base.value("ChartType", "") == "INDIVIDUAL" &&
          (text == "Pooled Std Dev" || text == "Sbar" || text == "Rbar");
      if (individual_chart) continue;
      EXPECT_FALSE(out.response.contains("warnings"))
          << file << " with " << name << " \"" << text << "\": " << out.response["warnings"];
    }
  }
  EXPECT_GT(calls, 100u);
}

class Options : public Unattached {
 public:
  void Pick(std::string, std::string, std::string, Array<std::string>&) {}
};

TEST(Declarations, TextsAreRecognisedByTheirMatchingRule) {
  const std::vector<std::string> ab = {"Alpha", "Beta"};
  struct Case {
    P decl;
    std::string value;
    bool known;
  } cases[] = {
      {P("a").Texts(ab), "Alpha", true},
      {P("a").Texts(ab), "alpha", false},
      {P("a").Texts(ab), " Alpha", false},
      {P("a").Texts(ab, TextMatch::Trimmed), " Alpha ", true},
      {P("a").Texts(ab, TextMatch::NoCase), "BETA", true},
      {P("a").Texts(ab, TextMatch::NoCase), "BETA ", false},
      {P("a").Texts(ab, TextMatch::TrimmedNoCase), " beta", true},
      {P("a").Texts(ab), "", false},
      {P("a").Texts(ab).OrEmpty(), "  ", true},
      {P("a").Texts(ab).OrNumber(), "2.5", true},
      {P("a").Texts(ab).OrNumber(), "2.5x", false},
      {P("a").Texts(ab).Joined(">"), "Alpha>Beta", true},
      {P("a").Texts(ab).Joined(">"), "Alpha>", false},
      {P("a").Texts(ab, TextMatch::NoCase).Joined(">"), "beta>ALPHA", true},
  };
  for (const Case& c : cases) {
    MethodInfo m = ClassBuilder<Options>("Options", false)
                       .Method("Pick", &Options::Pick, {c.decl, P("b"), P("c"), P("types")})
                       .Build()
                       .methods[0];
    std::vector<Variant> args = {Variant(c.value), Variant(""), Variant(""), Variant()};
    EXPECT_EQ(UnknownTexts(m, args).empty(), c.known) << "\"" << c.value << "\"";
  }

  // Elements of an array are named by their index; fallback travels with the hint.
  MethodInfo m = ClassBuilder<Options>("Options", false)
                     .Method("Pick", &Options::Pick,
                             {P("a"), P("b").Texts(ab, TextMatch::Exact, true), P("c"),
                              P("types").Texts({"Text", "Numeric"})})
                     .Build()
                     .methods[0];
  Array<std::string> types(0, 2);
  types(0) = "Text";
  types(1) = "numeric";
  types(2) = "Nothing";
  std::vector<Variant> args = {Variant("x"), Variant("Gamma"), Variant(""), Variant(types)};
  std::vector<UnknownText> found = UnknownTexts(m, args);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].hint, "b \"Gamma\" is not one of \"Alpha\", \"Beta\" (compared exactly)");
  EXPECT_TRUE(found[0].fallback);
  EXPECT_EQ(found[1].hint.rfind("types(1) \"numeric\" is not one of \"Text\", \"Numeric\"", 0), 0u);
  EXPECT_FALSE(found[1].fallback);
}

}  // namespace
}  // namespace kovex

namespace kovex {
namespace {

// Every class of the library names the header a C++ caller includes, and the
// header declares the class (the pages show it).
TEST(Declarations, EveryClassNamesItsHeader) {
  size_t named = 0;
  for (const ClassInfo* c : TypeLibrary::Get().Classes()) {
    if (c->header.empty()) continue;  // classes the tests register
    ++named;
    std::ifstream in(std::filesystem::path(KOVEX_SOURCE_DIR) / c->header);
    ASSERT_TRUE(in.good()) << c->name << ": " << c->header;
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("class " + c->name), std::string::npos) << c->header;
  }
  EXPECT_GE(named, 35u);
}

}  // namespace
}  // namespace kovex
