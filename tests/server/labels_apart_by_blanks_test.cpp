// Labels that differ only in blanks at either end, in every method that
// groups rows by text labels: they stay different levels (compared exactly),
// and the call says so once. The kept requests of tests/data/cases/slips/
// that show it, and one table over every such method.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "foundation/shown_text.h"
#include "server/json_bridge.h"
#include "tests/call_outcome.h"
#include "tests/case_requests.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::RunCase;

constexpr char kFolder[] = "slips";
constexpr char kWords[] =
    ": labels that differ only in surrounding blanks are different levels (labels are compared "
    "exactly)";

std::vector<std::string> BlankWarnings(const std::vector<std::string>& all) {
  std::vector<std::string> found;
  for (const std::string& w : all)
    if (w.find(kWords) != std::string::npos) found.push_back(w);
  return found;
}

std::string Holds(const std::string& column, const std::string& a, const std::string& b) {
  return column + " holds " + ShownName(a) + " and " + ShownName(b) + kWords;
}

// Before: "Error: Collinearity" without a word.
TEST(LabelsApartByBlanksCases, GeneralLinearModel) {
  const testing::CaseAnswer a =
      RunCase("kovex.yGLM", kFolder, "glm-label-trailing-blank.GLMOutput.json");
  ASSERT_EQ(a.status, 0) << a.answer.dump().substr(0, 300);
  EXPECT_EQ(a.answer["args"]["ErrorCode"], "Error: Collinearity");
  EXPECT_EQ(testing::WarningList(a.answer),
            std::vector<std::string>{Holds("df column 1 (\"wool\")", "A", "A ")});
}

// Before: an extra group of one row without a word; it stays.
TEST(LabelsApartByBlanksCases, AnalysisOfMeans) {
  const testing::CaseAnswer a =
      RunCase("kovex.yANOM", kFolder, "anom1-label-trailing-blank.ANOM1Output.json");
  ASSERT_EQ(a.status, 0) << a.answer.dump().substr(0, 300);
  EXPECT_EQ(a.answer["args"]["DataX"], json({"ctrl", "ctrl ", "trt1", "trt2"}));
  EXPECT_EQ(testing::WarningList(a.answer),
            std::vector<std::string>{Holds("dx1", "ctrl", "ctrl ")});
}

// Before: "Design must be balanced and with replicates" without a word.
TEST(LabelsApartByBlanksCases, GageCrossed) {
  const testing::CaseAnswer a =
      RunCase("kovex.yGage", kFolder, "gage-part-label-trailing-blank.GageCrossedOutput.json");
  ASSERT_EQ(a.status, 0) << a.answer.dump().substr(0, 300);
  EXPECT_EQ(a.answer["args"]["ErrorCode"], "Design must be balanced and with replicates");
  EXPECT_EQ(testing::WarningList(a.answer), std::vector<std::string>{Holds("dpart", "4 ", "4")});
}

// Before: a trailing space was named, a tab or a no-break space was not.
// The row of the label alone is its own level, fitted by itself.
TEST(LabelsApartByBlanksCases, TwoWayResidualsTabAndNoBreakSpace) {
  const struct {
    const char* file;
    const char* label;
  } cases[] = {{"twoanova-residuals-label-trailing-tab.TwoANOVAResOutput.json", "A\t"},
               {"twoanova-residuals-label-no-break-space.TwoANOVAResOutput.json", "A\u00a0"}};
  for (const auto& c : cases) {
    const testing::CaseAnswer a = RunCase("kovex.yANOVA2", kFolder, c.file);
    ASSERT_EQ(a.status, 0) << c.file << a.answer.dump().substr(0, 300);
    EXPECT_EQ(testing::WarningList(a.answer), std::vector<std::string>{Holds("dx1", "A", c.label)})
        << c.file;
    EXPECT_EQ(a.answer["args"]["Residual"][3], 0) << c.file;
  }
}

