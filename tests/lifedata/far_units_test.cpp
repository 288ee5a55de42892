// Life-data analyses at the edges of their arithmetic, through the command:
// a unit far out in a tail (its Cox-Snell residual), survival tables at times
// hundreds of scales from the location or at a location beyond exp's range,
// a fit without a least-squares start in large units, a fit started exactly
// at its minimum, and standard errors of predictors in units 1e-6 and 1e6
// (1e-9 and 1e9) that are correlated. References: far_units_ref.R (survreg,
// closed forms).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
constexpr double MV = MissingValue;

json Ldr(const std::string& dist, const std::vector<double>& SA, const std::vector<double>& EA,
         const json& XA, const json& labels) {
  return {{"SA", SA},
          {"EA", EA},
          {"FA", std::vector<double>(SA.size(), 1)},
          {"XA", XA},
          {"XALabel", labels},
          {"CLevel", 0.95},
          {"Distribution", dist},
          {"pMtd", "Median rank"},
          {"estimate", "Maximum likelihood"},
          {"hold", {MV, MV}}};
}

// 20 exact units on x = 0..3 and one unit failed before 26 at x = 0, some 14
// scales above its location.
json FarUnitRequest(const std::string& dist) {
  std::vector<double> SA, EA;
  json XA = json::array();
  for (int i = 0; i < 20; ++i) {
    double t = 10 + 2 * (i % 4) + ((i * 7) % 5 - 2) * 0.8;
    SA.push_back(t);
    EA.push_back(t);
    XA.push_back({1, 1, i % 4});
  }
  SA.push_back(MV);
  EA.push_back(26);
  XA.push_back({1, 1, 0});
  return Ldr(dist, SA, EA, XA, {"Weight", "Intercept", "x"});
}

CallOutcome Call(const char* member, const json& request) {
  CallOutcome o = CallJson("kovex.yReliability", member, request);
  EXPECT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
  return o;
}

// The fit is right, and the Cox-Snell set is analysed (before, the unit's
// 1 - F evaluated to 0 and the analysis ended in "Cannot Find solution"),
// the unit left-censored at its residual. The Cox-Snell means were the
// residuals' mean, the unit an exact row there: 5.888255262565262 (Normal),
// 2.0347030600558735 (Logistic), 196773.41639697607 (Smallest Extreme Value).
TEST(FarUnits, CoxSnellResidualOfAUnitFarOut) {
  struct Case {
    const char* dist;
    double scale, b0, b1, cs_mean;
  };
  const Case cases[] = {
      {"Normal", 1.1313708498984762, 10, 2.0000000000000004, 1.0040162154232859},
      {"Logistic", 0.69163662745613408, 9.9999999999720579, 2.0000000000119758,
       0.97976147228009214},
      {"Smallest Extreme Value", 1.0133225777893999, 10.562713736904836, 2.0000000000000009,
       0.99999999999999989},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dist);
    CallOutcome o = Call("LDROutput", FarUnitRequest(c.dist));
    const json& a = o.response["args"];
    EXPECT_EQ(o.response["messages"], json::array());
    ASSERT_TRUE(a["CSResitable"].is_array());
    EXPECT_NEAR(a["regtable"][0][0].get<double>(), c.scale, 1e-6 * c.scale);
    EXPECT_NEAR(a["regtable"][1][0].get<double>(), c.b0, 1e-6 * c.scale);
    EXPECT_NEAR(a["regtable"][2][0].get<double>(), c.b1, 1e-6 * c.scale);
    // The residuals are those of the fit, which is within 1e-7 of survreg's.
    EXPECT_NEAR(a["CSResitable"][0].get<double>(), c.cs_mean, 1e-5 * c.cs_mean);
    EXPECT_TRUE(a["SResitable"].is_array());
  }
}

