// A fit reported as the maximum is the maximum: current-status rows whose
// likelihood runs up a ridge towards the plateau of an infinite scale, the
// rows whose maximum is that plateau (no estimate), and a regression started
// on a ridge beside its maximum. The requests that showed the faults are run
// as files (tests/data/cases/life, README there); beside them a sweep of
// two-inspection designs, whose maximum is closed form in every
// two-parameter family (the fitted F at each time equals its failed
// fraction).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/array.h"
#include "foundation/constants.h"
#include "foundation/matrix.h"
#include "server/json_bridge.h"
#include "tests/call_outcome.h"
#include "tests/case_requests.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::CasePath;
using testing::RunCase;
constexpr double MV = MissingValue;
const char* const kGiveUp = "Cannot Find solution";

// F(t) of a plain two-parameter family at P, in long double (a scale a
// millionth of the times leaves z few digits in double).
long double PlainF(const std::string& dist, const json& P, long double t) {
  const long double p1 = P[0].get<double>(), p2 = P[1].get<double>();
  if (dist == "Weibull") return -std::expm1(-std::pow(t / p1, p2));
  const bool log_time = dist == "Lognormal" || dist == "Loglogistic";
  const long double z = ((log_time ? std::log(t) : t) - p1) / p2;
  if (dist == "Normal" || dist == "Lognormal") return 0.5L * std::erfc(-z / std::sqrt(2.0L));
  if (dist == "Logistic" || dist == "Loglogistic") return 1 / (1 + std::exp(-z));
  return -std::expm1(-std::exp(z));  // smallest extreme value
}

// Current-status rows by time: failed and running weights.
struct Inspection {
  double t, failed, running;
};

// The rows of a ParaAnalysis request as inspections (rows of one time merged).
std::vector<Inspection> Inspections(const json& request) {
  std::vector<Inspection> out;
  for (size_t i = 0; i < request["SA0"].size(); ++i) {
    const double s = request["SA0"][i], e = request["EA0"][i], w = request["FA0"][i];
    const bool failed = s == MV;
    const double t = failed ? e : s;
    size_t k = 0;
    while (k < out.size() && out[k].t != t)
      ++k;
    if (k == out.size()) out.push_back({t, 0, 0});
    (failed ? out[k].failed : out[k].running) += w;
  }
  return out;
}

// The log-likelihood at P, and the saturated one (each F its fraction).
void LogLikelihoods(const std::string& dist, const json& P, const std::vector<Inspection>& rows,
                    long double& at_p, long double& saturated) {
  at_p = saturated = 0;
  for (const Inspection& r : rows) {
    const long double F = PlainF(dist, P, r.t), p = r.failed / (r.failed + r.running);
    at_p += r.failed * std::log(F) + r.running * std::log1p(-F);
    saturated += r.failed * std::log(p) + r.running * std::log1p(-p);
  }
}

// The variances (var1, var2, covar12) at a maximum that sets F at each of
// two inspections to its failed fraction: there the observed information is
// J' diag(n / (p (1 - p))) J, J the derivatives of F(t_i) by the parameters.
std::vector<long double> SaturatedVariances(const std::string& dist, const json& P,
                                            const std::vector<Inspection>& rows) {
  const long double p1 = P[0].get<double>(), p2 = P[1].get<double>();
  long double I11 = 0, I12 = 0, I22 = 0;
  for (const Inspection& r : rows) {
    long double d1, d2;
    if (dist == "Weibull") {
      const long double z = std::pow(r.t / p1, p2), S = std::exp(-z);
      d1 = -S * z * p2 / p1;
      d2 = S * z * std::log(r.t / p1);
    } else {  // Normal
      const long double z = (r.t - p1) / p2, f = std::exp(-z * z / 2) / std::sqrt(2 * M_PIl);
      d1 = -f / p2;
      d2 = -f * z / p2;
    }
    const long double n = r.failed + r.running, p = r.failed / n, w = n / (p * (1 - p));
    I11 += w * d1 * d1;
    I12 += w * d1 * d2;
    I22 += w * d2 * d2;
  }
  const long double det = I11 * I22 - I12 * I12;
  return {I22 / det, I11 / det, -I12 / det};
}

json ReadRequest(const std::string& file) {
  std::ifstream in(CasePath("life", file));
  return json::parse(in);
}

