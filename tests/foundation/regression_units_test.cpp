// The regression in any unit of the response: every result of the unit-1 fit
// scaled by the unit's power, exact fits exact in every unit. Expected numbers
// of the fits: regression_units_ref.R (R's lm, PRESS by hand).
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/yRegression.h"
#include "server/json_bridge.h"
#include "tests/example_requests.h"
#include "tests/foundation/regression_fixture.h"
#include "tests/unit_sweep_support.h"

namespace kovex {
namespace {

using nlohmann::ordered_json;
using testing::Column;
using testing::Design;
using testing::ExpectCarried;
using testing::ExpectSameInEveryUnit;
using testing::LoadExample;
using testing::MovedColumn;
using testing::PowerTable;
using testing::Rounding;
using testing::UnitCase;
using namespace regmain;

// RegMain: DFs, sums of squares and mean squares (squared unit), F and P, S,
// the two R-sq.
const std::vector<double> kMain = {0, 0, 0, 2, 2, 2, 2, 2, 0, 0, 1, 0, 0};
// Residuals are rounded to 10 significant digits of the response's largest
// value: a tie may round the other way in another unit.
const Rounding kRounded = {{"Residual", 1e-8}, {"Resi", 1e-8}};

const ordered_json kCars = LoadExample("yRegression.RegOutput.cars.json");

ordered_json Request(const std::vector<double>& y, const std::vector<std::vector<double>>& x,
                     bool intercept) {
  ordered_json r;
  r["M_Y"] = ordered_json::array();
  for (double v : y)
    r["M_Y"].push_back({v});
  Array<double> d = Design(x, intercept);
  r["M_X"] = ordered_json::array();
  for (long i = 1; i <= d.UBound(1); ++i) {
    ordered_json row = ordered_json::array();
    for (long j = 1; j <= d.UBound(2); ++j)
      row.push_back(d(i, j));
    r["M_X"].push_back(row);
  }
  r["FitIntercept"] = intercept;
  r["CalculateResidual"] = true;
  return r;
}

ordered_json CarsQuadratic() {
  ordered_json r = kCars;
  for (auto& row : r["M_X"])
    row.push_back(row[1].get<double>() * row[1].get<double>());
  return r;
}

TEST(RegressionUnits, EveryResultScalesWithTheResponse) {
  const ordered_json part = Request({1, 2, 3, 5}, {{1, 2, 3, 4}}, true);
  const ordered_json line = Request({5, 8, 11, 14}, {{1, 2, 3, 4}}, true);
  const ordered_json origin = Request({1, 2, 3, 5}, {{1, 2, 3, 4}}, false);
  const PowerTable fit = {{"M_Y", {1}},     {"coef", {1}},     {"SECoef", {1}},
                          {"FittedV", {1}}, {"Residual", {1}}, {"RegMain", kMain}};
  std::vector<UnitCase> cases;
  for (const ordered_json& r : {kCars, CarsQuadratic(), part, line, origin})
    cases.push_back({"kovex.yRegression", "RegOutput", r, {"M_Y"}, fit, kRounded});
  const PowerTable bands = {{"FV", {1}},  {"Resi", {1}}, {"LCL", {1}},
                            {"UCL", {1}}, {"LPL", {1}},  {"UPL", {1}}};
  for (const ordered_json& r : {kCars, line}) {
    ordered_json s = {{"M_Y", r["M_Y"]}, {"M_X", r["M_X"]}, {"CLevel", 0.95}};
    cases.push_back({"kovex.yRegression", "RegSOutput", s, {"M_Y"}, bands, kRounded});
  }
  // The services fed with the unit-1 fit of cars, their inputs scaled.
  CallOutcome cars = CallJson("kovex.yRegression", "RegOutput", kCars);
  ASSERT_EQ(cars.status, 0);
  const ordered_json& a = cars.response["args"];
  ordered_json resi = {
      {"M_Y", kCars["M_Y"]}, {"M_X", kCars["M_X"]}, {"FitIntercept", true}, {"coef", a["coef"]}};
  cases.push_back({"kovex.yRegression",
                   "RegResiOutput",
                   resi,
                   {"M_Y", "coef"},
                   {{"FittedV", {1}}, {"Residual", {1}}},
                   kRounded});
  cases.push_back({"kovex.yRegression",
                   "GetPRESS",
                   {{"Residual", a["Residual"]}, {"M_X", kCars["M_X"]}},
                   {"Residual"},
                   {{"return", {2}}}});
  cases.push_back({"kovex.yRegression",
                   "GetPreRsq",
                   {{"PRESS", 12320.2707976359}, {"SST", a["RegMain"][kSST - 1]}},
                   {{"PRESS", 2}, {"SST", 2}},
                   {}});
  cases.push_back(
      {"kovex.yRegression", "GetDurbinWatson", {{"Residual", a["Residual"]}}, {"Residual"}, {}});
  for (const char* m : {"GetSSSeq", "GetSSAdj"}) {
    ordered_json q = CarsQuadratic();
    q.erase("CalculateResidual");
    cases.push_back({"kovex.yRegression", m, q, {"M_Y"}, {{"SSSeq", {2}}, {"SSAdj", {2}}}});
  }
  ordered_json predict = {{"M_X", kCars["M_X"]},  {"M_X_new", {{1, 0}, {1, 21}, {1, 30}}},
                          {"coef", a["coef"]},    {"dDoFR", 1},
                          {"dDoFT", 49},          {"dMSE", a["RegMain"][kMSE - 1]},
                          {"FitIntercept", true}, {"CLevel", 0.9}};
  cases.push_back({"kovex.yRegression",
                   "GetPredictNew",
                   predict,
                   {{"coef", 1}, {"dMSE", 2}},
                   {{"NewFit", {1}},
                    {"NewSEFit", {1}},
                    {"NewLCL", {1}},
                    {"NewUCL", {1}},
                    {"NewLPL", {1}},
                    {"NewUPL", {1}}}});
  // The design check in the predictors' unit: x3 = x1 + x2 goes in every unit;
  // x3 = x1 - x2 + 1e-6 scatter stays in every unit (a floor of 1E-18 x |sum
  // of x3| dropped it, with x2, in units of 1e-12).
  ordered_json check = {{"M_X", {{1, 0, 1}, {0, 1, 1}, {0.5, 0, 0.5}, {1, 1, 2}, {0.2, 3, 3.2}}},
                        {"M_Xname", {"x1", "x2", "x3"}},
                        {"FitIntercept", false}};
  ordered_json near = check;
  const double scatter[] = {3e-6, -2e-6, 5e-6, -1e-6, 4e-6};
  for (size_t i = 0; i < 5; ++i) {
    ordered_json& row = near["M_X"][i];
    row[2] = row[0].get<double>() - row[1].get<double>() + scatter[i];
  }
  for (const ordered_json& r : {check, near})
    cases.push_back({"kovex.yRegression", "RegressionCheck", r, {"M_X"}, {}});
  for (const UnitCase& c : cases)
    ExpectSameInEveryUnit(c);
  CallOutcome checked = CallJson("kovex.yRegression", "RegressionCheck", check);
  EXPECT_EQ(checked.response["args"]["M_Xname"], (ordered_json{"x1", "x2"}));
  checked = CallJson("kovex.yRegression", "RegressionCheck", near);
  EXPECT_EQ(checked.response["args"]["M_Xname"], (ordered_json{"x1", "x2", "x3"}));
}

struct Fit {
  Array<double> coef, se, t, pv, fitted, resid, main;
};

Fit FitOf(const std::vector<double>& y, double unit, bool intercept = true) {
  std::vector<double> x;
  std::vector<double> scaled;
  for (size_t i = 0; i < y.size(); ++i) {
    x.push_back(static_cast<double>(i + 1));
    scaled.push_back(y[i] * unit);
  }
  Fit f;
  Array<double> Y = Column(scaled), X = Design({x}, intercept);
  yRegression r;
  bool residuals = true;
  r.RegOutput(Y, X, f.coef, f.se, f.t, f.pv, f.fitted, f.resid, f.main, intercept, residuals);
  return f;
}

// The exact line stays a perfect fit, and data that scatter stay a fit with
// an error term, in every unit: SSE 0 and cells 8 to 13 missing against the
// relative rounding floor, where a floor of 1E-8 made cars x 1e-9 (SSE 1.1e-14)
// a perfect fit.
TEST(RegressionUnits, PerfectFitInEveryUnitOrInNone) {
  const std::vector<double> kDist = {2,  10, 4,  22, 16, 10, 18, 26, 34, 17,  28, 14, 20,
                                     24, 28, 26, 34, 34, 46, 26, 36, 60, 80,  20, 26, 54,
                                     32, 40, 32, 40, 50, 42, 56, 76, 84, 36,  46, 68, 32,
                                     48, 52, 56, 64, 66, 54, 70, 92, 93, 120, 85};
  for (double u : {1e-12, 1e-9, 1e-6, 1.0, 1e6, 1e9, 1e12}) {
    SCOPED_TRACE(u);
    Fit line = FitOf({5, 8, 11, 14}, u);
    EXPECT_EQ(line.main(kSSE), 0);
    EXPECT_NEAR(line.main(kSST), 45 * u * u, 1e-12 * 45 * u * u);
    for (long k = kMSE; k <= kRSqAdj; ++k)
      EXPECT_EQ(line.main(k), MissingValue) << k;
    EXPECT_EQ(line.se(2), MissingValue);
    EXPECT_EQ(line.resid, Array<double>::Of({0, 0, 0, 0}));
    // A constant response: SSR and SST 0 as well.
    Fit flat = FitOf({7, 7, 7, 7, 7}, u);
    EXPECT_EQ(flat.main(kSSR), 0);
    EXPECT_EQ(flat.main(kSST), 0);
    // The far-from-zero response keeps its scatter (SSE/y'y about 5e-19).
    std::vector<double> far;
    for (int i = 1; i <= 20; ++i)
      far.push_back(1e6 + 1e-3 * i + 1e-3 * std::sin(i));
    Fit f = FitOf(far, u);
    EXPECT_NEAR(f.main(kSSE), 1.01551373337275e-05 * u * u, 1e-6 * 1.01551373337275e-05 * u * u);
    // cars: an error term in every unit (R: SSE 11353.5210510949, S 15.3795867488199).
    std::vector<double> speed = {4,  4,  7,  7,  8,  9,  10, 10, 10, 11, 11, 12, 12, 12, 12, 13, 13,
                                 13, 13, 14, 14, 14, 14, 15, 15, 15, 16, 16, 17, 17, 17, 18, 18, 18,
                                 18, 19, 19, 19, 20, 20, 20, 20, 20, 22, 23, 24, 24, 24, 24, 25};
    std::vector<double> dist;
    for (double d : kDist)
      dist.push_back(d * u);
    Array<double> Y = Column(dist), X = Design({speed}, true);
    Fit c;
    yRegression r;
    bool residuals = true;
    r.RegOutput(Y, X, c.coef, c.se, c.t, c.pv, c.fitted, c.resid, c.main, true, residuals);
    EXPECT_NEAR(c.main(kSSE), 11353.5210510949 * u * u, 1e-11 * 11353.52 * u * u);
    EXPECT_NEAR(c.main(kS), 15.3795867488199 * u, 1e-11 * 15.38 * u);
    EXPECT_NEAR(c.se(2), 0.415512776657122 * u, 1e-11 * u);
    EXPECT_NEAR(c.pv(2), 1.48983649629509e-12, 1e-20);
    // The first residual keeps its digits (3.849459854, where 7 decimals in the
    // unit of x 1e-6 gave 3.8e-06 and x 1e-9 gave 0).
    EXPECT_NEAR(c.resid(1), 3.84945985401475 * u, 1e-7 * u);
  }
}

// Residuals keep 7 decimals, and more where the response's spread (its
// largest distance from its mean) is below 10, so they keep 9 significant
// digits of the spread in any unit or offset.
TEST(RegressionUnits, ResidualDecimalsFollowTheResponse) {
  struct Case {
    std::vector<double> y;
    int decimals;
  };
  // Before, 10 significant digits of the largest value: 7, 8, 9, 10, 16, 7,
  // 11, -3, 9 and, for cars + 1e10, -1 (residuals 0.0 and 10.0).
  const Case cases[] = {{{2, 120, 85}, 7},      {{5, 8, 14}, 8},      {{1, 2, 3, 5}, 8},
                        {{-0.5, 0.2}, 9},       {{1.2e-7, 1e-8}, 16}, {{100, 99.9}, 10},
                        {{0.001, -0.0999}, 10}, {{1e12, 3}, 7},       {{0, 0}, 7},
                        {{1e10 + 2, 1e10 + 120}, 7}};
  for (const Case& c : cases)
    EXPECT_EQ(RegResidualDecimals(c.y.data(), static_cast<long>(c.y.size())), c.decimals) << c.y[0];
  // A residual of 0.123456789 on a response of spread 12 is stored with 7
  // decimals, on one of spread 2 with 8 (was 0.123456789 with 9 for both:
  // 10 significant digits of the largest value, 25 and 5).
  Array<double> y = Column({25, 1}), fit = Array<double>::Of({24.876543211, 1});
  EXPECT_NEAR(RegResiduals(y, fit)(1), 0.1234568, 1e-15);
  y = Column({5, 1});
  fit = Array<double>::Of({4.876543211, 1});
  EXPECT_NEAR(RegResiduals(y, fit)(1), 0.12345679, 1e-15);
}

// Every predictor and the response moved to another origin (+ 10^k, k up to
// 9), and predictors in units of different orders: the coefficients are the
// unit-1 ones carried exactly, and SE, t and p of the predictors, the sums of
// squares, F, P, S, R-sq and the residuals those of unit 1, to 1e-6. An exact
// line stays exact. (Reference: regression_units_ref.R prints lm's fits of
// cars + 1e9 and of the mixed units; the normal equations gave a slope of
// 0.164 at + 1e9.)
TEST(RegressionUnits, OffsetsAndMixedUnitsCarryEveryResult) {
  struct Move {
    double unit, offset;
  };
  const ordered_json part = Request({1, 2, 3, 5}, {{1, 2, 3, 4}}, true);
  const ordered_json line = Request({5, 8, 11, 14}, {{1, 2, 3, 4}}, true);
  for (const ordered_json& base : {kCars, CarsQuadratic(), part, line}) {
    const long p = static_cast<long>(base["M_X"][0].size());
    CallOutcome one = CallJson("kovex.yRegression", "RegOutput", base);
    ASSERT_EQ(one.status, 0);
    const ordered_json& a = one.response["args"];
    std::vector<std::pair<std::vector<Move>, Move>> moves;
    for (int k : {1, 3, 6, 8, 9}) {
      const double o = std::pow(10.0, k);
      moves.push_back({std::vector<Move>(static_cast<size_t>(p), {1, o}), {1, o}});
      // Mixed units: 1e-6 and 1e6 by turns, each column moved in its unit.
      // (Up to 10^6: beyond, a speed x 1e-6 + 10^8 x 1e-6 keeps fewer than
      // 9 digits of its spread, and p-values near 1e-12 move by more than
      // 1e-6 of themselves with the data.)
      if (k > 6) continue;
      std::vector<Move> mixed;
      for (long j = 0; j < p; ++j)
        mixed.push_back({j % 2 ? 1e-6 : 1e6, o * (j % 2 ? 1e-6 : 1e6)});
      moves.push_back({mixed, {1e-3, o * 1e-3}});
    }
    for (const auto& [xm, ym] : moves) {
      ordered_json r = base;
      for (long j = 2; j <= p; ++j)
        r["M_X"] = MovedColumn(r["M_X"], static_cast<size_t>(j), xm[static_cast<size_t>(j - 1)].unit,
                               xm[static_cast<size_t>(j - 1)].offset);
      r["M_Y"] = MovedColumn(r["M_Y"], 1, ym.unit, ym.offset);
      CallOutcome out = CallJson("kovex.yRegression", "RegOutput", r);
      const std::string what = "offset " + std::to_string(ym.offset) + " unit " +
                               std::to_string(xm.back().unit);
      ASSERT_EQ(out.status, 0) << what << out.response.dump();
      const ordered_json& g = out.response["args"];
      const double uy = ym.unit;
      double b1 = uy * a["coef"][0].get<double>() + ym.offset, scale = std::fabs(b1);
      for (long j = 2; j <= p; ++j) {
        const Move& m = xm[static_cast<size_t>(j - 1)];
        const double bj = uy * a["coef"][j - 1].get<double>() / m.unit;
        ExpectCarried(g["coef"][j - 1], bj, 1e-6, 0, what + " coef");
        const double se = a["SECoef"][j - 1].get<double>();
        ExpectCarried(g["SECoef"][j - 1], se == MissingValue ? se : uy * se / m.unit, 1e-6, 0,
                      what + " SE");
        ExpectCarried(g["tStat"][j - 1], a["tStat"][j - 1], 1e-6, 0, what + " t");
        ExpectCarried(g["PV"][j - 1], a["PV"][j - 1], 1e-6, 0, what + " p");
        b1 -= bj * m.offset;
        scale += std::fabs(bj * m.offset);
      }
      ExpectCarried(g["coef"][0], b1, 1e-6, 1e-9 * scale, what + " intercept");
      const int power[13] = {0, 0, 0, 2, 2, 2, 2, 2, 0, 0, 1, 0, 0};
      for (int c = 0; c < 13; ++c) {
        const double want = a["RegMain"][c].get<double>();
        ExpectCarried(g["RegMain"][c], want == MissingValue ? want : want * std::pow(uy, power[c]),
                      1e-6, 0, what + " RegMain " + std::to_string(c + 1));
      }
      double top = 0;
      for (const auto& e : a["Residual"])
        top = std::max(top, std::fabs(e.get<double>()) * uy);
      for (size_t i = 0; i < a["Residual"].size(); ++i) {
        ExpectCarried(g["Residual"][i], uy * a["Residual"][i].get<double>(), 1e-6, top,
                      what + " residual");
        EXPECT_NEAR(g["FittedV"][i].get<double>() - ym.offset, uy * a["FittedV"][i].get<double>(),
                    1e-6 * uy * 120 + 2e-16 * ym.offset)
            << what;
      }
    }
  }
}

// The linearity of a gage study with parts and readings moved together: the
// slope, its SE and p, S and R-sq are those at the parts' own values, the
// intercept moves by slope x offset.
TEST(RegressionUnits, GageLinearityAtAnyOrigin) {
  const ordered_json base = LoadExample("yGageLB.GageLBOutput.linearity.json");
  CallOutcome one = CallJson("kovex.yGageLB", "GageLBOutput", base);
  ASSERT_EQ(one.status, 0);
  const ordered_json& a = one.response["args"]["Linearity"];
  for (int k : {3, 6, 8, 9}) {
    const double o = std::pow(10.0, k);
    ordered_json r = base;
    for (auto& v : r["dy"])
      v = v.get<double>() + o;
    for (auto& v : r["dstd"])
      v = v.get<double>() + o;
    CallOutcome out = CallJson("kovex.yGageLB", "GageLBOutput", r);
    ASSERT_EQ(out.status, 0) << k;
    const ordered_json& g = out.response["args"]["Linearity"];
    const double slope = a[1].get<double>();
    ExpectCarried(g[0], a[0].get<double>() - slope * o, 1e-6, 1e-9 * std::fabs(slope * o),
                  "intercept at " + std::to_string(k));
    // At + 1e9 a reading keeps 7 digits of its bias: the p-value of the slope
    // (1.5e-31) moves by 1.3e-6 of itself with the data, and is left out.
    for (int c : {1, 3, 5, 6, 7, 8, 9})
      if (k < 9 || c != 5)
        ExpectCarried(g[c], a[c], 1e-6, 0,
                      "cell " + std::to_string(c + 1) + " at " + std::to_string(k));
  }
  EXPECT_NEAR(a[1].get<double>(), -0.131125, 1e-12);  // lm: -0.131125000000000
}

}  // namespace
}  // namespace kovex