// Survival tables: S from the log tails at the standardised value, so that a
// time far below the location gives 1 and one far above 0 (before: an
// overflow, "Cannot Find solution" and cells of 0).
TEST(FarUnits, SurvivalTablesFarFromTheLocation) {
  const double far_below = 1, far_above = 0;
  {
    SCOPED_TRACE("LDROutput Logistic, times 900 scales from the location");
    json r = FarUnitRequest("Logistic");
    r["EA"][20] = r["SA"][20] = 13;  // no far unit here: an exact row
    r["times"] = {-600, 12, 700};
    r["XAnew"] = {{0}, {1}};
    CallOutcome o = Call("LDROutput", r);
    const json& a = o.response["args"];
    EXPECT_EQ(o.response["messages"], json::array());
    const double s = a["regtable"][0][0], b0 = a["regtable"][1][0], b1 = a["regtable"][2][0];
    for (int i = 0; i < 2; ++i) {
      const json& below = a["timestable"][i * 3];
      const json& mid = a["timestable"][i * 3 + 1];
      const json& above = a["timestable"][i * 3 + 2];
      for (int c = 2; c <= 4; ++c) {
        EXPECT_EQ(below[c], far_below) << i << " " << c;
        EXPECT_EQ(above[c].get<double>() < 1e-250, true) << i << " " << c;
      }
      EXPECT_EQ(above[2], far_above);
      EXPECT_NEAR(mid[2].get<double>(), 1 / (1 + std::exp((12 - b0 - b1 * i) / s)), 1e-15);
      EXPECT_LT(mid[3].get<double>(), mid[2].get<double>());
      EXPECT_GT(mid[4].get<double>(), mid[2].get<double>());
    }
  }
  {
    SCOPED_TRACE("LDROutput Weibull, a location of ~1003 at a new row x = 0");
    std::vector<double> SA;
    json XA = json::array();
    for (int i = 0; i < 20; ++i) {
      double x = 1e6 + 1000 * (i % 4);
      SA.push_back(std::exp(3 - 0.001 * (x - 1e6) + ((i * 7) % 5 - 2) * 0.2));
      XA.push_back({1, 1, x});
    }
    json r = Ldr("Weibull", SA, SA, XA, {"Weight", "Intercept", "x"});
    r["times"] = {1, 20};
    r["XAnew"] = {{1e6}, {0}};
    CallOutcome o = Call("LDROutput", r);
    const json& a = o.response["args"];
    EXPECT_EQ(o.response["messages"], json::array());
    EXPECT_GT(a["regtable"][1][0].get<double>(), 1000);
    const double beta = a["regtable"][0][0],
                 mu = a["regtable"][1][0].get<double>() + a["regtable"][2][0].get<double>() * 1e6;
    EXPECT_NEAR(a["timestable"][1][2].get<double>(),
                std::exp(-std::exp(beta * (std::log(20.0) - mu))), 1e-12);
    for (int row = 2; row <= 3; ++row)
      for (int c = 2; c <= 4; ++c)
        EXPECT_EQ(a["timestable"][row][c], 1) << row << " " << c;
  }
  {
    SCOPED_TRACE("ALTOutput Logistic, times 2000 scales from the location");
    std::vector<double> SA, AA;
    for (int i = 0; i < 20; ++i) {
      double s = i < 7 ? 100 : i < 14 ? 150 : 200;
      AA.push_back(s);
      SA.push_back(50 - 0.1 * s + ((i * 7) % 5 - 2));
    }
    json r = {{"SA", SA},
              {"EA", SA},
              {"FA", std::vector<double>(20, 1)},
              {"AA", AA},
              {"CLevel", 0.95},
              {"dist", "Logistic"},
              {"pMtd", "Median rank"},
              {"estimate", "Maximum likelihood"},
              {"accf", "Linear"},
              {"Percent", {10, 50}},
              {"relpercent", {50}},
              {"predictT", {100}},
              {"times", {-2000, 2000}},
              {"hold", {MV, MV, MV}}};
    CallOutcome o = Call("ALTOutput", r);
    const json& a = o.response["args"];
    EXPECT_EQ(o.response["messages"], json::array());
    for (int c = 2; c <= 4; ++c) {
      EXPECT_EQ(a["timestable"][0][c], far_below) << c;
      EXPECT_EQ(a["timestable"][1][c], far_above) << c;
    }
  }
  {
    SCOPED_TRACE("ParaAnalysis Logistic, times 1400 scales below the location");
    json r = {{"SA0", {8, 9, 10, 11, 12, 13, 14, 15}},
              {"EA0", {8, 9, 10, 11, 12, 13, 14, 15}},
              {"FA0", std::vector<double>(8, 1)},
              {"dist", "Logistic"},
              {"pMtd", "Median rank"},
              {"estimate", "Maximum likelihood"},
              {"times", {-2000, 11.5}},
              {"BCalTimes", true},
              {"CLevel", 0.95},
              {"hold", {MV, MV}}};
    CallOutcome o = Call("ParaAnalysis", r);
    const json& a = o.response["args"];
    EXPECT_EQ(o.response["messages"], json::array());
    // The fitted form's exp overflowed here and left the cell at 1E+99.
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(a["SurvTable"][0][c], far_below) << c;
    EXPECT_NEAR(a["SurvTable"][1][1].get<double>(), 0.5, 1e-8);
  }
}

