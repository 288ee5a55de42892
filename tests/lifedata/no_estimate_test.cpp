// Data without a maximum-likelihood estimate: every unit still running, every
// unit left-censored, every unit inside one interval (with the shape or scale
// free), only left-censored rows at or before the running ones, a group
// whose units are all running, exact rows on a line. The analyses give up at
// once ("Cannot Find solution", a normal return, no fit reported), and none
// reports a fit whose information matrix is not positive definite. Where an
// estimate exists (one-parameter and held fits on interval data) they fit
// it. References: ml_existence_ref.R.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"
#include "server/json_bridge.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
constexpr double MV = MissingValue;

struct Kind {
  const char* name;
  json sa, ea;
};
const Kind kKinds[] = {
    {"every unit running", {5, 3, 8, 2, 7, 4}, {MV, MV, MV, MV, MV, MV}},
    {"every unit left-censored", {MV, MV, MV, MV, MV, MV}, {5, 3, 8, 2, 7, 4}},
    {"every unit inside one interval", {2, 2, 2, 2, 2, 2}, {6, 6, 6, 6, 6, 6}},
};

json ParaAnalysisRequest(const Kind& k, const std::string& dist) {
  return {{"SA0", k.sa},
          {"EA0", k.ea},
          {"FA0", {1, 2, 1, 1, 3, 1}},
          {"dist", dist},
          {"pMtd", "Median rank"},
          {"estimate", "Maximum likelihood"},
          {"hold", {MV, MV}},
          {"var1", 7},
          {"var2", 7},
          {"BCalPara", true},
          {"BEstPara", true}};
}

json AltRequest(const Kind& k) {
  return {{"SA", k.sa},
          {"EA", k.ea},
          {"FA", {1, 2, 1, 1, 3, 1}},
          {"AA", {80, 80, 80, 100, 100, 100}},
          {"CLevel", 0.95},
          {"dist", "Weibull"},
          {"pMtd", "Median rank"},
          {"estimate", "Maximum likelihood"},
          {"accf", "Arrhenius"},
          {"Percent", {10, 50}},
          {"relpercent", {10, 50}},
          {"predictT", {40}},
          {"times", {10}},
          {"hold", {MV, MV, MV}}};
}

json LdrRequest(const Kind& k, const std::string& dist) {
  json xa = json::array();
  for (int i = 0; i < 6; ++i)
    xa.push_back({1, 1, i < 3 ? 1 : 2});
  return {{"SA", k.sa},
          {"EA", k.ea},
          {"FA", {1, 1, 1, 1, 1, 1}},
          {"XA", xa},
          {"XALabel", {"Weight", "Intercept", "x"}},
          {"CLevel", 0.95},
          {"Distribution", dist},
          {"pMtd", "Median rank"},
          {"estimate", "Maximum likelihood"},
          {"hold", {MV, MV}}};
}

// Through the command's call path: one message, exit 0, no fit written.
// ALTOutput fits its two levels first and writes idvl (each level's own fit
// gives up with its message too).
TEST(NoEstimate, AnalysesGiveUpAtOnce) {
  struct Call {
    const char* member;
    json request;
    std::vector<const char*> unwritten;  // results no fit may write
    size_t messages = 1;                 // each "Cannot Find solution"
  };
  for (const Kind& k : kKinds) {
    std::vector<Call> calls;
    for (const char* dist : {"Weibull", "Exponential", "Normal", "Lognormal", "Loglogistic"}) {
      // The Exponential inside one interval has an estimate (it gave the
      // message here before): see EstimatesThatExist.
      if (std::string(dist) == "Exponential" && k.sa[0] == 2) continue;
      calls.push_back({"ParaAnalysis", ParaAnalysisRequest(k, dist), {"Para", "ParaEst"}});
    }
    // Was {"idvl", "regtable", "ptiletable", "RelX"} and one message: the
    // model's check came before the levels' fits, and idvl was not written.
    // Every unit left-censored leaves the start regression without a row
    // (9, before the check): see NoFailureInformationGivesUpAtOnce.
    if (k.sa[0] != MV)
      calls.push_back({"ALTOutput", AltRequest(k), {"regtable", "ptiletable", "RelX"}, 3});
    for (const char* dist : {"Weibull", "Normal", "Loglogistic"})
      calls.push_back({"LDROutput", LdrRequest(k, dist), {"regtable", "SResitable"}});
    for (const Call& c : calls) {
      std::string what = std::string(k.name) + ", " + c.member + " " +
                         c.request.value("dist", c.request.value("Distribution", ""));
      CallOutcome o = CallJson("kovex.yReliability", c.member, c.request);
      ASSERT_EQ(o.status, 0) << what << " " << o.response.dump().substr(0, 300);
      EXPECT_EQ(o.response["messages"],
                json(std::vector<std::string>(c.messages, "Cannot Find solution")))
          << what;
      for (const char* name : c.unwritten)
        EXPECT_TRUE(o.response["args"][name].is_null()) << what << ": " << name << " written";
      if (std::string(c.member) == "ParaAnalysis") {
        EXPECT_EQ(o.response["args"]["var1"], 7) << what;
        EXPECT_EQ(o.response["args"]["var2"], 7) << what;
      }
    }
  }
}

