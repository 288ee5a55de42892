// The slips a new user makes, answered through `kovex call`: every required
// parameter left out named in one 449, a failed call's hint taken from the
// declarations, the nearest name to one mistyped, names shown whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "server/hints.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using json = nlohmann::json;

json Example(const std::string& name) {
  std::ifstream f(std::string(KOVEX_SOURCE_DIR) + "/examples/" + name);
  return json::parse(f);
}

struct Answer {
  int status;
  json out;
};

Answer Call(const std::string& progid, const std::string& method, const json& request) {
  auto path = std::filesystem::temp_directory_path() /
              ("kovex_hints_request_" + std::to_string(getpid()) + ".json");
  std::ofstream(path) << request.dump();
  int status = 0;
  const std::string out =
      testing::RunKovex("call '" + progid + "' '" + method + "' " + path.string(), status);
  return {status, json::parse(out)};
}

// The X-bar chart and the one-sample t test of the examples, with one slip
// each.
json Xbar() {
  return Example("yControlChart.ControlChartOutput.morley_xbar.json");
}
json Without(json r, std::initializer_list<const char*> names) {
  for (const char* n : names)
    r.erase(n);
  return r;
}
json With(json r, const char* name, json value) {
  r[name] = std::move(value);
  return r;
}

TEST(Hints, EachSlipIsNamedInOneAnswer) {
  const json onet = Example("yHTest.OneTOutput.sleep.json");
  json short_dx = Xbar();
  short_dx["dx"].erase(short_dx["dx"].size() - 1);
  json pass = Example("yPASS.PASSTwoTOutput.samplesize.json");
  struct {
    const char* what;
    const char* progid;
    const char* method;
    json request;
    int status, number;  // number 0: the call succeeds
    const char* text;    // in the hint (or, with no hint, the description)
  } cases[] = {
      // Parameters with an empty value may be left out; the others are
      // named together.
      {"bounds left out", "kovex.yControlChart", "ControlChartOutput",
       Without(Xbar(), {"LCLBound", "UCLBound", "kvar5", "kvar6"}), 0, 0, nullptr},
      // A required parameter the call does not read may be left out too
      // (both answered 449 before).
      {"sigma estimator of a u chart left out", "kovex.yControlChart", "ControlChartOutput",
       With(With(Without(Xbar(), {"EstimateType"}), "ChartType", "UChart"), "dx",
            json::array_t(100, 5)),
       0, 0, nullptr},
      {"sample sizes left out when solving for them", "kovex.yPASS", "PASSTwoTOutput",
       Without(pass, {"SSize"}), 0, 0, nullptr},
      {"two required texts left out", "kovex.yControlChart", "ControlChartOutput",
       Without(Xbar(), {"LimitPos", "EstimateType", "LCLBound"}), 2, 449,
       "missing parameters of ControlChartOutput: LimitPos, EstimateType ("},
      {"data left out", "kovex.yHTest", "OneTOutput", Without(onet, {"dy", "CLevel"}), 2, 449,
       "missing parameters of OneTOutput: dy, CLevel ("},
      // A failed call keeps its error and names the declaration it breaks.
      {"level in percent", "kovex.yHTest", "OneTOutput", With(onet, "CLevel", 95), 1, 1004,
       "CLevel is a fraction between 0 and 1: 0.95 for 95 % (it was 95)"},
      {"significance in percent", "kovex.yPASS", "PASSOneZOutput", With(pass, "dSLevel", 5), 1,
       1004, "dSLevel is a fraction between 0 and 1: 0.05 for 5 % (it was 5)"},
      {"no sigma multiple", "kovex.yControlChart", "ControlChartOutput",
       With(Xbar(), "LimitPos", ""), 1, 9,
       "LimitPos lists the sigma multiples of the limits, e.g. \"3\" (it was given empty)"},
      {"labels one short", "kovex.yControlChart", "ControlChartOutput", short_dx, 1, 9,
       "dx has 99 rows, dy 100"},
      {"sample with no element", "kovex.yHTest", "OneTOutput", With(onet, "dy", json::array()), 1,
       6, "dy is required (it was given with no element)"},
      {"sample null", "kovex.yHTest", "OneTOutput", With(onet, "dy", nullptr), 1, 9,
       "dy is required (it was given not dimensioned)"},
      // Names mistyped: the nearest one, and what there is to choose from.
      // Names are quoted (was unquoted: "dy " read as "dy (did you mean dy?)").
      {"no prefix", "yHTest", "OneTOutput", onet, 2, 429, "(did you mean \"kovex.yHTest\"?)"},
      {"one letter more", "kovex.yHTests", "OneTOutput", onet, 2, 429,
       "(did you mean \"kovex.yHTest\"?)"},
      {"unknown method", "kovex.yHTest", "OneTOutpt", onet, 2, 438,
       "(did you mean \"OneTOutput\"?) (its methods: OneZOutput, OneTOutput, "},
      {"name with a NUL", "kovex.yDStat", "DesStatOutput", json::parse(R"({"dy\u0000": [1, 2]})"),
       2, 448,
       "unknown parameter of DesStatOutput: \"dy\\u0000\" (did you mean \"dy\"?) (its parameters: "
       "dy, "},
      {"name with a trailing blank", "kovex.yDStat", "DesStatOutput",
       json::parse(R"({"dy ": [1, 2]})"), 2, 448,
       "unknown parameter of DesStatOutput: \"dy \" (did you mean \"dy\"?)"},
  };
  for (const auto& c : cases) {
    Answer a = Call(c.progid, c.method, c.request);
    EXPECT_EQ(a.status, c.status) << c.what << "\n" << a.out.dump();
    if (c.number == 0) {
      EXPECT_FALSE(a.out.contains("error")) << c.what;
      EXPECT_FALSE(a.out.contains("hint")) << c.what;
      continue;
    }
    if (c.number > 0) {
      EXPECT_EQ(a.out["error"]["number"], c.number) << c.what;
    }
    std::string where = a.out.contains("hint") ? a.out["hint"].get<std::string>()
                                               : a.out["error"]["description"].get<std::string>();
    EXPECT_NE(where.find(c.text), std::string::npos) << c.what << "\n" << a.out.dump();
  }
}