// The two close inspections, as the files give them: the answer sets F at
// each time to its failed fraction (before: Weibull eta 27890, shape 0.106,
// 0.1 short; Normal mu 981.43, sigma 1481.8).
TEST(CasePlateau, CloseInspectionsReachTheClosedForm) {
  for (const char* file : {"close-inspections-weibull.ParaAnalysis.json",
                           "close-inspections-normal.ParaAnalysis.json"}) {
    SCOPED_TRACE(file);
    const json request = ReadRequest(file);
    const testing::CaseAnswer a = RunCase("kovex.yReliability", "life", file);
    ASSERT_EQ(a.status, 0);
    EXPECT_TRUE(a.answer["messages"].empty()) << a.answer["messages"];
    long double at_p = 0, saturated = 0;
    LogLikelihoods(request["dist"], a.answer["args"]["P"], Inspections(request), at_p, saturated);
    EXPECT_NEAR(static_cast<double>(at_p), static_cast<double>(saturated), 1e-6);
    // The standard errors are those of the information at that point (a
    // differenced matrix there was 1.2 % off in the Weibull variances).
    const json& args = a.answer["args"];
    const std::vector<long double> v =
        SaturatedVariances(request["dist"], args["P"], Inspections(request));
    const double got[] = {args["var1"], args["var2"], args["covar12"]};
    for (size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(got[k], static_cast<double>(v[k]), 1e-6 * std::fabs(static_cast<double>(v[k])))
          << k;
  }
}

// The same failed fraction at every inspection time: the likelihood rises
// towards an infinite scale and has no maximum. Before: in unit 1 every table
// written (mu 1.24997, sigma 40441); in units 1e-3 and 1e3 the message.
TEST(CasePlateau, EqualFractionsHaveNoEstimateInAnyUnit) {
  const std::string file = "current-status-equal-fractions-normal.ParaAnalysis.json";
  const testing::CaseAnswer a = RunCase("kovex.yReliability", "life", file);
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.answer["messages"], json::array({kGiveUp}));
  EXPECT_TRUE(a.answer["args"]["ParaEst"].is_null());
  EXPECT_TRUE(a.answer["args"]["SurvTable"].is_null());
  // The same design in every family and unit, one row per unit or as counts.
  const json base = ReadRequest(file);
  for (const char* dist :
       {"Normal", "Logistic", "Smallest Extreme Value", "Weibull", "Lognormal", "Loglogistic"})
    for (double unit : {1e-3, 1.0, 1e3, 1e6})
      for (bool counts : {true, false}) {
        SCOPED_TRACE(std::string(dist) + " unit " + std::to_string(unit) +
                     (counts ? " counts" : " one row per unit"));
        json r = base;
        r["dist"] = dist;
        r["SA0"] = r["EA0"] = r["FA0"] = json::array();
        for (size_t i = 0; i < base["SA0"].size(); ++i) {
          const double s = base["SA0"][i], e = base["EA0"][i], w = base["FA0"][i];
          for (int k = 0; k < (counts ? 1 : static_cast<int>(w)); ++k) {
            r["SA0"].push_back(s == MV ? MV : s * unit);
            r["EA0"].push_back(e == MV ? MV : e * unit);
            r["FA0"].push_back(counts ? w : 1.0);
          }
        }
        r["times"] = {unit, 1.5 * unit};
        const CallOutcome o = CallJson("kovex.yReliability", "ParaAnalysis", r);
        ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
        EXPECT_EQ(o.response["messages"], json::array({kGiveUp}));
        EXPECT_TRUE(o.response["args"]["ParaEst"].is_null());
      }
}

// Two inspections per design: n units at t1 of which a fraction p1 failed,
// n at t1 (1 + spacing) with p2; every family, one row per unit and as
// counts. The answer's log-likelihood is the saturated one (before: 25 of
// 96 such designs 1e-3 to 0.1 short, with no word).
TEST(CasePlateau, TwoInspectionSweepReachesTheSaturatedMaximum) {
  const double n = 200;
  const double fractions[][2] = {{0.5, 0.51}, {0.2, 0.35}, {0.05, 0.9}};
  int fits = 0;
  for (const char* dist :
       {"Weibull", "Lognormal", "Loglogistic", "Normal", "Logistic", "Smallest Extreme Value"})
    for (double t1 : {1e-3, 1.0, 1e6})
      for (double spacing : {1e-7, 1e-5, 1e-3})
        for (const auto& p : fractions)
          for (bool counts : {true, false}) {
            const double t2 = t1 * (1 + spacing);
            SCOPED_TRACE(std::string(dist) + " t1 " + std::to_string(t1) + " spacing " +
                         std::to_string(spacing) + " fractions " + std::to_string(p[0]) + ", " +
                         std::to_string(p[1]) + (counts ? " counts" : " one row per unit"));
            std::vector<double> SA, EA, FA;
            for (int k = 0; k < 2; ++k) {
              const double t = k == 0 ? t1 : t2, failed = std::round(n * p[k]);
              for (const auto& [s, e, w] :
                   {std::tuple{MV, t, failed}, std::tuple{t, MV, n - failed}})
                for (int u = 0; u < (counts ? 1 : static_cast<int>(w)); ++u) {
                  SA.push_back(s);
                  EA.push_back(e);
                  FA.push_back(counts ? w : 1);
                }
            }
            const json r = {{"SA0", SA},
                            {"EA0", EA},
                            {"FA0", FA},
                            {"dist", dist},
                            {"pMtd", "Median rank"},
                            {"estimate", "Maximum likelihood"},
                            {"Percent", {50}},
                            {"times", {t1}},
                            {"hold", {MV, MV}},
                            {"BPercMTTF", false},
                            {"BCalPara", false},
                            {"BEstPara", false},
                            {"BCalTimes", false},
                            {"CLevel", 0.95}};
            const CallOutcome o = CallJson("kovex.yReliability", "ParaAnalysis", r);
            ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
            EXPECT_TRUE(o.response["messages"].empty()) << o.response["messages"];
            long double at_p = 0, saturated = 0;
            const json request = {{"SA0", SA}, {"EA0", EA}, {"FA0", FA}};
            LogLikelihoods(dist, o.response["args"]["P"], Inspections(request), at_p, saturated);
            EXPECT_NEAR(static_cast<double>(at_p), static_cast<double>(saturated), 1e-6);
            ++fits;
          }
  EXPECT_EQ(fits, 324);
}

