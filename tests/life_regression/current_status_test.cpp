// Life-data regression on current-status rows (every unit inspected once, at
// 10 or at 1000, found failed or running) whose failures barely depend on the
// time: a likelihood nearly flat along a small shape and a large scale. The
// fit reaches the maximum that the binomial GLM of the failure indicator on
// (y, x) gives (current_status_ref.R) in one attempt and without a message,
// and the same rows with the two times swapped (the maximum then at an
// infinite scale) give up before any regression fit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"
#include "server/json_bridge.h"
#include "tests/life_regression/counted_fits.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
constexpr double MV = MissingValue;

// tests/data/current_status.csv: time, failed, x1..x4. With `swap` the two
// inspection times trade places.
json Request(const std::string& dist, bool swap = false) {
  json sa = json::array(), ea = json::array(), fa = json::array(), xa = json::array();
  for (const std::vector<double>& row : testing::ReadCsvRows("current_status.csv")) {
    double t = swap ? 1010 - row[0] : row[0];
    sa.push_back(row[1] == 1 ? MV : t);
    ea.push_back(row[1] == 1 ? t : MV);
    fa.push_back(1);
    xa.push_back({1, 1, row[2], row[3], row[4], row[5]});
  }
  return {{"SA", sa},
          {"EA", ea},
          {"FA", fa},
          {"XA", xa},
          {"XALabel", {"Weight", "Intercept", "x1", "x2", "x3", "x4"}},
          {"CLevel", 0.95},
          {"Distribution", dist},
          {"pMtd", "Median rank"},
          {"estimate", "Maximum likelihood"},
          {"hold", {MV, MV}}};
}

struct Ref {
  const char* dist;
  std::vector<double> p, se;  // shape or scale, intercept, x1..x4
};

// current_status_ref.R (the GLM's maximum carried to the regression's
// parameters, standard errors of the observed information).
const Ref kRefs[] = {
    {"Weibull",
     {0.007377189151, 28.20700682, -43.90971717, 16.07135445, -8.951035081, -39.50762489},
     {0.024645731, 79.16662, 147.06158, 54.809614, 30.501203, 131.97473}},
    {"Lognormal",
     {248.6432592, -45.15455316, -72.83170084, 27.60664188, -17.5748202, -63.9437786},
     {1431.1348, 286.66813, 420.19779, 159.92316, 102.13948, 367.78607}},
    {"Loglogistic",
     {182.0122557, -53.94033142, -87.72252704, 32.9382487, -21.25886173, -76.34474591},
     {1253.622, 403.57361, 605.34289, 228.03071, 147.61132, 525.54012}},
    {"Normal",
     {53452.27573, -10192.13477, -15657.05086, 5934.759055, -3778.16048, -13746.36295},
     {307659.31, 61626.702, 90332.344, 34379.603, 21957.512, 79065.093}},
};

// Through the command: the estimates within 1e-6 of their standard error of
// the GLM's maximum, the standard errors to 5e-4 (the information matrix is
// differenced, on a surface this flat to about 2e-4).
TEST(CurrentStatus, RegressionReachesTheMaximum) {
  for (const Ref& r : kRefs) {
    CallOutcome o = CallJson("kovex.yReliability", "LDROutput", Request(r.dist));
    ASSERT_EQ(o.status, 0) << r.dist << " " << o.response.dump().substr(0, 300);
    const json& table = o.response["args"]["regtable"];
    ASSERT_EQ(table.size(), r.p.size()) << r.dist << " " << o.response["messages"];
    EXPECT_EQ(o.response["messages"], json::array()) << r.dist;
    for (size_t k = 0; k < r.p.size(); ++k) {
      EXPECT_NEAR(table[k][0].get<double>(), r.p[k], 1e-6 * r.se[k]) << r.dist << " row " << k;
      EXPECT_NEAR(table[k][1].get<double>(), r.se[k], 5e-4 * r.se[k]) << r.dist << " row " << k;
    }
  }
}

// One attempt where an estimate exists (before: five, the first four failing
// on the ridge, the fifth short of the maximum), none where it does not
// (before: the test of an infinite scale never ended its Newton steps,
// was left undecided, and ten fits followed).
TEST(CurrentStatus, RegressionFitsOnceOrNotAtAll) {
  for (bool swap : {false, true}) {
    json req = Request("Weibull", swap);
    long n = static_cast<long>(req["SA"].size());
    Array<double> SA(1, n), EA(1, n), FA(1, n), XA(1, n, 1, 6);
    for (long i = 1; i <= n; ++i) {
      SA(i) = req["SA"][i - 1].get<double>();
      EA(i) = req["EA"][i - 1].get<double>();
      FA(i) = 1;
      for (long j = 1; j <= 6; ++j)
        XA(i, j) = req["XA"][i - 1][j - 1].get<double>();
    }
    Array<std::string> XALabel = Array<std::string>::Of({"w", "1", "x1", "x2", "x3", "x4"});
    Array<double> Percent, times, XAnew, hold = Array<double>::Of({MV, MV});
    Array<double> regtable, ptiletable, timestable, SRes, CSRes, PX, PY, PH, LRS, PXc, PYc, PHc,
        LRCS;
    Array<std::string> labels;
    CountedFits rel;
    ClearMessages();
    rel.LDROutput(SA, EA, FA, XA, XALabel, 0.95, "Weibull", "Median rank", "Maximum likelihood",
                  Percent, times, XAnew, hold, regtable, labels, ptiletable, timestable, SRes,
                  CSRes, PX, PY, PH, LRS, PXc, PYc, PHc, LRCS);
    EXPECT_EQ(rel.regression_fits, swap ? 0 : 1) << "swap " << swap;
    EXPECT_EQ(regtable.IsDimmed(), !swap) << "swap " << swap;
    // Before, the pooled start fit (no longer run on such rows) gave up
    // after ten attempts with its message where the regression fitted.
    EXPECT_EQ(Messages(),
              swap ? std::vector<std::string>{"Cannot Find solution"} : std::vector<std::string>{})
        << "swap " << swap;
    ClearMessages();
  }
}

}  // namespace
}  // namespace kovex
