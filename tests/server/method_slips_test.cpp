// Slips inside a method, through `kovex call`: a fallback or a mode the data
// do not suit answers with a warning that says what the method did, and
// columns whose rows do not match fail with 9 and the rows hint instead of
// being computed over two row sets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/host.h"
#include "server/json_bridge.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::LoadExample;

json With(json r, const char* name, json value) {
  r[name] = std::move(value);
  return r;
}
// The request with one row added to (+1) or taken from (-1) the end of a column.
json Resized(json r, const char* name, int by) {
  json& col = r[name];
  if (by > 0)
    col.push_back(col.back());
  else
    col.erase(col.size() - 1);
  return r;
}

// Defects of 30 parts by a process setting t: three levels, none separated.
json Defects(const char* refevent) {
  const char* kinds[] = {"Scratch", "Dent", "Stain"};
  json Y = json::array(), x = json::array();
  for (int i = 1; i <= 30; ++i) {
    Y.push_back({kinds[(i * 7 + i / 10) % 3]});
    x.push_back({1, i});
  }
  return {{"Y", Y}, {"x", x}, {"X_nom", {"Constant", "t"}}, {"refevent", refevent}};
}

// Cask nested in batch of the warpbreaks example: wool, tension(wool).
json Nested() {
  json r = LoadExample("yGLM.GLMOutput.warpbreaks.json");
  r["model"] = {"wool", "tension(wool)"};
  r["FNANOVA"] = true;
  return r;
}

TEST(MethodSlips, FallbacksAndUnsuitedModesWarn) {
  EchoMessages(false);
  json unbalanced = Nested();
  unbalanced = Resized(Resized(unbalanced, "dy", -1), "df", -1);
  struct {
    const char* what;
    const char* cls;
    const char* method;
    json request;
    const char* warning;  // nullptr: none
  } cases[] = {
      {"reference found (case ignored)", "yLogistic", "Nominal_regression", Defects("sCRATCH"),
       nullptr},
      {"reference misspelt", "yLogistic", "Nominal_regression", Defects("Scratches"),
       "refevent \"Scratches\" matches no level of Y; the reference is \"Stain\", the last "
       "level in sorted order"},
      {"reference empty", "yLogistic", "Nominal_regression", Defects(""),
       "refevent \"\" matches no level of Y; the reference is \"Stain\""},
      {"nested, balanced", "yGLM", "GLMOutput", Nested(), nullptr},
      {"nested, one row dropped", "yGLM", "GLMOutput", unbalanced,
       "FNANOVA: the fully nested analysis needs balanced data"},
      {"crossed, one row dropped", "yGLM", "GLMOutput", With(unbalanced, "FNANOVA", false),
       nullptr},
  };
  for (const auto& c : cases) {
    CallOutcome out = CallJson(std::string("kovex.") + c.cls, c.method, c.request);
    ASSERT_EQ(out.status, 0) << c.what << "\n" << out.response.dump();
    const json warnings = out.response.value("warnings", json::array());
    if (c.warning == nullptr) {
      EXPECT_TRUE(warnings.empty()) << c.what << ": " << warnings;
      continue;
    }
    ASSERT_EQ(warnings.size(), 1u) << c.what << ": " << warnings;
    EXPECT_EQ(warnings[0].get<std::string>().rfind(c.warning, 0), 0u)
        << c.what << ": " << warnings[0];
  }
}

// The warnings change no number: the fallback fits against the level it
// names, and the unbalanced nested table is the one the Part leaves empty.
TEST(MethodSlips, WarnedCallsKeepTheirNumbers) {
  EchoMessages(false);
  auto table = [](const json& request) {
    CallOutcome out = CallJson("kovex.yLogistic", "Nominal_regression", request);
    EXPECT_EQ(out.status, 0) << out.response.dump();
    return out.response["args"];
  };
  const json fallback = table(Defects("Scratches")), named = table(Defects("Stain"));
  EXPECT_EQ(fallback["regtable"], named["regtable"]);
  EXPECT_EQ(fallback["Yname"], named["Yname"]);
  EXPECT_NE(table(Defects("Scratch"))["regtable"], named["regtable"]);

  json unbalanced = Resized(Resized(Nested(), "dy", -1), "df", -1);
  unbalanced["varcomp"] = {-7};
  CallOutcome out = CallJson("kovex.yGLM", "GLMOutput", unbalanced);
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_EQ(out.response["args"]["varcomp"], json({-7}));
  for (const json& row : out.response["args"]["ANOVAtable"]) {
    EXPECT_EQ(row[3], 1E+99);
    EXPECT_EQ(row[4], 1E+99);
  }
}

