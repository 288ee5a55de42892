// Slips that now say what is at fault: the kept requests of
// tests/data/cases/slips/ for a factorial setting that is no number, FLow and
// FHigh that match no setting, a linearity study with one reference value,
// and 1E+99 typed into a data column; the Box-Cox 16-bit counts on generated
// requests; and the one warning of a 1E+99 in the measurements of every
// method that declares them, with the arguments where 1E+99 means something
// staying silent.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "tests/call_outcome.h"
#include "tests/case_requests.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::RunCase;

const char kFolder[] = "slips";

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The warnings of an answer that speak of a 1E+99 in a data column.
std::vector<std::string> MarkWarnings(const std::vector<std::string>& all) {
  std::vector<std::string> marks;
  for (const std::string& w : all)
    if (Has(w, "holds 1E+99") && Has(w, "the mark results use for a missing value"))
      marks.push_back(w);
  return marks;
}

// Before: a bare 13. The setting is named by row, column, factor and text,
// whatever makes it no number.
TEST(SlipsNamed, NumericFactorSettingThatIsNoNumberIsNamed) {
  const testing::CaseAnswer a =
      RunCase("kovex.yDOEAnalyse", kFolder, "doe-numeric-setting-decimal-comma.DOEAnaOutput.json");
  ASSERT_EQ(a.status, 1);
  EXPECT_EQ(a.answer["error"]["number"], 13);
  EXPECT_TRUE(Has(a.answer.value("hint", ""),
                  "dx row 17, column 1 (\"Temperature\") is \"0,5\", which is no number"))
      << a.answer.value("hint", "");
  EchoMessages(false);
  json r = testing::ReadCase(kFolder, "doe-numeric-setting-decimal-comma.DOEAnaOutput.json");
  const struct {
    const char *text, *shown;
  } cases[] = {{"-1a", "\"-1a\""}, {"-1\t", "\"-1\\u0009\""}, {"-1\r", "\"-1\\u000d\""}};
  for (const auto& c : cases) {
    r["dx"][16][0] = "0";
    r["dx"][3][2] = c.text;  // row 4, column 3
    const CallOutcome o = CallJson("kovex.yDOEAnalyse", "DOEAnaOutput", r);
    EXPECT_EQ(testing::ErrorNumber(o), 13) << c.shown;
    EXPECT_TRUE(Has(testing::Hint(o), std::string("dx row 4, column 3 (\"Concentration\") is ") +
                                          c.shown + ", which is no number"))
        << testing::Hint(o);
  }
  // A number with spaces at either end is read as the number.
  r["dx"][3][2] = " 1 ";
  EXPECT_EQ(testing::ErrorNumber(CallJson("kovex.yDOEAnalyse", "DOEAnaOutput", r)), 0);
}

// Before: every run coded 0 and a bare 5012.
TEST(SlipsNamed, LevelsThatMatchNoSettingAreNamed) {
  const testing::CaseAnswer a =
      RunCase("kovex.yDOEAnalyse", kFolder, "doe-flow-fhigh-match-no-setting.DOEAnaOutput.json");
  ASSERT_EQ(a.status, 1);
  EXPECT_EQ(a.answer["error"]["number"], 5012);
  EXPECT_TRUE(Has(a.answer.value("hint", ""),
                  "factor 1 (\"Temperature\"): neither FLow \"lo\" nor FHigh \"hi\" matches a "
                  "setting of dx column 1"))
      << a.answer.value("hint", "");
  EXPECT_TRUE(Has(a.answer.value("hint", ""), "the settings found are \"-1\", \"1\""))
      << a.answer.value("hint", "");
  // One text matching no setting on a term's own factor: its runs take one
  // level beside 0, which the constant can still tell apart.
  EchoMessages(false);
  json r = testing::ReadCase(kFolder, "doe-flow-fhigh-match-no-setting.DOEAnaOutput.json");
  r["FLow"][0] = "-1";
  EXPECT_EQ(testing::ErrorNumber(CallJson("kovex.yDOEAnalyse", "DOEAnaOutput", r)), 0);
}