// A high level of 200,000 blanks and "+" against settings "-" and "0" (a
// setting that is neither level in every second row): the same answer as
// ever, no word, and no pass over the level's blanks per row.
TEST(LabelsApartByBlanksCases, FactorialLongBlankHighLevel) {
  const char* file = "factorial-long-blank-high-level.MainEffectsOutput.json";
  const json request = testing::ReadCase(kFolder, file);
  const testing::CaseAnswer a = RunCase("kovex.yFactorial", kFolder, file);
  ASSERT_EQ(a.status, 0) << a.answer.dump().substr(0, 300);
  EXPECT_EQ(testing::WarningList(a.answer), std::vector<std::string>{});
  // Every run is a factorial one; column 1 is low in the rows of "-", never
  // high; column 2 low throughout.
  double low1 = 0, all = 0;
  long n1 = 0;
  const json& dy = request["dy"];
  for (size_t i = 0; i < dy.size(); ++i) {
    all += dy[i].get<double>();
    if (request["dx"][i][0] == "-") {
      low1 += dy[i].get<double>();
      ++n1;
    }
  }
  ASSERT_GT(n1, 0);
  const json& x = a.answer["args"]["PlotX"];
  const json& y = a.answer["args"]["PlotY"];
  ASSERT_EQ(y.size(), 6u);
  EXPECT_EQ(x[2], request["FHigh"][0]);
  EXPECT_EQ(x[5], "+");
  const double mean1 = low1 / static_cast<double>(n1);
  const double mean = all / static_cast<double>(dy.size());
  EXPECT_NEAR(y[0].get<double>(), mean1, 1e-13 * mean1);
  EXPECT_NEAR(y[3].get<double>(), mean, 1e-13 * mean);
  for (int cell : {1, 2, 4, 5})
    EXPECT_EQ(y[cell].get<double>(), MissingValue) << cell;
}

// The blanks on the level's side: a level text with blanks at an end (a
// long run of them too) against settings without; the coded table's path
// (InteractionsOutput) and the direct one (MainEffectsOutput), and a listed
// multi-vari level.
TEST(LabelsApartByBlanks, LevelTextsWithEndBlanks) {
  EchoMessages(false);
  const json factorial = testing::LoadExample("yFactorial.MainEffectsOutput.filtration.json");
  const std::string long_blank = std::string(5000, ' ') + "1";
  for (const char* method : {"MainEffectsOutput", "InteractionsOutput"}) {
    for (const std::string& high : {std::string(" 1"), std::string("1 "),
                                    std::string("1\u00a0"), std::string("\t1"), long_blank}) {
      json r = factorial;
      r["FHigh"][0] = high;
      EXPECT_EQ(BlankWarnings(testing::WarningList(CallJson("kovex.yFactorial", method, r).response)),
                std::vector<std::string>{"dx column 1 holds \"1\" and FHigh(1) " + ShownName(high) +
                                         kWords})
          << method << " " << ShownName(high);
    }
    json r = factorial;
    r["FLow"][1] = "-1\u2003";
    r["FHigh"][1] = std::string(300, ' ') + "2";  // no setting is "2"
    EXPECT_EQ(BlankWarnings(testing::WarningList(CallJson("kovex.yFactorial", method, r).response)),
              std::vector<std::string>{"dx column 2 holds \"-1\" and FLow(2) " +
                                       ShownName("-1\u2003") + kWords})
        << method;
  }
  json r = testing::LoadExample("yMultiVari.MultivariOutput.warpbreaks.json");
  r["uF2"][0] = "A ";
  EXPECT_EQ(BlankWarnings(
                testing::WarningList(CallJson("kovex.yMultiVari", "MultivariOutput", r).response)),
            std::vector<std::string>{Holds("dataarrayF2 with uF2", "A ", "A")});
}

// Every method that groups rows by text labels, on a working request with
// one label changed by a blank at either end: one warning naming the pair.
// The request as given, and the label in another case, say nothing.
struct Grouping {
  const char* progid;
  const char* method;
  const char* example;  // the request under examples/
  const char* cell;     // the label changed (a JSON pointer)
  const char* column;   // as the warning names it
  // Where the label is compared with a level list: the list's name, or
  // "listed" where the list comes first in the one column named.
  const char* level;
  std::function<void(json&)> prepare = nullptr;
};

void Drop(json& r, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    r.erase(k);
}

std::string ToggledCase(const std::string& s) {
  std::string t = s;
  for (char& c : t)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 32);
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  return t;
}

