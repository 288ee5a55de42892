// Limits and slips named: counts a method holds in 16 bits fail with 6 and a
// hint naming the count, its limit and what answers instead; events outside
// their trials, sample sizes below the smallest a test can use, runs that
// do not follow the design index and individual values on the
// between/within charts are named where the call goes on or fails.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/host.h"
#include "server/json_bridge.h"
#include "server/reference.h"
#include "server/type_library.h"
#include "tests/call_outcome.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::ErrorNumber;
using testing::Hint;
using testing::LoadExample;
using testing::Warnings;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}
void ExpectHas(const std::string& text, std::initializer_list<const char*> parts) {
  for (const char* p : parts)
    EXPECT_TRUE(Has(text, p)) << "\"" << p << "\" not in: " << text;
}

// An analysis-of-means request: `big` rows of level "a" and three each of
// "b", "c" and "d".
json LevelRows(long big) {
  json dy = json::array(), labels = json::array();
  for (long i = 0; i < big + 9; ++i) {
    const char* level = i < big ? "a" : i < big + 3 ? "b" : i < big + 6 ? "c" : "d";
    dy.push_back(static_cast<double>(i % 7) + 0.5 * (level[0] - 'a'));
    labels.push_back(level);
  }
  json r;
  r["dy"] = std::move(dy);
  r["dx1"] = std::move(labels);
  r["alpha"] = 0.05;
  return r;
}

// Before: 6 "Overflow" with no word. Each 16-bit count now names itself,
// its limit and what answers instead; one below the limit still answers.
TEST(NamedLimits, SixteenBitCountsNameThemselves) {
  EchoMessages(false);
  {
    const json r = LevelRows(32768);
    const CallOutcome o = CallJson("kovex.yANOM", "ANOM1Output", r);
    EXPECT_EQ(ErrorNumber(o), 6);
    ExpectHas(Hint(o), {"level \"a\" of dx1", "32768", "32767", "yANOVA1.OneANOVAOutput"});
    // The one-way analysis of variance answers the same data.
    json a;
    a["dy"] = r["dy"];
    a["dx"] = r["dx1"];
    a["CLevel"] = 0.95;
    EXPECT_EQ(ErrorNumber(CallJson("kovex.yANOVA1", "OneANOVAOutput", a)), 0);
    EXPECT_EQ(ErrorNumber(CallJson("kovex.yANOM", "ANOM1Output", LevelRows(32767))), 0);
  }
  {
    // Part P1 measured 32768 times, P2 to P5 as in the example.
    json r = LoadExample("yGageLB.GageLBOutput.linearity.json");
    json dy = json::array(), part = json::array(), ref = json::array();
    for (long i = 0; i < 32768; ++i) {
      dy.push_back(2.0 + (i % 5) * 0.1);
      part.push_back("P1");
      ref.push_back(2.0);
    }
    for (size_t i = 0; i < r["dy"].size(); ++i)
      if (r["dpart"][i] != "P1") {
        dy.push_back(r["dy"][i]);
        part.push_back(r["dpart"][i]);
        ref.push_back(r["dstd"][i]);
      }
    r["dy"] = dy;
    r["dpart"] = part;
    r["dstd"] = ref;
    const CallOutcome o = CallJson("kovex.yGageLB", "GageLBOutput", r);
    EXPECT_EQ(ErrorNumber(o), 6);
    ExpectHas(Hint(o), {"part \"P1\" of dpart", "32768", "32767", "GageLBPlotOutput"});
    r.erase("PVar");
    r.erase("ErrorCode");
    EXPECT_EQ(ErrorNumber(CallJson("kovex.yGageLB", "GageLBPlotOutput", r)), 0);
  }
  {
    // 2 parts x 2 operators x 16384 repeats: 32768 measurements per operator.
    json r = LoadExample("yGage.GageCrossedOutput.xbar_r.json");
    json dy = json::array(), part = json::array(), op = json::array();
    for (long i = 0; i < 2 * 2 * 16384; ++i) {
      dy.push_back(5.0 + (i % 2) + (i / 4 % 3) * 0.01);
      part.push_back(i % 2 ? "p2" : "p1");
      op.push_back(i / 2 % 2 ? "o2" : "o1");
    }
    r["dy"] = dy;
    r["dpart"] = part;
    r["dop"] = op;
    r["AMethod"] = "Xbar-R";
    const CallOutcome o = CallJson("kovex.yGage", "GageCrossedOutput", r);
    EXPECT_EQ(ErrorNumber(o), 6);
    ExpectHas(Hint(o), {"measurements per operator", "32768", "32767", "AMethod \"ANOVA\""});
    r["AMethod"] = "ANOVA";
    EXPECT_EQ(ErrorNumber(CallJson("kovex.yGage", "GageCrossedOutput", r)), 0);
  }
  {
    // 16384 rows of 2 columns: 32768 points, with or without Partial.
    for (bool partial : {false, true}) {
      json r = LoadExample("yMatrix.MatrixOutput.trees.json");
      json dy = json::array();
      for (long i = 0; i < 16384; ++i)
        dy.push_back({static_cast<double>(i), static_cast<double>(i % 13)});
      r["dy"] = dy;
      r["dyn"] = {"x", "y"};
      r["Partial"] = partial;
      const CallOutcome o = CallJson("kovex.yMatrix", "MatrixOutput", r);
      EXPECT_EQ(ErrorNumber(o), 6) << partial;
      ExpectHas(Hint(o), {"number of points", "32768", "plot at most 16383 rows of 2 columns"});
    }
  }
}

