// The residual analyses of the regression and accelerated-life fits keep
// each row's censoring, and a count that is no count names its row: the
// requests kept under tests/data/cases/life, run as they are, and the two
// analyses side by side on the same censored rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "server/json_bridge.h"
#include "tests/case_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::ReadCase;
using testing::RunCase;

constexpr double kMiss = 1e99;

// The fitted value of the standardized residual line at p = 0.001 (row 1,
// column 5 of PlotHVLU_RS) and the mean of the Cox-Snell fit.
struct ResidualLine {
  double low = 0, mean = 0;
};
ResidualLine LineOf(const nlohmann::json& args) {
  return {args["PlotHVLU_RS"][0][4].get<double>(), args["CSResitable"][0].get<double>()};
}

// 200 exact Weibull failures with one predictor, and the same rows with one
// unit found failed before 1000 h. The model table is the same; the residual
// fit, which read that unit as a failure at its residual of 1000 h, moved its
// line at p = 0.001 from -6.91 to -15.35 (-86.99 with the unit found failed
// before 1e12 h) and the Cox-Snell mean from 1.00 to 27.9, with no word.
// Left-censored at its residual, the unit moves them by about what one row
// does. The same unit inspected over an interval enters the residual fit as
// an exact failure at the residuals of the interval's start, as it did
// before: a failure far below the others, which moves the line at p = 0.001
// to -7.372996 (from 1e-3 h) and -8.414341 (from 1e-12 h).
TEST(CaseResidualCensoring, OneLeftCensoredRowMovesTheResidualFitAsOneRowDoes) {
  const auto base =
      RunCase("kovex.yReliability", "life", "one-left-censored-row-base.LDROutput.json");
  ASSERT_EQ(base.status, 0) << base.answer.dump().substr(0, 300);
  const ResidualLine b = LineOf(base.answer["args"]);
  EXPECT_NEAR(b.low, -6.907255, 1e-5);

  const json request = ReadCase("life", "one-left-censored-row.LDROutput.json");
  const long row = static_cast<long>(request["SA"].size()) - 1;
  ASSERT_EQ(request["SA"][row], kMiss);
  struct Case {
    double sa, ea;     // the unit's row
    bool left;         // left-censored (a start of 0 on the log scale is open)
    double low, mean;  // the line at p = 0.001 and the Cox-Snell mean: before
                       // for a left-censored row, as before for an interval
  };
  const Case cases[] = {
      {kMiss, 1000, true, -15.350912, 27.909465},  // the case file as it is
      {kMiss, 1e12, true, -86.994682, 1.1171689e21},
      {0, 1000, true, -15.350912, 27.909465},    // (0, 1000] on the log scale
      {1e-3, 1000, false, -7.372996, 0.995025},  // intervals: exact at their starts
      {1e-12, 1e12, false, -8.414341, 0.995025},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row (" + std::to_string(c.sa) + ", " + std::to_string(c.ea) + "]");
    // The case file runs through the command as it is; the other rows are
    // copies of it with the unit's row changed.
    nlohmann::json answer;
    int status = 0;
    if (c.sa == kMiss && c.ea == 1000) {
      const auto a = RunCase("kovex.yReliability", "life", "one-left-censored-row.LDROutput.json");
      status = a.status;
      answer = a.answer;
    } else {
      json r = request;
      r["SA"][row] = c.sa;
      r["EA"][row] = c.ea;
      const CallOutcome o = CallJson("kovex.yReliability", "LDROutput", r);
      status = o.status;
      answer = nlohmann::json::parse(o.response.dump());
    }
    ASSERT_EQ(status, 0) << answer.dump().substr(0, 300);
    EXPECT_TRUE(answer["messages"].empty()) << answer["messages"].dump();
    EXPECT_FALSE(answer.contains("warnings")) << answer["warnings"].dump();
    // The model: a unit failed before 1000 h beside failures of 1.7 to 90 h
    // adds almost nothing to the likelihood.
    const auto& table = answer["args"]["regtable"];
    const auto& base_table = base.answer["args"]["regtable"];
    for (size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(table[k][0].get<double>(), base_table[k][0].get<double>(),
                  1e-6 * std::fabs(base_table[k][0].get<double>()))
          << "row " << k + 1;
    const ResidualLine n = LineOf(answer["args"]);
    if (c.left) {
      // The base rows give -6.907 and 1.000 (a mean of 1 is what the
      // Cox-Snell residuals of a right model have).
      EXPECT_NEAR(n.low, b.low, 1e-3) << "was " << c.low;
      EXPECT_NEAR(n.mean, b.mean, 1e-3) << "was " << c.mean;
    } else {
      EXPECT_NEAR(n.low, c.low, 1e-5);
      EXPECT_NEAR(n.mean, c.mean, 1e-5);
    }
  }
}

// Cell 9 of SResitable (Anderson-Darling) with left-censored rows among the
// residual rows: -1,767.3 for the accelerated-life file (Normal, 6 of 100
// rows left-censored, "Kaplan-Meier") and -4,306.4 for the regression file
// (one left-censored row, "Median rank"), where the rows without it give
// 0.4592. Those rows stand at no time in the plot and the statistic is
// formed over the points that do (0.7728 for the regression file); under
// "Turnbull" they stand at their ends.
// Both files under the three methods of a residual analysis: each cell 9
// is a number at least 0.
TEST(CaseResidualCensoring, AndersonDarlingWithLeftCensoredRowsIsNeverNegative) {
  const auto alt =
      RunCase("kovex.yReliability", "life", "alt-normal-left-censored-kaplan-meier.ALTOutput.json");
  ASSERT_EQ(alt.status, 0) << alt.answer.dump().substr(0, 300);
  // Some points are drawn: no warning (the others stand at 1E+99).
  EXPECT_FALSE(alt.answer.contains("warnings")) << alt.answer["warnings"].dump();
  // The points drawn reach a plotting position of 0.78 only (the six rows
  // without a time take the top ranks), while the fitted line goes on to 1:
  // a large statistic, as the plot shows.
  EXPECT_NEAR(alt.answer["args"]["SResitable"][8].get<double>(), 20.876871, 1e-4 * 20.9);

  const auto base =
      RunCase("kovex.yReliability", "life", "one-left-censored-row-base.LDROutput.json");
  ASSERT_EQ(base.status, 0);
  const double base_ad = base.answer["args"]["SResitable"][8].get<double>();
  EXPECT_NEAR(base_ad, 0.4592, 1e-4);

  for (const char* file : {"alt-normal-left-censored-kaplan-meier.ALTOutput.json",
                           "one-left-censored-row.LDROutput.json"})
    for (const char* method : {"Median rank", "Kaplan-Meier", "Turnbull"}) {
      SCOPED_TRACE(std::string(file) + ", " + method);
      json request = ReadCase("life", file);
      request["pMtd"] = method;
      const std::string member = testing::CaseMethod(file);
      const CallOutcome o = CallJson("kovex.yReliability", member, request);
      ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
      for (const char* table : {"SResitable", "CSResitable"}) {
        const double ad = o.response["args"][table][8].get<double>();
        EXPECT_TRUE(ad >= 0 && ad < 1e3) << table << " " << ad;
      }
      // The regression's one row among 200 takes the top rank: the points
      // drawn reach 0.9916 instead of 0.9965, which adds 0.31 in the upper
      // tail.
      if (member == "LDROutput" && std::string(method) == "Median rank") {
        EXPECT_NEAR(o.response["args"]["SResitable"][8].get<double>(), 0.772762, 1e-5);
      }
    }
}

// A negative count in FA of the regression failed with a bare 5.
TEST(CaseResidualCensoring, NegativeCountNamesItsColumnRowAndValue) {
  const auto a = RunCase("kovex.yReliability", "life", "negative-count.LDROutput.json");
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(a.answer["error"]["number"], 5) << a.answer.dump().substr(0, 300);
  const std::string hint = a.answer.value("hint", "");
  EXPECT_EQ(hint.rfind("FA row 14 is -1; ", 0), 0u) << hint;
}

// The same censored rows through the accelerated-life fit (x = the stress)
// and the regression (the stress as predictor): one model, one maximum, so
// the residual analyses agree, a left-censored row and interval rows among
// the rows (the intervals exact failures at their starts in both). Before,
// the regression made the left-censored row an exact failure at its end.
TEST(CaseResidualCensoring, RegressionAndAcceleratedLifeResidualsAgree) {
  json alt = json::parse(R"({
    "SA": [1e99, 2772, 3444, 3542, 3780, 4860, 5196, 5448, 5448, 5448, 300, 408, 1344, 1344,
           1440, 1680, 1680, 1680, 1680, 1680, 408, 408, 504, 504, 504, 528, 528, 528, 528, 528],
    "EA": [1764, 2772, 3444, 3542, 3780, 4860, 5196, 1e99, 1e99, 1e99, 408, 408, 1344, 1344,
           1440, 1e99, 1e99, 1e99, 1e99, 1e99, 408, 408, 504, 504, 504, 1e99, 1e99, 1e99, 1e99,
           1e99],
    "AA": [170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 190, 190, 190, 190, 190, 190, 190,
           190, 190, 190, 220, 220, 220, 220, 220, 220, 220, 220, 220, 220],
    "CLevel": 0.95, "dist": "Lognormal", "pMtd": "Kaplan-Meier",
    "estimate": "Maximum likelihood", "accf": "Linear", "Percent": [10, 50],
    "relpercent": [50], "predictT": [130], "times": [10000], "hold": [1e99, 1e99, 1e99]})");
  const size_t n = alt["SA"].size();
  alt["FA"] = json::array();
  json ldr = {{"SA", alt["SA"]},
              {"EA", alt["EA"]},
              {"FA", json::array()},
              {"XA", json::array()},
              {"XALabel", {"W", "Int", "Stress"}},
              {"CLevel", 0.95},
              {"Distribution", "Lognormal"},
              {"pMtd", "Kaplan-Meier"},
              {"estimate", "Maximum likelihood"},
              {"hold", {kMiss, kMiss, kMiss}}};
  for (size_t i = 0; i < n; ++i) {
    alt["FA"].push_back(1);
    ldr["FA"].push_back(1);
    ldr["XA"].push_back({1, 1, alt["AA"][i]});
  }
  const CallOutcome a = CallJson("kovex.yReliability", "ALTOutput", alt);
  const CallOutcome l = CallJson("kovex.yReliability", "LDROutput", ldr);
  ASSERT_EQ(a.status, 0) << a.response.dump().substr(0, 300);
  ASSERT_EQ(l.status, 0) << l.response.dump().substr(0, 300);
  for (const char* table : {"SResitable", "CSResitable"}) {
    const auto& x = a.response["args"][table];
    const auto& y = l.response["args"][table];
    ASSERT_TRUE(x.is_array() && y.is_array()) << table;
    for (size_t k : {0u, 1u}) {
      const double u = x[k].get<double>(), v = y[k].get<double>();
      EXPECT_NEAR(u, v, 1e-5 * std::max(1.0, std::fabs(u))) << table << " cell " << k + 1;
    }
  }
}