// Data whose likelihood rises without bound towards a boundary, through the
// command: one message, no table.
TEST(NoEstimate, SupremumAtABoundary) {
  struct Call {
    const char* what;
    const char* member;
    json request;
    const char* unwritten;
    size_t messages = 1;  // each "Cannot Find solution" (a level's own among them)
  };
  std::vector<Call> calls;
  // Two failed before 5, three running at 10, 20, 30: the scale grows
  // without bound (survreg's lognormal scale 12960 after its last iteration).
  Kind apart{"", {MV, MV, 10, 20, 30, 30}, {5, 5, MV, MV, MV, MV}};
  // One inspection time: 3 failed before 100, 97 running at 100.
  Kind inspected{"", {MV, 100}, {100, MV}};
  for (const char* dist :
       {"Lognormal", "Smallest Extreme Value", "Normal", "Logistic", "Loglogistic", "Weibull"}) {
    calls.push_back(
        {"left before running", "ParaAnalysis", ParaAnalysisRequest(apart, dist), "Para"});
    json r = ParaAnalysisRequest(inspected, dist);
    r["FA0"] = {3, 97};
    calls.push_back({"one inspection time", "ParaAnalysis", r, "Para"});
  }
  // A group (x = 2) whose units are all running: the slope grows (survreg
  // Weibull: 3.85 with SE 6785).
  Kind group{"", {5, 6, 7, 8, 9, 10}, {5, 6, 7, MV, MV, MV}};
  // Exact rows on the line t = 1 + 2x, the unit at x = 3 running from 6:
  // the scale shrinks to 0.
  Kind line{"", {3, 5, 7, 9, 6, 8}, {3, 5, 7, 9, MV, MV}};
  for (const char* dist : {"Weibull", "Normal", "Logistic", "Lognormal", "Exponential"}) {
    calls.push_back({"a group all running", "LDROutput", LdrRequest(group, dist), "regtable"});
  }
  json on_line = LdrRequest(line, "Normal");
  on_line["XA"] = {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 1, 4}, {1, 1, 3}, {1, 1, 4}};
  calls.push_back({"exact rows on a line", "LDROutput", on_line, "regtable"});
  // Two predictors needed together: exact rows on x1 + x2 = 2 with units
  // running beyond it (Weibull: a coefficient grows without bound), and
  // intervals that all hold 1 + x1 + 2 x2 (Normal: the scale shrinks to 0).
  json joint = LdrRequest({"", {5, 8, 9, 6, 10, 12, 4}, {5, 8, 9, 6, MV, MV, MV}}, "Weibull");
  joint["FA"] = {1, 1, 1, 1, 1, 1, 1};
  joint["XALabel"] = {"Weight", "Intercept", "x1", "x2"};
  joint["hold"] = {MV, MV, MV};
  joint["XA"] = {{1, 1, 0, 2}, {1, 1, 1, 1}, {1, 1, 2, 0}, {1, 1, 0.5, 1.5},
                 {1, 1, 2, 2}, {1, 1, 3, 1}, {1, 1, 1, 3}};
  calls.push_back({"running beyond the exact rows' line", "LDROutput", joint, "regtable"});
  json plane = joint;
  plane["Distribution"] = "Normal";
  plane["SA"] = {0.8, 1.7, 2.9, 3.6, 4.9, 5.7, 5};
  plane["EA"] = {1.3, 2.4, 3.1, 4.2, 5.4, 6.1, MV};
  plane["XA"] = {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}, {1, 1, 1, 1},
                 {1, 1, 2, 1}, {1, 1, 1, 2}, {1, 1, 2, 2}};
  calls.push_back({"a plane through every interval", "LDROutput", plane, "regtable"});
  // One inspection time per stress level: a line of the model through them.
  json per_level = AltRequest({"", {MV, 40, MV, 20, MV, 20}, {40, MV, 40, MV, 20, MV}});
  // Each level's own fit has no estimate either and says so (before, one
  // message: the model's check came before the levels' fits).
  calls.push_back({"one inspection time per level", "ALTOutput", per_level, "regtable", 3});
  json level_group = AltRequest({"", {5, 6, 7, 8, 9, 10}, {5, 6, 7, MV, MV, MV}});
  calls.push_back({"a level all running", "ALTOutput", level_group, "regtable", 2});
  for (const Call& c : calls) {
    std::string what = std::string(c.what) + ", " + c.member + " " +
                       c.request.value("dist", c.request.value("Distribution", ""));
    CallOutcome o = CallJson("kovex.yReliability", c.member, c.request);
    ASSERT_EQ(o.status, 0) << what << " " << o.response.dump().substr(0, 300);
    EXPECT_EQ(o.response["messages"],
              json(std::vector<std::string>(c.messages, "Cannot Find solution")))
        << what;
    EXPECT_TRUE(o.response["args"][c.unwritten].is_null()) << what << ": " << c.unwritten;
  }
}

