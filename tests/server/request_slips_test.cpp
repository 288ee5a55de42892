// Slips in how a request gives its values, answered through the command's
// path (the request text read as the command reads it): a parameter named
// twice, a truth value where a number is expected, a text that holds no
// number, and two limits the wrong way round. Each is named; none changes
// what the method computes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "foundation/host.h"
#include "server/json_bridge.h"
#include "server/reference.h"
#include "server/type_library.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::LoadExample;

// The call of a request text, as `kovex call` makes it; the arguments the
// outcome holds as variants are put into the response.
CallOutcome Call(const std::string& progid, const std::string& method, std::string text) {
  EchoMessages(false);
  CallOutcome out = CallJsonText(progid, method, text);
  if (out.response.contains("args")) {
    size_t k = 0;
    for (auto& a : out.response["args"].items())
      if (k < out.args.size()) a.value() = VariantToJson(out.args[k++]);
  }
  return out;
}

std::string Warnings(const CallOutcome& out) {
  return out.response.value("warnings", json::array()).dump();
}

// The request text of an example with members replaced or added (text, so
// that a key may stand twice).
std::string Text(const char* file, const std::string& more) {
  json r = LoadExample(file);
  std::string text = r.dump();
  return text.substr(0, text.size() - 1) + (more.empty() ? "" : ", " + more) + "}";
}

std::string Without(const char* file, std::initializer_list<const char*> names,
                    const std::string& more) {
  json r = LoadExample(file);
  for (const char* n : names)
    r.erase(n);
  std::string text = r.dump();
  return text.substr(0, text.size() - 1) + ", " + more + "}";
}

constexpr const char* kOneT = "yHTest.OneTOutput.sleep.json";

// Keys that name one parameter: the value of the key named last counts (a
// key repeated exactly where it first stood, with its last value), and the
// warning says which (before: the same value, no word).
TEST(RequestSlips, ParameterNamedTwiceIsWarnedWithTheKeyUsed) {
  struct {
    std::string more;
    double level;  // the level the test used (OneTValue cell 2)
    const char* text;
  } cases[] = {
      {R"("clevel": 0.9)", 0.9,
       R"(CLevel is named twice in the request (\"CLevel\", \"clevel\"): the value given as )"
       R"(\"clevel\" is used)"},
      {R"("CLevel": 0.9)", 0.9,
       R"(CLevel is named twice in the request (\"CLevel\", \"CLevel\"): the last value given )"
       R"(as \"CLevel\" is used)"},
      {R"("clevel": 0.9, "CLevel": 0.8)", 0.9,
       R"(CLevel is named 3 times in the request (\"CLevel\", \"clevel\", \"CLevel\"): the )"
       R"(value given as \"clevel\" is used)"},
      // A long list shows its first keys and its last.
      {R"("clevel": 0.8, "CLEVEL": 0.8, "Clevel": 0.8, "cLevel": 0.9, "CLevel": 0.8)", 0.9,
       R"(CLevel is named 6 times in the request (\"CLevel\", \"clevel\", \"CLEVEL\", )"
       R"(\"Clevel\", ..., \"CLevel\"): the value given as \"cLevel\" is used)"},
  };
  for (const auto& c : cases) {
    CallOutcome out = Call("kovex.yHTest", "OneTOutput", Text(kOneT, c.more));
    ASSERT_EQ(out.status, 0) << c.more << "\n" << out.response.dump();
    EXPECT_EQ(out.response["args"]["OneTValue"][1], c.level) << c.more;
    EXPECT_NE(Warnings(out).find(c.text), std::string::npos) << c.more << "\n" << Warnings(out);
  }
  // The warning stands beside a failure too, before the method's hint.
  CallOutcome failed = Call("kovex.yHTest", "OneTOutput", Text(kOneT, R"("CLEVEL": 95)"));
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(Warnings(failed).find(R"(the value given as \"CLEVEL\" is used)"), std::string::npos)
      << failed.response.dump();
  EXPECT_NE(failed.response.value("hint", "").find("(it was 95)"), std::string::npos);
  // One key each: no warning.
  EXPECT_FALSE(Call("kovex.yHTest", "OneTOutput", Text(kOneT, "")).response.contains("warnings"));
}