// Before: "M_X column 2 (all 0) ... leave it out of M_X" for a method that
// has no M_X, and a bare 5012 for any other value repeated in every row.
TEST(SlipsNamed, OneReferenceValueInEveryRowNamesDstd) {
  for (const char* file : {"gagelb-reference-values-all-0.GageLBOutput.json",
                           "gagelb-reference-values-all-5.GageLBOutput.json"}) {
    const testing::CaseAnswer a = RunCase("kovex.yGageLB", kFolder, file);
    ASSERT_EQ(a.status, 1) << file;
    EXPECT_EQ(a.answer["error"]["number"], 5012) << file;
    const std::string hint = a.answer.value("hint", "");
    EXPECT_TRUE(Has(hint, "dstd holds one reference value for every row")) << hint;
    EXPECT_TRUE(Has(hint, "no line of bias on reference value can be fitted")) << hint;
    EXPECT_FALSE(Has(hint, "M_X")) << hint;
  }
}

// PlantGrowth with row 5 typed as 1E+99: the same answer as before (the
// number enters the analysis), with one warning naming dy and row 5.
TEST(SlipsNamed, MarkTypedIntoTheResponseIsNamedOnce) {
  const testing::CaseAnswer a =
      RunCase("kovex.yANOVA1", kFolder, "oneanova-1e99-typed-as-missing.OneANOVAOutput.json");
  ASSERT_EQ(a.status, 0) << a.answer.dump().substr(0, 300);
  const std::vector<std::string> marks = MarkWarnings(testing::WarningList(a.answer));
  ASSERT_EQ(marks.size(), 1u) << testing::WarningLines(a.answer);
  EXPECT_EQ(marks[0].rfind("dy row 5 holds 1E+99", 0), 0u) << marks[0];
  // F is 1 to within rounding: the 1E+99 swamps both sums of squares.
  const json& v = a.answer["args"]["OANVValue"];
  EXPECT_NEAR(v[8].get<double>(), 1.0, 1e-12);
  EXPECT_NEAR(v[9].get<double>(), 0.381, 1e-3);
}

// Every method that declares measurements, on its example request (and the
// working requests of tests/data) with one cell of its first measurement set
// to 1E+99: one warning, naming the argument, the row (and the column of a
// table), whatever the call's outcome; none on the request as it is.
TEST(SlipsNamed, EveryMethodReadingMeasurementsNamesTheMarkOnce) {
  EchoMessages(false);
  int looked = 0;
  for (const testing::ExampleRequest& x : testing::ExampleAndDataRequests()) {
    const ClassInfo* cls = TypeLibrary::Get().FindClass(x.cls);
    ASSERT_NE(cls, nullptr) << x.file;
    const MethodInfo* m = cls->Find(x.method);
    ASSERT_NE(m, nullptr) << x.file;
    if (m->measures.empty()) continue;
    const std::string& name = m->measures.front();
    if (!x.request.contains(name) || !x.request[name].is_array() || x.request[name].size() < 2)
      continue;
    const std::string progid = "kovex." + x.cls;
    const CallOutcome plain = CallJson(progid, x.method, x.request);
    EXPECT_TRUE(MarkWarnings(testing::WarningList(plain.response)).empty())
        << x.file << "\n"
        << testing::Warnings(plain);
    json r = x.request;
    json& cell = r[name][1];
    std::string where = name + " row 2";
    if (cell.is_array()) {
      cell.back() = MissingValue;
      if (cell.size() > 1) where += ", column " + std::to_string(cell.size());
    } else {
      cell = MissingValue;
    }
    const CallOutcome o = CallJson(progid, x.method, r);
    const std::vector<std::string> marks = MarkWarnings(testing::WarningList(o.response));
    ASSERT_EQ(marks.size(), 1u) << x.file << "\n" << testing::Warnings(o);
    EXPECT_EQ(marks[0].rfind(where + " holds 1E+99", 0), 0u) << x.file << "\n" << marks[0];
    ++looked;
  }
  EXPECT_GE(looked, 30);
}