// ALTOutput under "Least squares" fits its levels by least squares first:
// where a level has no least-squares estimate, that message and error 11
// end the call, as for ParaAnalysis and LDROutput (the test for a
// maximum-likelihood estimate comes after the separate fits).
TEST(NoEstimate, AltLeastSquaresKeepsItsOwnFailure) {
  for (const Kind& k : kKinds) {
    json r = AltRequest(k);
    r["estimate"] = "Least squares";
    CallOutcome o = CallJson("kovex.yReliability", "ALTOutput", r);
    ASSERT_EQ(o.status, 1) << k.name;
    EXPECT_EQ(o.response["error"]["number"], 11) << k.name;
    EXPECT_EQ(o.response["messages"], json::array({"Least square estimates cannot be calculated"}))
        << k.name;
  }
}

// One-parameter and held fits on interval and current-status data have an
// estimate, and the analyses fit it.
TEST(NoEstimate, EstimatesThatExist) {
  struct Fit {
    const char* what;
    const char* member;
    json request;
    const char* result;
    std::vector<double> expected;  // leading entries of the result (row 1..)
    double tol;
    // Whether a residual analysis shows the message (the model's tables
    // written). The residuals of an ALT fit to one common interval take two
    // values a slope of about 1e-11 apart: their own plain fit has an
    // estimate at that scale (it gave up before, taking the density of a
    // residual far below the location as ln(e^z) with e^z of 0).
    bool residual_message = false;
  };
  std::vector<Fit> fits;
  json exp5 = ParaAnalysisRequest({"", {100, 100, 100, 100, 100}, {200, 200, 200, 200, 200}},
                                  "Exponential");
  exp5["FA0"] = {1, 1, 1, 1, 1};
  fits.push_back(
      {"Exponential, five in (100, 200]", "ParaAnalysis", exp5, "P", {144.269504088896}, 1e-5});
  json cs = ParaAnalysisRequest({"", {50, MV}, {MV, 200}}, "Exponential");
  cs["FA0"] = {3, 3};
  fits.push_back({"Exponential, 3 running at 50, 3 failed by 200",
                  "ParaAnalysis",
                  cs,
                  "P",
                  {124.266986911922},
                  1e-5});
  json held = ParaAnalysisRequest({"", {100}, {200}}, "Weibull");
  held["FA0"] = {5};
  held["hold"] = {MV, 2};
  fits.push_back({"Weibull, shape held at 2, one interval",
                  "ParaAnalysis",
                  held,
                  "P",
                  {147.106851007472, 2},
                  1e-5});
  // Weibull, failed before 15, running at 10 and 20, in three units (survreg
  // and the profile likelihood: eta 90.675612448415649, shape
  // 0.495102450988729). From the start of 2 the fit ran to the flat limit of
  // a vanishing shape in units 1 and 1e3 ("Cannot Find solution").
  for (double unit : {1.0, 1e3, 1e-3}) {
    json w = ParaAnalysisRequest({"", {MV, 10 * unit, 20 * unit}, {15 * unit, MV, MV}}, "Weibull");
    w["FA0"] = {1, 1, 1};
    fits.push_back({unit == 1  ? "Weibull, failed before 15, running at 10 and 20"
                    : unit > 1 ? "the same in unit 1e3"
                               : "the same in unit 1e-3",
                    "ParaAnalysis",
                    w,
                    "P",
                    {90.675612448415649 * unit, 0.495102450988729},
                    1e-5});
  }
  // survreg, interval2, exponential: intercept 5.09669332219061, x 0.0217328304975582
  // (SEs 1.06981309117813, 0.32153771446386).
  json ldr = LdrRequest({"", {100, 150, 120, 90, 160}, {200, 300, 250, 180, 260}}, "Exponential");
  ldr["FA"] = {1, 1, 1, 1, 1};
  ldr["XA"] = {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 1, 4}, {1, 1, 5}};
  fits.push_back({"LDR Exponential, overlapping intervals",
                  "LDROutput",
                  ldr,
                  "regtable",
                  {1, 5.09669332219061, 0.0217328304975582, 0, 1.06981309117813, 0.32153771446386},
                  1e-5});
  // The first of those with one more unit running short of the line
  // (survreg weibull: 1 / scale 1.909243634610192, coefficients
  // 2.655557486697467, 0.313006090051460, -0.291388255841049; SEs: the
  // shape's 1 / scale times that of ln scale, 0.428925167523829, then
  // 0.550537702209464, 0.366516259921447, 0.361571421222068).
  json near =
      LdrRequest({"", {5, 8, 9, 6, 10, 12, 4, 20}, {5, 8, 9, 6, MV, MV, MV, MV}}, "Weibull");
  near["FA"] = {1, 1, 1, 1, 1, 1, 1, 1};
  near["XALabel"] = {"Weight", "Intercept", "x1", "x2"};
  near["hold"] = {MV, MV, MV};
  near["XA"] = {{1, 1, 0, 2}, {1, 1, 1, 1}, {1, 1, 2, 0}, {1, 1, 0.5, 1.5},
                {1, 1, 2, 2}, {1, 1, 3, 1}, {1, 1, 1, 3}, {1, 1, 0.5, 0.5}};
  fits.push_back({"LDR Weibull, two predictors, a unit running short of the exact rows' line",
                  "LDROutput",
                  near,
                  "regtable",
                  {1.909243634610192, 2.655557486697467, 0.313006090051460, -0.291388255841049,
                   1.909243634610192 * 0.428925167523829, 0.550537702209464, 0.366516259921447,
                   0.361571421222068},
                  1e-5});
  // ALT on one common interval: b1 = 0, b0 = ln(100 / ln 2) (Exponential) or
  // ln 147.106851007472 (Weibull with the shape held at 2).
  json alt_exp = AltRequest({"", {100, 100, 100, 100, 100, 100}, {200, 200, 200, 200, 200, 200}});
  alt_exp["dist"] = "Exponential";
  fits.push_back({"ALT Exponential, one interval",
                  "ALTOutput",
                  alt_exp,
                  "regtable",
                  {1, std::log(144.269504088896), 0},
                  1e-5,
                  false});  // was true: its standardized residual analysis gave up
  json alt_weib = AltRequest({"", {100, 100, 100, 100, 100, 100}, {200, 200, 200, 200, 200, 200}});
  alt_weib["hold"] = {2, MV, MV};
  fits.push_back({"ALT Weibull, shape held at 2, one interval",
                  "ALTOutput",
                  alt_weib,
                  "regtable",
                  {2, std::log(147.106851007472), 0},
                  1e-5,
                  false});  // was true: its standardized residual analysis gave up
  for (const Fit& f : fits) {
    CallOutcome o = CallJson("kovex.yReliability", f.member, f.request);
    ASSERT_EQ(o.status, 0) << f.what << " " << o.response.dump().substr(0, 300);
    EXPECT_EQ(o.response["messages"].size(), f.residual_message ? 1u : 0u) << f.what;
    const json& r = o.response["args"][f.result];
    ASSERT_TRUE(r.is_array()) << f.what;
    // A table's first column, then its second (regtable: estimates, SEs).
    std::vector<double> got;
    if (r[0].is_array()) {
      for (size_t c = 0; c < 2; ++c)
        for (const json& row : r)
          got.push_back(row[c].get<double>());
    } else {
      for (const json& v : r)
        got.push_back(v.get<double>());
    }
    for (size_t k = 0; k < f.expected.size() && k < got.size(); ++k)
      EXPECT_NEAR(got[k], f.expected[k], f.tol * std::max(1.0, std::fabs(f.expected[k])))
          << f.what << " entry " << k;
  }
}

