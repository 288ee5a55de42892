// Row weights in the life-data analyses: the accelerated model weighs every
// fit by FA (a row of FA 2 fits as the row given twice), rows that all weigh
// 0 are named in the hint of the failure or beside the message, and a
// regression name reads Para_ML's FA as a matrix. The requests kept under
// tests/data/cases/life (their README gives the references) and fixtures
// made from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "server/json_bridge.h"
#include "tests/call_outcome.h"
#include "tests/case_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::Hint;
using testing::ReadCase;
using testing::RunCase;
using testing::WarningLines;
using testing::WarningList;

constexpr const char* kGiveUp = "Cannot Find solution";

// How many warnings of an answer contain `part`.
template <class J>
int WarningsWith(const J& answer, const std::string& part) {
  const std::vector<std::string> all = WarningList(answer);
  return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const std::string& w) {
    return w.find(part) != std::string::npos;
  }));
}

// Cell by cell within `rel` of the table's largest cell (a band's bound near
// 0 carries the rounding of the others); `skip` gives the columns (or cells,
// for a summary) left out, counted from 0.
void ExpectSameCells(const nlohmann::json& x, const nlohmann::json& y, double rel,
                     const std::vector<size_t>& skip, const std::string& what) {
  ASSERT_TRUE(x.is_array() && y.is_array() && x.size() == y.size()) << what;
  auto each = [&](auto&& visit) {
    for (size_t i = 0; i < x.size(); ++i) {
      const bool table = x[i].is_array();
      for (size_t j = 0; j < (table ? x[i].size() : 1); ++j)
        if (std::find(skip.begin(), skip.end(), table ? j : i) == skip.end())
          visit(i, j, table ? x[i][j].get<double>() : x[i].get<double>(),
                table ? y[i][j].get<double>() : y[i].get<double>());
    }
  };
  double largest = 0;
  each([&](size_t, size_t, double a, double b) {
    if (a != 1e99 && b != 1e99) largest = std::max({largest, std::fabs(a), std::fabs(b)});
  });
  each([&](size_t i, size_t j, double a, double b) {
    if (a == 1e99 || b == 1e99)
      EXPECT_EQ(a, b) << what << " row " << i + 1 << " column " << j + 1;
    else
      EXPECT_NEAR(a, b, rel * largest) << what << " row " << i + 1 << " column " << j + 1;
  });
}

// Every FA 2: the separate fits of the levels, the model's tables and the
// residual fits are those of every row given twice. The plotted points and
// the Anderson-Darling statistics count rows, so a row given twice adds
// points where FA 2 adds none: those are left out. (Rows given twice and FA 2
// agree to 5e-8; FA 1 moves the standard errors by 40 %, the counts by 2.)
TEST(AnalysisWeights, AcceleratedModelCountsEachRowByItsWeight) {
  const char* file = "alt-weights-2.ALTOutput.json";
  const testing::CaseAnswer c = RunCase("kovex.yReliability", "life", file);
  ASSERT_EQ(c.status, 0) << c.answer.dump().substr(0, 300);
  EXPECT_TRUE(c.answer["messages"].empty()) << c.answer["messages"];
  const nlohmann::json& a = c.answer["args"];
  const double shape_se = a["regtable"][0][1].get<double>();
  EXPECT_NEAR(shape_se, 0.078296846791, 1e-6 * shape_se);  // FA 1: 0.110728459383

  json twice = ReadCase("life", file);
  for (const char* column : {"SA", "EA", "AA"}) {
    json both = twice[column];
    for (const auto& v : twice[column])
      both.push_back(v);
    twice[column] = both;
  }
  twice["FA"] = std::vector<double>(twice["SA"].size(), 1.0);
  const CallOutcome o = CallJson("kovex.yReliability", "ALTOutput", twice);
  ASSERT_EQ(o.status, 0) << Hint(o);
  const nlohmann::json b = nlohmann::json::parse(o.response["args"].dump());
  constexpr double kRel = 1e-6;
  ExpectSameCells(a["regtable"], b["regtable"], kRel, {3}, "regtable");  // p-values amplify
  for (const char* t : {"ptiletable", "timestable", "RelA", "RelACIL", "RelACIU", "LineXYm"})
    ExpectSameCells(a[t], b[t], kRel, {}, t);
  ExpectSameCells(a["idvl"], b["idvl"], kRel, {3}, "idvl");
  ExpectSameCells(a["modelf"], b["modelf"], kRel, {3}, "modelf");
  // Location, scale and the counts of failures and running units of each
  // residual fit (cells 5 and 6 lie near 0 or hold the statistic), and the
  // bands of their lines.
  for (const char* t : {"SResitable", "CSResitable"})
    ExpectSameCells(a[t], b[t], kRel, {4, 5, 8, 9, 10, 11, 12}, t);
  for (const char* t : {"PlotHVLU_RS", "PlotHVLU_RCS"})
    ExpectSameCells(a[t], b[t], kRel, {0, 1, 4}, t);
  EXPECT_EQ(a["SResitable"][6].get<double>(), 34);  // 17 failures of FA 2
}

