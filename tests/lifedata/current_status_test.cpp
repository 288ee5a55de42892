// Current-status designs (every unit inspected once: failed before the
// inspection time or still running at it) whose model has an estimate while
// no stress level, or the pooled sample, has one of its own. The accelerated
// life test starts its shape or scale from the spread of all the rows where
// no level gives one, the regression where the pooled fit gives up. Each
// design has three cells and three parameters, so the fit reproduces every
// cell's share of failures (closed forms). References: current_status_ref.R
// (survreg, optim, the closed forms).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
constexpr double MV = MissingValue;

// Cell k: f[k] of n units failed before t[k], the others running at t[k].
struct Cells {
  std::vector<double> x, t, f;
  double n = 10;
};

struct Rows {
  json SA = json::array(), EA = json::array(), FA = json::array(), x = json::array();
};

Rows CurrentStatusRows(const Cells& c) {
  Rows r;
  for (size_t k = 0; k < c.t.size(); ++k) {
    r.SA.push_back(MV);
    r.EA.push_back(c.t[k]);
    r.FA.push_back(c.f[k]);
    r.x.push_back(c.x[k]);
    r.SA.push_back(c.t[k]);
    r.EA.push_back(MV);
    r.FA.push_back(c.n - c.f[k]);
    r.x.push_back(c.x[k]);
  }
  return r;
}

json AltRequest(const Cells& c, const std::string& dist, const std::string& accf) {
  Rows r = CurrentStatusRows(c);
  return {{"SA", r.SA},
          {"EA", r.EA},
          {"FA", r.FA},
          {"AA", r.x},
          {"CLevel", 0.95},
          {"dist", dist},
          {"pMtd", "Median rank"},
          {"estimate", "Maximum likelihood"},
          {"accf", accf},
          {"Percent", {10, 50}},
          {"relpercent", {10, 50}},
          {"hold", {MV, MV, MV}}};
}

json LdrRequest(const Cells& c, const std::string& dist) {
  Rows r = CurrentStatusRows(c);
  json XA = json::array();
  for (size_t i = 0; i < r.x.size(); ++i)
    XA.push_back({r.FA[i], 1, r.x[i]});
  return {{"SA", r.SA},
          {"EA", r.EA},
          {"FA", r.FA},
          {"XA", XA},
          {"XALabel", {"Weight", "Intercept", "x"}},
          {"CLevel", 0.95},
          {"Distribution", dist},
          {"pMtd", "Median rank"},
          {"estimate", "Maximum likelihood"},
          {"hold", {MV, MV}}};
}

// Every residual row is found failed or running: under "Median rank" no
// point of the residual plots can be drawn, and the first warning says so.
constexpr const char* kNoPoints =
    "the residual probability plots (PlotX_RS, PlotY_RS, PlotX_RCS, PlotY_RCS) have no point to "
    "draw";
constexpr const char* kNoLevelPoints =
    "the stress levels' probability plots (PlotXi, PlotYi) have no point to draw";

TEST(CurrentStatus, ModelFittedWhereNoLevelOrPooledSampleHasAnEstimate) {
  struct Case {
    const char* what;
    const char* member;
    json request;
    double P[3];            // shape or scale, b0, b1
    double SE[3];           // their standard errors
    double tol;             // relative
    size_t level_messages;  // "Cannot Find solution" of the levels', pooled or residual fits
    std::vector<std::string> warnings;  // how each warning starts: what gave the message
  };
  // Arrhenius stresses of 100, 150 and 200 degrees.
  std::vector<double> arrhenius;
  for (double s : {100.0, 150.0, 200.0})
    arrhenius.push_back(11604.83 / (s + 273.16));
  const Case cases[] = {
      // Before: error 6 (the mean of no level scale divided 0 by 0).
      {"ALT Normal, Linear: sigma = 100 / qnorm(0.8), b0 = b1 = 50",
       "ALTOutput",
       AltRequest({{1, 2, 3}, {100, 150, 300}, {5, 5, 8}}, "Normal", "Linear"),
       {118.818294989389, 50, 50},
       {140.437238681341, 105.299972255985, 66.5975499762904},
       1e-5,
       3,
       {kNoLevelPoints, kNoPoints, "stress level 1 (idvl row 1): its own fit found no solution",
        "stress level 2 (idvl row 2): its own fit found no solution",
        "stress level 3 (idvl row 3): its own fit found no solution"}},
      // Before: error 6. survreg from a start near the answer; the closed
      // form agrees to 1e-11.
      {"ALT Weibull, Arrhenius",
       "ALTOutput",
       AltRequest({{100, 150, 200}, {1000, 200, 100}, {1, 2, 6}}, "Weibull", "Arrhenius"),
       {1.42445296796572, -9.59199342417956, 0.581358686340285},
       {2.69309908813299, 11.8856318739213, 0.49088004431706},
       1e-5,
       3,
       {kNoLevelPoints, kNoPoints, "stress level 100 (idvl row 1): its own fit found no solution",
        "stress level 150 (idvl row 2): its own fit found no solution",
        "stress level 200 (idvl row 3): its own fit found no solution"}},
      // Before: the scale started at 1E+99 and the fit ended in "Cannot Find
      // solution". The closed form (optim within 1e-6 of it). The rows are
      // all one-sided, so the fit starts at their binary-response maximum and
      // the pooled fit is not run (it was 1 message, the pooled fit's, and the
      // warning "the pooled fit of all the rows, which gives the start of the
      // shape or scale, found no solution"). The residual sets count each row
      // once and keep it censored: at each of the three residuals one unit
      // failed before and one running, the same fraction everywhere, so the
      // standardized set has no estimate and that analysis says so (was no
      // message, no warning: the failed rows exact at their residuals).
      {"LDR Normal, the pooled sample without an estimate",
       "LDROutput",
       LdrRequest({{1, 2, 3}, {300, 150, 100}, {3, 4, 9}}, "Normal"),
       {79.1236104889657, 512.939186308425, -171.4467244007},
       {65.9320296289211, 115.670248618088, 61.1850940769341},
       1e-5,
       1,
       {kNoPoints, "the analysis of the standardized residuals found no solution"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CallOutcome o = CallJson("kovex.yReliability", c.member, c.request);
    ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 400);
    const json& regtable = o.response["args"]["regtable"];
    ASSERT_TRUE(regtable.is_array()) << o.response.dump().substr(0, 400);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(regtable[k][0].get<double>(), c.P[k], c.tol * std::fabs(c.P[k])) << "row " << k;
      EXPECT_NEAR(regtable[k][1].get<double>(), c.SE[k], c.tol * c.SE[k]) << "row " << k;
    }
    // The levels' (or the pooled sample's, or a residual set's) own fits
    // have no estimate and say so; the model's fit adds no message.
    EXPECT_EQ(o.response["messages"].size(), c.level_messages) << o.response["messages"];
    // ... and warnings say so, and that the model is fitted.
    const json warnings = o.response.value("warnings", json::array());
    ASSERT_EQ(warnings.size(), c.warnings.size()) << warnings;
    for (size_t k = 0; k < warnings.size(); ++k) {
      const std::string w = warnings[k].get<std::string>();
      EXPECT_EQ(w.rfind(c.warnings[k], 0), 0u) << w;
      if (w.find("have no point to draw") != std::string::npos)
        continue;  // why the plots have none
      EXPECT_NE(
          w.find(w.find("residuals") == std::string::npos ? "the model is fitted"
                                                          : "the model and its tables are fitted"),
          std::string::npos)
          << w;
    }
  }
}

}  // namespace
}  // namespace kovex
