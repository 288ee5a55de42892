// The kept requests of tests/data/cases/slips/ run through the command as
// they are, with the neighbouring slips as fixtures: the command under small
// stack limits and address-space caps, the between/within charts on subgroups
// with one name of EstimateType, a count of 0 for the nonparametric analysis
// of arbitrary censoring, a matrix plot of one column, and a column 1 one unit
// in the last place from 1; random tables beyond the 16-bit counts, a matrix
// plot with fewer names than columns, and the between/within charts on an
// EstimateType of no name.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/host.h"
#include "server/json_bridge.h"
#include "tests/call_outcome.h"
#include "tests/case_requests.h"
#include "tests/example_requests.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::CasePath;
using testing::RunCase;

const char kFolder[] = "slips";

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

struct ShellRun {
  int status;  // the shell's: 128 + n for a signal n
  std::string out;
};

ShellRun Shell(const std::string& cmd) {
  ShellRun r{};
  r.out = testing::RunShell(cmd, r.status);
  return r;
}

// Under every stack limit a shell sets (hard and soft, or the soft one
// alone) and address-space caps from 17 MiB up, the command answers as
// JSON: the answer, or 7 where the limits leave no room (32 KiB); `help`
// its text or that 7. Before: signal 11 and no output at every stack limit
// up to 1,030 KiB. (Below about 16 KiB no program starts: the loader ends.)
TEST(SlipsCases, SmallStackLimitsAnswerOrSeven) {
  if (testing::UnderAddressSanitizer())
    GTEST_SKIP() << "the sanitizer keeps its own stacks and address space";
  const std::string cli = testing::CliPath();
  const std::string request = CasePath(kFolder, "small-stack-limit.GetVIF.json");
  const struct {
    std::string args;
    bool json_answer;
  } commands[] = {{"call kovex.yRegression GetVIF '" + request + "'", true},
                  {"classes", true},
                  {"help", false}};
  int answered = 0, sevens = 0;
  for (const char* stack : {"-s 32", "-s 256", "-s 512", "-s 768", "-s 1000", "-s 8192", "-Ss 512"})
    for (int as_kib : {0, 17408, 18432, 20480, 24576, 32768})
      for (const auto& c : commands) {
        const std::string& args = c.args;
        const std::string limits = std::string("ulimit ") + stack +
                                   (as_kib > 0 ? "; ulimit -v " + std::to_string(as_kib) : "");
        const std::string what = limits + ": " + args;
        const ShellRun r = Shell("(" + limits + "; " + cli + " " + args + " 2>/dev/null)");
        ASSERT_TRUE(r.status >= 0 && r.status < 128) << what << ": ended by a signal";
        if (r.status == 127 && r.out.empty()) continue;  // the loader cannot start it
        const json j = json::parse(r.out, nullptr, false);
        if (!c.json_answer && r.status == 0) {
          EXPECT_TRUE(Has(r.out, "usage:")) << what;
          ++answered;
          continue;
        }
        ASSERT_FALSE(j.is_discarded()) << what << "\n" << r.out.substr(0, 300);
        if (j.contains("error")) {
          EXPECT_EQ(j["error"]["number"], 7) << what;
          ++sevens;
        } else {
          EXPECT_EQ(r.status, 0) << what;
          ++answered;
        }
      }
  EXPECT_GT(answered, 0);
  EXPECT_GT(sevens, 0);
  // The usual limits answer the case in full: the inflation factor of x is 1.
  const ShellRun usual = Shell("(ulimit -s 8192; " + cli + " call kovex.yRegression GetVIF '" +
                               request + "' 2>/dev/null)");
  ASSERT_EQ(usual.status, 0) << usual.out;
  EXPECT_EQ(json::parse(usual.out)["args"]["VIF"], json::array({1.0}));
}

// Before: a bare 9, where the same chart on individual values was named.
TEST(SlipsCases, BetweenWithinChartsOnSubgroupsNameTheTwoNamesOfEstimateType) {
  const testing::CaseAnswer a =
      RunCase("kovex.yControlChart", kFolder,
              "imrrs-subgroups-estimate-without-gt.ControlChartOutput.json");
  ASSERT_EQ(a.status, 1);
  EXPECT_EQ(a.answer["error"]["number"], 9);
  const std::string hint = a.answer.value("hint", "");
  for (const char* part :
       {"EstimateType \"Average Moving Range\" holds no \">\"", "IMRRS1 on subgroups",
        "\"Average Moving Range>Pooled Std Dev\"", "\"Sbar\" or \"Rbar\""})
    EXPECT_TRUE(Has(hint, part)) << part << "\n" << hint;
}

