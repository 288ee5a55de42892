// Slips named for every caller: blanks alone in a number text that a method
// reads untrimmed fail with 13 and a hint naming it, through the command and
// from C++; a method that falls back on an option text says so itself; and a
// value outside what a method can use gets its range as a hint, or a warning
// that says what the call computed.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "power/yPASS.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "spc/yControlChart.h"
#include "tests/call_outcome.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::ErrorNumber;
using testing::Hint;
using testing::LoadExample;
using testing::Warnings;

json With(json r, const std::string& name, json value) {
  r[name] = std::move(value);
  return r;
}
std::string Split(const std::string& file, int part) {
  size_t from = 0;
  for (int k = 0; k < part; ++k)
    from = file.find('.', from) + 1;
  return file.substr(from, file.find('.', from) - from);
}
CallOutcome Call(const std::string& file, const json& request) {
  return CallJson("kovex." + Split(file, 0), Split(file, 1), request);
}
bool Noted(const std::string& text) {
  const std::vector<std::string>& w = MethodWarnings();
  return std::any_of(w.begin(), w.end(),
                     [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

// Blanks alone are given where the method reads the text untrimmed: 13 with
// the hint, while "" leaves the parameter out and the call answers.
TEST(NamedSlips, BlanksInAnUntrimmedNumberTextFailNamed) {
  EchoMessages(false);
  struct {
    const char* file;
    const char* param;
  } cases[] = {
      {"yControlChart.ControlChartOutput.nile_phases.json", "HistSD"},
      {"yControlChart.ControlChartOutput.nile_phases.json", "HistMean"},
      {"yControlChart.ControlChartOutput.morley_xbar.json", "HistMean"},
      {"yControlChart.ControlChartOutput.morley_r.json", "HistSD"},
      {"yControlChart.ZoneChartOutput.nile.json", "HistSD"},
      {"yControlChart.ZoneChartOutput.nile.json", "HistMean"},
      {"yCapability.CapabilityOutput.resistivity.json", "MRLength"},
      {"yCapabilityW.CapabilityWeibullOutput.ballbearings.json", "Tolerance"},
      {"yCapabilityW.CapWChartOutput.ballbearings.json", "LSL"},
      {"yCapabilityW.CapWChartOutput.ballbearings.json", "USL"},
      {"yCapabilityW.CapWChartOutput.ballbearings.json", "Target"},
  };
  for (const auto& c : cases) {
    const json x = LoadExample(c.file);
    EXPECT_EQ(ErrorNumber(Call(c.file, With(x, c.param, ""))), 0) << c.file << " " << c.param;
    const CallOutcome blanks = Call(c.file, With(x, c.param, "   "));
    EXPECT_EQ(ErrorNumber(blanks), 13) << c.file << " " << c.param;
    EXPECT_EQ(Hint(blanks).rfind(std::string(c.param) +
                                     " is given as blanks, which are no number "
                                     "(\"\" leaves " +
                                     c.param + " out)",
                                 0),
              0u)
        << Hint(blanks);
  }
  // A parameter the chart does not read, and a text the method trims.
  const json xbar = LoadExample("yControlChart.ControlChartOutput.morley_xbar.json");
  EXPECT_EQ(
      ErrorNumber(Call("yControlChart.ControlChartOutput.json", With(xbar, "HistSDWithin", "  "))),
      0);
  EXPECT_EQ(
      ErrorNumber(Call("yControlChart.ControlChartOutput.json", With(xbar, "LCLBound", "  "))), 0);
}

// The same from C++: the error and its hint come from the method.
TEST(NamedSlips, BlanksFailNamedFromCpp) {
  yControlChart chart;
  auto dy = Array<double>::Of({10, 12, 11, 13, 12, 14});
  Array<std::string> dx(1, 6), dp(1, 6), failed;
  for (long i = 1; i <= 6; ++i) {
    dx(i) = std::to_string(i);
    dp(i) = "1";
  }
  Array<double> X, Y, C, L, U, PX, PY;
  for (const char* hist : {"HistMean", "HistSD"}) {
    const bool mean = std::string(hist) == "HistMean";
    std::string hint;
    int number = 0;
    try {
      chart.ControlChartOutput("INDIVIDUAL", dy, dx, dp, X, Y, C, L, U, PX, PY, failed, "3", "", "",
                               "Average Moving Range", "", "", "", "", "", "", "", "",
                               mean ? " " : "", mean ? "" : " ", "2", "", "", "", "");
    } catch (const Error& e) {
      number = e.number();
      hint = FaultHint(e);
    }
    EXPECT_EQ(number, 13) << hist;
    EXPECT_EQ(hint.rfind(std::string(hist) + " is given as blanks", 0), 0u) << hint;
  }
}

// A method that falls back on a text it does not take notes it for every
// caller: each fallback warning of the command is one the method noted. The
// classes whose methods note their own fallbacks so far.
TEST(NamedSlips, EveryFallbackIsNotedByTheMethod) {
  EchoMessages(false);
  const std::vector<std::string> noting = {
      "yPASS", "yControlChart", "yCapability", "yCapabilityW", "yHTest",   "yRandom",
      "yGage", "yGageAtt",      "yRegression", "yDOEAnalyse",  "yTemplate", "yReliability"};
  std::string report;
  size_t checked = 0;
  for (const testing::ExampleRequest& x : testing::ExampleAndDataRequests()) {
    if (std::find(noting.begin(), noting.end(), x.cls) == noting.end()) continue;
    const ClassInfo* cls = TypeLibrary::Get().FindClass(x.cls);
    const MethodInfo& m = *cls->Find(x.method);
    for (const ParamInfo& p : m.params) {
      if (p.out || !p.help.fallback || p.help.falls_back.empty() || p.type != PType::String)
        continue;
      for (const char* text : {"zz", ""}) {
        const CallOutcome o = CallJson("kovex." + x.cls, x.method, With(x.request, p.name, text));
        if (o.status != 0 || !o.response.contains("warnings")) continue;
        for (const json& w : o.response["warnings"]) {
          const std::string s = w.get<std::string>();
          if (s.rfind(p.name + " \"", 0) != 0 || s.find(" is not one of ") == std::string::npos)
            continue;
          ++checked;
          const std::vector<std::string>& noted = MethodWarnings();
          if (std::find(noted.begin(), noted.end(), s) == noted.end())
            report += x.file + ": " + s + "\n";
        }
      }
    }
  }
  EXPECT_GT(checked, 20u);
  EXPECT_TRUE(report.empty()) << report;
}

// The case from C++: a one-sided test spelt in lower case.
TEST(NamedSlips, FallbackNotedFromCpp) {
  yPASS pass;
  Array<double> r;
  ClearMessages();
  pass.PASSOnePOutput("1", "", "0.6, 0.55, 0.65, 0.58", "0.9", 0.5, "greater than", 0.05, r);
  EXPECT_TRUE(
      Noted("TestType \"greater than\" is not one of \"Not equals\", \"Less than\", "
            "\"Greater than\" (compared exactly); no critical value is used"));
  ClearMessages();
  pass.PASSOnePOutput("1", "", "0.6", "0.9", 0.5, "Greater than", 0.05, r);
  EXPECT_TRUE(MethodWarnings().empty());
}

// The life-data methods call one another (ALTOutput and LDROutput call
// ParaAnalysis, which calls Para_LS and the tables): a text passed once is
// warned once, by the outer method, under its own parameter's name.
TEST(NamedSlips, LifeDataFallbackWarnedOnceByTheOuterMethod) {
  EchoMessages(false);
  const struct {
    const char* file;
    const char* param;
  } cases[] = {
      {"yReliability.ParaAnalysis.aml.json", "pMtd"},
      {"yReliability.ParaAnalysis.aml.json", "dist"},
      {"yReliability.ALTOutput.motorettes.json", "pMtd"},
      {"yReliability.ALTOutput.motorettes.json", "estimate"},
      {"yReliability.ALTOutput.motorettes.json", "accf"},
      {"yReliability.LDROutput.ovarian.json", "pMtd"},
      {"yReliability.LDROutput.ovarian.json", "Distribution"},
  };
  for (const auto& c : cases) {
    const CallOutcome o = Call(c.file, With(LoadExample(c.file), c.param, "zz"));
    ASSERT_EQ(ErrorNumber(o), 0) << c.file << " " << c.param;
    size_t named = 0;
    for (const std::string& w : MethodWarnings()) {
      if (w.find("\"zz\"") == std::string::npos) continue;
      ++named;
      EXPECT_EQ(w.rfind(std::string(c.param) + " \"zz\" is not one of ", 0), 0u) << w;
    }
    EXPECT_EQ(named, 1u) << c.file << " " << c.param;
  }
}

// A probability-plot parameter the family takes positive only, given below
// 0, fails naming it (it went on: no statistic, a p-value said to lie below
// the table, a line of negative or falling times); a location below 0 is a
// location.
TEST(NamedSlips, ProbabilityPlotParameterBelowZeroIsNamed) {
  EchoMessages(false);
  const std::string file = "yProbability.ProbPlotOutput.bearings.json";
  const struct {
    const char* dist;
    const char* param;
    const char* hint;  // "" : the call succeeds
  } cases[] = {
      {"Weibull", "HistPara1", "HistPara1 is the Weibull shape, above 0 (it was -1)"},
      {"Exponential", "HistPara1", "HistPara1 is the mean, above 0 (it was -1)"},
      {"Weibull", "HistPara2", "HistPara2 is the Weibull scale, above 0 (it was -1)"},
      {"Normal", "HistPara2", "HistPara2 is the scale, above 0 (it was -1)"},
      {"Normal", "HistPara1", ""},
      {"Lognormal", "HistPara1", ""},
  };
  for (const auto& c : cases) {
    const json r = With(With(LoadExample(file), "Distribution", c.dist), c.param, "-1");
    const CallOutcome o = Call(file, r);
    if (*c.hint == 0) {
      EXPECT_EQ(ErrorNumber(o), 0) << c.dist << " " << c.param;
      continue;
    }
    EXPECT_EQ(ErrorNumber(o), 5) << c.dist << " " << c.param;
    EXPECT_EQ(o.response.value("hint", ""), c.hint);
  }
}

// The factor types, an array: the first cell not recognised is warned by
// the method itself, under its index, once.
TEST(NamedSlips, FactorTypeFallbackNotedByTheMethod) {
  EchoMessages(false);
  for (const char* file : {"yDOEAnalyse.DOEAnaOutput.filtration.json",
                           "yDOEGenerate.DOEGenOutput.filtration.json"}) {
    json r = LoadExample(file);
    r["FType"][1] = "numeric";
    r["FType"][2] = "zz";
    const CallOutcome o = Call(file, r);
    ASSERT_EQ(ErrorNumber(o), 0) << file;
    const std::string w = Warnings(o);
    const size_t at = w.find(
        "FType(2) \"numeric\" is not one of \"Numeric\", \"Text\" (compared exactly); ");
    ASSERT_NE(at, std::string::npos) << w;
    EXPECT_EQ(w.find("FType(2)", at + 1), std::string::npos) << w;  // once
    EXPECT_EQ(w.find("FType(3)"), std::string::npos) << w;          // the first only
    const std::string noted = w.substr(at, w.find('\n', at) - at);
    EXPECT_TRUE(Noted(noted)) << noted;
  }
}

// The moving-range span outside its range, with and without a historical
// sigma: the warning's words hold in both, and a span rounded to 0 fails
// where the chart uses it.
TEST(NamedSlips, SpanOutsideItsRangeSaysWhatTheChartDrew) {
  EchoMessages(false);
  json one = LoadExample("yControlChart.ControlChartOutput.nile_phases.json");
  one["dp"] = json::array();
  for (size_t i = 0; i < one["dy"].size(); ++i)
    one["dp"].push_back("1");
  const std::string file = "yControlChart.ControlChartOutput.json";
  auto chart = [&](const char* kind, const char* span, const char* sd) {
    json r = With(With(With(one, "ChartType", kind), "MRLength", span), "HistSD", sd);
    return Call(file, r);
  };
  // Span 1 without HistSD: the limits on the centre line (919.35).
  CallOutcome o = chart("INDIVIDUAL", "1", "");
  ASSERT_EQ(ErrorNumber(o), 0);
  EXPECT_DOUBLE_EQ(o.response["args"]["UCL"][0][0].get<double>(), 919.35);
  EXPECT_NE(Warnings(o).find("the limits lie on the centre line"), std::string::npos);
  // Span 1 and 0 with HistSD 60: limits 919.35 -/+ 180, and the words say so.
  for (const char* span : {"1", "0"}) {
    o = chart("INDIVIDUAL", span, "60");
    ASSERT_EQ(ErrorNumber(o), 0) << span;
    EXPECT_DOUBLE_EQ(o.response["args"]["UCL"][0][0].get<double>(), 1099.35);
    EXPECT_NE(Warnings(o).find("except where HistSD (IMRRS: HistSDBetween) gives sigma: the "
                               "limits then come from it"),
              std::string::npos);
    EXPECT_NE(Warnings(o).find("INDIVIDUAL, MA and EWMA with HistSD given do not use the span"),
              std::string::npos);
  }
  // Span 0 where the chart uses it: 9 with the range as the hint.
  for (const auto& [kind, sd] : {std::pair{"INDIVIDUAL", ""}, std::pair{"MR", "60"}}) {
    o = chart(kind, "0", sd);
    EXPECT_EQ(ErrorNumber(o), 9) << kind;
    EXPECT_EQ(Hint(o).rfind("MRLength is a span of 2 or more values", 0), 0u) << Hint(o);
  }
}

// The design's layout: XA without its weight column, XAnew with a leading
// constant column.
TEST(NamedSlips, LifeRegressionDesignLayoutWarns) {
  EchoMessages(false);
  const std::string file = "yReliability.LDROutput.ovarian.json";
  const json x = LoadExample(file);
  EXPECT_EQ(Warnings(Call(file, x)).find("XA"), std::string::npos);
  json no_weight = x, constant = x;
  for (json& row : no_weight["XA"])
    row.erase(0);
  no_weight["XALabel"] = {"Intercept", "Age"};
  const std::string w1 = Warnings(Call(file, no_weight));
  EXPECT_NE(w1.find("XA column 2, the design's constant, is not constant (row 1 72.3315, row 2 "
                    "74.4932)"),
            std::string::npos)
      << w1;
  for (json& row : constant["XAnew"])
    row.insert(row.begin(), 1);
  const std::string w2 = Warnings(Call(file, constant));
  EXPECT_NE(w2.find("XAnew has 3 columns, the design 2 predictors (XA columns 3 to 4)"),
            std::string::npos)
      << w2;
  // hold with one entry: 9, named.
  const CallOutcome short_hold = Call(file, With(x, "hold", {1e99}));
  EXPECT_EQ(ErrorNumber(short_hold), 9);
  EXPECT_EQ(Hint(short_hold).rfind("hold has 1 entry", 0), 0u) << Hint(short_hold);
}

// Values outside what a method can use: the range as the hint of a failed
// call, or a warning saying what was computed.
TEST(NamedSlips, ValuesOutsideWhatTheMethodUsesAreNamed) {
  EchoMessages(false);
  const json anomp = {{"dy", {3, 5, 4, 6, 2, 5, 7, 4}}, {"alpha", 0.05}};
  const json anomb = {{"dy", {3, 5, 4, 6, 2, 5}}, {"SSize", 20}, {"alpha", 0.05}};
  json ewma = LoadExample("yControlChart.ControlChartOutput.nile_phases.json");
  ewma["ChartType"] = "EWMA";
  ewma["Weight"] = "0.2";
  ewma["EstimateType"] = "Average Moving Range>Pooled Std Dev";
  json letters = ewma, same = ewma;
  letters["dx"][0] = "four";
  for (json& label : same["dx"])
    label = "1";
  json truth = LoadExample("yLogistic.Binary_regression.mtcars.json");
  for (json& row : truth["Y"])
    row[0] = row[0].get<double>() == 1 ? json(true) : json(false);
  struct Case {
    const char* file;
    json request;
    int error;          // 0: answers
    const char* words;  // the hint's start, or words of a warning
  };
  const Case cases[] = {
      {"yPASS.PASSOnePOutput.json", With(LoadExample("yPASS.PASSOnePOutput.power.json"), "dHp", 2),
       0,
       "dHp is a proportion between 0 and 1 (0.5 for 50 %, not 50) (it was 2); no test of a "
       "proportion"},
      {"yPASS.PASSOnePOutput.json",
       With(LoadExample("yPASS.PASSOnePOutput.power.json"), "aP", "4, 5"), 5,
       "aP holds proportions between 0 and 1"},
      {"yPASS.PASSOnePOutput.json",
       With(LoadExample("yPASS.PASSOnePOutput.power.json"), "aP", "0,04"), 5,
       "aP holds proportions between 0 and 1"},
      // Sample sizes the test cannot use: the same errors as before (a bare 11,
      // 1004 or 5), now naming SSize.
      {"yPASS.PASSTwoTOutput.json",
       With(With(LoadExample("yPASS.PASSTwoTOutput.samplesize.json"), "obj", "2"), "SSize", "0"),
       11, "SSize holds 0, a sample size the test cannot use"},
      {"yPASS.PASSTwoTOutput.json",
       With(With(LoadExample("yPASS.PASSTwoTOutput.samplesize.json"), "obj", "2"), "SSize",
            "10, 1"),
       1004, "SSize holds 1, a sample size the test cannot use"},
      {"yPASS.PASSTwoTOutput.json",
       With(With(LoadExample("yPASS.PASSTwoTOutput.samplesize.json"), "obj", "2"), "SSize", "-2"),
       5, "SSize holds -2, a sample size the test cannot use"},
      {"yControlChart.ControlChartOutput.json",
       With(LoadExample("yControlChart.ControlChartOutput.nile_phases.json"), "HistSD", "-2"), 0,
       "HistSD is a positive standard deviation (it was -2); 0 puts the limits on the centre "
       "line; below 0 the upper limit lies below the lower one"},
      {"yControlChart.ControlChartOutput.json",
       With(LoadExample("yControlChart.ControlChartOutput.nile_phases.json"), "EstimateType",
            "Pooled Std Dev"),
       0, "EstimateType \"Pooled Std Dev\" is no moving-range name"},
      {"yCapability.CapabilityOutput.json",
       With(LoadExample("yCapability.CapabilityOutput.resistivity.json"), "HistSD", "0"), 11,
       "HistSD is a positive standard deviation (it was 0)"},
      {"yCapability.CapabilityOutput.json",
       With(LoadExample("yCapability.CapabilityOutput.resistivity.json"), "Tolerance", "0"), 11,
       "Tolerance is a positive sigma multiple"},
      {"yCapability.CapabilityOutput.json",
       With(LoadExample("yCapability.CapabilityOutput.resistivity.json"), "MRLength", "0"), 9,
       "MRLength is a span of 2 or more values"},
      {"yCapabilityW.CapabilityWeibullOutput.json",
       With(LoadExample("yCapabilityW.CapabilityWeibullOutput.ballbearings.json"), "HistShape",
            "0"),
       5, "HistShape is a positive shape (it was 0)"},
      {"yCapabilityW.CapabilityWeibullOutput.json",
       With(LoadExample("yCapabilityW.CapabilityWeibullOutput.ballbearings.json"), "Tolerance",
            "0"),
       11, "Tolerance is a positive sigma multiple"},
      {"yCapability.CapabilityOutput.json",
       With(LoadExample("yCapability.CapabilityOutput.resistivity.json"), "Tolerance", "-6"), 0,
       "(it was -6); below 0: Cp, CPU, CPL, Cpm, Pp, PPU and PPL are those of the multiple "
       "without its sign, negated"},
      {"yCapabilityW.CapabilityWeibullOutput.json",
       With(LoadExample("yCapabilityW.CapabilityWeibullOutput.ballbearings.json"), "Tolerance",
            "-6"),
       0, "(it was -6); below 0: the two reference percentiles change places"},
      {"yDOEAnalyse.DOEAnaOutput.json",
       With(LoadExample("yDOEAnalyse.DOEAnaOutput.filtration.json"), "DesignType", 0), 9,
       "TSel term \"AB\" names no factor of the 4 columns of dx (A to D); every DesignType but 1 "
       "is analysed as Plackett-Burman"},
      {"yControlChart.ControlChartOutput.json", letters, 13,
       "dx holds the subgroup number of each row for MA and EWMA (1, 2, 3, ...; one row per "
       "number charts individual values): row 1 is \"four\", which is no number"},
      {"yControlChart.ControlChartOutput.json", same, 0,
       "dx holds the subgroup number of each row for EWMA (1, 2, 3, ...): every row of the "
       "phase from row 1 holds one number, so the phase is one subgroup, charted as one point"},
      {"yANOM.ANOMPOutput.json", With(anomp, "dy", {3, -3, 4, 6, 2, 5, 7, 4}), 0,
       "sample 2: dy is -3, a count below 0; it is plotted as it is"},
      {"yANOM.ANOMPOutput.json", With(anomp, "dy", {3, 5, 2.5, 6, 2, 5, 7, 4}), 0,
       "sample 3: dy is 2.5, not a whole number of items"},
      {"yANOM.ANOMPOutput.json", With(anomp, "dy", {-3, -5, -4, 6, 2, 5, -7, 4}), 5,
       "sample 1: dy is -3, a count below 0 (4 samples in all); the mean count"},
      {"yLogistic.Binary_regression.json",
       With(LoadExample("yLogistic.Binary_regression.mtcars.json"), "Y", 1), 13,
       "Y holds a matrix, one row per observation and one column, not a single value"},
      {"yLogistic.Binary_regression.json", truth, 5, "Y row 1 is -1; the response is 1"},
      {"yProbability.ProbPlotOutput.json",
       With(LoadExample("yProbability.ProbPlotOutput.bearings.json"), "HistPara1", "0"), 5,
       "HistPara1 is the Weibull shape, above 0 (it was 0)"},
      {"yProbability.ProbPlotOutput.json",
       With(LoadExample("yProbability.ProbPlotOutput.bearings.json"), "HistPara2", "  "), 13,
       "HistPara2 is given as blanks, which are no number"},
      {"yDOEAnalyse.DOEAnaOutput.json",
       With(LoadExample("yDOEAnalyse.DOEAnaOutput.filtration.json"), "Block", "0"), 11,
       "Block is the number of blocks, 1 or more (1 for none); it was 0"},
  };
  for (const Case& c : cases) {
    const CallOutcome o = Call(c.file, c.request);
    EXPECT_EQ(ErrorNumber(o), c.error) << c.file << ": " << c.words;
    if (c.error == 0)
      EXPECT_NE(Warnings(o).find(c.words), std::string::npos) << Warnings(o);
    else
      EXPECT_EQ(Hint(o).rfind(c.words, 0), 0u) << Hint(o);
  }
  // The capability indices at Tolerance -6: those at 6 negated, Cpk the
  // negated larger one-sided index (-CPU here), the Z values unchanged.
  json cap = LoadExample("yCapability.CapabilityOutput.resistivity.json");
  const json six = Call("yCapability.CapabilityOutput.json", cap).response["args"]["Capability"];
  const json neg = Call("yCapability.CapabilityOutput.json", With(cap, "Tolerance", "-6"))
                       .response["args"]["Capability"];
  for (int cell : {8, 9, 10, 12, 13, 14, 15})  // Cp, CPU, CPL, Cpm, Pp, PPU, PPL
    EXPECT_DOUBLE_EQ(neg[cell - 1].get<double>(), -six[cell - 1].get<double>()) << cell;
  EXPECT_DOUBLE_EQ(neg[10].get<double>(), -std::max(six[8].get<double>(), six[9].get<double>()));
  // A count computed as 0.07 x 100 is whole; the example's counts get no warning.
  const CallOutcome whole = Call("yANOM.ANOMBOutput.json", With(anomb, "dy", {3, 0.07 * 100, 4}));
  EXPECT_EQ(ErrorNumber(whole), 0);
  EXPECT_EQ(Warnings(whole), "");
  // RemoveAlias: an empty Block is no number either, named.
  const CallOutcome block = Call("yDOEAnalyse.RemoveAlias.json", {{"Factor", 4},
                                                                  {"Design", 8},
                                                                  {"Replicate", 1},
                                                                  {"Block", ""},
                                                                  {"AnalyseBlock", false},
                                                                  {"TSel", {"A", "B", "AB"}}});
  EXPECT_EQ(ErrorNumber(block), 13);
  EXPECT_EQ(Hint(block).rfind("Block takes a number", 0), 0u) << Hint(block);
}

}  // namespace
}  // namespace kovex
