// A Weibull maximum on current-status rows at a scale far from 1: the
// estimate is answered wherever a double holds it, by Para_ML, ParaAnalysis
// and an accelerated-life level alike. The information in eta is that in
// ln eta divided by eta^2, and the variance of eta that of ln eta times
// eta^2: at eta near 1e164 or 1e-255 they lie beyond a double while the
// estimate does not. Such a cell is written as 1E+99 with a warning, never
// rounded to 0 (the pattern of a held parameter) or to infinity (a bare
// overflow). The request files that showed it (tests/data/cases/life,
// README there) and a table of two-inspection designs whose maximum is in
// closed form (the fitted F at each time equals its failed fraction).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/constants.h"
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
const char* const kBeyond = "beyond the range of a double";

// The same maximum as found from another start: ln eta to 2e-9 of its size
// (the binary form's Newton steps stop within that), the shape to 1e-8.
void ExpectSameMaximum(double eta, double shape, double log_eta, double other_shape) {
  EXPECT_NEAR(std::log(eta), log_eta, 2e-9 * std::max(1.0, std::fabs(log_eta)));
  EXPECT_NEAR(shape, other_shape, 1e-8 * other_shape);
}

json ReadRequest(const std::string& file) {
  std::ifstream in(CasePath("life", file));
  return json::parse(in);
}

std::string Words(const json& answer) {
  return testing::WarningLines(answer) + answer.value("hint", "");
}

// Para_ML's answer at a maximum (eta, shape): P there, no free parameter
// shown as held (1E-8 on FM's diagonal), every cell of FM finite, and a
// cell beyond a double written as 1E+99 with the warning that says so.
void ExpectParaMlAnswer(int status, const json& answer, double log_eta, double shape) {
  ASSERT_EQ(status, 0) << answer.dump().substr(0, 400);
  const json& args = answer["args"];
  const double eta = args["P"][0].get<double>(), b = args["P"][1].get<double>();
  ExpectSameMaximum(eta, b, log_eta, shape);
  bool beyond = false;
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(args["FM"][i][i].get<double>(), 1E-8) << args["FM"];
    for (int j = 0; j < 2; ++j) {
      const double v = args["FM"][i][j].get<double>();
      EXPECT_TRUE(std::isfinite(v));
      beyond = beyond || v == MV;
    }
  }
  EXPECT_GT(args["FM"][1][1].get<double>(), 0);
  if (beyond) {
    EXPECT_NE(Words(answer).find(kBeyond), std::string::npos) << Words(answer);
  } else {
    EXPECT_GT(args["FM"][0][0].get<double>(), 0);
  }
}

// ParaAnalysis's answer at the same maximum: no message, P the maximum, a
// variance either formed or 1E+99 with the warning.
void ExpectParaAnalysisAnswer(int status, const json& answer, double eta, double shape) {
  ASSERT_EQ(status, 0) << answer.dump().substr(0, 400);
  EXPECT_EQ(answer["messages"], json::array()) << Words(answer);
  const json& args = answer["args"];
  ExpectSameMaximum(args["P"][0].get<double>(), args["P"][1].get<double>(), std::log(eta), shape);
  const double var1 = args["var1"].get<double>(), var2 = args["var2"].get<double>();
  EXPECT_GT(var2, 0);
  EXPECT_NE(var2, MV);
  if (var1 == MV || args["covar12"].get<double>() == MV) {
    EXPECT_NE(Words(answer).find(kBeyond), std::string::npos) << Words(answer);
    if (args.contains("ParaEst") && args["ParaEst"].is_array()) {
      for (int c = 1; c < 4; ++c)
        EXPECT_EQ(args["ParaEst"][0][c].get<double>(), MV);
    }
  } else {
    EXPECT_GT(var1, 0);
  }
}

// The level's row of idvl (stress, eta, shape, ...) at the same maximum,
// without the warning of a level whose fit found no solution.
void ExpectLevelAnswer(int status, const json& answer, double eta, double shape) {
  ASSERT_EQ(status, 0) << answer.dump().substr(0, 400);
  EXPECT_EQ(Words(answer).find("found no solution"), std::string::npos) << Words(answer);
  const json& row = answer["args"]["idvl"][0];
  ExpectSameMaximum(row[1].get<double>(), row[2].get<double>(), std::log(eta), shape);
}