// Before: a bare 5, while the shared hint for -1 said a weight of 0 leaves
// the row out. Every row is its own interval with a mass here: 0 fails,
// named, wherever it stands; the hint for -1 says the same rule.
TEST(SlipsCases, NonparametricCountOfZeroIsNamed) {
  const testing::CaseAnswer a =
      RunCase("kovex.yReliability", kFolder, "nonparametric-zero-count.NonParaA.json");
  ASSERT_EQ(a.status, 1);
  EXPECT_EQ(a.answer["error"]["number"], 5);
  const std::string hint = a.answer.value("hint", "");
  EXPECT_TRUE(Has(hint, "FA row 2 is 0; NonParaA gives each row its own interval")) << hint;
  EXPECT_TRUE(Has(hint, "a number above 0")) << hint;
  EXPECT_FALSE(Has(hint, "leaves the row out")) << hint;
  EchoMessages(false);
  for (double bad : {0.0, -1.0})
    for (int row : {0, 3}) {
      json r = {{"SA", {0, 10, 20, 30}},
                {"EA", {10, 20, 30, 1e99}},
                {"FA", {3, 1, 2, 5}},
                {"CLevel", 0.95}};
      r["FA"][row] = bad;
      const CallOutcome o = CallJson("kovex.yReliability", "NonParaA", r);
      EXPECT_EQ(testing::ErrorNumber(o), 5);
      EXPECT_TRUE(Has(testing::Hint(o), "FA row " + std::to_string(row + 1) + " is ") &&
                  Has(testing::Hint(o), "above 0"))
          << testing::Hint(o);
    }
}

// One column never plots: 40,000 rows name the 16-bit count and that a
// single column makes no point; 3 rows name the column alone.
TEST(SlipsCases, MatrixPlotOfOneColumnNamesWhatFails) {
  EchoMessages(false);
  for (int rows : {3, 40000}) {
    json dy = json::array();
    for (int i = 0; i < rows; ++i)
      dy.push_back({i % 7});
    const CallOutcome o =
        CallJson("kovex.yMatrix", "MatrixOutput", {{"dy", dy}, {"dyn", {"a"}}, {"Partial", false}});
    EXPECT_EQ(testing::ErrorNumber(o), rows > 32767 ? 6 : 9) << rows;
    EXPECT_TRUE(Has(testing::Hint(o), "a single column makes no point")) << testing::Hint(o);
    EXPECT_FALSE(Has(testing::Hint(o), "plot at most 32767 rows")) << testing::Hint(o);
  }
}

// The table's size is two signed 16-bit counts: beyond them 6, named, with
// the largest count (0 or less: 9, named by the declarations). Before: a
// bare 6 "Overflow".
TEST(SlipsCases, RandomTableBeyond16BitCountsIsNamed) {
  const testing::CaseAnswer a =
      RunCase("kovex.yRandom", kFolder, "random-100000-rows.RandomOutput.json");
  ASSERT_EQ(a.status, 1);
  EXPECT_EQ(a.answer["error"]["number"], 6);
  EXPECT_EQ(a.answer.value("hint", ""),
            "NumRow is 100000, more than the 32767 a 16-bit count holds; NumRow is read as a "
            "signed 16-bit count: the table holds 1 to 32767 rows");
  EchoMessages(false);
  const struct {
    const char *rows, *cols;
    int number;
    const char* hint;
  } cases[] = {
      {"10", "32767.5", 6,
       "NumCol is 32767.5, more than the 32767 a 16-bit count holds; NumCol is read as a "
       "signed 16-bit count: the table holds 1 to 32767 columns"},
      {"-40000", "1", 6, "NumRow is -40000, below the -32768 a 16-bit count holds; "},
      {"1e300", "1", 6, "NumRow is 1E+300, more than the 32767"},
      {" 0 ", "1", 9, "NumRow is a count, 1 or more"},
  };
  for (const auto& c : cases) {
    const CallOutcome o = CallJson("kovex.yRandom", "RandomOutput",
                                   {{"Distribution", "Uniform"},
                                    {"NumCol", c.cols},
                                    {"NumRow", c.rows},
                                    {"Para1", "0"},
                                    {"Para2", "1"},
                                    {"Para3", ""}});
    EXPECT_EQ(testing::ErrorNumber(o), c.number) << c.rows << " x " << c.cols;
    EXPECT_TRUE(Has(testing::Hint(o), c.hint)) << testing::Hint(o);
  }
  // The largest count answers.
  const CallOutcome most = CallJson("kovex.yRandom", "RandomOutput",
                                    {{"Distribution", "Uniform"},
                                     {"NumCol", "1"},
                                     {"NumRow", "32767"},
                                     {"Para1", "0"},
                                     {"Para2", "1"},
                                     {"Para3", ""}});
  ASSERT_EQ(most.status, 0);
  EXPECT_EQ(most.response["args"]["RandomValue"].size(), 32767u);
}

