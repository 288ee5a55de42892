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

// The request with every measurement moved by offset (10^k, as a time stamp
// or an absolute reading far from 0 carries it).
json Offset(json request, double offset) {
  for (auto& y : request["dy"])
    y = y.get<double>() + offset;
  return request;
}

// The crossed study with its measurements moved from 0 by up to 10^9 (in the
// unit given, and in units 1e-6 and 1e6): every degree of freedom, sum of
// squares, mean square, F, p-value and variance component is the unit-1
// result to 1e-6, and so are the fractions and the number of distinct
// categories. Formed from the sums of the raw measurements, the part and
// operator means lost their digits against the offset (1e9 + 5.56 carries 7
// of its 16 digits below the decimal point). At 1e9 the measurements
// themselves move by up to 5.7e-8 when they are stored, which moves the
// p-values by up to 3e-6 of themselves: there they are compared with R's on
// the stored measurements (gage_unit_ref.R).
TEST(GageUnitSweep, CrossedTablesAreTheSameAtAnyOffset) {
  for (const char* file :
       {"yGage.GageCrossedOutput.anova.json", "yGage.GageCrossedOutput.xbar_r.json"}) {
    const json request = testing::LoadExample(file);
    const json ref = Args("yGage", "GageCrossedOutput", request);
    for (double u : {1.0, 1e-6, 1e6})
      for (int k = 0; k <= 9; ++k) {
        const double offset = std::pow(10.0, k) * u;
        const json a = Args("yGage", "GageCrossedOutput",
                            Offset(testing::InUnit(request, {"dy", "PTol"}, u), offset));
        const std::string at =
            std::string(file) + " unit " + std::to_string(u) + " offset 1e" + std::to_string(k);
        for (int c = 1; c <= 21; ++c) {
          const double want = ref["GCrossed_AN"][c - 1].get<double>();
          const double got = a["GCrossed_AN"][c - 1].get<double>();
          if (want == MV) {
            EXPECT_EQ(got, MV) << at << " AN " << c;
            continue;
          }
          const double scale = c >= 6 && c <= 14 ? u * u : 1;
          const double tol = k == 9 && c >= 18 && c <= 20 ? 1e-5 : 1e-6;
          EXPECT_NEAR(got / scale, want, tol * std::fabs(want)) << at << " AN " << c;
        }
        for (int r = 0; r < 7; ++r)
          for (int m = 0; m < 6; ++m) {
            const double want = ref["GCrossed_VC"][r][m].get<double>();
            const double got = a["GCrossed_VC"][r][m].get<double>();
            if (want == MV) {
              EXPECT_EQ(got, MV) << at << " VC " << r + 1 << "," << m + 1;
              continue;
            }
            const double scale = m == 0 ? u * u : m == 2 || m == 3 ? u : 1;
            EXPECT_NEAR(got / scale, want, 1e-6 * std::fabs(want))
                << at << " VC " << r + 1 << "," << m + 1;
          }
      }
  }
  const json a = Args("yGage", "GageCrossedOutput",
                      Offset(testing::LoadExample("yGage.GageCrossedOutput.anova.json"), 1e9));
  EXPECT_NEAR(a["GCrossed_AN"][17].get<double>(), 2.52162717695655e-19, 1e-9 * 2.52e-19);
  EXPECT_NEAR(a["GCrossed_AN"][18].get<double>(), 1.43826119018518e-04, 1e-9 * 1.44e-4);
}

// A gage without measurement error: every repeat of every operator equals
// its part's value (a coarse gauge). R's aov gives the part all of the sum
// of squares and every other source 0 (gage_unit_ref.R), so there is no gage
// R&R standard deviation to divide by and no number of distinct categories,
// in any unit and at any offset. The difference total - part - operator -
// interaction gave 83,216,915 categories in unit 1, 52,826,375 in unit
// 1e-12, a repeatability sum of squares of -5.0e-9 at offset 1e6.
TEST(GageUnitSweep, GageWithoutErrorHasNoDistinctCategories) {
  const double value[5] = {2.31, 2.87, 1.94, 3.42, 2.65};
  std::vector<double> y;
  std::vector<std::string> part, op;
  for (int r = 0; r < 3; ++r)
    for (int o = 0; o < 3; ++o)
      for (int p = 0; p < 5; ++p) {
        y.push_back(value[p]);
        part.push_back("p" + std::to_string(p));
        op.push_back("o" + std::to_string(o));
      }
  const double ssPart = 11.34252;  // R: aov(y ~ part * op), every other SS 0
  auto cell = [](const json& a, int c) { return a["GCrossed_AN"][c - 1].get<double>(); };
  for (const std::string m : {"ANOVA", "Xbar-R"})
    for (double u : {1.0, 1e-12, 1e-6, 1e6, 1e12})
      for (int k = 0; k <= 9; ++k) {
        const json request = {{"dy", y},    {"dpart", part}, {"dop", op},      {"StudyV", ""},
                              {"PTol", ""}, {"AMethod", m},  {"ErrorCode", ""}};
        const json a = Args("yGage", "GageCrossedOutput",
                            Offset(testing::InUnit(request, {"dy"}, u), std::pow(10.0, k) * u));
        const std::string at = m + " unit " + std::to_string(u) + " offset 1e" + std::to_string(k);
        EXPECT_EQ(cell(a, 21), MV) << at;
        const json& vc = a["GCrossed_VC"];
        EXPECT_NEAR(vc[0][1].get<double>(), 0, 1e-12) << at;  // gage R&R: 0 % of the total
        if (m != "ANOVA") continue;
        EXPECT_NEAR(vc[5][0].get<double>() / (u * u), 0.31507, 1e-6) << at;  // part to part
        EXPECT_NEAR(cell(a, 6) / (u * u), ssPart, 1e-6 * ssPart) << at;
        EXPECT_EQ(cell(a, 9), 0) << at;  // repeatability: equal repeats, exactly 0
        for (int c : {7, 8})
          EXPECT_NEAR(cell(a, c) / (u * u), 0, 1e-12 * ssPart) << at << " cell " << c;
        for (int c = 15; c <= 20; ++c)
          EXPECT_EQ(cell(a, c), MV) << at << " cell " << c;
      }
}

}  // namespace
}  // namespace kovex