// The first row over every column of a table, and the other columns of the
// call that hold the mark too, in the same warning.
TEST(SlipsNamed, MarkInSeveralColumnsIsOneWarning) {
  EchoMessages(false);
  json r = testing::LoadExample("yRegression.RegOutput.cars.json");
  const size_t cols = r["M_X"][0].size();
  r["M_X"][5][cols - 1] = MissingValue;
  r["M_X"][3][cols - 1] = MissingValue;
  r["M_Y"][9][0] = MissingValue;
  const CallOutcome o = CallJson("kovex.yRegression", "RegOutput", r);
  const std::vector<std::string> marks = MarkWarnings(testing::WarningList(o.response));
  ASSERT_EQ(marks.size(), 1u) << testing::Warnings(o);
  EXPECT_EQ(marks[0].rfind("M_Y row 10 holds 1E+99 (so does M_X)", 0), 0u) << marks[0];
  json t = testing::LoadExample("yHTest.CorrelationOutput.trees.json");
  t["dym"][6][2] = MissingValue;
  t["dym"][4][1] = MissingValue;
  t["dym"][4][2] = MissingValue;
  const CallOutcome c = CallJson("kovex.yHTest", "CorrelationOutput", t);
  const std::vector<std::string> cm = MarkWarnings(testing::WarningList(c.response));
  ASSERT_EQ(cm.size(), 1u) << testing::Warnings(c);
  EXPECT_EQ(cm[0].rfind("dym row 5, column 2 holds 1E+99", 0), 0u) << cm[0];
}

// Where 1E+99 has a meaning of its own the call says nothing of it: a
// life-data end still running, a plotted point of the control tests, a
// parameter left free.
TEST(SlipsNamed, MarkWithAMeaningOfItsOwnStaysSilent) {
  EchoMessages(false);
  struct Silent {
    const char *file, *param;
    int row;  // the cell set to 1E+99 (from 0), -1 where the example holds it
  };
  const Silent cases[] = {
      {"yReliability.ParaAnalysis.aml.json", "EA0", -1},
      {"yReliability.ParaAnalysis.aml.json", "hold", 0},
      {"yReliability.NonParaR.aml.json", "EA", -1},
      {"yReliability.LDROutput.ovarian.json", "EA", -1},
      {"yControlTest.CCTest.morley.json", "plotdata", 3},
      {"yProbability.ProbPlotOutput.bearings.json", "dataarrayY", 1},
  };
  for (const Silent& c : cases) {
    json r = testing::LoadExample(c.file);
    ASSERT_TRUE(r.contains(c.param)) << c.file << " " << c.param;
    if (c.row >= 0) r[c.param][c.row] = MissingValue;
    const std::string name = c.file;
    const std::string cls = name.substr(0, name.find('.'));
    const std::string method =
        name.substr(cls.size() + 1, name.find('.', cls.size() + 1) - cls.size() - 1);
    const CallOutcome o = CallJson("kovex." + cls, method, r);
    EXPECT_TRUE(MarkWarnings(testing::WarningList(o.response)).empty())
        << c.file << " " << c.param << "\n"
        << testing::Warnings(o);
  }
}

// The subgroups' sizes and summed degrees of freedom are 16-bit counts:
// beyond 32767 a 6 naming the count (before: a bare 6 "Overflow").
TEST(SlipsNamed, BoxCoxSubgroupCountsBeyond16BitsAreNamed) {
  EchoMessages(false);
  json base = testing::LoadExample("yBoxCox.BoxcoxOutput.trees.json");
  auto request = [&](long n, long size) {
    json r = base;
    r["dy"] = json::array();
    r["dx"] = json::array();
    for (long i = 0; i < n; ++i) {
      r["dy"].push_back(100 + 0.001 * static_cast<double>((i * 7919) % 1009));
      r["dx"].push_back(std::to_string(size > 0 ? i / size + 1 : i + 1));
    }
    return r;
  };
  const struct {
    long n, size;
    const char* count;
  } cases[] = {{40960, 5, "the summed degrees of freedom of the subgroups (D) is 32768"},
               {65536, 2, "the summed degrees of freedom of the subgroups (D) is 32768"},
               {32768, 32768, "the size of subgroup \"1\" is 32768"}};
  for (const auto& c : cases) {
    const CallOutcome o = CallJson("kovex.yBoxCox", "BoxcoxOutput", request(c.n, c.size));
    EXPECT_EQ(testing::ErrorNumber(o), 6) << c.n;
    EXPECT_TRUE(
        Has(testing::Hint(o), std::string(c.count) + ", more than the 32767 a 16-bit count holds"))
        << testing::Hint(o);
  }
  // The largest summed count answers.
  EXPECT_EQ(testing::ErrorNumber(CallJson("kovex.yBoxCox", "BoxcoxOutput", request(40955, 5))), 0);
  // The page says the limit.
  int status = 0;
  const std::string page = testing::RunKovex("help kovex.yBoxCox BoxcoxOutput", status);
  EXPECT_TRUE(Has(page, "16-bit counts: beyond 32767")) << page.substr(0, 400);
}

}  // namespace
}  // namespace kovex