// Rows far from 0 against their scatter, through the command: scattered
// 0.3 about a plane or line at 1e9, they fit as the same rows shifted to 0
// (the earlier rule took them for rows on the plane: "Cannot Find
// solution"). References: ml_existence_ref.R (survreg on the times less
// 1e9, which moves only the intercept).
TEST(NoEstimate, RowsFarFromZeroAreFitted) {
  const auto scatter = [](int i) { return ((i * 37) % 101) / 101.0 - 0.5; };
  struct Far {
    const char* what;
    int rows;
    double width;  // 0: exact rows
    bool plane;    // predictors i mod 5 and i mod 4, else i
    // scale, intercept less 1e9, slopes, then their standard errors
    std::vector<double> expected;
  };
  const std::vector<Far> fits = {
      {"20 exact rows about a plane",
       20,
       0,
       true,
       {0.2753021866906079, 0.0764356231689458, 2.0000000059604641, -3.0532673263549808,
        0.2753021866906079 * 0.1581138830084190, 0.1348699764928847, 0.0435290977383607,
        0.0550604373381216}},
      {"150 exact rows about a line (150 predictor values)",
       150,
       0,
       false,
       {0.288294284851323, -0.00711409631724536, 0.500073244195815,
        0.288294284851323 * 0.0577350269189626, 0.0473146372611598, 0.000543624997478255}},
      {"20 intervals 0.1 wide about a plane (the linear program's path)",
       20,
       0.1,
       true,
       {0.2737757747410669, 0.0764323313245043, 2.0000021146621774, -3.0532669880239154,
        0.2737757747410669 * 0.1598810826593928, 0.1348649970728378, 0.0435275542757775,
        0.0550584086191637}},
  };
  for (const Far& f : fits) {
    json sa = json::array(), ea = json::array(), xa = json::array(), fa = json::array();
    for (int i = 1; i <= f.rows; ++i) {
      const double centre =
          f.plane ? 1e9 + 2 * (i % 5) - 3 * (i % 4) + scatter(i) : 1e9 + 0.5 * i + scatter(i);
      sa.push_back(centre - f.width / 2);
      ea.push_back(centre + f.width / 2);
      fa.push_back(1);
      xa.push_back(f.plane ? json{1, 1, i % 5, i % 4} : json{1, 1, i});
    }
    json r = LdrRequest({"", sa, ea}, "Normal");
    r["FA"] = fa;
    r["XA"] = xa;
    r["XALabel"] =
        f.plane ? json{"Weight", "Intercept", "x1", "x2"} : json{"Weight", "Intercept", "x"};
    r["hold"] = f.plane ? json{MV, MV, MV} : json{MV, MV};
    CallOutcome o = CallJson("kovex.yReliability", "LDROutput", r);
    ASSERT_EQ(o.status, 0) << f.what << " " << o.response.dump().substr(0, 300);
    EXPECT_EQ(o.response["messages"], json::array()) << f.what;
    const json& table = o.response["args"]["regtable"];
    ASSERT_TRUE(table.is_array()) << f.what;
    std::vector<double> got;
    for (size_t c = 0; c < 2; ++c)
      for (const json& row : table)
        got.push_back(row[c].get<double>());
    got[1] -= 1e9;  // exact: the intercept lies within 1 of 1e9
    ASSERT_EQ(got.size(), f.expected.size()) << f.what;
    // The intercept to a few units in the last place of 1e9 (1.2e-7).
    for (size_t k = 0; k < got.size(); ++k)
      EXPECT_NEAR(got[k], f.expected[k],
                  k == 1 ? 5e-7 : 1e-6 * std::max(0.1, std::fabs(f.expected[k])))
          << f.what << " entry " << k;
  }
}