// Before: TwoPOutput answered p2 = 1.02 (dx2 51 of 50) or p1 = -0.05 in
// silence. The call still answers, with the words the failing case uses.
TEST(NamedLimits, EventsOutsideTheirTrialsAreNamedWhereTheCallGoesOn) {
  EchoMessages(false);
  const json base = LoadExample("yHTest.TwoPOutput.smokers.json");
  const struct {
    double dx1, dn1, dx2, dn2;
    const char* words;
  } cases[] = {
      {40, 50, 51, 50, "dx2 is 51, above dn2 50: dx2 counts the events among the dn2 trials"},
      {-1, 20, 10, 20, "dx1 is -1, below 0: dx1 counts the events among the dn1 trials"},
  };
  for (const auto& c : cases) {
    json r = base;
    r["dx1"] = c.dx1;
    r["dn1"] = c.dn1;
    r["dx2"] = c.dx2;
    r["dn2"] = c.dn2;
    const CallOutcome o = CallJson("kovex.yHTest", "TwoPOutput", r);
    ASSERT_EQ(ErrorNumber(o), 0) << c.words;
    ExpectHas(Warnings(o), {c.words});
  }
  EXPECT_EQ(Warnings(CallJson("kovex.yHTest", "TwoPOutput", base)), "");
}

// Before: the power row of a sample of 0 (0.0466; the z test's 0.025) came
// without a word.
TEST(NamedLimits, SampleSizeBelowTheSmallestIsNamed) {
  EchoMessages(false);
  json r = LoadExample("yPASS.PASSOnePOutput.power.json");
  EXPECT_EQ(Warnings(CallJson("kovex.yPASS", "PASSOnePOutput", r)), "");
  json z = {{"obj", "3"},  {"SSize", "50, 100"},       {"Diff", "1"},    {"Power", ""},
            {"dSigma", 2}, {"TestType", "Not equals"}, {"dSLevel", 0.05}};
  EXPECT_EQ(Warnings(CallJson("kovex.yPASS", "PASSOneZOutput", z)), "");
  const struct {
    const char *method, *sizes, *named;
  } cases[] = {
      {"PASSOnePOutput", "50, 0, 200", "SSize holds 0, below 1"},
      {"PASSTwoPOutput", "50, 0.5", "SSize holds 0.5, below 1"},
      {"PASSOneZOutput", "0, 50", "SSize holds 0, below 1"},
  };
  for (const auto& c : cases) {
    json q = std::string(c.method) == "PASSOneZOutput" ? z : r;
    q["SSize"] = c.sizes;
    const CallOutcome o = CallJson("kovex.yPASS", c.method, q);
    ASSERT_EQ(ErrorNumber(o), 0) << c.method;
    ExpectHas(Warnings(o), {c.named, "the smallest sample size the test can use"});
  }
}