// The accelerated current-status design of the file: two inspections 5e-7
// apart relative per level. Before: shape 0.001852, b0 42.58 and standard
// errors 7.6x (shape), 655x (b0), 9.3x (b1) too small. References: Newton on
// the binary-response form in 40 digits (README); the standard errors from
// the information there (case_plateau_ref.R).
TEST(CasePlateau, AcceleratedCloseInspectionsAtTheMaximum) {
  const testing::CaseAnswer a =
      RunCase("kovex.yReliability", "life", "alt-current-status-close-times.ALTOutput.json");
  ASSERT_EQ(a.status, 0);
  const json& regtable = a.answer["args"]["regtable"];
  ASSERT_TRUE(regtable.is_array()) << a.answer.dump().substr(0, 400);
  const double P[3] = {0.000199413602, 433.780675103193, 0.37088612520456};
  const double SE[3] = {6.5974415, 14503900, 401.19932};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(regtable[k][0].get<double>(), P[k], 1e-3 * SE[k]);
    EXPECT_NEAR(regtable[k][0].get<double>(), P[k], 1e-8 * std::fabs(P[k]) + 1e-9);
    EXPECT_NEAR(regtable[k][1].get<double>(), SE[k], 1e-6 * SE[k]);
  }
}

// The regression of issue 76 started beside its maximum along a ridge (every
// slope times a factor): the answer lies within 1e-3 of a standard error of
// the maximum, or the call fails. The distance is measured where the
// quadratic model holds, at the maximum: sqrt(2 (L* - L)), the largest
// share of its standard error by which the answer is off in any function of
// the parameters (the matrix differenced at a point on the ridge makes far
// too much of the curvature along it). Before, from x1.01 (the file): every
// slope 1 % off, log-likelihood 4.77e-4 short (0.031 of a standard error by
// that measure), no error. From x0.85 and x0.9 the fit ended 1.28e-3 and
// 1.12e-3 of a standard error short with no error, where the ridge's
// curvature (a hundred-billionth of the largest) lies below what a
// differenced matrix resolves; the end is now judged by the derivatives in
// closed form. Every factor from 0.8 to 1.2 is run.
TEST(CasePlateau, RegressionStartedOnARidgeEndsAtItsMaximumOrFails) {
  const std::string file = "regression-10000-rows-8-predictors-start-slopes-x1.01.Para_ML.json";
  const double top[10] = {2.499406334082278, 2.9895624738387303,  460.44754290112024,
                          460.4454974370332, -230.21960969550665, -690.6616192080681,
                          460.4432721808504, 460.4471531912862,   230.21950344226602,
                          230.2211790887216};
  const double top_loglik = -671.6735625760716;
  // survreg's standard errors (case_plateau_ref.R). Before, an end the fit
  // did not move gave the slopes' as 1.73 (from x0.8) or 4.8 (from x1.2),
  // the differenced matrix making far too much of the ridge's curvature.
  const double top_se[10] = {0.062107669,  0.013326516,  148.139632334, 148.139904157,
                             74.069846153, 222.20968494, 148.139664301, 148.139808584,
                             74.070012713, 74.069864869};
  // Every start now answers: one whose minimiser stops short on the ridge
  // goes on by Newton steps in closed form, certified by their quadratic
  // fall. Before, x0.9, x0.99, x1.0, x1.01 (the file), x1.05 and x1.1 failed
  // (5, with the hint below).
  auto judge = [&](int status, const json& response) {
    EXPECT_EQ(status, 0) << response.value("hint", "");
    if (status != 0) {  // a failure is an answer, and says why
      EXPECT_NE(response.value("hint", "").find("no point is reported as the maximum"),
                std::string::npos)
          << response.dump().substr(0, 300);
      return;
    }
    const json& args = response["args"];
    const double short_by = top_loglik - args["MLO"][0].get<double>();
    EXPECT_LE(std::sqrt(2 * std::max(0.0, short_by)), 1e-3) << args["P"].dump();
    Array<double> FM(1, 10, 1, 10);
    for (long i = 1; i <= 10; ++i)
      for (long j = 1; j <= 10; ++j)
        FM(i, j) = args["FM"][i - 1][j - 1].get<double>();
    const Array<double> V = MatInverseBalanced(FM);
    for (long k = 1; k <= 10; ++k)
      EXPECT_NEAR(std::sqrt(V(k, k)), top_se[k - 1], 1e-4 * top_se[k - 1]) << "parameter " << k;
  };
  const testing::CaseAnswer a = RunCase("kovex.yReliability", "life", file);
  {
    SCOPED_TRACE("the file");
    judge(a.status, a.answer);
  }
  const json request = ReadRequest(file);
  for (double factor : {0.8, 0.85, 0.9, 0.95, 0.99, 1.0, 1.05, 1.1, 1.15, 1.2}) {
    SCOPED_TRACE(factor);
    json r = request;
    for (int k = 2; k < 10; ++k)
      r["P"][k] = top[k] * factor;
    const CallOutcome o = CallJson("kovex.yReliability", "Para_ML", r);
    judge(o.status, o.response);
  }
}