// true and false where a number is expected keep the runtime's -1 and 0,
// and the caller hears of it, by parameter and row (before: no word).
TEST(RequestSlips, TruthValueReadAsNumberIsWarned) {
  const std::string dy = R"("dy": [1.9, 0.8, true, 0.1, false, 4.4])";
  CallOutcome out = Call("kovex.yHTest", "OneTOutput", Without(kOneT, {"dy"}, dy));
  ASSERT_EQ(out.status, 0) << out.response.dump();
  // The mean of 1.9, 0.8, -1, 0.1, 0, 4.4.
  EXPECT_NEAR(out.response["args"]["OneTValue"][3].get<double>(), 6.2 / 6, 1e-12);
  EXPECT_NE(Warnings(out).find("dy holds true or false in row 3 (2 in all), read as a number: "
                               "true is -1, false 0"),
            std::string::npos)
      << Warnings(out);
  CallOutcome scalar = Call("kovex.yHTest", "OneTOutput", Text(kOneT, R"("TestMean": true)"));
  ASSERT_EQ(scalar.status, 0);
  EXPECT_EQ(scalar.response["args"]["OneTValue"][0], -1.0);
  EXPECT_NE(Warnings(scalar).find("TestMean is given true, read as a number: true is -1, false 0"),
            std::string::npos)
      << Warnings(scalar);
}

// A value that cannot be read as a number is refused before the call,
// named by its parameter and, in an array, its row (before: "dy: a number
// is expected").
TEST(RequestSlips, TextThatHoldsNoNumberIsNamedWhereItStands) {
  struct {
    std::string request;
    const char* text;
  } cases[] = {
      {Without(kOneT, {"dy"}, R"("dy": [1, "2", "two"])"),
       R"(dy row 3: a number is expected, or a text holding one (blanks trimmed); it was "two")"},
      {Text(kOneT, R"("CLevel": "95 %")"), R"(CLevel: a number is expected, or a text holding )"
                                           R"(one (blanks trimmed); it was "95 %")"},
  };
  for (const auto& c : cases) {
    CallOutcome out = Call("kovex.yHTest", "OneTOutput", c.request);
    EXPECT_EQ(out.status, 2);
    EXPECT_EQ(out.response["error"]["number"], 13);
    EXPECT_EQ(out.response["error"]["description"], c.text);
  }
  // A text that holds a number is one.
  EXPECT_EQ(Call("kovex.yHTest", "OneTOutput", Text(kOneT, R"("CLevel": " 0.95 ")")).status, 0);
}

// A text the method reads as a number: a failed call names it and what it
// takes (before: a bare 13 "Type mismatch").
TEST(RequestSlips, NumberTextThatHoldsNoneGetsTheHint) {
  constexpr const char* kOne = "takes a number, blanks trimmed (it was ";
  const std::string list =
      R"( takes a number or several separated by ",", blanks trimmed: "3" or "1,2,3" (it was )";
  struct {
    const char* file;
    std::string more, hint;
  } cases[] = {
      {"yCapability.CapabilityOutput.resistivity.json", R"("USL": "26,0")",
       std::string("USL ") + kOne + "\"26,0\")"},
      {"yCapability.CapabilityOutput.resistivity.json", R"("USL": "26 mm")",
       std::string("USL ") + kOne + "\"26 mm\")"},
      {"yControlChart.ControlChartOutput.morley_xbar.json", R"("LimitPos": "3 sigma")",
       "LimitPos" + list + "\"3 sigma\")"},
      {"yControlChart.ControlChartOutput.morley_xbar.json", R"("LimitPos": "1,,3")",
       "LimitPos" + list + "\"1,,3\")"},
      {"yControlChart.ControlChartOutput.morley_xbar.json", R"("kvar2": "nine")",
       std::string("kvar2 ") + kOne + "\"nine\")"},
      {"yGage.GageCrossedOutput.anova.json", R"("PTol": "8,0")",
       std::string("PTol ") + kOne + "\"8,0\")"},
      {"yPASS.PASSTwoTOutput.samplesize.json", R"("Power": "0.8; 0.9")",
       "Power" + list + "\"0.8; 0.9\")"},
      // A variant given a text.
      {"yDOEAnalyse.DOEAnaOutput.filtration.json", R"("Factor": "four")",
       std::string("Factor ") + kOne + "\"four\")"},
  };
  for (const auto& c : cases) {
    const std::string file = c.file;
    const std::string cls = file.substr(0, file.find('.'));
    const std::string method =
        file.substr(cls.size() + 1, file.find('.', cls.size() + 1) - cls.size() - 1);
    CallOutcome out = Call("kovex." + cls, method, Text(c.file, c.more));
    EXPECT_EQ(out.status, 1) << c.more;
    EXPECT_EQ(out.response["error"].value("number", 0), 13) << c.more;
    EXPECT_EQ(out.response.value("hint", ""), c.hint) << c.more;
  }
}