// One failure at 3000 h and three units running at 4000, 5000 and 6000 h:
// least squares gives no start and the start of 2 lies hundreds of scales
// away in hours (every attempt overflowed: "Cannot Find solution"); the
// location families start again from the rows' centre and spread.
TEST(FarUnits, OneFailureInAnyUnit) {
  struct Case {
    const char* dist;
    double location, scale;
  };
  const Case cases[] = {
      {"Smallest Extreme Value", 7659.301763749625, 2067.7401365606906},
      {"Normal", 6950.7710148684746, 2973.2298808275482},
      {"Logistic", 6921.2130182431192, 1802.1072067218536},
  };
  for (const Case& c : cases) {
    for (double unit : {1e-9, 1e-3, 1.0, 1e6}) {  // hours per unit of the data
      SCOPED_TRACE(std::string(c.dist) + " in units of " + std::to_string(unit) + " h");
      std::vector<double> t;
      for (double h : {3000, 4000, 5000, 6000})
        t.push_back(h / unit);
      json r = {{"SA0", t},        {"EA0", {t[0], MV, MV, MV}}, {"FA0", {1, 1, 1, 1}},
                {"dist", c.dist},  {"pMtd", "Median rank"},     {"estimate", "Maximum likelihood"},
                {"hold", {MV, MV}}};
      CallOutcome o = Call("ParaAnalysis", r);
      EXPECT_EQ(o.response["messages"], json::array());
      const json& P = o.response["args"]["P"];
      EXPECT_NEAR(P[0].get<double>() * unit, c.location, 1e-5 * c.scale);
      EXPECT_NEAR(P[1].get<double>() * unit, c.scale, 1e-5 * c.scale);
    }
  }
  // A stress level of the same kind in ALTOutput: its separate fit (idvl) and
  // the model fit, in units of 1 h and 1000 h.
  for (double unit : {1.0, 1e-3}) {
    SCOPED_TRACE(unit);
    std::vector<double> SA = {3000, 4000, 5000, 6000, 1500, 1800, 2100,
                              2500, 2600, 700,  800,  1000, 1100, 1300};
    std::vector<double> EA = SA, AA;
    for (int i = 1; i <= 3; ++i)
      EA[static_cast<size_t>(i)] = MV;
    for (size_t i = 0; i < SA.size(); ++i) {
      AA.push_back(i < 4 ? 100 : i < 9 ? 150 : 200);
      SA[i] /= unit;
      if (EA[i] != MV) EA[i] /= unit;
    }
    json r = {{"SA", SA},
              {"EA", EA},
              {"FA", std::vector<double>(SA.size(), 1)},
              {"AA", AA},
              {"CLevel", 0.95},
              {"dist", "Smallest Extreme Value"},
              {"pMtd", "Median rank"},
              {"estimate", "Maximum likelihood"},
              {"accf", "Linear"},
              {"Percent", {50}},
              {"relpercent", {50}},
              {"predictT", {100}},
              {"times", {1000}},
              {"hold", {MV, MV, MV}}};
    CallOutcome o = Call("ALTOutput", r);
    EXPECT_EQ(o.response["messages"], json::array());
    const json& idvl = o.response["args"]["idvl"];
    EXPECT_NEAR(idvl[0][1].get<double>() * unit, 7659.301763749625, 1e-2);
    EXPECT_NEAR(idvl[0][2].get<double>() * unit, 2067.7401365606906, 1e-2);
    EXPECT_TRUE(o.response["args"]["regtable"].is_array());
  }
}

// Para_ML started where its differenced gradient is exactly 0: a minimum is
// returned as the fit, with no iteration (before: the first step 1/|g|
// failed with 11); a flat objective or nothing free keeps 11.
TEST(FarUnits, FitStartedAtItsMinimum) {
  struct Case {
    std::vector<double> t, w;
    double start;
    std::vector<double> hold;
    int error;
  };
  const Case cases[] = {
      {{10, 20, 30, 40}, {1, 1, 1, 1}, 25, {MV}, 0},  // the closed-form mean
      {{38.02, 20, 56.04}, {1, 1, 1}, 38.02, {MV}, 0},
      {{10, 20, 30, 40}, {0, 0, 0, 0}, 25, {MV}, 11},  // all weights 0: flat
      {{10, 20, 30, 40}, {1, 1, 1, 1}, 25, {25}, 11},  // nothing free
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start + c.w[0] + c.hold[0]);
    json r = {{"SA", c.t},      {"EA", c.t},     {"FA", c.w}, {"dist", "Exponential"},
              {"P", {c.start}}, {"hold", c.hold}};
    CallOutcome o = CallJson("kovex.yReliability", "Para_ML", r);
    if (c.error) {
      EXPECT_EQ(o.response["error"]["number"], c.error);
      continue;
    }
    ASSERT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
    const json& a = o.response["args"];
    const double n = static_cast<double>(c.t.size()), theta = c.start;
    EXPECT_EQ(a["P"][0], c.start);
    EXPECT_EQ(a["MLO"][1], 0);  // no iteration
    EXPECT_NEAR(a["MLO"][0].get<double>(), -n * std::log(theta) - n, 1e-12 * n);
    EXPECT_NEAR(a["FM"][0][0].get<double>(), n / (theta * theta), 1e-6 * n / (theta * theta));
  }
}

