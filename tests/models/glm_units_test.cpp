// The general linear model in any unit of the response: every result of the
// unit-1 analysis scaled by the unit's power, exact fits exact in every unit.
// Expected numbers: glm_units_ref.R (R's aov).
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"
#include "tests/example_requests.h"
#include "tests/unit_sweep_support.h"

namespace kovex {
namespace {

using nlohmann::ordered_json;
using testing::ExpectSameInEveryUnit;
using testing::LoadExample;
using testing::PowerTable;

const PowerTable kGLM = {{"ANOVAtable", {0, 2, 2, 0, 0}},
                         {"regtable", {1, 1, 0, 0}},
                         {"DS", {1}},
                         {"FittedV", {1}},
                         {"Residual", {1}},
                         {"varcomp", {2, 0, 1}}};

const ordered_json kWarp = LoadExample("yGLM.GLMOutput.warpbreaks.json");

// A balanced nested design: 10 batches, 3 casks in each, 2 tests per cask.
ordered_json Pastes() {
  const std::vector<double> strength = {
      62.8, 62.6, 60.1, 62.3, 62.7, 63.1, 60,   61.4, 57.5, 56.9, 61.1, 58.9, 58.7, 57.5, 63.9,
      63.1, 65.4, 63.7, 57.1, 56.4, 56.9, 58.6, 64.7, 64.5, 55.1, 55.1, 54.7, 54.2, 58.8, 57.5,
      63.4, 64.9, 59.3, 58.1, 60.5, 60,   62.5, 62.6, 61,   58.7, 56.9, 57.7, 59.2, 59.4, 65.2,
      66,   64.8, 64.1, 54.8, 54.8, 64,   64,   57.7, 56.8, 58.3, 59.3, 59.2, 59.2, 58.9, 56.6};
  ordered_json r = kWarp;
  r["dy"] = ordered_json::array();
  r["df"] = ordered_json::array();
  for (size_t i = 0; i < strength.size(); ++i) {
    r["dy"].push_back({strength[i]});
    r["df"].push_back({std::string(1, static_cast<char>('A' + i / 6)),
                       std::string(1, static_cast<char>('a' + i / 2 % 3))});
  }
  r["dfn"] = {"batch", "cask"};
  r["model"] = {"batch", "cask(batch)"};
  r["FNANOVA"] = true;
  return r;
}

// warpbreaks with an exactly additive response: a perfect fit of the
// interaction model with 48 error degrees of freedom.
ordered_json Additive() {
  ordered_json r = kWarp;
  for (size_t i = 0; i < r["dy"].size(); ++i) {
    const double wool = r["df"][i][0] == "A" ? 3 : -3;
    const double tension = r["df"][i][1] == "L" ? 10 : r["df"][i][1] == "M" ? 2 : -12;
    r["dy"][i][0] = 30 + wool + tension;
  }
  return r;
}

TEST(GLMUnits, EveryResultScalesWithTheResponse) {
  ordered_json plot = kWarp;
  plot["ResidualPlot"] = true;
  for (const ordered_json& r : {kWarp, plot, Pastes(), Additive()})
    ExpectSameInEveryUnit({"kovex.yGLM", "GLMOutput", r, {"dy"}, kGLM, {{"Residual", 1e-8}}});
}

ordered_json Args(const ordered_json& request) {
  CallOutcome out = CallJson("kovex.yGLM", "GLMOutput", request);
  EXPECT_EQ(out.status, 0) << out.response.dump();
  return out.response["args"];
}

// mtcars: mpg on cyl, am, their interaction and the covariates wt and hp.
ordered_json Cars() {
  const std::vector<double> mpg = {21,   21,   22.8, 21.4, 18.7, 18.1, 14.3, 24.4, 22.8, 19.2, 17.8,
                                   16.4, 17.3, 15.2, 10.4, 10.4, 14.7, 32.4, 30.4, 33.9, 21.5, 15.5,
                                   15.2, 13.3, 19.2, 27.3, 26,   30.4, 15.8, 19.7, 15,   21.4};
  const std::vector<int> cyl = {6, 6, 4, 6, 8, 6, 8, 4, 4, 6, 6, 8, 8, 8, 8, 8,
                                8, 4, 4, 4, 4, 8, 8, 8, 8, 4, 4, 4, 8, 6, 8, 4};
  const std::vector<int> am = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
  const std::vector<double> wt = {2.62,  2.875, 2.32,  3.215, 3.44,  3.46, 3.57,  3.19,
                                  3.15,  3.44,  3.44,  4.07,  3.73,  3.78, 5.25,  5.424,
                                  5.345, 2.2,   1.615, 1.835, 2.465, 3.52, 3.435, 3.84,
                                  3.845, 1.935, 2.14,  1.513, 3.17,  2.77, 3.57,  2.78};
  const std::vector<double> hp = {110, 110, 93,  110, 175, 105, 245, 62,  95,  123, 123,
                                  180, 180, 180, 205, 215, 230, 66,  52,  65,  97,  150,
                                  180, 245, 175, 66,  91,  113, 264, 175, 335, 109};
  ordered_json r = kWarp;
  r["dy"] = r["df"] = r["dc"] = ordered_json::array();
  for (size_t i = 0; i < mpg.size(); ++i) {
    r["dy"].push_back({mpg[i]});
    r["df"].push_back({std::to_string(cyl[i]), std::to_string(am[i])});
    r["dc"].push_back({wt[i], hp[i]});
  }
  r["dyn"] = "mpg";
  r["dfn"] = {"cyl", "am"};
  r["dCn"] = {"wt", "hp"};
  r["model"] = {"cyl", "am", "cyl*am", "wt", "hp"};
  return r;
}

// The response and the covariates moved by 10^k in their own unit and then
// put in units of their own (mixed across the columns): every sum of
// squares, F and p as at unit 1, every coefficient and standard error
// transformed exactly (to 1e-6), the constant moved with the offsets. The
// constant's standard error depends on where the covariates lie and is left
// out. The sums of squares were differences of totals of about n y^2 with a
// floor that grew with them.
TEST(GLMUnits, OffsetsAndMixedUnitsTransformExactly) {
  const ordered_json base = Cars();
  const ordered_json a0 = Args(base);
  const double uc[] = {1e-6, 1e6};  // wt, hp
  const size_t nr = a0["regtable"].size();
  for (double uy : {1.0, 1e-6}) {
    for (int k : {0, 3, 6, 9}) {
      SCOPED_TRACE("unit " + std::to_string(uy) + " offset 1e" + std::to_string(k));
      const double o = k == 0 ? 0 : std::pow(10.0, k);
      ordered_json r = base;
      for (auto& row : r["dy"])
        row[0] = (row[0].get<double>() + o) * uy;
      for (auto& row : r["dc"])
        for (size_t j = 0; j < 2; ++j)
          row[j] = (row[j].get<double>() + o) * uc[j];
      const ordered_json a = Args(r);
      for (size_t i = 0; i < a0["ANOVAtable"].size(); ++i)
        for (size_t c = 0; c < 5; ++c) {
          const double w = a0["ANOVAtable"][i][c].get<double>();
          const double scale = (c == 1 || c == 2) && w != MissingValue ? uy * uy : 1;
          EXPECT_NEAR(a["ANOVAtable"][i][c].get<double>(), w * scale, 1e-6 * std::fabs(w * scale))
              << "ANOVA row " << i << " col " << c;
        }
      double constant = a0["regtable"][0][0].get<double>() + o;
      for (size_t i = 1; i < nr; ++i) {
        const std::string name = a0["Reglabel"][i];
        const size_t cov = name == "wt" ? 0 : name == "hp" ? 1 : 2;
        const double f = cov < 2 ? uy / uc[cov] : uy;
        if (cov < 2) constant -= a0["regtable"][i][0].get<double>() * o;
        for (size_t c = 0; c < 4; ++c) {
          const double w = a0["regtable"][i][c].get<double>() * (c < 2 ? f : 1);
          EXPECT_NEAR(a["regtable"][i][c].get<double>(), w, 1e-6 * std::fabs(w))
              << name << " col " << c;
        }
      }
      EXPECT_NEAR(a["regtable"][0][0].get<double>(), constant * uy,
                  1e-6 * std::fabs(constant * uy));
      EXPECT_NEAR(a["DS"].get<double>(), a0["DS"].get<double>() * uy,
                  1e-6 * a0["DS"].get<double>() * uy);
      EXPECT_NEAR(a["r2"].get<double>(), a0["r2"].get<double>(), 1e-6);
    }
  }
}

// warpbreaks x 1e-6: an error term (R: Error SS 5.74511111111111e-09, Total
// SS 9.23281481481482e-09), where a floor of 1E-8 made the error SS 0, the
// total SS 3.4877e-9 and F, p, S and every SE 1E+99.
TEST(GLMUnits, WarpbreaksMatchesRInEveryUnit) {
  for (double u : {1.0, 1e-6, 1e-12, 1e9}) {
    SCOPED_TRACE(u);
    ordered_json r = kWarp;
    for (auto& row : r["dy"])
      row[0] = row[0].get<double>() * u;
    const ordered_json a = Args(r);
    const ordered_json& t = a["ANOVAtable"];
    const double u2 = u * u;
    const double ss[] = {450.666666666667, 2034.25925925926, 1002.77777777778, 5745.11111111111};
    const double f[] = {3.76528836111863, 8.49804664835802, 4.18906896685103};
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(t[k][1].get<double>(), ss[k] * u2, 1e-11 * ss[k] * u2) << k;
      EXPECT_NEAR(t[k][2].get<double>(), ss[k] * u2, 1e-11 * ss[k] * u2) << k;
      if (k < 3) {
        EXPECT_NEAR(t[k][3].get<double>(), f[k], 1e-11 * f[k]) << k;
      }
    }
    EXPECT_NEAR(t[4][1].get<double>(), 9232.81481481481 * u2, 1e-11 * 9232.8 * u2);
    EXPECT_NEAR(a["DS"].get<double>(), 10.9402840372092 * u, 1e-11 * 10.94 * u);
  }
  // The additive response stays a perfect fit in every unit: error SS 0,
  // no F, no S.
  for (double u : {1e-9, 1.0, 1e9}) {
    ordered_json r = Additive();
    for (auto& row : r["dy"])
      row[0] = row[0].get<double>() * u;
    const ordered_json a = Args(r);
    EXPECT_EQ(a["ANOVAtable"][3][1].get<double>(), 0) << u;
    EXPECT_EQ(a["ANOVAtable"][0][3].get<double>(), MissingValue) << u;
    EXPECT_EQ(a["DS"].get<double>(), MissingValue) << u;
  }
}

}  // namespace
}  // namespace kovex