// Weibull, running at 10, failed before 20, an exact failure at
// 20 (1 + 1e-6): the fit reaches the maximum (ml_existence_ref.R, direct
// maximisation on ln t less ln 20 in units of ln(1 + 1e-6)). It ended in
// "Cannot Find solution": from a shape and scale of 2 the fit ran to a
// vanishing shape, and at the maximum's shape of 1.3e6 the information
// matrix, differenced with steps relative to eta itself (150 times the
// likelihood's scale in eta there), was not positive definite.
TEST(NoEstimate, WeibullExactJustAboveALeftCensoredEnd) {
  const double t = 20 * (1 + 1e-6);
  json r = ParaAnalysisRequest({"", {10, MV, t}, {MV, 20, t}}, "Weibull");
  r["FA0"] = {1, 1, 1};
  CallOutcome o = CallJson("kovex.yReliability", "ParaAnalysis", r);
  ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
  EXPECT_EQ(o.response["messages"], json::array());
  const json& P = o.response["args"]["P"];
  // eta to 5 % of the location's scale on ln t (1 / shape), the shape to 1e-4.
  EXPECT_NEAR(P[0].get<double>(), 20.0000110980529, 0.05 * 20 / 1289661.48131112);
  EXPECT_NEAR(P[1].get<double>(), 1289661.48131112, 1e-4 * 1289661.48131112);
  EXPECT_GT(o.response["args"]["var1"].get<double>(), 0);
  EXPECT_GT(o.response["args"]["var2"].get<double>(), 0);
}