// Inspection data: every unit found failed between 0.8 and 1.25 times its
// time, Weibull times at three settings. Each interval row enters the
// residual fits as an exact failure at the residuals of its start, in the
// accelerated-life fit as in the regression (survreg on those residuals:
// case_residual_censoring_ref.R). The starts lie below the failures, so the
// fits are those of units failing early, not location 0 and scale 1.
TEST(CaseResidualCensoring, IntervalRowsEnterTheResidualFitsAtTheirStarts) {
  json sa = json::array(), ea = json::array(), fa = json::array(), aa = json::array(),
       xa = json::array();
  const int per_level = 40;
  for (int level = 0; level < 3; ++level)
    for (int k = 1; k <= per_level; ++k) {
      const double x = level, p = (k - 0.5) / per_level;
      const double t = std::exp(3 + 0.5 * x) * std::pow(-std::log1p(-p), 1 / 1.5);
      sa.push_back(0.8 * t);
      ea.push_back(1.25 * t);
      fa.push_back(1);
      aa.push_back(x);
      xa.push_back({1, 1, x});
    }
  const json common = {{"SA", sa},
                       {"EA", ea},
                       {"FA", fa},
                       {"CLevel", 0.95},
                       {"pMtd", "Median rank"},
                       {"estimate", "Maximum likelihood"},
                       {"hold", {kMiss, kMiss, kMiss}}};
  json alt = common, ldr = common;
  alt["AA"] = aa;
  alt["dist"] = "Weibull";
  alt["accf"] = "Linear";
  alt["Percent"] = {10, 50};
  alt["relpercent"] = {50};
  ldr["XA"] = xa;
  ldr["XALabel"] = {"W", "Int", "x"};
  ldr["Distribution"] = "Weibull";
  for (const auto& [member, request] :
       {std::pair<const char*, const json&>{"ALTOutput", alt}, {"LDROutput", ldr}}) {
    SCOPED_TRACE(member);
    const CallOutcome o = CallJson("kovex.yReliability", member, request);
    ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
    EXPECT_TRUE(o.response["messages"].empty()) << o.response["messages"].dump();
    const auto& rs = o.response["args"]["SResitable"];
    const auto& cs = o.response["args"]["CSResitable"];
    ASSERT_TRUE(rs.is_array() && cs.is_array());
    EXPECT_NEAR(rs[0].get<double>(), -0.337994859, 1e-5);
    EXPECT_NEAR(rs[1].get<double>(), 1.02066473, 1e-5);
    EXPECT_NEAR(cs[0].get<double>(), 0.71953478, 1e-5);
  }
}

}  // namespace
}  // namespace kovex
