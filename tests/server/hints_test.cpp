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
      {"no prefix", "yHTest", "OneTOutput", onet, 2, 429, "(did you mean kovex.yHTest?)"},
      {"one letter more", "kovex.yHTests", "OneTOutput", onet, 2, 429,
       "(did you mean kovex.yHTest?)"},
      {"unknown method", "kovex.yHTest", "OneTOutpt", onet, 2, 438,
       "(did you mean OneTOutput?) (its methods: OneZOutput, OneTOutput, "},
      {"name with a NUL", "kovex.yDStat", "DesStatOutput", json::parse(R"({"dy\u0000": [1, 2]})"),
       2, 448,
       "unknown parameter of DesStatOutput: dy\\u0000 (did you mean dy?) (its parameters: dy, "},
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
  EXPECT_EQ(ShownName(std::string("dy\0\x1f\x7f", 5)), "dy\\u0000\\u001f\\u007f");
  EXPECT_EQ(ShownName("d\xc3\xa9"), "d\xc3\xa9");
}

}  // namespace
}  // namespace kovex