// The request with column col of every row of a matrix set to value.
json WithColumn(json r, const char* name, size_t col, json value) {
  for (json& row : r[name])
    row[col] = value;
  return r;
}

json Anomb(json dy, double size) {
  return {{"dy", std::move(dy)}, {"SSize", size}, {"alpha", 0.05}};
}

// A value the method cannot use as the caller meant it: named in a warning
// where the call goes on, in the hint where it fails.
TEST(MethodSlips, ValuesAtFaultAreNamed) {
  EchoMessages(false);
  const json trees = LoadExample("yBoxCox.BoxcoxOutput.trees.json");  // 31 rows
  const json mtcars = LoadExample("yLogistic.Binary_regression.mtcars.json");
  json ordinal{
      {"Y", json::array()}, {"x", json::array()}, {"X_nom", {"t", "heated"}}, {"link_f", "Logit"}};
  for (int i = 1; i <= 30; ++i) {
    ordinal["Y"].push_back({1 + (i * 7 + i / 10) % 3});
    ordinal["x"].push_back({i, i % 2 == 0});
  }
  json zero = trees;
  zero["dy"][7] = 0;
  json big = Defects("");
  big["refevent"] = std::string(1 << 20, 'x');
  struct {
    const char* what;
    const char* cls;
    const char* method;
    json request;
    int error;         // 0: the call answers
    const char* text;  // in the hint, else in a warning; nullptr: no warning
  } cases[] = {
      {"counts within their sizes", "yANOM", "ANOMBOutput", Anomb({12, 25, 9, 14}, 200), 0,
       nullptr},
      {"a count above its sample size", "yANOM", "ANOMBOutput", Anomb({12, 250, 9, 14}, 200), 0,
       "sample 2: dy is 250, more items than the sample size SSize 200; its proportion 1.25 is "
       "plotted as it is"},
      {"a count below 0", "yANOM", "ANOMBOutput", Anomb({12, -3, 9, 14}, 200), 0,
       "sample 2: dy is -3, a count below 0; its proportion -0.015 is plotted as it is"},
      {"proportions for counts", "yANOM", "ANOMBOutput", Anomb({0.06, 0.125, 0.045, 0.07}, 200), 0,
       "sample 1: dy is 0.06, not a whole number of items (4 samples in all); dy holds counts, "
       "not proportions: the chart plots dy / SSize, here 0.0003"},
      {"a fractional sample size", "yANOM", "ANOMBOutput", Anomb({12, 25, 9, 14}, 200.5), 0,
       "SSize is the common sample size, a whole count (it was 200.5)"},
      // Before: error 5 without a word.
      {"every count above its size", "yANOM", "ANOMBOutput", Anomb({212, 250, 209, 214}, 200), 5,
       "sample 1: dy is 212, more items than the sample size SSize 200 (4 samples in all); the "
       "mean proportion 1.10625 lies outside 0 to 1"},
      // The constant column given as true was read as -1 in silence (the
      // intercept's sign flipped).
      {"binary, constant true", "yLogistic", "Binary_regression", WithColumn(mtcars, "x", 0, true),
       0,
       "x holds true or false in row 1, column 1 (32 in all), read as a number: true is -1, "
       "false 0"},
      {"nominal, constant true", "yLogistic", "Nominal_regression",
       WithColumn(Defects("Stain"), "x", 0, true), 0,
       "x holds true or false in row 1, column 1 (30 in all)"},
      {"ordinal, a column of truth values", "yLogistic", "Ordinal_regression", ordinal, -1,
       "x holds true or false in row 1, column 2 (30 in all)"},
      {"numbers only", "yLogistic", "Binary_regression", mtcars, 0, nullptr},
      // Before: a bare 9 and a bare 5.
      {"labels one short", "yBoxCox", "BoxcoxOutput", Resized(trees, "dx", -1), 9,
       "dx has 30 rows, dy 31"},
      {"an observation of 0", "yBoxCox", "BoxcoxOutput", zero, 5,
       "dy row 8 is 0; the observations must all be positive"},
      // Before: the whole 1 MB text in the warning.
      {"a long reference", "yLogistic", "Nominal_regression", big, 0,
       "refevent \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"... (1048576 "
       "bytes) matches no level of Y"},
  };
  for (const auto& c : cases) {
    CallOutcome out = CallJson(std::string("kovex.") + c.cls, c.method, c.request);
    const std::string what =
        std::string(c.method) + ", " + c.what + "\n" + out.response.dump().substr(0, 2000);
    const json warnings = out.response.value("warnings", json::array());
    if (c.error >= 0) {
      ASSERT_EQ(out.status == 0 ? 0 : out.response["error"].value("number", 0), c.error) << what;
    }
    if (c.error > 0) {
      EXPECT_NE(out.response.value("hint", "").find(c.text), std::string::npos) << what;
      continue;
    }
    if (c.text == nullptr) {
      EXPECT_TRUE(warnings.empty()) << what;
      continue;
    }
    // The constant column given as true is a column of -1s: the binary fit
    // also says what it made of that constant.
    const bool minus_ones = std::string(c.what) == "binary, constant true";
    ASSERT_EQ(warnings.size(), minus_ones ? 2u : 1u) << what;
    if (minus_ones) {
      EXPECT_EQ(warnings[1].get<std::string>().rfind(
                    "x column 1, the constant, holds -1 in every row", 0),
                0u)
          << what;
    }
    const std::string said = warnings[0];
    EXPECT_NE(said.find(c.text), std::string::npos) << what;
    EXPECT_LT(said.size(), 300u) << what;
  }
}

TEST(MethodSlips, RowsThatDoNotMatchFailWithTheRowsHint) {
  EchoMessages(false);
  const json fact = LoadExample("yFactorial.MainEffectsOutput.filtration.json");  // 16 runs
  const json doe = LoadExample("yDOEAnalyse.DOEAnaOutput.filtration.json");
  const json aml = LoadExample("yReliability.ParaAnalysis.aml.json");      // 11 rows
  const json two = LoadExample("yANOVA2.TwoANOVAOutput.warpbreaks.json");  // 54 rows
  const json cal = {{"SA", aml["SA0"]},       {"EA", aml["EA0"]},  {"FA", aml["FA0"]},
                    {"pMtd", "Kaplan-Meier"}, {"dist", "Weibull"}, {"Para1", 60.3},
                    {"Para2", 1.03}};
  const json anom2 = {{"dy", two["dy"]}, {"dx1", two["dx1"]}, {"dx2", two["dx2"]}, {"alpha", 0.05}};
  struct {
    const char* what;
    const char* cls;
    const char* method;
    json request;
    std::vector<std::string> hint;  // each in the hint
  } cases[] = {
      // Before: the overall mean of all 17 responses (71.588 where the
      // design's rows give 70.0625), and every interaction point rescaled.
      {"17 responses, 16 runs",
       "yFactorial",
       "MainEffectsOutput",
       Resized(fact, "dy", 1),
       {"dx", "dy", "16", "17"}},
      {"17 responses, 16 runs",
       "yFactorial",
       "InteractionsOutput",
       Resized(fact, "dy", 1),
       {"dx", "dy", "16", "17"}},
      // Before: 5009 "Dimensions of the two matrices not suitable for
      // multiplication" (both ways round).
      {"15 responses, 16 rows",
       "yDOEAnalyse",
       "DOEAnaOutput",
       Resized(doe, "dy", -1),
       {"dx has 16 rows, dy 15"}},
      {"17 responses, 16 rows",
       "yDOEAnalyse",
       "DOEAnaOutput",
       Resized(doe, "dy", 1),
       {"dx", "dy", "16", "17"}},
      // Before: exit 0 with every result empty and no message.
      {"dx1 short", "yANOM", "ANOM2Output", Resized(anom2, "dx1", -1), {"dx1 has 53 rows, dy 54"}},
      // Before: exit 0 with a full summary over the short column (its
      // counts and Anderson-Darling statistic short of the data's).
      {"EA short", "yReliability", "CalPara", Resized(cal, "EA", -1), {"EA has 10 rows, SA 11"}},
      {"FA short", "yReliability", "CalPara", Resized(cal, "FA", -1), {"FA has 10 rows, SA 11"}},
  };
  for (const auto& c : cases) {
    CallOutcome out = CallJson(std::string("kovex.") + c.cls, c.method, c.request);
    const std::string what = std::string(c.method) + ", " + c.what + "\n" + out.response.dump();
    EXPECT_EQ(out.status, 1) << what;
    EXPECT_EQ(out.response["error"].value("number", 0), 9) << what;
    const std::string hint = out.response.value("hint", "");
    for (const std::string& part : c.hint)
      EXPECT_NE(hint.find(part), std::string::npos) << what << "\nexpected in the hint: " << part;
  }
}

}  // namespace
}  // namespace kovex
