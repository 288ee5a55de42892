// Plain fits through ParaAnalysis that have an estimate and must report it:
// current-status rows at close inspection times or in a large unit, a held
// scale beside a unit running far out, and a row of weight 0 whose term is
// formed. Also the hint of a count column that holds no count. References:
// plain_refusals_ref.R.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"
#include "tests/lifedata/plain_fit_request.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
constexpr double MV = MissingValue;

struct Outcome {
  int status = 0;
  std::vector<double> P;
  json messages, warnings, response;
};

Outcome Call(const json& request) {
  CallOutcome o = CallJson("kovex.yReliability", "ParaAnalysis", request);
  Outcome out;
  out.status = o.status;
  out.response = o.response;
  out.messages = o.response.contains("messages") ? o.response["messages"] : json::array();
  out.warnings = o.response.contains("warnings") ? o.response["warnings"] : json::array();
  if (o.status == 0) out.P = o.response["args"]["P"].get<std::vector<double>>();
  return out;
}

// Current-status rows: at each time, `failed` units found failed (before it)
// and `running` found running, as two weighted rows or one row per unit.
struct Inspection {
  double t, failed, running;
};
json CurrentStatus(const std::string& dist, const std::vector<Inspection>& rows, bool per_unit) {
  std::vector<double> SA, EA, FA;
  auto add = [&](double s, double e, double w) {
    if (w == 0) return;
    for (double k = 0; k < (per_unit ? w : 1); ++k) {
      SA.push_back(s);
      EA.push_back(e);
      FA.push_back(per_unit ? 1 : w);
    }
  };
  for (const Inspection& r : rows) {
    add(MV, r.t, r.failed);
    add(r.t, MV, r.running);
  }
  json request = PlainFitRequest(dist, SA, EA);
  request["FA0"] = FA;
  return request;
}

// Six inspection times unit * (1 + k sp), 200 units each, 90 to 110 found
// failed. Before: "Cannot Find solution" in unit 1000 at spacing 2e-7, and
// in units 1e9 and 1e12 at the larger spacings.
TEST(PlainRefusals, WeibullCurrentStatusAtCloseInspectionTimes) {
  struct Case {
    double sp, eta, shape;  // unit 1, the binary-response maximum
  };
  const Case cases[] = {
      {2e-4, 1.0017738458439422, 289.20829831690429},
      {2e-5, 1.0001773179649409, 2890.7578735312909},
      {2e-6, 1.0000177311302971, 28906.253397802895},
      {2e-7, 1.0000017731063677, 289061.20862446493},
      {2e-8, 1.0000001773105702, 2890610.7609743876},
  };
  const double failed[] = {90, 94, 98, 102, 106, 110};
  for (const Case& c : cases) {
    for (double unit : {1e-6, 1.0, 1000.0, 1e6, 1e9, 1e12}) {
      SCOPED_TRACE("spacing " + std::to_string(c.sp) + " unit " + std::to_string(unit));
      std::vector<Inspection> rows;
      for (int k = 0; k < 6; ++k)
        rows.push_back({unit + k * c.sp * unit, failed[k], 200 - failed[k]});
      Outcome o = Call(CurrentStatus("Weibull", rows, false));
      ASSERT_EQ(o.status, 0);
      EXPECT_TRUE(o.messages.empty()) << o.messages.dump();
      ASSERT_EQ(o.P.size(), 2u);
      // In units of the scale 1/shape; the rows' rounding in the unit moves
      // the maximum by about 1e-16 / sp of it.
      const double tol = 1E-5 + 4E-16 / c.sp;
      EXPECT_NEAR(std::log(o.P[0] / (c.eta * unit)) * c.shape, 0, tol);
      EXPECT_NEAR(o.P[1] / c.shape, 1, tol);
    }
  }
}