// A hint names the cause of the failure or nothing: a companion column
// longer than the one it goes with can only fail a call with 9 (a read past
// another column's end), so a failure of another cause gets no "rows" hint
// (it had one before: "dpart has 9 rows, dy 8", "CCL has 21 rows, plotdata
// 20"). The K that is no number is now named (it had no hint).
TEST(Hints, NoneWhereTheFailureHasAnotherCause) {
  json gage = Example("yGageAtt.GageAttributeOutput.lowerlimit.json");
  gage["dtrial"][7] = gage["dy"][7] = 0;  // 0 of 0: fails with 6
  gage["dpart"].push_back("9");
  json cc = Example("yControlTest.CCTest.morley.json");
  cc["kvar1s"] = "x";
  cc["CCL"].push_back(1);
  struct {
    const char* what;
    const char* progid;
    const char* method;
    json request;
    int number;
    const char* hint;  // nullptr: none
  } cases[] = {
      {"no trials, one label more", "kovex.yGageAtt", "GageAttributeOutput", gage, 6, nullptr},
      {"K not a number, one centre more", "kovex.yControlTest", "CCTest", cc, 13,
       "kvar1s takes a number, blanks trimmed (it was \"x\")"},
  };
  for (const auto& c : cases) {
    Answer a = Call(c.progid, c.method, c.request);
    EXPECT_EQ(a.out["error"]["number"], c.number) << c.what << "\n" << a.out.dump();
    if (c.hint == nullptr)
      EXPECT_FALSE(a.out.contains("hint")) << c.what << "\n" << a.out.dump();
    else
      EXPECT_EQ(a.out.value("hint", ""), c.hint) << c.what;
  }
}

// A level given in percent where the method goes on: the call keeps its
// answer and a warning names the parameter, its scale and what the method
// did (before: no word of it).
TEST(Hints, LevelOutsideItsRangeWarnsWhereTheMethodGoesOn) {
  struct {
    const char* file;
    const char* name;
    double value;
    const char* text;
  } cases[] = {
      {"yANOVA2.TwoANOVAOutput.warpbreaks.json", "dCLevel", 95,
       "dCLevel is a fraction between 0 and 1: 0.95 for 95 % (it was 95); the intervals have no "
       "width: both bounds equal the mean"},
      // Was "...; the bounds equal the estimates" and "...; 1 or more: no fit": the
      // warnings now also say what a level between -1 and 0 does.
      {"yReliability.ParaAnalysis.aml.json", "CLevel", 95,
       "CLevel is a fraction between 0 and 1: 0.95 for 95 % (it was 95); between -1 and 0: the "
       "bounds of the level without its sign, lower and upper swapped (those of SurvTable in "
       "order); any other: the bounds equal the estimates"},
      // Was "...; 1 or more, or -1 or less: no fit, the message \"Cannot Find solution\"
      // and the results are not written", though the separate fits write idvl.
      {"yReliability.ALTOutput.motorettes.json", "CLevel", 95,
       "(it was 95); 1 or more, or -1 or less: the separate fits of the stress levels still "
       "write idvl and the level plots"},
      // Was "...; 1 or more, or -1 or less: no fit, ...", beside the warning that the
      // coefficient table failed at the fitted model.
      {"yReliability.LDROutput.ovarian.json", "CLevel", 2,
       "(it was 2); 1 or more, or -1 or less: the model is fitted, but its coefficient table "
       "fails at the level"},
      {"yANOVA1.OneANOVAOutput.plantgrowth.json", "CLevel", 0,
       "(it was 0); the method went on with it as given"},
  };
  for (const auto& c : cases) {
    const std::string file = c.file;
    const std::string cls = file.substr(0, file.find('.'));
    const std::string method =
        file.substr(cls.size() + 1, file.find('.', cls.size() + 1) - cls.size() - 1);
    Answer a = Call("kovex." + cls, method, With(Example(c.file), c.name, c.value));
    ASSERT_EQ(a.status, 0) << c.file << "\n" << a.out.dump();
    ASSERT_TRUE(a.out.contains("warnings")) << c.file;
    EXPECT_NE(a.out["warnings"][0].get<std::string>().find(c.text), std::string::npos)
        << a.out["warnings"].dump();
  }
}

