// What the life-data analyses say beside their outcome, through the command:
// the first row a model cannot read, a stress level whose own fit gives up
// beside a fitted model, a residual analysis that gives up, and what an
// accelerated life test without an estimate still writes (idvl and the level
// plots). References: analysis_warnings_ref.R (survreg).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"
#include "tests/call_outcome.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::CountStarting;
using testing::LoadExample;
constexpr double MV = MissingValue;

std::vector<std::string> Warnings(const CallOutcome& o) {
  std::vector<std::string> w;
  for (const json& v : o.response.value("warnings", json::array()))
    w.push_back(v.get<std::string>());
  return w;
}

// An accelerated life test on rows at 80 (the first three) and 100 degrees.
json AltRequest(const json& SA, const json& EA, const std::string& dist) {
  return {{"SA", SA},
          {"EA", EA},
          {"FA", {1, 2, 1, 1, 3, 1}},
          {"AA", {80, 80, 80, 100, 100, 100}},
          {"CLevel", 0.95},
          {"dist", dist},
          {"pMtd", "Median rank"},
          {"estimate", "Maximum likelihood"},
          {"accf", "Arrhenius"},
          {"Percent", {10, 50}},
          {"relpercent", {10, 50}},
          {"hold", {MV, MV, MV}}};
}

// One row the model cannot read: the outcome stays (the message, or the
// error of a step before the fit), and one warning names the first such row
// as the caller numbers it; the inner fits (levels, pooled sample, residuals)
// name none of theirs.
TEST(AnalysisWarnings, FirstUnreadableRowNamed) {
  struct Bad {
    long row;  // 1-based
    double s, e;
  };
  struct Case {
    const char* member;
    const char* example;
    std::vector<Bad> bad;
    const char* warning;
    int error;  // 0: a normal return with "Cannot Find solution"
  };
  const Case cases[] = {
      {"ParaAnalysis",
       "yReliability.ParaAnalysis.veteran.json",
       {{5, 553, 300}},
       "row 5 cannot be read: its end 300 is before its start 553",
       0},
      {"ParaAnalysis",
       "yReliability.ParaAnalysis.veteran.json",
       {{10, 182, 0}, {12, 105, 0}},
       "row 10 cannot be read: its end 0 is before its start 182 (a unit still running has the "
       "end 1E+99, not 0)",
       0},
      {"ParaAnalysis",
       "yReliability.ParaAnalysis.veteran.json",
       {{1, 0, 0}},
       "row 1 cannot be read: a failure at time 0, on the log scale of the Weibull",
       0},
      {"ParaAnalysis",
       "yReliability.ParaAnalysis.veteran.json",
       {{3, -5, -5}},
       "row 3 cannot be read: a failure at -5, a time below 0",
       0},
      {"ALTOutput",
       "yReliability.ALTOutput.motorettes.json",
       {{5, 3780, 0}},
       "row 5 cannot be read: its end 0 is before its start 3780 (a unit still running has the "
       "end 1E+99, not 0)",
       0},
      // ln 0 in the start regression, before the fit: the call fails with 5.
      {"ALTOutput",
       "yReliability.ALTOutput.motorettes.json",
       {{12, 0, 0}},
       "row 12 cannot be read: a failure at time 0, on the log scale of the Lognormal",
       5},
      {"LDROutput",
       "yReliability.LDROutput.ovarian.json",
       {{7, 464, 400}},
       "row 7 cannot be read: its end 400 is before its start 464",
       0},
      {"LDROutput",
       "yReliability.LDROutput.ovarian.json",
       {{7, 0, 0}},
       "row 7 cannot be read: a failure at time 0, on the log scale of the Weibull",
       5},
  };
  for (const Case& c : cases) {
    json r = LoadExample(c.example);
    const bool plain = std::string(c.member) == "ParaAnalysis";
    // The example itself is read whole.
    CallOutcome clean = CallJson("kovex.yReliability", c.member, r);
    ASSERT_EQ(clean.status, 0) << c.example;
    EXPECT_TRUE(Warnings(clean).empty()) << c.example << ": " << clean.response["warnings"];
    for (const Bad& b : c.bad) {
      r[plain ? "SA0" : "SA"][b.row - 1] = b.s;
      r[plain ? "EA0" : "EA"][b.row - 1] = b.e;
    }
    SCOPED_TRACE(c.warning);
    CallOutcome o = CallJson("kovex.yReliability", c.member, r);
    if (c.error) {
      ASSERT_EQ(o.status, 1);
      EXPECT_EQ(o.response["error"]["number"], c.error);
    } else {
      ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
      EXPECT_EQ(o.response["messages"].back(), "Cannot Find solution");
    }
    std::vector<std::string> w = Warnings(o);
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w[0], c.warning);
    EXPECT_EQ(CountStarting(w, "row "), 1u) << o.response["warnings"];
  }
}