// Predictors in units 1e-6 and 1e6 (sets 1-3) and 1e-9 and 1e9 (4-6) with
// correlations 0.9, 0.99995 and 0.9999999: estimates and standard errors
// against survreg on orthonormalised predictors (before: standard errors up
// to 100 % off, and a start regression that failed with 11).
TEST(FarUnits, StandardErrorsOfPredictorsInVeryDifferentUnits) {
  std::map<int, std::vector<std::vector<double>>> sets;  // time, event, x1, x2
  for (const std::vector<double>& row : testing::ReadCsvRows("scaled_predictors.csv"))
    sets[static_cast<int>(row[0])].push_back({row[1], row[2], row[3], row[4]});
  ASSERT_EQ(sets.size(), 6u);
  struct Case {
    int set;
    const char* dist;
    double p[4], se[4];  // scale, b0, b1, b2 and their standard errors
  };
  // clang-format off
  const Case cases[] = {
      {1, "Normal", {0.49045304980180449, 1.6223688634710582, 236252.3687903471, 2.5420187849257652e-07}, {0.057728635918326394, 0.7198917764772883, 184990.96362766324, 1.8923996650172379e-07}},
      {2, "Logistic", {0.30621924847017701, 4.2602580114280713, -455660.1270823658, 8.9915415516324086e-07}, {0.040420086056843413, 38.032942436848003, 9511520.9434619062, 9.5066137489084022e-06}},
      {2, "Smallest Extreme Value", {0.45988585675929555, -12.572573760267508, 3799857.4080434288, -3.395641227471203e-06}, {0.054453081153470043, 38.710557855856813, 9675661.4095252473, 9.6826936160235579e-06}},
      {3, "Normal", {0.48211679193384005, 379.1831405333283, -94199115.340781733, 9.4572498675735703e-05}, {0.054445697470257404, 706.77892597147672, 176701735.41880685, 0.00017668948945570402}},
      {4, "Logistic", {0.25285178551609166, 0.45809062205703965, 558617489.39310443, 9.4601232638385558e-11}, {0.034500118395717747, 0.57529959614780957, 147763334.24737626, 1.4071256299840048e-10}},
      {5, "Smallest Extreme Value", {0.43673326780552396, 1.8241597735845549, 209108887.97053039, 2.1512561678581503e-10}, {0.050088221002043257, 30.718013134786347, 7676105874.4450254, 7.6824964148197215e-09}},
      {6, "Normal", {0.56741006515986214, 1075.8270925240924, -268330757001.31, 2.6879613182449945e-07}, {0.066031382585952272, 736.74796696724138, 184190413047.86163, 1.8419928123576528e-07}},
      {6, "Smallest Extreme Value", {0.53253761048110171, 1182.5528340810538, -294937119071.76123, 2.9543191099301901e-07}, {0.060802730366462214, 776.52212019069646, 194129590178.01276, 1.9416027634263066e-07}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.set) + " " + c.dist);
    std::vector<double> SA, EA;
    json XA = json::array();
    for (const auto& row : sets[c.set]) {
      SA.push_back(row[0]);
      EA.push_back(row[1] == 1 ? row[0] : MV);
      XA.push_back({1, 1, row[2], row[3]});
    }
    CallOutcome o = Call("LDROutput", Ldr(c.dist, SA, EA, XA, {"W", "I", "x1", "x2"}));
    const json& t = o.response["args"]["regtable"];
    ASSERT_TRUE(t.is_array()) << o.response["messages"];
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      // Estimates within 1e-6 of their standard error (the scale: of itself).
      EXPECT_NEAR(t[k][0].get<double>(), c.p[k], 1e-6 * (k == 0 ? c.p[0] : c.se[k]));
      EXPECT_NEAR(t[k][1].get<double>(), c.se[k], 1e-5 * c.se[k]);
    }
  }
}

}  // namespace
}  // namespace kovex