// Two inspections of N units each, at 100 and 200, 0.45 N and 0.45 N + 1
// found failed: the Weibull maximum has a shape near 4.4 / N and ln of the
// scale near 0.117 N, a scale no double holds from N = 10^4 on. Para_ML fails
// with 5 and a hint naming it, from the file's start and at every count
// (before: a bare 5, 6 or 11 by the count); ParaAnalysis gives its message
// with that hint as a warning; the Lognormal and Loglogistic fits, whose
// location is ln of the scale, answer.
TEST(CasePlateau, WeibullScaleBeyondADoubleIsNamed) {
  const std::string file = "weibull-current-status-scale-beyond-double.Para_ML.json";
  const char* const kNamed = "its Weibull scale lies beyond the largest double";
  const testing::CaseAnswer a = RunCase("kovex.yReliability", "life", file);
  EXPECT_NE(a.status, 0);
  EXPECT_EQ(a.answer["error"]["number"], 5);
  EXPECT_NE(a.answer.value("hint", "").find(kNamed), std::string::npos) << a.answer;
  EXPECT_NE(a.answer.value("hint", "").find("with ln of the scale 117"), std::string::npos)
      << a.answer;
  const json base = ReadRequest(file);
  for (double N : {1e4, 1e5, 1e6, 1e7}) {
    SCOPED_TRACE("N " + std::to_string(N));
    const double failed = 0.45 * N;
    json r = base;
    r["FA"] = {failed, N - failed, failed + 1, N - failed - 1};
    const CallOutcome o = CallJson("kovex.yReliability", "Para_ML", r);
    EXPECT_EQ(testing::ErrorNumber(o), 5);
    EXPECT_NE(testing::Hint(o).find(kNamed), std::string::npos) << o.response.dump();
    for (const char* dist : {"Lognormal", "Loglogistic"}) {
      json other = r;
      other["dist"] = dist;
      other["P"] = {5, 1};
      EXPECT_EQ(CallJson("kovex.yReliability", "Para_ML", other).status, 0) << dist;
    }
    const json analysis = {{"SA0", r["SA"]},        {"EA0", r["EA"]},
                           {"FA0", r["FA"]},        {"dist", "Weibull"},
                           {"pMtd", "Median rank"}, {"estimate", "Maximum likelihood"},
                           {"Percent", {10, 50}},   {"times", {150}},
                           {"hold", {MV, MV}},      {"BEstPara", true}};
    const CallOutcome p = CallJson("kovex.yReliability", "ParaAnalysis", analysis);
    ASSERT_EQ(p.status, 0) << p.response.dump().substr(0, 300);
    EXPECT_EQ(p.response["messages"], json::array({kGiveUp}));
    EXPECT_NE(testing::Warnings(p).find(kNamed), std::string::npos) << testing::Warnings(p);
  }
}

}  // namespace
}  // namespace kovex
