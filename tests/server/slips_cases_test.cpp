// The kept requests of tests/data/cases/slips/ run through the command as
// they are, with the neighbouring slips as fixtures: the command under small
// stack limits and address-space caps, the between/within charts on subgroups
// with one name of EstimateType, a count of 0 for the nonparametric analysis
// of arbitrary censoring, a matrix plot of one column, and a column 1 one unit
// in the last place from 1.
#include <gtest/gtest.h>

#include <cmath>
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
