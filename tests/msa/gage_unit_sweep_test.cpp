// The gage studies in any unit: the examples' measurements (and the
// tolerances and reference values that share their unit) in units 1e-12 to
// 1e12 give the unit-1 tables scaled, F and p-values, fractions and the
// number of distinct categories unchanged. The decisions "zero up to
// rounding" (no F without an interaction or repeatability mean square,
// fractions 0 without a total variance) hold in every unit for exactly
// additive cell means and equal measurements. References: gage_unit_ref.R.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"
#include "tests/example_requests.h"
#include "tests/unit_sweep_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::SweepUnits;
using testing::UnitPower;
constexpr double MV = MissingValue;

json Args(const std::string& cls, const std::string& method, const json& request) {
  CallOutcome o = CallJson("kovex." + cls, method, request);
  EXPECT_EQ(o.status, 0) << o.response.dump().substr(0, 400);
  EXPECT_TRUE(o.response["messages"].empty()) << o.response["messages"];
  return o.response["args"];
}

// Powers of the unit in the crossed study's tables: sums of squares and mean
// squares (AN 6 to 14) and variances (VC column 1) carry its square, the
// standard deviations and study variations (columns 3, 4) the unit itself.
double CrossedPower(const std::string& name, const std::vector<long>& i) {
  if (name == "dy") return 1;
  if (name == "GCrossed_AN") return i[0] >= 6 && i[0] <= 14 ? 2 : 0;
  if (name == "GCrossed_VC") return i[1] == 1 ? 2 : i[1] == 3 || i[1] == 4 ? 1 : 0;
  return 0;
}

struct Sweep {
  const char* example;
  std::vector<testing::Scaled> scaled;  // the arguments in the measurements' unit
  UnitPower power;
};

TEST(GageUnitSweep, ExamplesGiveTheUnitOneResultsScaled) {
  const Sweep sweeps[] = {
      {"yGage.GageCrossedOutput.anova.json", {"dy", "PTol"}, CrossedPower},
      {"yGage.GageCrossedOutput.xbar_r.json", {"dy", "PTol"}, CrossedPower},
      {"yGage.GageCrossedPlotOutput.study.json",
       {"dy"},
       [](const std::string& n, const std::vector<long>&) {
         return n == "PartX" || n == "OpX" ? 0.0 : 1.0;
       }},
      {"yGageRun.GageRunOutput.study.json",
       {"dy"},
       [](const std::string& n, const std::vector<long>&) {
         return n == "dy" || n == "RunY" || n == "MeanY" ? 1.0 : 0.0;
       }},
      // The linearity fit: intercept, its SE, S and |slope| x PVar carry the
      // unit (its SEs, p-values, S and R-sq were left out while the
      // regression's perfect-fit test was absolute).
      {"yGageLB.GageLBOutput.linearity.json",
       {"dy", "dstd", "PVar"},
       [](const std::string& n, const std::vector<long>& i) {
         if (n == "Linearity") return i[0] == 1 || i[0] == 3 || i[0] == 7 || i[0] == 9 ? 1.0 : 0.0;
         if (n == "Bias") return i[1] <= 2 ? 1.0 : 0.0;
         return n == "dy" || n == "dstd" ? 1.0 : 0.0;
       }},
      {"yGageLB.GageLBPlotOutput.linearity.json",
       {"dy", "dstd"},
       [](const std::string&, const std::vector<long>&) { return 1.0; }},
      // The normal scores are unit-free: the slope on the reference values
      // carries the unit's inverse.
      {"yGageAtt.GageAttributeOutput.lowerlimit.json",
       {"dstd", "Tolerance"},
       [](const std::string& n, const std::vector<long>& i) {
         if (n == "dstd" || n == "Refarray") return 1.0;
         if (n == "AttributeValue") return i[0] <= 3 ? 1.0 : i[0] == 5 ? -1.0 : 0.0;
         return 0.0;
       }},
  };
  for (const Sweep& s : sweeps) {
    const std::string file = s.example;
    const std::string cls = file.substr(0, file.find('.'));
    const std::string method =
        file.substr(cls.size() + 1, file.find('.', cls.size() + 1) - cls.size() - 1);
    const json request = testing::LoadExample(file);
    const json ref = Args(cls, method, request);
    for (double u : SweepUnits())
      testing::ExpectScaled(Args(cls, method, testing::InUnit(request, s.scaled, u)), ref, u,
                            s.power, file);
  }
}

