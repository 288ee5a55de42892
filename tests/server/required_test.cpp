// What a request must give, swept over every method with a working request:
// a required number given 0 or a required text given "" either answers or
// fails with a hint that names the parameter; an array (or variant) left out
// fails only where the reference marks it required (the command then refuses
// the request with 449 before the call); and the cases the declarations of
// ranges, required marks and row counts were made for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/host.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "tests/example_requests.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

bool IsNumber(PType t) {
  return t == PType::Double || t == PType::Int16 || t == PType::Int32;
}

const MethodInfo& MethodOf(const testing::ExampleRequest& x) {
  const ClassInfo* cls = TypeLibrary::Get().FindClass(x.cls);
  EXPECT_NE(cls, nullptr) << x.file;
  return *cls->Find(x.method);
}

TEST(RequiredSweep, AnEmptyRequiredValueAnswersOrIsNamed) {
  EchoMessages(false);
  std::string report;
  size_t failed = 0;
  for (const testing::ExampleRequest& x : testing::ExampleAndDataRequests()) {
    const MethodInfo& m = MethodOf(x);
    for (const ParamInfo& p : m.params) {
      if (!p.Required() || p.byref || !(IsNumber(p.type) || p.type == PType::String)) continue;
      json request = x.request;
      request[p.name] = p.type == PType::String ? json("") : json(0);
      const CallOutcome out = CallJson("kovex." + x.cls, x.method, request);
      if (out.status == 0) continue;
      ++failed;
      const std::string hint = out.response.value("hint", "");
      // Named at the start of the hint or of one of its parts.
      const bool named =
          hint.rfind(p.name + " ", 0) == 0 || hint.find("; " + p.name + " ") != std::string::npos;
      if (!named ||
          (IsNumber(p.type) && p.needs.ranged && hint.find(p.needs.range) == std::string::npos))
        report += x.file + ", " + p.name + " " + request[p.name].dump() + ": error " +
                  out.response["error"].value("number", json(0)).dump() + ", hint \"" + hint +
                  "\"\n";
    }
  }
  EXPECT_GT(failed, 60u);
  EXPECT_TRUE(report.empty()) << report;
}

TEST(RequiredSweep, AnArrayLeftOutFailsOnlyWhereMarkedRequired) {
  EchoMessages(false);
  std::string report;
  size_t calls = 0;
  for (const testing::ExampleRequest& x : testing::ExampleAndDataRequests()) {
    const MethodInfo& m = MethodOf(x);
    for (const ParamInfo& p : m.params) {
      if (p.out || !(p.IsArray() || p.type == PType::Variant) || !x.request.contains(p.name))
        continue;
      json request = x.request;
      request.erase(p.name);
      const CallOutcome out = CallJson("kovex." + x.cls, x.method, request);
      ++calls;
      const int number = out.status == 0 ? 0 : out.response["error"].value("number", 0);
      if (p.Required() ? number != 449 : out.status == 1)
        report += x.file + ", " + p.name + (p.Required() ? " (required)" : "") +
                  " left out: error " + std::to_string(number) + "\n";
    }
  }
  EXPECT_GT(calls, 150u);
  EXPECT_TRUE(report.empty()) << report;
}