// The files: 1e164 and 5e-255 by Para_ML, 1e152 and 3e261 by ParaAnalysis,
// 3e261 as a stress level. Before: FM [[1E-8, ...]] without a word, a bare
// 6 "not finite in FM", a bare 6 in ParaEst, "Cannot Find solution" with
// least-squares values, and "its own fit found no solution".
TEST(CaseScaleExtremes, FilesAnswerTheMaximum) {
  {
    const std::string file = "weibull-current-status-scale-1e164-information.Para_ML.json";
    SCOPED_TRACE(file);
    const testing::CaseAnswer a = RunCase("kovex.yReliability", "life", file);
    ExpectParaMlAnswer(a.status, a.answer, std::log(8.375158787553568e164), 0.0045828105690814925);
    EXPECT_EQ(a.answer["args"]["FM"][0][0].get<double>(), MV);
  }
  {
    const std::string file = "weibull-current-status-scale-5e-255.Para_ML.json";
    SCOPED_TRACE(file);
    const testing::CaseAnswer a = RunCase("kovex.yReliability", "life", file);
    ExpectParaMlAnswer(a.status, a.answer, std::log(4.850611327833921e-255), 0.0017468985622967118);
    EXPECT_EQ(a.answer["args"]["FM"][0][0].get<double>(), MV);
  }
  for (const char* file : {"weibull-current-status-scale-1e152.ParaAnalysis.json",
                           "weibull-current-status-scale-3e261.ParaAnalysis.json"}) {
    SCOPED_TRACE(file);
    // Para_ML on the same rows gives the maximum.
    const json r = ReadRequest(file);
    const json ml = {{"SA", r["SA0"]},    {"EA", r["EA0"]}, {"FA", r["FA0"]},
                     {"dist", "Weibull"}, {"P", {100, 1}},  {"hold", {MV, MV}}};
    const CallOutcome m = CallJson("kovex.yReliability", "Para_ML", ml);
    ASSERT_EQ(m.status, 0) << m.response.dump().substr(0, 400);
    const double eta = m.response["args"]["P"][0], shape = m.response["args"]["P"][1];
    const testing::CaseAnswer a = RunCase("kovex.yReliability", "life", file);
    ExpectParaAnalysisAnswer(a.status, a.answer, eta, shape);
    // Under "Least squares" P is the line's, its variances the maximum's
    // (before: "Cannot Find solution").
    json ls = r;
    ls["estimate"] = "Least squares";
    const CallOutcome l = CallJson("kovex.yReliability", "ParaAnalysis", ls);
    ASSERT_EQ(l.status, 0) << l.response.dump().substr(0, 400);
    EXPECT_EQ(l.response["messages"], json::array());
    EXPECT_EQ(l.response["args"]["var1"].get<double>(), MV);
    EXPECT_NE(Words(l.response).find(kBeyond), std::string::npos);
    if (std::string(file).find("3e261") != std::string::npos) {
      EXPECT_NEAR(std::log(eta), 601.9872812, 1e-7);
      const testing::CaseAnswer alt =
          RunCase("kovex.yReliability", "life", "alt-level-scale-3e261.ALTOutput.json");
      ExpectLevelAnswer(alt.status, alt.answer, eta, shape);
    }
  }
}

// Two inspections of 10^6 units each, at t1 = 100 and t2, k1 and k1 + 400
// found failed: F(t_i) = k_i / N at the maximum, so w_i = ln(-ln(1 - k_i /
// N)) = shape (ln t_i - ln eta). t2 is set so that ln eta is the design's.
struct Design {
  double log_eta = 0, shape = 0;
  json SA, EA, FA;
};

Design CurrentStatusAt(double log_eta) {
  const double N = 1e6, t1 = 100;
  // Below 1 - 1/e of the units fail by t1 where the scale lies beyond it.
  const double k1 = log_eta > std::log(t1) ? 200000 : 900000, k2 = k1 + 400;
  const double w1 = std::log(-std::log1p(-k1 / N)), w2 = std::log(-std::log1p(-k2 / N));
  const double shape = -w1 / (log_eta - std::log(t1));
  const double t2 = t1 * std::exp((w2 - w1) / shape);
  Design d;
  // The closed form on the times as stored.
  d.shape = (w2 - w1) / (std::log(t2) - std::log(t1));
  d.log_eta = std::log(t1) - w1 / d.shape;
  d.SA = {MV, t1, MV, t2};
  d.EA = {t1, MV, t2, MV};
  d.FA = {k1, N - k1, k2, N - k2};
  return d;
}

// Designs by ln eta of the maximum from -700 to 709.4 (eta from 1e-304 to
// 1.4e308), each through Para_ML, ParaAnalysis and as a stress level.
TEST(CaseScaleExtremes, DesignsByLogScaleAnswerTheMaximum) {
  const json alt = ReadRequest("alt-level-scale-3e261.ALTOutput.json");
  for (double log_eta : {-700.0, -587.0, -450.0, -300.0, -100.0, -10.0, 10.0, 100.0, 300.0, 350.0,
                         375.0, 379.7, 400.0, 500.0, 601.99, 650.0, 700.0, 709.4}) {
    const Design d = CurrentStatusAt(log_eta);
    SCOPED_TRACE("ln eta " + std::to_string(d.log_eta));
    ASSERT_LT(d.log_eta, std::log(DBL_MAX));
    const json ml = {{"SA", d.SA},        {"EA", d.EA},    {"FA", d.FA},
                     {"dist", "Weibull"}, {"P", {100, 1}}, {"hold", {MV, MV}}};
    const CallOutcome m = CallJson("kovex.yReliability", "Para_ML", ml);
    ExpectParaMlAnswer(m.status, m.response, d.log_eta, d.shape);
    if (m.status != 0) continue;
    const double eta = m.response["args"]["P"][0], shape = m.response["args"]["P"][1];
    json pa = ReadRequest("weibull-current-status-scale-3e261.ParaAnalysis.json");
    pa["SA0"] = d.SA;
    pa["EA0"] = d.EA;
    pa["FA0"] = d.FA;
    const CallOutcome p = CallJson("kovex.yReliability", "ParaAnalysis", pa);
    ExpectParaAnalysisAnswer(p.status, p.response, eta, shape);
    // The design as stress level 40 beside the file's two ordinary levels.
    json level = alt;
    for (int i = 0; i < 4; ++i) {
      level["SA"][i] = d.SA[i];
      level["EA"][i] = d.EA[i];
      level["FA"][i] = d.FA[i];
    }
    const CallOutcome l = CallJson("kovex.yReliability", "ALTOutput", level);
    ExpectLevelAnswer(l.status, l.response, eta, shape);
  }
}

}  // namespace
}  // namespace kovex