// The crossed ANOVA example in unit 1 (R: anova(lm(y ~ part * op)), the F of
// part and operator against the interaction; gage_unit_ref.R), and what the
// fixed cut-off 1E-7 made of it: in unit 1e-3 every F and p-value 1E+99, in
// unit 1e-4 also the %Contribution and %Study Var columns 0 in every row.
TEST(GageUnitSweep, CrossedAnovaMatchesRInSmallUnits) {
  const json request = testing::LoadExample("yGage.GageCrossedOutput.anova.json");
  for (double u : {1.0, 1e-3, 1e-4}) {
    const json a = Args("yGage", "GageCrossedOutput", testing::InUnit(request, {"dy", "PTol"}, u));
    const json& an = a["GCrossed_AN"];
    const json& vc = a["GCrossed_VC"];
    const double F[3] = {451.508559749691, 15.0518957870231, 0.831764808973002};
    const double p[3] = {2.52163517524113e-19, 1.43826450929141e-04, 6.57069573607338e-01};
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(an[14 + c].get<double>(), F[c], 1e-9 * F[c]) << u;  // was 1E+99 at 1e-3
      EXPECT_NEAR(an[17 + c].get<double>(), p[c], 1e-9 * p[c]) << u;
    }
    EXPECT_NEAR(an[13].get<double>(), 0.0140888888888889 * u * u, 1e-12 * u * u) << u;
    EXPECT_EQ(an[20].get<double>(), 7) << u;
    // %Contribution: was 0 in every row at 1e-4.
    const double contrib[7] = {0.0322975253942927,
                               0.0232423893496686,
                               0.0090551360446241,
                               0.0090551360446241,
                               0,
                               0.9677024746057072,
                               1};
    for (int r = 0; r < 7; ++r)
      EXPECT_NEAR(vc[r][1].get<double>(), contrib[r], 1e-12) << u << " row " << r + 1;
  }
}

// Exactly additive cell means (part + operator effect, whatever the
// replicates) and equal measurements stay degenerate in every unit: no F of
// part and operator, while the interaction is tested against repeatability;
// fractions 0 and no number of distinct categories when every measurement is
// equal. With an interaction every F is there.
TEST(GageUnitSweep, DegenerateDataStayDegenerateInEveryUnit) {
  std::vector<double> interacting, additive, equal;
  std::vector<std::string> part, op;
  const double partEffect[4] = {1.37, 2.91, 0.58, 4.26}, opEffect[3] = {0.11, -0.23, 0.05};
  const double replicate[2] = {-0.013, 0.013};
  for (int o = 0; o < 3; ++o)
    for (int pt = 0; pt < 4; ++pt)
      for (int r = 0; r < 2; ++r) {
        const double cell = 5.12 + partEffect[pt] + opEffect[o];
        additive.push_back(cell + replicate[r] * (1 + pt));
        interacting.push_back(cell + 0.017 * pt * o + replicate[r]);
        equal.push_back(5.12);
        part.push_back("p" + std::to_string(pt));
        op.push_back("o" + std::to_string(o));
      }
  auto cell = [](const json& a, int c) { return a["GCrossed_AN"][c - 1].get<double>(); };
  for (double u : SweepUnits()) {
    for (const std::string m : {"ANOVA", "Xbar-R"}) {
      const json request = {{"dy", interacting}, {"dpart", part}, {"dop", op},      {"StudyV", ""},
                            {"PTol", ""},        {"AMethod", m},  {"ErrorCode", ""}};
      auto call = [&](const std::vector<double>& y) {
        json r = request;
        r["dy"] = y;
        return Args("yGage", "GageCrossedOutput", testing::InUnit(r, {"dy"}, u));
      };
      const json with = call(interacting), without = call(additive), flat = call(equal);
      if (m == "ANOVA") {
        for (int c = 15; c <= 20; ++c)
          EXPECT_NE(cell(with, c), MV) << u << " cell " << c;
        for (int c : {15, 16, 18, 19})
          EXPECT_EQ(cell(without, c), MV) << u << " cell " << c;
        EXPECT_NE(cell(without, 17), MV) << u;
        for (int c = 15; c <= 20; ++c)
          EXPECT_EQ(cell(flat, c), MV) << u << " cell " << c;
      }
      for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(flat["GCrossed_VC"][r][1].get<double>(), 0) << m << " " << u;
        EXPECT_EQ(flat["GCrossed_VC"][r][4].get<double>(), 0) << m << " " << u;
      }
      EXPECT_EQ(cell(flat, 21), MV) << m << " " << u;
      EXPECT_NE(cell(with, 21), MV) << m << " " << u;
    }
  }
}

}  // namespace
}  // namespace kovex