// A number given as text is read with its blanks trimmed: blanks alone
// answer as the empty text does, and where the empty text fails the
// conversion, the hint names the parameter. A text the method reads
// untrimmed where it is given (BlanksGiven) fails with 13 on blanks instead,
// named, where the call reads it.
TEST(RequiredSweep, BlanksInANumberTextAnswerAsTheEmptyText) {
  EchoMessages(false);
  std::string report;
  size_t calls = 0;
  for (const testing::ExampleRequest& x : testing::ExampleAndDataRequests()) {
    const MethodInfo& m = MethodOf(x);
    for (const ParamInfo& p : m.params) {
      if (p.out || p.needs.number_text == ParamNeeds::NumberText::No) continue;
      json empty = x.request, blanks = x.request;
      empty[p.name] = "";
      blanks[p.name] = "  ";
      const CallOutcome a = CallJson("kovex." + x.cls, x.method, empty);
      const CallOutcome b = CallJson("kovex." + x.cls, x.method, blanks);
      calls += 2;
      auto outcome = [](const CallOutcome& o) {
        return o.status == 0 ? std::string("answers")
                             : "error " + o.response["error"].value("number", json(0)).dump();
      };
      auto named = [&](const CallOutcome& o) {
        const std::string hint = o.response.value("hint", "");
        return o.status == 0 || hint.rfind(p.name + " ", 0) == 0 ||
               hint.find("; " + p.name + " ") != std::string::npos;
      };
      // Blanks where the method reads them untrimmed, and blanks in a list
      // whose empty text fails too, fail with 13, named.
      const bool given_fails = (p.needs.blanks_given || a.status != 0) && outcome(b) == "error 13";
      if ((outcome(a) != outcome(b) && !given_fails) || !named(a) || !named(b))
        report += x.file + ", " + p.name + ": \"\" " + outcome(a) + " " +
                  a.response.value("hint", "") + "; blanks " + outcome(b) + " " +
                  b.response.value("hint", "") + "\n";
    }
  }
  EXPECT_GT(calls, 100u);
  EXPECT_TRUE(report.empty()) << report;
}

json Example(const std::string& file) {
  return testing::LoadExample(file);
}
json With(json r, const std::string& name, json value) {
  r[name] = std::move(value);
  return r;
}
json Without(json r, const std::string& name) {
  r.erase(name);
  return r;
}