// The same design at three stresses, each level's times shifted by 0, -5e-4
// and -1e-3 (unit 1000, spacing 2e-7): each level's own fit is the plain
// maximum of its rows. Before: "Cannot Find solution" for each level, its
// idvl columns 1E+99, with a warning per level.
TEST(PlainRefusals, AcceleratedLifeLevelsAtCloseInspectionTimes) {
  const double failed[] = {90, 94, 98, 102, 106, 110};
  std::vector<double> SA, EA, FA, AA;
  const double shift[] = {0, -5e-4, -1e-3}, stress[] = {60, 80, 100};
  for (int l = 0; l < 3; ++l)
    for (int k = 0; k < 6; ++k) {
      const double t = 1000 + shift[l] + k * 2e-4;
      SA.insert(SA.end(), {MV, t});
      EA.insert(EA.end(), {t, MV});
      FA.insert(FA.end(), {failed[k], 200 - failed[k]});
      AA.insert(AA.end(), {stress[l], stress[l]});
    }
  json request = {{"SA", SA},
                  {"EA", EA},
                  {"FA", FA},
                  {"AA", AA},
                  {"CLevel", 0.95},
                  {"dist", "Weibull"},
                  {"pMtd", "Turnbull"},
                  {"estimate", "Maximum likelihood"},
                  {"accf", "Arrhenius"},
                  {"Percent", {10, 50}},
                  {"relpercent", {10, 50}},
                  {"hold", {MV, MV, MV}}};
  CallOutcome o = CallJson("kovex.yReliability", "ALTOutput", request);
  ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
  EXPECT_TRUE(o.response["messages"].empty()) << o.response["messages"];
  const json& idvl = o.response["args"]["idvl"];
  ASSERT_EQ(idvl.size(), 3u);
  // Level 60: the rows of the plain case at unit 1000 (plain_refusals_ref.R).
  const double eta = 1000.0017731063677, shape = 289061.20862446493;
  EXPECT_NEAR(std::log(idvl[0][1].get<double>() / eta) * shape, 0, 1E-4);
  EXPECT_NEAR(idvl[0][2].get<double>() / shape, 1, 1E-5);
  // The other levels: the same rows shifted, the scale with them.
  for (int l = 1; l < 3; ++l)
    EXPECT_NEAR((idvl[l][1].get<double>() - idvl[0][1].get<double>()) * shape / eta,
                shift[l] * shape / eta, 1E-3);
}

// Ten units inspected once at each of six times (unit u), and one unit found
// failed before 1e12 u, whose term is 0 at any location near the others.
// Before: "Cannot Find solution" in unit 1 (both families, one row per unit;
// Smallest Extreme Value also with weighted rows, and in unit 1e-3).
TEST(PlainRefusals, CurrentStatusBesideAUnitFoundFailedFarOut) {
  struct Case {
    const char* dist;
    double mu, sigma;  // survreg on the 60 rows, unit 1
  };
  const Case cases[] = {
      {"Logistic", 797.2916162, 204.680192},
      {"Smallest Extreme Value", 955.1582267, 344.3211612},
  };
  for (const Case& c : cases) {
    for (bool per_unit : {false, true}) {
      for (double unit : {1e-6, 1e-3, 1.0, 1e3}) {
        SCOPED_TRACE(std::string(c.dist) + (per_unit ? " per unit" : " weighted") + " unit " +
                     std::to_string(unit));
        std::vector<Inspection> rows = {
            {500 * unit, 2, 8},  {700 * unit, 4, 6},   {900 * unit, 6, 4}, {1100 * unit, 8, 2},
            {1300 * unit, 9, 1}, {1500 * unit, 10, 0}, {1e12 * unit, 1, 0}};
        json request = CurrentStatus(c.dist, rows, per_unit);
        request["pMtd"] = "Turnbull";
        Outcome o = Call(request);
        ASSERT_EQ(o.status, 0);
        EXPECT_TRUE(o.messages.empty()) << o.messages.dump();
        ASSERT_EQ(o.P.size(), 2u);
        EXPECT_NEAR(o.P[0] / unit, c.mu, 1E-6 * c.sigma);
        EXPECT_NEAR(o.P[1] / unit / c.sigma, 1, 1E-6);
      }
    }
  }
}

