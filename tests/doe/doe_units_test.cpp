// The design analysis in any unit of the response: every result of the unit-1
// analysis scaled by the unit's power, exact fits exact in every unit; PRESS
// from the residuals as computed. Expected numbers: doe_units_ref.R (R's lm,
// PRESS by hand).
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

const PowerTable kAnalysis = {{"CeffectO", {1}},
                              {"CcoefO", {1}},
                              {"CSECoefO", {1}},
                              {"SeqSSO", {2}},
                              {"AdjSSO", {2}},
                              {"UcoefO", {1}},
                              {"DOEothers", {1, 0, 0, 2, 0}},
                              {"fyfitO", {1}},
                              {"fresidualO", {1}}};

// A 2^3 in two blocks (ABC confounded with blocks) with two centre points per
// block; y the twelve responses in run order (corners in standard order, then
// the centre points of block 1 and of block 2). full: every term up to ABC
// (ABC then goes with the blocks) and no blocks.
ordered_json Blocked(const std::vector<double>& y, bool full = false) {
  ordered_json r;
  const char* level[] = {"-1", "1"};
  for (int i = 0; i < 12; ++i) {
    r["dy"].push_back({y[static_cast<size_t>(i)]});
    ordered_json row = ordered_json::array();
    int sign = 1;
    for (int j = 0; j < 3; ++j) {
      const int bit = i >> j & 1;
      row.push_back(i < 8 ? level[bit] : "0");
      sign *= bit ? 1 : -1;
    }
    r["dx"].push_back(row);
    r["dc"].push_back(i < 8 ? 1 : 0);
    r["db"].push_back(i < 8 ? (sign < 0 ? 1 : 2) : (i < 10 ? 1 : 2));
  }
  r["TSel"] = full ? ordered_json{"A", "B", "C", "AB", "AC", "BC", "ABC"}
                   : ordered_json{"A", "B", "C", "AB", "AC", "BC"};
  r["FName"] = {"A", "B", "C"};
  r["FType"] = {"Numeric", "Numeric", "Numeric"};
  r["FLow"] = {"-1", "-1", "-1"};
  r["FHigh"] = {"1", "1", "1"};
  r["DesignType"] = 1;
  r["Factor"] = 3;
  r["Design"] = 2;
  r["Center"] = 2;
  r["Replicate"] = 1;
  r["Block"] = full ? 1 : 2;
  r["AnalyseBlock"] = !full;
  r["AnalyseCenter"] = true;
  return r;
}

const std::vector<double> kY = {55.2, 63.9, 58.1, 66.4, 57.0, 65.3,
                                59.8, 68.0, 61.1, 61.3, 61.4, 61.6};

void ExpectCells(const ordered_json& got, const std::vector<double>& want, double tol,
                 const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t k = 0; k < want.size(); ++k)
    EXPECT_NEAR(got[k].get<double>(), want[k], tol * std::fabs(want[k])) << what << " " << k;
}

ordered_json Args(const ordered_json& request) {
  CallOutcome out = CallJson("kovex.yDOEAnalyse", "DOEAnaOutput", request);
  EXPECT_EQ(out.status, 0) << out.response.dump();
  return out.response["args"];
}