// The declarations at work on single calls.
TEST(RequiredSweep, RangesRequiredMarksAndRowsInCalls) {
  EchoMessages(false);
  const json doe = Example("yDOEGenerate.DOEGenOutput.filtration.json");
  const json zmr = Example("yControlChart.ZMROutput.morley.json");
  const json random = Example("yRandom.RandomOutput.normal.json");
  const json aml = Example("yReliability.ParaAnalysis.aml.json");
  const json logistic = Example("yLogistic.Binary_regression.mtcars.json");
  json nominal{
      {"Y", logistic["Y"]}, {"x", logistic["x"]}, {"X_nom", logistic["X_nom"]}, {"refevent", "1"}};
  const json analyse = Example("yDOEAnalyse.DOEAnaOutput.filtration.json");
  // The same runs analysed as a screening design of the main effects.
  const json screening =
      With(With(analyse, "DesignType", 2), "TSel", json::array({"A", "B", "C", "D"}));
  const json gage = Example("yGageAtt.GageAttributeOutput.lowerlimit.json");
  const json power = With(
      With(With(Example("yPASS.PASSTwoTOutput.samplesize.json"), "obj", "3"), "SSize", "10,20"),
      "dSLevel", 1);
  const json nile = Example("yControlChart.ControlChartOutput.nile_phases.json");
  const json ewma = With(With(nile, "ChartType", "EWMA"), "Weight", "0.2");
  const json ma = With(With(nile, "ChartType", "MA"), "MALength", "3");
  // The same values as 20 subgroups of 5 in one phase.
  json ma_groups = With(With(ma, "dp", json::array()), "EstimateType", "Average Moving Range>Rbar");
  for (size_t i = 0; i < nile["dy"].size(); ++i) {
    ma_groups["dx"][i] = std::to_string(i / 5 + 1);
    ma_groups["dp"].push_back("1");
  }
  json zmr_short = zmr;
  zmr_short["dy"].erase(zmr_short["dy"].size() - 1);
  struct {
    const char* what;
    const char* cls;
    const char* method;
    json request;
    int status;        // 0 the call answers, 1 it fails, 2 it is refused
    const char* text;  // in the hint, the description or the first warning
  } cases[] = {
      // A count below its least value, a count above its greatest.
      {"no factor", "yDOEGenerate", "DOEGenOutput", With(doe, "Factor", 0), 1,
       "Factor is a count from 2 to 15 (it was 0)"},
      {"sixteen factors", "yDOEGenerate", "DOEGenOutput", With(doe, "Factor", 16), 1,
       "Factor is a count from 2 to 15 (it was 16)"},
      {"no replicate", "yDOEGenerate", "DOEGenOutput", With(doe, "Replicate", 0), 1,
       "Replicate is a count, 1 or more (it was 0)"},
      // The least value itself is inside.
      {"a span of 2", "yControlChart", "ZMROutput", With(zmr, "MRLength", 2), 0, nullptr},
      // The span is judged as rounded (was: "MRLength is a span of 2 or more
      // values (it was 1); 1: no moving range" and "... values (it was 0)").
      {"a span of 1", "yControlChart", "ZMROutput", With(zmr, "MRLength", 1), 0,
       "MRLength is a span of 2 or more values (rounded to a whole number) (it was 1); rounded to "
       "1: no moving range"},
      {"a span of 0", "yControlChart", "ZMROutput", With(zmr, "MRLength", 0), 1,
       "MRLength is a span of 2 or more values (rounded to a whole number) (it was 0)"},
      {"no column count", "yRandom", "RandomOutput", With(random, "NumCol", ""), 1,
       "NumCol is the number of columns, e.g. \"3\" (it was given empty)"},
      // (was: "NumRow is a count, 1 or more (it was 0)"; the count is rounded)
      {"no rows", "yRandom", "RandomOutput", With(random, "NumRow", "0"), 1,
       "NumRow is a count, 1 or more (rounded to a whole number) (it was 0)"},
      // A parameter the call does not read may be left out; one it reads is
      // required (Y and x were not marked: the call failed with 13).
      {"no third setting for Normal", "yRandom", "RandomOutput", Without(random, "Para3"), 0,
       nullptr},
      {"no second setting for Normal", "yRandom", "RandomOutput", Without(random, "Para2"), 2,
       "missing parameter of RandomOutput: Para2"},
      {"no weights for Discrete", "yRandom", "RandomOutput",
       With(With(random, "Distribution", "Discrete"), "dValue", {1, 2}), 2,
       "missing parameter of RandomOutput: dProb"},
      {"nominal regression without its data", "yLogistic", "Nominal_regression",
       Without(Without(nominal, "Y"), "x"), 2, "missing parameters of Nominal_regression: Y, x"},
      // The rows of the Z-MR chart are those of the labels.
      {"measurements one short", "yControlChart", "ZMROutput", zmr_short, 1,
       "dy has 99 rows, dx 100"},
      // Block is needed by a factorial only; a screening design reads it as
      // false where left out, and a design type left out as screening.
      {"screening without Block", "yDOEAnalyse", "DOEAnaOutput", Without(screening, "Block"), 0,
       nullptr},
      {"factorial without Block", "yDOEAnalyse", "DOEAnaOutput", Without(analyse, "Block"), 2,
       "missing parameter of DOEAnaOutput: Block"},
      {"interactions without a design type", "yDOEAnalyse", "DOEAnaOutput",
       Without(analyse, "DesignType"), 2, "missing parameter of DOEAnaOutput: DesignType"},
      {"no design type", "yDOEAnalyse", "DOEAnaOutput",
       Without(Without(screening, "DesignType"), "Block"), 0,
       "DesignType was not given: the runs are analysed as a Plackett-Burman design"},
      // Was "DesignType takes a number, blanks trimmed" (the rest read ", and the
      // empty text is none", as if "" were taken).
      {"design type empty", "yDOEAnalyse", "DOEAnaOutput", With(screening, "DesignType", ""), 1,
       "DesignType takes a number, blanks trimmed; the empty text is not one (it was given \"\")"},
      {"factor count blank", "yDOEAnalyse", "DOEAnaOutput", With(analyse, "Factor", " "), 1,
       "Factor takes a number, blanks trimmed"},
      // Two factors have one design, whatever the index.
      {"two factors, index 0", "yDOEGenerate", "DOEGenOutput",
       With(With(doe, "Factor", 2), "Design", 0), 0, nullptr},
      {"two factors, index -3", "yDOEGenerate", "DOEGenOutput",
       With(With(doe, "Factor", 2), "Design", -3), 0, nullptr},
      {"three factors, index 0", "yDOEGenerate", "DOEGenOutput",
       With(With(doe, "Factor", 3), "Design", 0), 1, "Design is a design index, 1 or more"},
      // A rounded span or count is judged as rounded (half to even).
      {"a span of 1.5", "yControlChart", "ZMROutput", With(zmr, "MRLength", 1.5), 0, nullptr},
      {"a span of 1.7", "yControlChart", "ZMROutput", With(zmr, "MRLength", 1.7), 0, nullptr},
      {"a span of 1.4", "yControlChart", "ZMROutput", With(zmr, "MRLength", 1.4), 0,
       "(it was 1.4); rounded to 1: no moving range"},
      {"0.6 columns", "yRandom", "RandomOutput", With(random, "NumCol", "0.6"), 0, nullptr},
      {"0.5 rows", "yRandom", "RandomOutput", With(random, "NumRow", "0.5"), 1,
       "NumRow is a count, 1 or more (rounded to a whole number) (it was 0.5)"},
      // What a blank tolerance type and a level of 1 do.
      {"blank tolerance type", "yGageAtt", "GageAttributeOutput", With(gage, "Tolerance_Type", ""),
       0,
       "a blank one is no limit: nothing is computed, the ErrorCode says \"Tolerance limit not "
       "provided\""},
      {"power at level 1", "yPASS", "PASSTwoTOutput", power, 0,
       "obj \"3\": 1 with \"Not equals\" gives power 1 in every row"},
      // The spans and the weight of the charts that read them.
      {"EWMA without weight", "yControlChart", "ControlChartOutput", Without(ewma, "Weight"), 2,
       "missing parameter of ControlChartOutput: Weight"},
      {"EWMA weight empty", "yControlChart", "ControlChartOutput", With(ewma, "Weight", " "), 1,
       "Weight is the weight of the newest value, e.g. \"0.2\" (it was given empty)"},
      {"EWMA weight 1", "yControlChart", "ControlChartOutput", With(ewma, "Weight", "1"), 0,
       nullptr},
      {"EWMA weight 20", "yControlChart", "ControlChartOutput", With(ewma, "Weight", "20"), 0,
       "Weight is a weight above 0 and at most 1 (\"0.2\") (it was 20); the chart is drawn"},
      {"EWMA weight 0", "yControlChart", "ControlChartOutput", With(ewma, "Weight", "0"), 0,
       "(it was 0); the chart is drawn with it: at 0 every point is the centre"},
      {"individuals without span", "yControlChart", "ControlChartOutput", Without(nile, "MRLength"),
       2, "missing parameter of ControlChartOutput: MRLength"},
      {"individuals span 1", "yControlChart", "ControlChartOutput", With(nile, "MRLength", "1"), 0,
       "(it was 1); rounded to 1: every moving range is 0"},
      {"individuals span 0", "yControlChart", "ControlChartOutput", With(nile, "MRLength", "0"), 1,
       "MRLength is a span of 2 or more values (rounded to a whole number) (it was 0)"},
      {"MA without span", "yControlChart", "ControlChartOutput", Without(ma, "MALength"), 2,
       "missing parameter of ControlChartOutput: MALength"},
      {"MA span 1", "yControlChart", "ControlChartOutput", With(ma, "MALength", "1"), 0,
       "(it was 1); rounded to 1: each point is its own average"},
      {"MA span 0", "yControlChart", "ControlChartOutput", With(ma, "MALength", "0"), 1,
       "MALength is a span of 2 or more points (rounded to a whole number) (it was 0)"},
      {"MA of subgroups needs no moving range", "yControlChart", "ControlChartOutput",
       Without(ma_groups, "MRLength"), 0, nullptr},
      {"MA of individual values needs one", "yControlChart", "ControlChartOutput",
       Without(ma, "MRLength"), 2, "missing parameter of ControlChartOutput: MRLength"},
      {"between/within chart with a moving-range estimate", "yControlChart", "ControlChartOutput",
       With(With(Without(nile, "MRLength"), "ChartType", "IMRRS3"), "EstimateType",
            "Average Moving Range>Rbar"),
       2, "missing parameter of ControlChartOutput: MRLength"},
      // A level between -1 and 0 reverses the bounds (was said: "the bounds
      // equal the estimates").
      {"level below 0", "yReliability", "ParaAnalysis", With(aml, "CLevel", -0.05), 0,
       "CLevel is a fraction between 0 and 1: 0.95 for 95 % (it was -0.05); between -1 and 0: "
       "the bounds of the level without its sign, lower and upper swapped"},
  };
  for (const auto& c : cases) {
    const CallOutcome out = CallJson(std::string("kovex.") + c.cls, c.method, c.request);
    ASSERT_EQ(out.status, c.status) << c.what << "\n" << out.response.dump();
    std::string said = out.response.value("hint", "");
    if (out.status == 2) said = out.response["error"].value("description", "");
    if (out.status == 0 && out.response.contains("warnings"))
      said = out.response["warnings"][0].get<std::string>();
    if (c.text == nullptr)
      EXPECT_TRUE(said.empty()) << c.what << ": " << said;
    else
      EXPECT_NE(said.find(c.text), std::string::npos) << c.what << ": " << said;
  }

  // A screening analysis without Block (or without a design type) answers as
  // with Block false.
  const json coded = CallJson("kovex.yDOEAnalyse", "DOEAnaOutput", With(screening, "Block", false))
                         .response["args"]["CcoefO"];
  const json expected = json::parse("[70.0625, 10.8125, 1.5625, 4.9375, 7.3125]");
  EXPECT_EQ(coded, expected);
  for (const json& r : {Without(screening, "Block"), Without(screening, "DesignType")})
    EXPECT_EQ(CallJson("kovex.yDOEAnalyse", "DOEAnaOutput", r).response["args"]["CcoefO"], coded);

  // Between -1 and 0 the level's bounds come back swapped (lower above
  // upper); at 0 they equal the estimate.
  const CallOutcome wide = CallJson("kovex.yReliability", "ParaAnalysis", aml);
  const CallOutcome swapped =
      CallJson("kovex.yReliability", "ParaAnalysis", With(aml, "CLevel", -0.95));
  const json& est = wide.response["args"]["ParaEst"];
  const json& rev = swapped.response["args"]["ParaEst"];
  ASSERT_EQ(est.size(), rev.size());
  for (size_t i = 0; i < est.size(); ++i) {
    const double lower = est[i][2], upper = est[i][3];
    EXPECT_NEAR(rev[i][2].get<double>(), upper, 1e-12 * upper) << i;
    EXPECT_NEAR(rev[i][3].get<double>(), lower, 1e-12 * lower) << i;
  }
}

// A range with a least value, or with no upper bound, shows as such in the
// classes' JSON.
TEST(RequiredSweep, RangesInTheClassesJson) {
  int status = 0;
  const json doe = json::parse(testing::RunKovex("classes kovex.yDOEGenerate", status));
  const json pass = json::parse(testing::RunKovex("classes kovex.yPASS", status));
  EXPECT_EQ(doe["methods"][0]["params"][0]["range"],
            json::parse(R"({"at_least": 2.0, "below": 16.0, "doc": "a count from 2 to 15"})"));
  EXPECT_EQ(pass["methods"][0]["params"][4]["range"],
            json::parse(R"({"above": 0.0, "doc": "a positive number"})"));
}

}  // namespace
}  // namespace kovex
