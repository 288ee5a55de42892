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
using testing::ExpectSameInEveryUnit;
using testing::LoadExample;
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

// Residuals keep 10 significant digits of the response's largest value: 7
// decimals for cars (largest 120) as before, more for smaller responses.
TEST(RegressionUnits, ResidualDecimalsFollowTheResponse) {
  struct Case {
    std::vector<double> y;
    int decimals;
  };
  const Case cases[] = {{{2, 120, 85}, 7},      {{5, 8, 14}, 8},      {{1, 2, 3, 5}, 9},
                        {{-0.5, 0.2}, 10},      {{1.2e-7, 1e-8}, 16}, {{100, 99.9}, 7},
                        {{0.001, -0.0999}, 11}, {{1e12, 3}, -3},      {{0, 0}, 9}};
  for (const Case& c : cases)
    EXPECT_EQ(RegResidualDecimals(c.y.data(), static_cast<long>(c.y.size())), c.decimals) << c.y[0];
  // A residual of 0.123456789 on a response of largest value 5 keeps every
  // digit (7 decimals made it 0.1234568).
  Array<double> y = Column({5, 1}), fit = Array<double>::Of({4.876543211, 1});
  EXPECT_NEAR(RegResiduals(y, fit)(1), 0.123456789, 1e-15);
}

}  // namespace
}  // namespace kovex