// Every kind of row that ends a fit (or fails the call) is named: row 3 of
// each example set to each kind, under every family. A row the analysis
// reads whatever it is (an interval from 0) is not named; a row with neither
// start nor end is read as a failure at 1E+99 and is named as such, never as
// unreadable. A time below 0 in a plain fit on t > 0 always ends it (the
// Exponential read it as a lifetime below 0).
TEST(AnalysisWarnings, EveryRowThatEndsAFitIsNamed) {
  struct Kind {
    const char* what;
    double s, e;
  };
  const Kind kinds[] = {
      {"end before start", 20, 10}, {"running, end 0", 20, 0},        {"failure at 0", 0, 0},
      {"failure below 0", -5, -5},  {"running at 0", 0, MV},          {"running below 0", -5, MV},
      {"failed before 0", MV, 0},   {"failed before -5", MV, -5},     {"interval from -5", -5, 10},
      {"interval from 0", 0, 10},   {"neither start nor end", MV, MV}};
  struct Analysis {
    const char *member, *example, *sa, *ea, *dist;
  };
  const Analysis analyses[] = {
      {"ParaAnalysis", "yReliability.ParaAnalysis.aml.json", "SA0", "EA0", "dist"},
      {"ALTOutput", "yReliability.ALTOutput.motorettes.json", "SA", "EA", "dist"},
      {"LDROutput", "yReliability.LDROutput.ovarian.json", "SA", "EA", "Distribution"}};
  for (const Analysis& a : analyses) {
    const json example = LoadExample(a.example);
    for (const char* dist : {"Weibull", "Exponential", "Smallest Extreme Value", "Normal",
                             "Lognormal", "Logistic", "Loglogistic"}) {
      for (const Kind& k : kinds) {
        SCOPED_TRACE(std::string(a.member) + ", " + dist + ", " + k.what);
        json r = example;
        r[a.sa][2] = k.s;
        r[a.ea][2] = k.e;
        r[a.dist] = dist;
        CallOutcome o = CallJson("kovex.yReliability", a.member, r);
        const bool ended = o.status != 0 || !o.response["messages"].empty();
        const size_t named = CountStarting(Warnings(o), "row 3 cannot be read: ");
        const size_t no_ends = CountStarting(
            Warnings(o),
            "row 3 has neither a start nor an end (both 1E+99): it is read as a failure at time "
            "1E+99");
        if (k.s == MV && k.e == MV) {
          // Was "row 3 cannot be read: it has neither a start nor an end".
          EXPECT_EQ(named, 0u);
          EXPECT_EQ(no_ends, 1u) << o.response["warnings"];
          continue;
        }
        EXPECT_EQ(no_ends, 0u);
        if (ended) {
          EXPECT_EQ(named, 1u) << o.response.dump().substr(0, 300);
        }
        if (k.s == 0 && k.e == 10) {
          EXPECT_EQ(named, 0u);
        }
        const std::string d = dist;
        const bool positive =
            d == "Weibull" || d == "Exponential" || d == "Lognormal" || d == "Loglogistic";
        if (a.sa == std::string("SA0") && positive && (k.s < 0 || k.e < 0)) {
          EXPECT_EQ(o.status, 0);
          EXPECT_EQ(o.response["messages"], json::array({"Cannot Find solution"}));
        }
      }
    }
  }
}