TEST(DOEAnalysisUnits, EveryResultScalesWithTheResponse) {
  ordered_json filtration = LoadExample("yDOEAnalyse.DOEAnaOutput.filtration.json");
  ordered_json saturated = filtration;
  saturated["TSel"] = {"A",  "B",  "C",   "D",   "AB",  "AC",  "AD",  "BC",
                       "BD", "CD", "ABC", "ABD", "ACD", "BCD", "ABCD"};
  ordered_json residuals = Blocked(kY);
  residuals["OutputType"] = "Residual";
  // An exact additive response: a perfect fit with error degrees of freedom.
  std::vector<double> exact;
  for (int i = 0; i < 12; ++i)
    exact.push_back(i < 8 ? 60 + 4 * ((i & 1) ? 1 : -1) + 1.5 * ((i & 2) ? 1 : -1) : 61);
  for (const ordered_json& r :
       {filtration, saturated, Blocked(kY), residuals, Blocked(exact), Blocked(kY, true)})
    ExpectSameInEveryUnit(
        {"kovex.yDOEAnalyse", "DOEAnaOutput", r, {"dy"}, kAnalysis, {{"fresidualO", 1e-8}}});
  // The exact response is a perfect fit (in every unit, by the sweep): error
  // SS 0, no F, and S, R-Sq, PRESS and R-Sq(pred) missing.
  const ordered_json e = Args(Blocked(exact));
  EXPECT_EQ(e["SeqSSO"][4].get<double>(), 0);
  for (const auto& f : e["SSFstatO"])
    EXPECT_EQ(f.get<double>(), MissingValue);
  for (const auto& v : e["DOEothers"])
    EXPECT_EQ(v.get<double>(), MissingValue);
  // The effects chart of a saturated fit: effects and the line in the unit.
  ordered_json chart = LoadExample("yDOEAnalyse.DOEAnaEPOutput.filtration.json");
  chart["DoFR"] = 0;
  ExpectSameInEveryUnit(
      {"kovex.yDOEAnalyse", "DOEAnaEPOutput", chart, {"Ceffect"}, {{"EP_Y", {1}}, {"EPL_X", {1}}}});
}

// The case, x 3e-4 (responses about 0.018, residual SD 4.7e-5): an
// error term, where a floor of 1E-8 made the Residual Error SS 0 and every SE,
// t, p, F, S and R-sq 1E+99.
TEST(DOEAnalysisUnits, BlockedDesignWithCentrePointsMatchesR) {
  for (double u : {1.0, 3e-4, 1e-9}) {
    SCOPED_TRACE(u);
    std::vector<double> y;
    for (double v : kY)
      y.push_back(v * u);
    const ordered_json a = Args(Blocked(y));
    EXPECT_EQ(a["SourcesO"], (ordered_json{"Blocks", "Main Effects", "2-Way Interactions",
                                           "Curvature", "Residual Error", "Total"}));
    ExpectCells(a["DoFO"], {1, 3, 3, 1, 3, 11}, 0, "DoF");
    const double u2 = u * u;
    ExpectCells(a["SeqSSO"],
                {0.0675 * u2, 160.41375 * u2, 0.06375 * u2, 0.350416666666679 * u2, 0.07375 * u2,
                 160.969166666666 * u2},
                1e-11, "SeqSS");
    ExpectCells(a["AdjSSO"],
                {0.0675 * u2, 160.41375 * u2, 0.06375 * u2, 0.350416666666679 * u2, 0.07375 * u2},
                1e-11, "AdjSS");
    // Coefficients in model order; the constant is the corners' mean.
    ExpectCells(a["CcoefO"],
                {61.7125 * u, -0.075 * u, 4.1875 * u, 1.3625 * u, 0.8125 * u, -0.0625 * u,
                 -0.0625 * u, 0.0125 * u, -0.3625 * u},
                1e-11, "coef");
    EXPECT_NEAR(a["CSECoefO"][2].get<double>(), 0.0554338945652099 * u, 1e-12 * u);
    // S, R-sq, R-sq(adj), PRESS and R-Sq(pred) (PRESS by hand from R's residuals).
    ExpectCells(a["DOEothers"],
                {0.15679073101856 * u, 0.999541837722545, 0.998320071649333, 6.6206250000007 * u2,
                 0.958870228770516},
                1e-11, "DOEothers");
    for (const auto& f : a["SSFstatO"])
      EXPECT_NE(f.get<double>(), MissingValue);
  }
}

