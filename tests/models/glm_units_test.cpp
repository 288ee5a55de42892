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