// A 2^3 design of 8 runs (replicated twice, A fastest) with the response
// y = 10 + 2A + 3AB + 0.1 (run index); `settings` rewrites the runs.
json FullFactorial(int design, bool half) {
  json r = LoadExample("yDOEAnalyse.DOEAnaOutput.filtration.json");
  json dy = json::array(), dx = json::array();
  for (int rep = 0; rep < 2; ++rep)
    for (int run = 0; run < 8; ++run) {
      const int a = run & 1 ? 1 : -1, b = run & 2 ? 1 : -1;
      int c = run & 4 ? 1 : -1;
      if (half) c = a * b;  // the half fraction C = AB, each run twice
      dx.push_back({std::to_string(a), std::to_string(b), std::to_string(c)});
      dy.push_back({10 + 2 * a + 3 * a * b + 0.1 * (run + 8 * rep) + 0.05 * c});
    }
  const size_t n = dx.size();
  r["dy"] = dy;
  r["dx"] = dx;
  r["dc"] = json(std::vector<double>(n, 1));
  r["db"] = json(std::vector<double>(n, 1));
  r["TSel"] = {"A", "B", "C", "AB", "AC", "BC"};
  r["FName"] = {"A", "B", "C"};
  r["FType"] = {"Numeric", "Numeric", "Numeric"};
  r["FLow"] = {"-1", "-1", "-1"};
  r["FHigh"] = {"1", "1", "1"};
  r["Factor"] = 3;
  r["Design"] = design;
  return r;
}

// Before: the full 2^3 analysed with Design 1 (the half fraction C = AB) lost
// AB, AC and BC in silence. The runs the index lacks are named with what was
// dropped; runs of the half fraction (or its sister, C = -AB) are not.
TEST(NamedLimits, RunsOutsideTheDesignIndexAreNamed) {
  EchoMessages(false);
  const CallOutcome full = CallJson("kovex.yDOEAnalyse", "DOEAnaOutput", FullFactorial(1, false));
  ASSERT_EQ(ErrorNumber(full), 0) << full.response.dump();
  EXPECT_EQ(full.response["args"]["TSel"], json({"A", "B", "C"}));
  ExpectHas(Warnings(full), {"design 1 of 3 factors lacks", "ABC", "\"AB\", \"AC\", \"BC\""});
  const CallOutcome right = CallJson("kovex.yDOEAnalyse", "DOEAnaOutput", FullFactorial(2, false));
  ASSERT_EQ(ErrorNumber(right), 0);
  EXPECT_EQ(right.response["args"]["TSel"].size(), 6u);
  EXPECT_FALSE(Has(Warnings(right), "lacks"));
  const CallOutcome half = CallJson("kovex.yDOEAnalyse", "DOEAnaOutput", FullFactorial(1, true));
  ASSERT_EQ(ErrorNumber(half), 0) << half.response.dump();
  EXPECT_FALSE(Has(Warnings(half), "lacks"));
}

// Before: a bare 9 for the between/within charts on individual values.
TEST(NamedLimits, BetweenWithinChartsOnIndividualValuesAreNamed) {
  EchoMessages(false);
  for (const char* chart : {"IMRRS1", "IMRRS2", "IMRRS3"})
    for (const char* estimate : {"Average Moving Range>Pooled Std Dev", "Average Moving Range"}) {
      json r = LoadExample("yControlChart.ControlChartOutput.nile_phases.json");
      r["ChartType"] = chart;
      r["EstimateType"] = estimate;
      const CallOutcome o = CallJson("kovex.yControlChart", "ControlChartOutput", r);
      EXPECT_EQ(ErrorNumber(o), 9) << chart << " " << estimate;
      ExpectHas(Hint(o), {"subgroups of two or more rows", "\"INDIVIDUAL\"", chart});
    }
}

// The reference states what the methods do: the binary fit's tie tolerance,
// and only the messages GLMOutput can write.
TEST(NamedLimits, ReferenceStatesTheTieToleranceAndOnlyMessagesWritten) {
  const ClassInfo* logistic = TypeLibrary::Get().FindClass("yLogistic");
  ASSERT_NE(logistic, nullptr);
  ExpectHas(HelpText(*logistic, *logistic->Find("Binary_regression")),
            {"differ by less than 0.002"});
  const ClassInfo* glm = TypeLibrary::Get().FindClass("yGLM");
  ASSERT_NE(glm, nullptr);
  EXPECT_FALSE(Has(HelpText(*glm, *glm->Find("GLMOutput")), "Rank deficiency"));
}

}  // namespace
}  // namespace kovex