// A call that succeeds is answered as before, whatever its arguments break.
TEST(Hints, NoneOnSuccess) {
  json onet = Example("yHTest.OneTOutput.sleep.json");
  onet["CLevel"] = 0.3;  // a low level the test accepts
  Answer a = Call("kovex.yHTest", "OneTOutput", onet);
  ASSERT_EQ(a.status, 0) << a.out.dump();
  EXPECT_FALSE(a.out.contains("hint"));
}

// The reference shows which parameters a request must give, and which arrays
// must have equal rows, in the help and in the JSON of the classes.
TEST(Hints, ReferenceMarksRequiredAndEqualRows) {
  int status = 0;
  std::string help = testing::RunKovex("help kovex.yControlChart ControlChartOutput", status);
  for (const char* text :
       {"Same rows: dy, dx and dp hold one entry per row each",
        "  dy (Double array, 1-D; read, by reference, required)",
        "  LimitPos (String; read, by value, required)", "  LCLBound (String; read, by value)\n"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
  json cls = json::parse(testing::RunKovex("classes kovex.yControlChart", status));
  const json& m = cls["methods"][0];
  ASSERT_EQ(m["name"], "ControlChartOutput");
  EXPECT_EQ(m["same_rows"], json::parse(R"([["dy", "dx", "dp"]])"));
  std::map<std::string, bool> required;
  for (const json& p : m["params"])
    required[p["name"]] = p.value("required", false);
  EXPECT_TRUE(required["dy"] && required["LimitPos"] && required["ChartType"]);
  EXPECT_FALSE(required["LCLBound"] || required["kvar1"] || required["HistMean"] ||
               required["DataY"]);
}

TEST(Hints, NearestNameAndShownName) {
  const std::vector<std::string> names = {"kovex.yHTest", "kovex.yDStat", "kovex.yPASS"};
  struct {
    const char* typed;
    const char* want;
  } cases[] = {{"yhtest", "kovex.yHTest"},
               {"kovex.yHTets", "kovex.yHTest"},
               {"kovex.yHTes", "kovex.yHTest"},
               {"yDStats", "kovex.yDStat"},
               {"kovex.yXTest", "kovex.yHTest"},
               {"kovex.yNothing", ""},
               {"", ""},
               {"kovex.yHTestXY", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(NearestName(c.typed, names, "kovex."), c.want) << c.typed;
  // Quoted, and whatever does not print escaped (was: unquoted, and only
  // bytes below 0x20 and 0x7F escaped).
  struct {
    std::string name, shown;
  } shown[] = {
      {std::string("dy\0\x1f\x7f", 5), R"("dy\u0000\u001f\u007f")"},
      {"d\xc3\xa9", "\"d\xc3\xa9\""},  // a letter that prints
      {"dy ", "\"dy \""},              // a trailing blank shows
      {"a\xc2\x85"
       "b",
       R"("a\u0085b")"},                            // C1 control
      {"a\xc2\xa0\xc2\xad", R"("a\u00a0\u00ad")"},  // no-break space, soft hyphen
      {"\xe2\x80\x8b\xe2\x80\xa8\xe2\x80\xa9", R"("\u200b\u2028\u2029")"},
      {"\xef\xbb\xbf"
       "dy\xe2\x80\xae",
       R"("\ufeffdy\u202e")"},                    // BOM, direction override
      {"\xf3\xa0\x80\x81", R"("\udb40\udc01")"},  // a tag character
      {"say \"hi\"\\", R"("say \"hi\"\\")"},
      {"x\xff", "\"x\xef\xbf\xbd\""},  // a byte that is no UTF-8: U+FFFD
  };
  for (const auto& c : shown)
    EXPECT_EQ(ShownName(c.name), c.shown) << c.shown;
}

}  // namespace
}  // namespace kovex