// Rows at the ends of the time axis in the plain Exponential fit, whose
// estimate is the total time over the failures: a row with neither start nor
// end is a failure at 1E+99 and the estimate takes it in (with a warning that
// says so, no longer "cannot be read"); a time below 0 ends the fit at once
// (it was read as a lifetime of -5: 99.2 against 103.6 without the row).
TEST(AnalysisWarnings, PlainFitRowsAtTheEndsOfTime) {
  const json example = LoadExample("yReliability.ParaAnalysis.aml.json");
  double total = 0, failures = 0;
  for (size_t i = 0; i < example["SA0"].size(); ++i) {
    total += example["SA0"][i].get<double>();
    failures += example["EA0"][i] == example["SA0"][i];
  }
  struct Case {
    double s, e;
    const char* warning;
    double theta;  // 0: "Cannot Find solution"
  };
  const Case cases[] = {
      {MV, MV,
       "row 12 has neither a start nor an end (both 1E+99): it is read as a failure at time "
       "1E+99, as every row whose start equals its end is read as an exact failure",
       (total + MV) / (failures + 1)},
      {-5, -5, "row 12 cannot be read: a failure at -5, a time below 0", 0},
      {-5, MV, "row 12 cannot be read: a unit running at -5, a time below 0", 0},
      {-5, 10, "row 12 cannot be read: an interval from -5, a time below 0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    json r = example;
    r["dist"] = "Exponential";
    r["hold"] = {MV, MV};
    r["SA0"].push_back(c.s);
    r["EA0"].push_back(c.e);
    r["FA0"].push_back(1);
    CallOutcome o = CallJson("kovex.yReliability", "ParaAnalysis", r);
    ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
    EXPECT_EQ(Warnings(o), std::vector<std::string>{c.warning});
    if (c.theta == 0) {
      EXPECT_EQ(o.response["messages"], json::array({"Cannot Find solution"}));
      EXPECT_TRUE(o.response["args"]["SurvTable"].is_null());
    } else {
      // The estimate takes the row in: total / failures is 60.43 without it,
      // c.theta (1.25E+98) with it. Before: 1.077E+51 (checked only > 1E+40),
      // the fit stopped far short of its closed form.
      EXPECT_TRUE(o.response["messages"].empty());
      EXPECT_NEAR(o.response["args"]["P"][0].get<double>() / c.theta, 1, 1e-12);
    }
  }
}

// ALTOutput: a distribution outside the seven names fails before any level
// is fitted (6, the hint listing the names); the existence check comes after
// the start values, whose own errors stay (ln 0 of a unit running at 0 in the
// start regression: 5, under either estimate); a level's warning says what was
// written of the model when a step after regtable fails on every attempt.
TEST(AnalysisWarnings, AccelerationChecksInTheirOrder) {
  for (const char* dist : {"weibull", "Weibul", ""}) {
    SCOPED_TRACE(dist);
    json r = LoadExample("yReliability.ALTOutput.motorettes.json");
    r["dist"] = dist;
    CallOutcome o = CallJson("kovex.yReliability", "ALTOutput", r);
    ASSERT_EQ(o.status, 1) << o.response.dump().substr(0, 300);
    EXPECT_EQ(o.response["error"]["number"], 6);
    const std::string hint = o.response.value("hint", "");
    EXPECT_NE(hint.find("Smallest Extreme Value"), std::string::npos) << hint;
    EXPECT_NE(hint.find("Loglogistic"), std::string::npos) << hint;
    EXPECT_TRUE(o.response["messages"].empty());
    EXPECT_TRUE(Warnings(o).empty()) << o.response["warnings"];
  }

  // Level 80 failed at 5, 6, 7, level 100 all running (no estimate), and
  // row 6 running at 0.
  json none = AltRequest({5, 6, 7, 8, 9, 0}, {5, 6, 7, MV, MV, MV}, "Weibull");
  CallOutcome o = CallJson("kovex.yReliability", "ALTOutput", none);
  ASSERT_EQ(o.status, 1) << o.response.dump().substr(0, 300);
  EXPECT_EQ(o.response["error"]["number"], 5);
  EXPECT_EQ(Warnings(o)[0],
            "row 6 cannot be read: a unit running at time 0, on the log scale of the Weibull");

  // Motorettes, Weibull, Turnbull positions (the start regression leaves the
  // running units out), row 8 running at 0: the level of 170 gives up, the
  // model is fitted and regtable written, then the residual analysis (ln 0)
  // fails at the fitted model, which is kept and not refitted.
  json run0 = LoadExample("yReliability.ALTOutput.motorettes.json");
  run0["dist"] = "Weibull";
  run0["pMtd"] = "Turnbull";
  run0["SA"][7] = 0;
  o = CallJson("kovex.yReliability", "ALTOutput", run0);
  ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
  EXPECT_TRUE(o.response["args"]["regtable"].is_array());
  EXPECT_EQ(o.response["messages"].size(), 2u);  // the level's and the residual analysis's
  const std::vector<std::string> w = Warnings(o);
  ASSERT_EQ(w.size(), 3u) << o.response["warnings"];
  EXPECT_EQ(w[1].rfind("the residual analysis failed with error 5 at the fitted model", 0), 0u)
      << w[1];
  EXPECT_EQ(w[2].rfind("stress level 170 (idvl row 1): ", 0), 0u) << w[2];
  // Was "; the model is not fitted".
  EXPECT_NE(w[2].find("; the model is fitted from all the rows, but a step after the fit failed "
                      "(the last \"Cannot Find solution\" is that step's"),
            std::string::npos)
      << w[2];
}

// A stress level whose units all run (Nelson's motorettes with the level of
// 150 degrees, ten units running at 8064 hours): the model is fitted (survreg),
// the level's own fit gives the only message, and a warning names the level
// and what it lacks. Under maximum likelihood, where the model has no
// estimate, the levels are still fitted and written.
TEST(AnalysisWarnings, LevelWithoutItsOwnFit) {
  json r = LoadExample("yReliability.ALTOutput.motorettes.json");
  r["SA"].push_back(8064);
  r["EA"].push_back(MV);
  r["FA"].push_back(10);
  r["AA"].push_back(150);
  CallOutcome o = CallJson("kovex.yReliability", "ALTOutput", r);
  ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
  EXPECT_EQ(o.response["messages"], json::array({"Cannot Find solution"}));
  const json& reg = o.response["args"]["regtable"];
  ASSERT_TRUE(reg.is_array());
  const double P[3] = {0.596788036607061, -13.8579697109028, 0.855272288288943};
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(reg[k][0].get<double>(), P[k], 1e-6 * std::fabs(P[k])) << k;
  const json& idvl = o.response["args"]["idvl"];
  ASSERT_EQ(idvl.size(), 4u);
  EXPECT_EQ(idvl[3][0], 150);
  for (int c = 1; c < 6; ++c)
    EXPECT_EQ(idvl[3][c].get<double>(), MV) << c;
  EXPECT_EQ(Warnings(o),
            std::vector<std::string>{
                "stress level 150 (idvl row 4): its own fit found no solution (one \"Cannot "
                "Find solution\" is this level's), so its idvl columns 2 to 6 and its line and "
                "band in PlotHi, PlotVi, PlotLi, PlotUi and PlotLinei hold 1E+99, and it has no "
                "points in PlotXi and PlotYi; the model is fitted from all the rows"});

  // Weibull, level 80 failed at 5, 6, 7 (counts 1, 2, 1), level 100 all
  // running: no estimate of the model (its slope grows without bound). Before,
  // one message and nothing written.
  json none = AltRequest({5, 6, 7, 8, 9, 10}, {5, 6, 7, MV, MV, MV}, "Weibull");
  o = CallJson("kovex.yReliability", "ALTOutput", none);
  ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
  EXPECT_EQ(o.response["messages"], json::array({"Cannot Find solution", "Cannot Find solution"}));
  EXPECT_TRUE(o.response["args"]["regtable"].is_null());
  const json& lv = o.response["args"]["idvl"];
  ASSERT_EQ(lv.size(), 2u);
  EXPECT_NEAR(lv[0][1].get<double>(), 6.31589843022059, 1e-6);  // survreg
  EXPECT_NEAR(lv[0][2].get<double>(), 9.53522164195353, 1e-5);
  EXPECT_EQ(lv[0][4], 4);
  EXPECT_EQ(lv[1][1].get<double>(), MV);
  EXPECT_EQ(o.response["args"]["PlotXi"], json::parse("[[80, 80, 80], [5, 6, 7]]"));
  const json& line = o.response["args"]["PlotLinei"];
  ASSERT_EQ(line[1].size(), 30u);
  EXPECT_LT(line[1][0].get<double>(), MV);
  EXPECT_EQ(line[1][15].get<double>(), MV);
  std::vector<std::string> w = Warnings(o);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].rfind("stress level 100 (idvl row 2): ", 0), 0u) << w[0];
  EXPECT_NE(w[0].find("; the model is not fitted"), std::string::npos) << w[0];
}