// Failures at 1 and 1.001, a unit running at T, the scale held at 2: the
// score in the location gives mu = 2 ln(sum of e^(t/2) / 2) = T - 2 ln 2, and
// the information e^z / 4 at the running unit, 1/2. Before: at 1e4
// "Cannot Find solution", and P written beside it with the scale 2.2; at 1e8
// the variance 1.5006 for 2; at 1e10 and 1e12 "Cannot Find solution".
TEST(PlainRefusals, HeldScaleBesideAUnitRunningFarOut) {
  for (double T : {1e4, 1e8, 1e10, 1e12}) {
    SCOPED_TRACE(T);
    json request = PlainFitRequest("Smallest Extreme Value", {1, 1.001, T}, {1, 1.001, MV});
    request["hold"] = {MV, 2};
    request["BCalPara"] = true;
    Outcome o = Call(request);
    ASSERT_EQ(o.status, 0);
    EXPECT_TRUE(o.messages.empty()) << o.messages.dump();
    ASSERT_EQ(o.P.size(), 2u);
    // Within 1e-9 of T, or a thousandth of the standard error sqrt 2.
    EXPECT_NEAR(o.P[0], T - 2 * std::log(2.0), std::max(1E-9 * 1e4, 1E-3 * std::sqrt(2.0)));
    EXPECT_EQ(o.P[1], 2);
    EXPECT_NEAR(o.response["args"]["var1"].get<double>(), 2, 1E-4);
  }
}

// Normal, the scale held at 1: failures at 0 and 0, a unit running at 1e6.
// The score -2 mu + h(1e6 - mu) (h the normal hazard) has its root at
// 333333.33333383333 with the information 3 (plain_refusals_ref.R).
// Each term of the log-likelihood is about 5e10 there, so differences of it
// cannot tell the location to a thousandth of its standard error. Before:
// 333333.32964, 6.4e-3 standard errors short, and the variance 9.16e-5 for
// 1/3.
TEST(PlainRefusals, HeldNormalScaleBesideAUnitRunningFarOut) {
  json request = PlainFitRequest("Normal", {0, 0, 1e6}, {0, 0, MV});
  request["hold"] = {MV, 1};
  request["BCalPara"] = true;
  Outcome o = Call(request);
  ASSERT_EQ(o.status, 0);
  EXPECT_TRUE(o.messages.empty()) << o.messages.dump();
  ASSERT_EQ(o.P.size(), 2u);
  EXPECT_NEAR(o.P[0], 333333.33333383333, 1E-6 * 0.57735);
  EXPECT_EQ(o.P[1], 1);
  EXPECT_NEAR(o.response["args"]["var1"].get<double>(), 1.0 / 3, 1E-9);
}

// Logistic, the scale held at 1: failures at 0 and 0, two units running at
// 200. Between them the score is 4 e^-mu - 2 e^(mu - 200) (beside terms of
// -1 and 1 that cancel), so mu = 100 + ln 2 / 2, and the information
// 4 e^-mu + 2 e^(mu - 200) = 4 sqrt 2 e^-100: the likelihood is flat to the
// doubles across the gap, yet has its one maximum. Before: "Cannot Find
// solution".
TEST(PlainRefusals, HeldLogisticScaleAcrossAWideGap) {
  json request = PlainFitRequest("Logistic", {0, 0, 200}, {0, 0, MV});
  request["FA0"] = {1, 1, 2};
  request["hold"] = {MV, 1};
  request["BCalPara"] = true;
  Outcome o = Call(request);
  ASSERT_EQ(o.status, 0);
  EXPECT_TRUE(o.messages.empty()) << o.messages.dump();
  ASSERT_EQ(o.P.size(), 2u);
  EXPECT_NEAR(o.P[0], 100 + std::log(2.0) / 2, 1E-12);
  const double variance = 1 / (4 * std::sqrt(2.0) * std::exp(-100.0));
  EXPECT_NEAR(o.response["args"]["var1"].get<double>() / variance, 1, 1E-9);
}