// The response moved by 10^k (in its own unit, then put in another) and the
// factors set in SI units: every coded result, sum of squares, F and p as at
// unit 1 (the constant moved with the offset), and the uncoded coefficients
// scaled and the constant moved likewise, to 1e-6. The sums of squares were
// differences of totals of about n y^2 with a floor that grew with them.
TEST(DOEAnalysisUnits, ResponseOffsetsTransformExactly) {
  ordered_json si = LoadExample("yDOEAnalyse.DOEAnaOutput.filtration.json");
  const char* lo[] = {"300", "100000", "0.25", "10"};
  const char* hi[] = {"310", "120000", "0.75", "30"};
  for (auto& row : si["dx"])
    for (size_t f = 0; f < 4; ++f)
      row[f] = row[f] == "-1" ? lo[f] : hi[f];
  si["FLow"] = {lo[0], lo[1], lo[2], lo[3]};
  si["FHigh"] = {hi[0], hi[1], hi[2], hi[3]};
  for (const ordered_json& base : {si, Blocked(kY)}) {
    const ordered_json a0 = Args(base);
    for (double u : {1.0, 1e-6}) {
      for (int k : {3, 6, 9}) {
        SCOPED_TRACE("unit " + std::to_string(u) + " offset 1e" + std::to_string(k));
        const double o = std::pow(10.0, k);
        ordered_json r = base;
        for (auto& row : r["dy"])
          row[0] = (row[0].get<double>() + o) * u;
        const ordered_json a = Args(r);
        // moves: the first cell is the constant, moved with the response
        // (its t and p then change and are left out).
        auto expect = [&](const char* name, double power, bool moves) {
          ASSERT_EQ(a[name].size(), a0[name].size()) << name;
          const bool constant_row =
              std::string(name) == "CtStatO" || std::string(name) == "CPvalueO";
          for (size_t i = constant_row ? 1 : 0; i < a0[name].size(); ++i) {
            double w = a0[name][i].get<double>();
            if (w == MissingValue) {
              EXPECT_EQ(a[name][i].get<double>(), w) << name << " " << i;
              continue;
            }
            if (moves && i == 0) w += o;
            w *= std::pow(u, power);
            EXPECT_NEAR(a[name][i].get<double>(), w, 1e-6 * std::fabs(w)) << name << " " << i;
          }
        };
        expect("CcoefO", 1, true);
        expect("CeffectO", 1, false);
        expect("CSECoefO", 1, false);
        expect("CtStatO", 0, false);
        expect("CPvalueO", 0, false);
        expect("SeqSSO", 2, false);
        expect("AdjSSO", 2, false);
        expect("SSFstatO", 0, false);
        expect("SSPvalueO", 0, false);
        expect("UcoefO", 1, true);
      }
    }
  }
}

// PRESS and R-Sq(pred) come from the residuals as computed, not from the
// residuals rounded for display: exact in every unit. Runs of leverage 1 add
// nothing; R-Sq(pred) below 0 is shown as 0.
TEST(DOEAnalysisUnits, PressFromUnroundedResidualsLeverageOneAndClamp) {
  // The full 2^3 model with curvature: every corner run has leverage 1, PRESS
  // comes from the four centre points alone (R: 0.231111111111111, SST
  // 160.969166666667, R-Sq(pred) 0.998564252298145).
  std::vector<double> y = kY;
  for (double u : {1.0, 1e-3, 1e-5, 1e-12}) {
    SCOPED_TRACE(u);
    std::vector<double> s;
    for (double v : y)
      s.push_back(v * u);
    const ordered_json a = Args(Blocked(s, true));
    EXPECT_NEAR(a["DOEothers"][3].get<double>(), 0.231111111111111 * u * u, 1e-12 * u * u);
    EXPECT_NEAR(a["DOEothers"][4].get<double>(), 0.998564252298145, 1e-12);
  }
  // Centre points far apart: PRESS 2394.22 above SST 1509.71, R-Sq(pred)
  // -0.5859 by hand, shown 0.
  y = {55.2, 63.9, 58.1, 66.4, 57.0, 65.3, 59.8, 68.0, 40, 80, 45, 78};
  const ordered_json a = Args(Blocked(y, true));
  EXPECT_NEAR(a["DOEothers"][3].get<double>(), 2394.22222222222, 1e-9);
  EXPECT_EQ(a["DOEothers"][4].get<double>(), 0);
}

}  // namespace
}  // namespace kovex