// All rows in one interval (100, 200], an exponential model with an
// estimate. Under LDROutput the slope comes out 8.6e-10, not 0, so the
// residuals take two values 8.6e-10 apart, which have an estimate (location
// -0.366512920862537, scale 3.586625e-10, found by direct maximisation):
// that analysis fits it and writes its table. Under ALTOutput the slope
// comes out about 1.5e-11, the residuals take two values g = |b1| dx apart
// (dx = 1.761173678 between the two Arrhenius stresses, weights 4 and 5),
// and their maximum has the scale 0.3873711508 g (sev2 in
// analysis_warnings_ref.R). Before, that fit gave up ("Cannot Find solution"
// and a warning, SResitable not written): the density of a residual
// thousands of scales below the location was taken as ln(e^z) with e^z of
// 0.
TEST(AnalysisWarnings, ResidualAnalysisThatGivesUp) {
  json alt =
      AltRequest({100, 100, 100, 100, 100, 100}, {200, 200, 200, 200, 200, 200}, "Exponential");
  json ldr = {{"SA", {100, 100, 100, 100, 100, 100}},
              {"EA", {200, 200, 200, 200, 200, 200}},
              {"FA", {1, 1, 1, 1, 1, 1}},
              {"XA", json::parse("[[1,1,1],[1,1,2],[1,1,1],[1,1,2],[1,1,1],[1,1,2]]")},
              {"XALabel", {"Weight", "Intercept", "x"}},
              {"CLevel", 0.95},
              {"Distribution", "Exponential"},
              {"pMtd", "Median rank"},
              {"estimate", "Maximum likelihood"},
              {"hold", {MV, MV}}};
  for (const auto& [member, request] :
       std::vector<std::pair<const char*, json>>{{"ALTOutput", alt}, {"LDROutput", ldr}}) {
    SCOPED_TRACE(member);
    CallOutcome o = CallJson("kovex.yReliability", member, request);
    ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
    // b0 = ln(100 / ln 2), b1 = 0.
    EXPECT_NEAR(o.response["args"]["regtable"][1][0].get<double>(), std::log(100 / std::log(2.0)),
                1e-6);
    if (std::string(member) == "LDROutput") {
      EXPECT_TRUE(o.response["messages"].empty());
      const json& rs = o.response["args"]["SResitable"];
      ASSERT_TRUE(rs.is_array());
      EXPECT_NEAR(rs[0].get<double>(), -0.366512920862537, 1e-4 * 3.5866e-10);
      EXPECT_NEAR(rs[1].get<double>() / 3.586625e-10, 1, 1e-5);
      EXPECT_TRUE(Warnings(o).empty());
      continue;
    }
    // Was: the message "Cannot Find solution", SResitable null and the
    // warning "the analysis of the standardized residuals found no solution
    // ...".
    EXPECT_TRUE(o.response["messages"].empty()) << o.response["messages"];
    const json& rs = o.response["args"]["SResitable"];
    ASSERT_TRUE(rs.is_array());
    const double gap = std::fabs(o.response["args"]["regtable"][2][0].get<double>()) * 1.761173678;
    EXPECT_NEAR(rs[1].get<double>() / (0.3873711508 * gap), 1, 1e-4);
    EXPECT_TRUE(o.response["args"]["CSResitable"].is_array());
    EXPECT_TRUE(Warnings(o).empty());
  }
}

}  // namespace
}  // namespace kovex