TEST(LabelsApartByBlanks, EveryMethodThatGroupsRowsByLabels) {
  const auto two_way_fit = [](json& r) { Drop(r, {"dCLevel", "ErrorCode"}); };
  const auto anom2 = [](json& r) {
    Drop(r, {"Additive", "dCLevel", "ErrorCode"});
    r["alpha"] = 0.05;
  };
  const auto pairs = [](json& r) {  // subgroups of two rows
    for (size_t i = 0; i < r["dx"].size(); ++i)
      r["dx"][i] = std::to_string(i / 2 + 1);
  };
  const auto gof = [](json& r) {
    r = {{"dyy", {"a", "b", "a", "c", "b"}}, {"dff", {3, 4, 5, 6, 2}}};
  };
  const std::vector<Grouping> methods = {
      {"kovex.yANOVA1", "OneANOVAOutput", "yANOVA1.OneANOVAOutput.plantgrowth.json", "/dx/0", "dx",
       nullptr},
      {"kovex.yANOVA1", "OneANOVAResOutput", "yANOVA1.OneANOVAOutput.plantgrowth.json", "/dx/0",
       "dx", nullptr, [](json& r) { Drop(r, {"CLevel"}); }},
      {"kovex.yANOVA2", "TwoANOVAOutput", "yANOVA2.TwoANOVAOutput.warpbreaks.json", "/dx2/0", "dx2",
       nullptr},
      {"kovex.yANOVA2", "TwoANOVAResOutput", "yANOVA2.TwoANOVAOutput.warpbreaks.json", "/dx1/0",
       "dx1", nullptr, two_way_fit},
      {"kovex.yANOM", "ANOM1Output", "yANOM.ANOM1Output.plantgrowth.json", "/dx1/0", "dx1",
       nullptr},
      {"kovex.yANOM", "ANOM2Output", "yANOVA2.TwoANOVAOutput.warpbreaks.json", "/dx2/0", "dx2",
       nullptr, anom2},
      {"kovex.yHTest", "KruskalWOutput", "yHTest.KruskalWOutput.insectsprays.json", "/dx/0", "dx",
       nullptr},
      {"kovex.yHTest", "MoodsMOutput", "yHTest.KruskalWOutput.insectsprays.json", "/dx/0", "dx",
       nullptr},
      {"kovex.yHTest", "FriedmanOutput", "yHTest.FriedmanOutput.roundingtimes.json", "/dx2/0",
       "dx2", nullptr},
      {"kovex.yHTest", "FTestOutput", "yHTest.BarlettOutput.insectsprays.json", "/dx/0", "dx",
       nullptr},
      {"kovex.yHTest", "BarlettOutput", "yHTest.BarlettOutput.insectsprays.json", "/dx/0", "dx",
       nullptr},
      {"kovex.yHTest", "LeveneOutput", "yHTest.BarlettOutput.insectsprays.json", "/dx/0", "dx",
       nullptr},
      {"kovex.yHTest", "GOFOutput", "yHTest.BarlettOutput.insectsprays.json", "/dyy/0", "dyy",
       nullptr, gof},
      {"kovex.yGLM", "GLMOutput", "yGLM.GLMOutput.warpbreaks.json", "/df/0/1",
       "df column 2 (\"tension\")", nullptr},
      {"kovex.yGage", "GageCrossedOutput", "yGage.GageCrossedOutput.anova.json", "/dop/0", "dop",
       nullptr},
      {"kovex.yGage", "GageCrossedPlotOutput", "yGage.GageCrossedPlotOutput.study.json", "/dpart/0",
       "dpart", nullptr},
      {"kovex.yGageRun", "GageRunOutput", "yGageRun.GageRunOutput.study.json", "/dpart/0", "dpart",
       nullptr},
      {"kovex.yGageLB", "GageLBOutput", "yGageLB.GageLBOutput.linearity.json", "/dpart/0", "dpart",
       nullptr},
      {"kovex.yGageLB", "GageLBPlotOutput", "yGageLB.GageLBPlotOutput.linearity.json", "/dpart/0",
       "dpart", nullptr},
      {"kovex.yAAA", "GageAAAOutput", "yAAA.GageAAAOutput.passfail.json", "/dop/0", "dop", nullptr},
      {"kovex.yAAA", "GageAAAOutput", "yAAA.GageAAAOutput.passfail.json", "/dstd/0",
       "dstd beside dy", "listed"},
      {"kovex.yControlChart", "ControlChartOutput",
       "yControlChart.ControlChartOutput.morley_xbar.json", "/dx/0", "dx", nullptr},
      {"kovex.yControlChart", "ControlChartOutput",
       "yControlChart.ControlChartOutput.nile_phases.json", "/dp/0", "dp", nullptr},
      {"kovex.yControlChart", "ZoneChartOutput", "yControlChart.ZoneChartOutput.nile.json", "/dp/0",
       "dp", nullptr},
      {"kovex.yControlChart", "ZMROutput", "yControlChart.ZMROutput.morley.json", "/dx/0", "dx",
       nullptr},
      {"kovex.yControlTest", "CCTest", "yControlTest.CCTest.morley.json", "/dp/0", "dp", nullptr},
      {"kovex.yCapability", "CapabilityOutput", "yCapability.CapabilityOutput.resistivity.json",
       "/dx/0", "dx", nullptr},
      {"kovex.yBoxplot", "BoxplotOutput", "yBoxplot.BoxplotOutput.insectsprays.json", "/dx/0", "dx",
       nullptr},
      {"kovex.yDotplot", "DotplotOutput", "yDotplot.DotplotOutput.plantgrowth.json", "/dx/0", "dx",
       nullptr},
      {"kovex.yBoxCox", "BoxcoxOutput", "yBoxCox.BoxcoxOutput.trees.json", "/dx/0", "dx", nullptr,
       pairs},
      {"kovex.yMultiVari", "MultivariOutput", "yMultiVari.MultivariOutput.warpbreaks.json",
       "/dataarrayF2/0", "dataarrayF2 with uF2", "listed"},
      {"kovex.yDOEAnalyse", "DOEAnaOutput", "yDOEAnalyse.DOEAnaOutput.filtration.json", "/dx/0/0",
       "dx column 1", "FLow(1)"},
      {"kovex.yFactorial", "MainEffectsOutput", "yFactorial.MainEffectsOutput.filtration.json",
       "/dx/1/0", "dx column 1", "FHigh(1)"},
      {"kovex.yFactorial", "InteractionsOutput", "yFactorial.MainEffectsOutput.filtration.json",
       "/dx/0/2", "dx column 3", "FLow(3)"},
      {"kovex.yFactorial", "CubeOutput", "yFactorial.MainEffectsOutput.filtration.json", "/dx/0/1",
       "dx column 2", "FLow(2)"},
  };
  EchoMessages(false);
  for (const Grouping& m : methods) {
    json base = testing::LoadExample(m.example);
    if (m.prepare) m.prepare(base);
    const json::json_pointer cell(m.cell);
    const std::string label = base[cell].get<std::string>();
    const std::string what = std::string(m.method) + " " + m.example + " " + m.cell;
    auto warned = [&](const std::string& text) {
      json r = base;
      r[cell] = text;
      return BlankWarnings(testing::WarningList(CallJson(m.progid, m.method, r).response));
    };
    EXPECT_EQ(BlankWarnings(testing::WarningList(CallJson(m.progid, m.method, base).response)),
              std::vector<std::string>{})
        << what;
    if (ToggledCase(label) != label) {
      EXPECT_EQ(warned(ToggledCase(label)), std::vector<std::string>{}) << what;
    }
    for (const std::string& text : {label + " ", " " + label, label + "\t", label + "\u00a0"}) {
      const std::string level = m.level ? m.level : "";
      const std::string expected = level == "listed" ? Holds(m.column, label, text)
                                   : m.level ? m.column + std::string(" holds ") + ShownName(text) +
                                                   " and " + level + " " + ShownName(label) + kWords
                                             : Holds(m.column, text, label);
      EXPECT_EQ(warned(text), std::vector<std::string>{expected}) << what << " " << ShownName(text);
    }
  }
}