// dyn holds a name per column of dy. Before: a bare 9.
TEST(SlipsCases, MatrixPlotWithFewerNamesThanColumnsIsNamed) {
  const testing::CaseAnswer a =
      RunCase("kovex.yMatrix", kFolder, "matrix-fewer-names-than-columns.MatrixOutput.json");
  ASSERT_EQ(a.status, 1);
  EXPECT_EQ(a.answer["error"]["number"], 9);
  EXPECT_TRUE(Has(a.answer.value("hint", ""),
                  "dyn has 1 name, dy 2 columns: dyn holds the name of each column of dy"))
      << a.answer.value("hint", "");
  EchoMessages(false);
  const json dy = {{1, 2, 3}, {2, 1, 5}, {4, 4, 4}};
  for (const json& dyn : {json::array(), json{"a", "b"}}) {
    const CallOutcome o =
        CallJson("kovex.yMatrix", "MatrixOutput", {{"dy", dy}, {"dyn", dyn}, {"Partial", false}});
    EXPECT_EQ(testing::ErrorNumber(o), 9);
    EXPECT_TRUE(Has(testing::Hint(o), "dyn has " + std::to_string(dyn.size()) + " names, dy 3"))
        << testing::Hint(o);
  }
  const CallOutcome named =
      CallJson("kovex.yMatrix", "MatrixOutput",
               {{"dy", dy}, {"dyn", {"a", "b", "c", "d"}}, {"Partial", true}});
  EXPECT_EQ(named.status, 0) << named.response.dump().substr(0, 300);
}

// An EstimateType of no name fails the between/within charts with 9: the
// hint says that, and not what the other charts do with such a text (limits
// on the centre line), which this call did not do. Before: the declared
// words of the fallback stood before the method's.
TEST(SlipsCases, BetweenWithinChartsOnAnEmptyEstimateTypeSayWhyTheyFail) {
  EchoMessages(false);
  json r = nlohmann::json::parse(std::ifstream(
      CasePath(kFolder, "imrrs-subgroups-estimate-without-gt.ControlChartOutput.json")));
  r["EstimateType"] = "";
  for (const char* chart : {"IMRRS1", "IMRRS2", "IMRRS3"}) {
    r["ChartType"] = chart;
    const CallOutcome o = CallJson("kovex.yControlChart", "ControlChartOutput", r);
    EXPECT_EQ(testing::ErrorNumber(o), 9) << chart;
    const std::string hint = testing::Hint(o);
    EXPECT_TRUE(Has(hint, "EstimateType \"\" holds no name, and " + std::string(chart) +
                              " reads the moving-range name written first"))
        << hint;
    EXPECT_FALSE(Has(hint, "centre line")) << hint;
  }
  // A chart that goes on with it still says what it did.
  r["ChartType"] = "INDIVIDUAL";
  const CallOutcome o = CallJson("kovex.yControlChart", "ControlChartOutput", r);
  ASSERT_EQ(o.status, 0);
  EXPECT_TRUE(Has(testing::Warnings(o), "the limits lie on the centre line"))
      << testing::Warnings(o);
}

// A column 1 one unit in the last place from 1 shows the two values apart.
TEST(SlipsCases, ConstantColumnOneUlpFromOneShowsTheValuesApart) {
  EchoMessages(false);
  const double below = std::nextafter(1.0, 0.0);
  const json r = {{"M_Y", {{1}, {3}, {2}, {5}, {4}, {6}}},
                  {"M_X", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {below, 6}}},
                  {"FitIntercept", true},
                  {"CalculateResidual", false}};
  const CallOutcome o = CallJson("kovex.yRegression", "RegOutput", r);
  ASSERT_EQ(testing::ErrorNumber(o), 0);
  EXPECT_TRUE(Has(testing::Warnings(o), "(row 1 1, row 6 0.9999999999999999)"))
      << testing::Warnings(o);
}

// Limits the wrong way round by one unit in the last place show apart too.
TEST(SlipsCases, LimitsOneUlpTheWrongWayRoundShowApart) {
  EchoMessages(false);
  json r = testing::LoadExample("yCapability.CapabilityOutput.resistivity.json");
  r["LSL"] = "196.60000000000002";  // the double just above USL 196.6
  const CallOutcome o = CallJson("kovex.yCapability", "CapabilityOutput", r);
  EXPECT_TRUE(
      Has(testing::Hint(o) + testing::Warnings(o), "(it was 196.60000000000002, USL 196.6)"))
      << testing::Hint(o) << testing::Warnings(o);
}

}  // namespace
}  // namespace kovex