// The same with a Weibull shape b held: the fit is the exponential's of t^b,
// so eta = ((1 + 1.001^b + T^b) / 2)^(1/b), formed here from T down. The unit
// runs e^170 to e^300 out (eta to about 1e130, whose variance the doubles
// still hold); before, the shape 4 at e^170 and e^250 and the shape 2 at
// e^300 gave "Cannot Find solution".
TEST(PlainRefusals, HeldShapeBesideAUnitRunningFarOut) {
  for (double b : {1.0, 2.0, 4.0}) {
    for (double k : {170.0, 250.0, 300.0}) {
      SCOPED_TRACE("shape " + std::to_string(b) + ", ln T " + std::to_string(k));
      const double T = std::exp(k);
      json request = PlainFitRequest("Weibull", {1, 1.001, T}, {1, 1.001, MV});
      request["hold"] = {MV, b};
      Outcome o = Call(request);
      ASSERT_EQ(o.status, 0);
      EXPECT_TRUE(o.messages.empty()) << o.messages.dump();
      ASSERT_EQ(o.P.size(), 2u);
      const double rest = (1 + std::pow(1.001, b)) * std::exp(-b * k);
      const double eta = T * std::pow((1 + rest) / 2, 1 / b);
      // ln eta has the standard error 1 / (b sqrt 2): within 1e-4 of it.
      EXPECT_NEAR(std::log(o.P[0] / eta), 0, 1E-4 / (b * std::sqrt(2.0)));
      EXPECT_EQ(o.P[1], b);
    }
  }
}

// aml (11 rows) beside the interval (-5, 10] of weight 0: its mass
// e^(5/theta) - e^(-10/theta) is formed, so the weight removes it and the
// fit is that of aml, 423/7. Weight 1 still names the row and refuses.
TEST(PlainRefusals, ExponentialIntervalFromBelowZeroOfWeightZero) {
  const std::vector<double> SA = {9, 13, 13, 18, 23, 28, 31, 34, 45, 48, 161, -5};
  const std::vector<double> EA = {9, 13, MV, 18, 23, MV, 31, 34, MV, 48, MV, 10};
  for (double w : {0.0, 1.0}) {
    SCOPED_TRACE("weight " + std::to_string(w));
    json request = PlainFitRequest("Exponential", SA, EA);
    std::vector<double> FA(SA.size(), 1);
    FA.back() = w;
    request["FA0"] = FA;
    Outcome o = Call(request);
    ASSERT_EQ(o.status, 0);
    if (w == 1) {
      EXPECT_EQ(o.messages, json::array({"Cannot Find solution"}));
      EXPECT_EQ(o.warnings,
                json::array({"row 12 cannot be read: an interval from -5, a time below 0"}));
      continue;
    }
    EXPECT_TRUE(o.messages.empty()) << o.messages.dump();
    EXPECT_TRUE(o.warnings.empty()) << o.warnings.dump();
    ASSERT_EQ(o.P.size(), 1u);
    EXPECT_NEAR(o.P[0] / (423.0 / 7), 1, 1E-7);
  }
}

// A count column entry that is no count fails with 5, naming the column and
// the row.
TEST(PlainRefusals, NegativeCountNamesItsRow) {
  json request = PlainFitRequest("Weibull", {9, 13, 18, 23}, {9, 13, 18, MV});
  request["FA0"] = {1, 1, -1, 1};
  Outcome o = Call(request);
  EXPECT_NE(o.status, 0);
  EXPECT_EQ(o.response["error"]["number"], 5) << o.response.dump();
  ASSERT_TRUE(o.response.contains("hint")) << o.response.dump();
  const std::string hint = o.response["hint"].get<std::string>();
  EXPECT_NE(hint.find("FA0 row 3 is -1"), std::string::npos) << hint;
}

}  // namespace
}  // namespace kovex