// The nominal regression groups its responses without regard to case: "no"
// and "NO " are two levels there, named with how they are compared.
TEST(LabelsApartByBlanks, NominalResponseLevels) {
  EchoMessages(false);
  json r = {
      {"Y", json::array()}, {"x", json::array()}, {"X_nom", {"Constant", "t"}}, {"refevent", "no"}};
  const char* level[] = {"no", "yes", "maybe"};
  for (int i = 0; i < 30; ++i) {
    r["Y"].push_back({level[(i * 7 + i / 3) % 3]});
    r["x"].push_back({1, i % 10});
  }
  const CallOutcome plain = CallJson("kovex.yLogistic", "Nominal_regression", r);
  ASSERT_EQ(plain.status, 0) << plain.response.dump().substr(0, 300);
  EXPECT_EQ(testing::Warnings(plain), "");
  r["Y"][1][0] = "No ";  // "no" met first, at row 1
  r["Y"][4][0] = "YES";  // the same level as "yes"
  const CallOutcome o = CallJson("kovex.yLogistic", "Nominal_regression", r);
  EXPECT_EQ(testing::WarningList(o.response),
            std::vector<std::string>{
                "Y holds \"no\" and \"No \": labels that differ only in surrounding blanks are "
                "different levels (labels are compared without regard to case)"});
}

}  // namespace
}  // namespace kovex
