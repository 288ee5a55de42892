// The design analysis on large data about a far level and the fit on
// settings in SI units. Expected numbers: doe_accuracy_ref.R (R's lm and
// anova; the uncoded coefficients expanded exactly from the coded ones).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using nlohmann::ordered_json;

ordered_json Args(const ordered_json& request) {
  CallOutcome out = CallJson("kovex.yDOEAnalyse", "DOEAnaOutput", request);
  EXPECT_EQ(out.status, 0) << out.response.dump().substr(0, 2000);
  return out.response["args"];
}

// Each cell to tol of itself, or of at least `least`.
void ExpectCells(const ordered_json& got, const std::vector<double>& want, double tol,
                 const char* what, double least = 0) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t k = 0; k < want.size(); ++k)
    EXPECT_NEAR(got[k].get<double>(), want[k], tol * std::max(least, std::fabs(want[k])))
        << what << " " << k;
}

// A 2^3 replicated 2000 times about 1e5 (as doe_accuracy_ref.R builds it):
// main effects 10, 5 and 3, an AB interaction of 0.04 and a scatter of about
// 0.58.
ordered_json Replicated() {
  ordered_json r;
  for (long i = 0; i < 16000; ++i) {
    const int a = i % 2 ? 1 : -1, b = i / 2 % 2 ? 1 : -1, c = i / 4 % 2 ? 1 : -1;
    const double e = static_cast<double>((i * 7919 + 13) % 1999 - 999) / 577;
    r["dy"].push_back({1e5 + 10 * a + 5 * b + 3 * c + 0.04 * a * b + e});
    r["dx"].push_back({a < 0 ? "-1" : "1", b < 0 ? "-1" : "1", c < 0 ? "-1" : "1"});
    r["dc"].push_back(1);
    r["db"].push_back(1);
  }
  r["TSel"] = {"A", "B", "C", "AB", "AC", "BC"};
  r["FName"] = {"A", "B", "C"};
  r["FType"] = {"Numeric", "Numeric", "Numeric"};
  r["FLow"] = {"-1", "-1", "-1"};
  r["FHigh"] = {"1", "1", "1"};
  r["DesignType"] = 1;
  r["Factor"] = 3;
  r["Design"] = 2;
  r["Center"] = 0;
  r["Replicate"] = 2000;
  r["Block"] = 1;
  r["AnalyseBlock"] = false;
  r["AnalyseCenter"] = false;
  return r;
}

// The 2-way interactions' F and p as R gives them beside AB's coefficient
// p of 5e-7. Both were 1E+99: their sum of squares, 25.3, was the difference
// of two regression sums of squares of about 2e6 from sums of squares of
// about 1.6e14, and a floor grown with n^2 erased it.
TEST(DOEAnalysisAccuracy, SmallInteractionOfLargeDataKeepsItsTest) {
  const ordered_json a = Args(Replicated());
  ExpectCells(a["SeqSSO"], {2144090.5590657, 25.3250927589311, 16009.2732206372, 2160125.15738509},
              1e-9, "SeqSS");
  ExpectCells(a["AdjSSO"], {2144090.5590657, 25.3250927589311, 16009.2732206372}, 1e-9, "AdjSS");
  // The 2-way interactions' sum of squares in exact arithmetic
  // (tests/models/glm_accuracy_exact.py).
  EXPECT_NEAR(a["AdjSSO"][1].get<double>(), 25.3250927599388, 1e-11 * 25.3);
  ExpectCells(a["SSFstatO"], {713970.372848962, 8.43311670912244}, 1e-9, "F");
  EXPECT_NEAR(a["SSPvalueO"][1].get<double>(), 1.34919395378318e-05, 1e-9 * 1.35e-5);
  ExpectCells(a["CcoefO"],
              {100000.000427751, 10.0001831672451, 5.00014980502699, 3.0000830805899,
               0.039783470530058, -0.000216529463538004, -0.000216529463542007},
              1e-9, "coef", 1.0);
  EXPECT_NEAR(a["CPvalueO"][4].get<double>(), 4.96576091269837e-07, 1e-9 * 5e-7);
}

// The filtration example with its settings in SI units (K, Pa, a fraction,
// rad/s).
ordered_json FiltrationSI() {
  ordered_json r = testing::LoadExample("yDOEAnalyse.DOEAnaOutput.filtration.json");
  const char* lo[] = {"300", "100000", "0.25", "10"};
  const char* hi[] = {"310", "120000", "0.75", "30"};
  for (auto& row : r["dx"])
    for (size_t f = 0; f < 4; ++f)
      row[f] = row[f] == "-1" ? lo[f] : hi[f];
  r["FLow"] = {lo[0], lo[1], lo[2], lo[3]};
  r["FHigh"] = {hi[0], hi[1], hi[2], hi[3]};
  return r;
}

// The uncoded coefficients equal the coded ones expanded exactly. They were
// right to 5 to 8 digits only.
TEST(DOEAnalysisAccuracy, UncodedCoefficientsInSIUnitsAreExact) {
  const ordered_json a = Args(FiltrationSI());
  ExpectCells(a["UcoefO"],
              {-661, 2.325, -0.000425, 2183.25, -49.65625, 1.25e-06, -7.25, 0.16625, 0.000475,
               -1.875e-06, -0.225},
              1e-9, "uncoded");
}

// Settings that the coded levels do not describe exactly, and a model
// without a part of one of its terms, are fitted as they are: the
// coefficients are those of lm on the settings.
TEST(DOEAnalysisAccuracy, UncodedCoefficientsOffTheLevelsAreFitted) {
  ordered_json r = FiltrationSI();
  for (double y : {70, 74, 68}) {
    r["dy"].push_back({y});
    r["dx"].push_back({"305", "110000", "0.5", "20"});
    r["dc"].push_back(0);
    r["db"].push_back(1);
  }
  r["Center"] = 3;
  r["AnalyseCenter"] = true;
  // Centre runs on the midpoints: the expansion, curvature last.
  ExpectCells(Args(r)["UcoefO"],
              {-661.000000000203, 2.32500000000062, -0.00042499999999848, 2183.25000000004,
               -49.6562499999989, 1.24999999999538e-06, -7.25000000000009, 0.166249999999997,
               0.00047499999999991, -1.87500000000198e-06, -0.225000000000085, 0.604166666667036},
              1e-9, "centre runs");
  // One centre run's stirring at 21 rad/s.
  r["dx"][16][3] = "21";
  ExpectCells(Args(r)["UcoefO"],
              {-660.985578925691, 2.32500000000075, -0.000424999999998285, 2183.25000000006,
               -49.6569710537266, 1.24999999999472e-06, -7.25000000000016, 0.166249999999997,
               0.000474999999999902, -1.87500000000161e-06, -0.225000000000084, 0.3606570179094},
              1e-9, "off centre");
  // AC without C: another model on the settings than on the coded levels.
  ordered_json s = FiltrationSI();
  s["TSel"] = {"A", "B", "AB", "AC"};
  ExpectCells(Args(s)["UcoefO"],
              {-564.749999999992, 1.99360558839331, -0.000225000000000076, 1.25000000000025e-06,
               0.0627888232133262},
              1e-9, "no C");
}

}  // namespace
}  // namespace kovex