// Limits the wrong way round, and a historical proportion that is no
// fraction: a failed call names them (before: 1004 "Unable to get the
// NormSInv property" and nothing else); a call that goes on says so.
TEST(RequestSlips, LimitsTheWrongWayRoundAndProportionOutOfRangeAreNamed) {
  struct {
    const char* file;
    const char* more;
    int status;
    const char* text;  // the hint of a failure, else a warning
  } cases[] = {
      {"yCapability.CapabilityOutput.resistivity.json", R"("LSL": "196.6", "USL": "195.8")", 1,
       "LSL must lie below USL (it was 196.6, USL 195.8)"},
      {"yCapabilityW.CapabilityWeibullOutput.ballbearings.json", R"("USL": "10")", 1,
       "LSL must lie below USL (it was 20, USL 10)"},
      {"yCapability.CapabilityChartoutput.resistivity.json", R"("LSL": "196.6", "USL": "195.8")", 0,
       "LSL must lie below USL (it was 196.6, USL 195.8); the method went on with them as given"},
      {"yCapabilityB.CapabilityBOutput.defectives.json", R"("HistP": "5")", 1,
       "HistP is a fraction between 0 and 1: 0.02 for 2 % (it was 5)"},
      {"yCapabilityB.CapabilityBPlotOutput.defectives.json", R"("HistP": "-0.1")", 1,
       "HistP is a fraction between 0 and 1: 0.02 for 2 % (it was -0.1)"},
      {"yCapabilityB.CapabilityBOutput.defectives.json", R"("HistP": "1")", 0,
       "(it was 1); 0 or 1: the process Z (cell 10) is 1E+99"},
  };
  for (const auto& c : cases) {
    const std::string file = c.file;
    const std::string cls = file.substr(0, file.find('.'));
    const std::string method =
        file.substr(cls.size() + 1, file.find('.', cls.size() + 1) - cls.size() - 1);
    json r = LoadExample(c.file);
    r.update(json::parse(std::string("{") + c.more + "}"));
    CallOutcome out = Call("kovex." + cls, method, r.dump());
    ASSERT_EQ(out.status, c.status) << c.more << "\n" << out.response.dump();
    const std::string said =
        c.status == 0 ? Warnings(out) : out.response.value("hint", std::string());
    EXPECT_NE(said.find(c.text), std::string::npos) << c.more << "\n" << out.response.dump();
  }
}

// The reference says which texts are read as numbers and which limit lies
// below which, in the help and in the JSON of the classes.
TEST(RequestSlips, ReferenceShowsNumbersAndOrder) {
  const ClassInfo* chart = TypeLibrary::Get().FindClass("yControlChart");
  const ClassInfo* cap = TypeLibrary::Get().FindClass("yCapability");
  ASSERT_TRUE(chart != nullptr && cap != nullptr);
  auto param = [](const json& cls, const char* method, const char* name) {
    for (const json& m : cls["methods"])
      if (m["name"] == method)
        for (const json& p : m["params"])
          if (p["name"] == name) return p;
    return json();
  };
  const json charts = ClassJson(*chart), caps = ClassJson(*cap);
  EXPECT_EQ(param(charts, "ControlChartOutput", "LimitPos").value("number", ""), "list");
  EXPECT_EQ(param(charts, "ControlChartOutput", "kvar2").value("number", ""), "one");
  EXPECT_FALSE(param(charts, "ControlChartOutput", "ChartType").contains("number"));
  EXPECT_EQ(param(caps, "CapabilityOutput", "LSL").value("below", ""), "USL");
  const std::string help = HelpText(*cap, *cap->Find("CapabilityOutput"));
  for (const char* text :
       {"      Number: a text holding a number, blanks trimmed\n", "      Order: lies below USL\n"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
}

// The acceptance sweep: every number parameter (a number, or a text or
// variant the method reads as one) of every method with an example, given
// the text "x", answers or fails naming the parameter.
TEST(RequestSlips, EveryNumberGivenAnXIsNamedOrAnswered) {
  size_t swept = 0;
  for (testing::ExampleRequest& x : testing::ExampleRequests()) {
    const ClassInfo* cls = TypeLibrary::Get().FindClass(x.cls);
    const MethodInfo* m = cls != nullptr ? cls->Find(x.method) : nullptr;
    ASSERT_NE(m, nullptr) << x.file;
    for (const ParamInfo& p : m->params) {
      const bool number = p.type == PType::Double || p.type == PType::Int16 ||
                          p.type == PType::Int32 ||
                          p.needs.number_text != ParamNeeds::NumberText::No;
      // Every text and variant too: one that holds no number must not be
      // read as one without a word (arrays aside).
      const bool text = (p.type == PType::String || p.type == PType::Variant) &&
                        !(x.request.contains(p.name) && x.request[p.name].is_structured());
      if (p.out || !(number || text)) continue;
      json r = x.request;
      r[p.name] = "x";
      CallOutcome out = Call("kovex." + x.cls, x.method, r.dump());
      ++swept;
      const std::string where = x.file + ", " + p.name + " \"x\"\n" + out.response.dump();
      if (out.status == 0) continue;
      const std::string said = out.response.value("hint", std::string()) + " " +
                               out.response["error"].value("description", std::string());
      EXPECT_NE(said.find(p.name), std::string::npos) << where;
    }
  }
  EXPECT_GT(swept, 200u);
}

}  // namespace
}  // namespace kovex