// Counts the fits each analysis starts; `bad_information` makes every fit
// return an information matrix that is not positive definite.
class CountedFits : public yReliability {
 public:
  int fits = 0;
  bool bad_information = false;

 protected:
  void FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& dist,
                  Array<double>& P, Array<double>& MLO, Array<double>& FM,
                  Array<double>& hold) override {
    ++fits;
    yReliability::FitAttempt(SA, EA, FA, dist, P, MLO, FM, hold);
    if (bad_information) FM(1, 1) = -FM(1, 1);
  }
};

struct Plain {
  Array<double> SA = Array<double>::Of({5, 3, 8, 2, 7, 4}),
                EA = Array<double>::Of({5, MV, 8, 2, MV, 4}),
                FA = Array<double>::Of({1, 2, 1, 1, 3, 1});
  Array<double> Percent, times, P, PM, PMM, Para, PlotX, PlotY, ParaEst, SurvTable;
  Array<double> hold = Array<double>::Of({MV, MV});
  Array<std::string> PMS;
  double corr = 0, var1 = 7, var2 = 7, var3 = 7, covar12 = 7, covar13 = 7, covar23 = 7;
  void Run(yReliability& r) {
    ClearMessages();
    r.ParaAnalysis(SA, EA, FA, "Weibull", "Median rank", "Maximum likelihood", Percent, times, P,
                   PM, PMS, PMM, Para, corr, PlotX, PlotY, ParaEst, SurvTable, hold, var1, var2,
                   var3, covar12, covar13, covar23, Variant(true), Variant(true), Variant(true),
                   Variant(false), 0.95);
  }
};

TEST(NoEstimate, NoFitIsStartedAndNoIndefiniteFitReported) {
  EchoMessages(false);
  // No failure information: not one fit.
  Plain running;
  for (long i = 1; i <= 6; ++i)
    running.EA(i) = MV;
  CountedFits none;
  running.Run(none);
  EXPECT_EQ(none.fits, 0);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(running.var1, 7);
  // A fit whose information matrix is not positive definite is no estimate:
  // every attempt fails, and the analysis gives up as after any ten failures.
  Plain data;
  CountedFits bad;
  bad.bad_information = true;
  data.Run(bad);
  EXPECT_EQ(bad.fits, 10);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Cannot Find solution");
  EXPECT_FALSE(data.Para.IsDimmed());
  EXPECT_EQ(data.var1, MV);  // each attempt failed at the variance step
  // The same data with an honest matrix fit at once.
  Plain good;
  CountedFits fine;
  good.Run(fine);
  EXPECT_EQ(fine.fits, 1);
  EXPECT_TRUE(Messages().empty());
  EXPECT_GT(good.var1, 0);
  ClearMessages();
}

}  // namespace
}  // namespace kovex