// Rows that all weigh 0 in each analysis: the failure or the message stays,
// and the hint or one warning names the weights. An analysis's own fits of
// its rows (the levels', the pooled one) say nothing of theirs. A single row
// of weight 1 is no such case: nothing names the weights.
TEST(AnalysisWeights, RowsThatAllWeighZeroAreNamed) {
  struct Case {
    std::string file, change;
    int error;            // 0: exit 0 with the message
    std::string weights;  // "" where nothing names them
  };
  const std::vector<Case> cases = {
      {"alt-all-weights-zero.ALTOutput.json", "", 6, "FA"},
      {"alt-all-weights-zero.ALTOutput.json", "held shape", 6, "FA"},
      {"alt-all-weights-zero.ALTOutput.json", "Exponential", 0, "FA"},
      {"all-weights-zero.ParaAnalysis.json", "", 0, "FA0"},
      {"all-weights-zero.ParaAnalysis.json", "Least squares", 0, "FA0"},
      {"all-weights-zero.ParaAnalysis.json", "one row of weight 1", 0, ""},
      {"ldr-all-weights-zero.LDROutput.json", "", 0, "XA column 1"},
      {"ldr-all-weights-zero.LDROutput.json", "one row of weight 1", 0, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file + " " + k.change);
    json request = ReadCase("life", k.file);
    const bool para = k.file.find("ParaAnalysis") != std::string::npos;
    const bool ldr = k.file.find("LDROutput") != std::string::npos;
    if (k.change == "held shape") request["hold"] = {1.5, 1e99, 1e99};
    if (k.change == "Exponential") request["dist"] = "Exponential";
    if (k.change == "Least squares") request["estimate"] = "Least squares";
    if (k.change == "one row of weight 1") {
      if (ldr) request["XA"][0][0] = 1;
      if (para) request["FA0"][1] = 1;
    }
    const CallOutcome o = CallJson("kovex.yReliability", testing::CaseMethod(k.file), request);
    const nlohmann::json answer = nlohmann::json::parse(o.response.dump());
    const std::string named = "every row weight in " + k.weights + " is 0";
    if (k.error != 0) {
      EXPECT_EQ(testing::ErrorNumber(o), k.error);
      EXPECT_EQ(Hint(o).rfind(named + ": a row of weight 0 adds nothing", 0), 0u) << Hint(o);
      EXPECT_EQ(WarningsWith(answer, "every row weight"), 0) << WarningLines(answer);
      continue;
    }
    ASSERT_EQ(o.status, 0) << Hint(o);
    if (k.weights.empty()) {
      EXPECT_EQ(WarningsWith(answer, "every row weight"), 0) << WarningLines(answer);
      continue;
    }
    const nlohmann::json& messages = answer["messages"];
    EXPECT_NE(std::find(messages.begin(), messages.end(), kGiveUp), messages.end()) << messages;
    EXPECT_EQ(WarningsWith(answer, named + ": "), 1) << WarningLines(answer);
    EXPECT_EQ(WarningsWith(answer, "every row weight"), 1) << WarningLines(answer);
  }
}

// The kept files as the command runs them; ParaAnalysis keeps P as before:
// the least-squares estimates, whose Kaplan-Meier positions count rows.
TEST(AnalysisWeights, CaseFilesOfRowsThatAllWeighZero) {
  const testing::CaseAnswer alt =
      RunCase("kovex.yReliability", "life", "alt-all-weights-zero.ALTOutput.json");
  EXPECT_EQ(alt.answer["error"].value("number", 0), 6) << alt.answer.dump().substr(0, 300);
  EXPECT_EQ(alt.answer.value("hint", "").rfind("every row weight in FA is 0:", 0), 0u);

  const char* para_file = "all-weights-zero.ParaAnalysis.json";
  const testing::CaseAnswer para = RunCase("kovex.yReliability", "life", para_file);
  ASSERT_EQ(para.status, 0);
  EXPECT_EQ(para.answer["messages"], nlohmann::json::array({kGiveUp}));
  EXPECT_EQ(WarningsWith(para.answer, "every row weight in FA0 is 0:"), 1);
  json counted = ReadCase("life", para_file);
  counted["FA0"] = std::vector<double>(counted["SA0"].size(), 1.0);
  counted["estimate"] = "Least squares";
  const CallOutcome ls = CallJson("kovex.yReliability", "ParaAnalysis", counted);
  ASSERT_EQ(ls.status, 0) << Hint(ls);
  EXPECT_EQ(para.answer["args"]["P"], nlohmann::json::parse(ls.response["args"]["P"].dump()));

  const testing::CaseAnswer ldr =
      RunCase("kovex.yReliability", "life", "ldr-all-weights-zero.LDROutput.json");
  ASSERT_EQ(ldr.status, 0);
  EXPECT_EQ(ldr.answer["messages"], nlohmann::json::array({kGiveUp}));
  EXPECT_EQ(WarningsWith(ldr.answer, "every row weight in XA column 1 is 0:"), 1);
}

// A regression name with an FA of one dimension: 9 as before, now with the
// hint; the same rows with FA as the matrix fit.
TEST(AnalysisWeights, RegressionNameNeedsTheDesignMatrix) {
  const char* file = "ldr-name-one-column-fa.Para_ML.json";
  const testing::CaseAnswer c = RunCase("kovex.yReliability", "life", file);
  EXPECT_EQ(c.answer["error"].value("number", 0), 9) << c.answer.dump().substr(0, 300);
  const std::string hint = c.answer.value("hint", "");
  EXPECT_NE(hint.find("a regression name (\"LDRWeibull\") reads FA as the matrix of row weight, "
                      "ones and predictors"),
            std::string::npos)
      << hint;
  json request = ReadCase("life", file);
  json design = json::array();
  for (const auto& w : request["FA"])
    design.push_back({w, 1.0});
  request["FA"] = design;
  const CallOutcome o = CallJson("kovex.yReliability", "Para_ML", request);
  EXPECT_EQ(o.status, 0) << Hint(o);
}

}  // namespace
}  // namespace kovex
