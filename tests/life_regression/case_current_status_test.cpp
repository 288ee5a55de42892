// Life-data regressions on current-status rows, the requests kept under
// tests/data/cases/life/ (their README gives the references): the tables of
// a fit at its maximum whose shape is near 0, and the residual plots of rows
// that are all found failed or running.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "server/json_bridge.h"
#include "tests/call_outcome.h"
#include "tests/case_requests.h"

namespace kovex {
namespace {

using nlohmann::json;
using testing::RunCase;
using testing::WarningList;

constexpr double kMiss = 1e99;

// Whether one of the answer's warnings starts with `start`.
bool HasWarning(const json& answer, const std::string& start) {
  for (const std::string& w : WarningList(answer))
    if (w.rfind(start, 0) == 0) return true;
  return false;
}

// Weibull on 11604.83 / (°C + 273.16), two inspections 5e-7 apart relative
// per level: the maximum has a shape of 1.5e-4, where exp(z SE / shape) of
// the shape's upper bound lies far beyond a double. That bound failed the
// coefficient table with 6 after the fit, and the call ended in "Cannot Find
// solution" with no table. The bound is now written as 1E+99 with a warning;
// the lower one rounds to 0, the other rows are as ever.
TEST(CaseCurrentStatus, CoefficientBoundBeyondADoubleKeepsTheTable) {
  const testing::CaseAnswer a =
      RunCase("kovex.yReliability", "life", "ldr-current-status-close-times.LDROutput.json");
  ASSERT_EQ(a.status, 0);
  ASSERT_TRUE(a.answer.is_object());
  EXPECT_EQ(a.answer["messages"], json::array());
  EXPECT_TRUE(HasWarning(a.answer, "regtable: 1 cell(s) beyond the range of a double"))
      << a.answer.value("warnings", json()).dump();
  const json& table = a.answer["args"]["regtable"];
  ASSERT_TRUE(table.is_array()) << a.answer.dump().substr(0, 300);
  ASSERT_EQ(table.size(), 3u);
  // The maximum (README, 40 digits): each estimate within 1e-3 of its
  // standard error there.
  const double ref[] = {0.000150735718703, 1029.4823467, 0.37088612551};
  const double ref_se[] = {6.70962815702, 46030183.1941, 539.785823393};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(table[k][0].get<double>(), ref[k], 1e-3 * ref_se[k]) << "row " << k + 1;
    // The observed information at the maximum: every standard error within
    // 1e-3 of the exact one.
    EXPECT_NEAR(table[k][1].get<double>(), ref_se[k], 1e-3 * ref_se[k]) << "row " << k + 1;
  }
  EXPECT_EQ(table[0][5].get<double>(), kMiss);
  EXPECT_GE(table[0][4].get<double>(), 0);
  EXPECT_LT(table[0][4].get<double>(), ref[0]);
  for (size_t k = 1; k < 3; ++k) {
    // Z, p and the additive bounds: ordinary numbers.
    for (size_t c = 2; c < 6; ++c)
      EXPECT_NE(table[k][c].get<double>(), kMiss) << "row " << k + 1 << " column " << c + 1;
    EXPECT_LT(table[k][4].get<double>(), table[k][0].get<double>());
    EXPECT_GT(table[k][5].get<double>(), table[k][0].get<double>());
  }
}

// The same kind of rows under "Median rank": every residual row is
// left-censored (found failed) or right-censored (running), and a
// left-censored row has no start for the method to place a point at. The
// plots' x were all 1E+99 without a word and the standardized set's
// Anderson-Darling cell -2,016.6; now a warning says why no point can be
// drawn, and that cell, with no point to form it from, is 1E+99. The residual
// fits and their lines are made.
TEST(CaseCurrentStatus, ResidualPlotsWithoutAPointSaySo) {
  const testing::CaseAnswer a =
      RunCase("kovex.yReliability", "life", "ldr-current-status-median-rank.LDROutput.json");
  ASSERT_EQ(a.status, 0);
  ASSERT_TRUE(a.answer.is_object());
  EXPECT_EQ(a.answer["messages"], json::array());
  EXPECT_TRUE(HasWarning(a.answer,
                         "the residual probability plots (PlotX_RS, PlotY_RS, PlotX_RCS, "
                         "PlotY_RCS) have no point to draw: all 72 of their points are "
                         "left-censored residual rows"))
      << a.answer.value("warnings", json()).dump();
  const json& args = a.answer["args"];
  for (const char* plot : {"PlotX_RS", "PlotX_RCS"}) {
    ASSERT_TRUE(args[plot].is_array()) << plot;
    EXPECT_EQ(args[plot].size(), 72u) << plot;
    for (const json& x : args[plot])
      EXPECT_EQ(x.get<double>(), kMiss) << plot;
  }
  for (const char* table : {"SResitable", "CSResitable"}) {
    ASSERT_TRUE(args[table].is_array()) << table;
    EXPECT_EQ(args[table][8].get<double>(), kMiss) << table;
    EXPECT_EQ(args[table][6].get<double>(), 72) << table;  // failures
    EXPECT_EQ(args[table][7].get<double>(), 48) << table;  // running
  }
  EXPECT_TRUE(args["PlotHVLU_RS"].is_array());
  EXPECT_TRUE(args["PlotHVLU_RCS"].is_array());

  // Under "Turnbull" the points stand at their ends: drawn, no warning.
  std::ifstream in(testing::CasePath("life", "ldr-current-status-median-rank.LDROutput.json"));
  json request = json::parse(in);
  request["pMtd"] = "Turnbull";
  const CallOutcome t = CallJson("kovex.yReliability", "LDROutput", request);
  ASSERT_EQ(t.status, 0);
  const json answer = json::parse(t.response.dump());
  EXPECT_FALSE(HasWarning(answer, "the residual probability plots")) << answer.dump();
  for (const json& x : answer["args"]["PlotX_RS"])
    EXPECT_NE(x.get<double>(), kMiss);
  const double ad = answer["args"]["SResitable"][8].get<double>();
  EXPECT_TRUE(ad >= 0 && ad != kMiss) << ad;
}

}  // namespace
}  // namespace kovex
