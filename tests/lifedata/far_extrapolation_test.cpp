// Plain fits whose maximum lies far beyond the rows: six failures near t = 1
// beside 60 units still running at 1000 put the Weibull scale near 6e9 and
// the extreme-value location three scales above every row. Least squares
// draws its line through the failures alone, and at that start the running
// units lie so many scales out that their terms cannot be formed; the fit
// then starts again from the rows' own centre and spread. Through
// `kovex call`, in units 1e-6 to 1e6. Expected numbers from
// far_extrapolation_ref.R (survreg, confirmed by direct maximisation).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "server/json_bridge.h"
#include "tests/lifedata/plain_fit_request.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
constexpr double MV = MissingValue;

const std::vector<double> kSpread = {0.5, 0.7, 0.9, 1.1, 1.3, 1.5};
const std::vector<double> kClose = {0.998824, 0.999730800602, 1.0, 1.001, 1.004, 1.004513};

struct Case {
  std::string dist;
  std::vector<double> failures;
  double p1, p2;  // in unit 1: location (Weibull scale) and scale (Weibull shape)
};

// The failures and 60 units running at 1000, in unit u.
void Rows(const std::vector<double>& failures, double u, std::vector<double>& SA,
          std::vector<double>& EA) {
  SA.clear();
  EA.clear();
  for (double f : failures) {
    SA.push_back(f * u);
    EA.push_back(f * u);
  }
  for (int i = 0; i < 60; ++i) {
    SA.push_back(1000 * u);
    EA.push_back(MV);
  }
}

// 30 units inspected at 50, 100, ..., 1500, found failed (left-censored) or
// running, and one unit found failed before 1e10, in unit u.
void CurrentStatusRows(double u, std::vector<double>& SA, std::vector<double>& EA) {
  SA.clear();
  EA.clear();
  const std::vector<int> failed = {11, 14, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
  for (int i = 1; i <= 30; ++i) {
    const bool f = std::find(failed.begin(), failed.end(), i) != failed.end();
    SA.push_back(f ? MV : 50.0 * i * u);
    EA.push_back(f ? 50.0 * i * u : MV);
  }
  SA.push_back(MV);
  EA.push_back(1e10 * u);
}

// The estimates without a message: the scale (shape) to 1e-6 of itself, the
// location to 1e-6 of the scale (the Weibull scale to 1e-6 of 1 / shape on
// ln t).
void ExpectFit(const Case& c, double u, const std::vector<double>& SA,
               const std::vector<double>& EA) {
  const std::string what = c.dist + " in unit " + std::to_string(u);
  CallOutcome out = CallJson("kovex.yReliability", "ParaAnalysis", PlainFitRequest(c.dist, SA, EA));
  ASSERT_EQ(out.status, 0) << what << "\n" << out.response.dump();
  EXPECT_TRUE(out.response.value("messages", json::array()).empty())
      << what << ": " << out.response["messages"];
  const json& P = out.response["args"]["P"];
  ASSERT_TRUE(P.is_array() && P.size() == 2) << what;
  const double p1 = P[0].get<double>(), p2 = P[1].get<double>();
  if (c.dist == "Weibull") {
    EXPECT_NEAR(std::log(p1 / u), std::log(c.p1), 1e-6 / c.p2) << what;
    EXPECT_NEAR(p2, c.p2, 1e-6 * c.p2) << what;
  } else {
    EXPECT_NEAR(p1 / u, c.p1, 1e-6 * c.p2) << what;
    EXPECT_NEAR(p2 / u, c.p2, 1e-6 * c.p2) << what;
  }
}

TEST(FarExtrapolation, PlainFitsReachAMaximumFarBeyondTheRows) {
  EchoMessages(false);
  // Before: "Cannot Find solution" for both extreme-value cases in every
  // unit, and for the Weibull of the close failures (its least-squares
  // shape 164.7); the Weibull of the spread failures fitted.
  const std::vector<Case> cases = {
      {"Weibull", kSpread, 6863439745, 0.1484925533},
      {"Smallest Extreme Value", kSpread, 3255.070932, 964.7469381},
      {"Weibull", kClose, 5897524252, 0.1499337762},
      {"Smallest Extreme Value", kClose, 3255.06789, 964.7456376},
  };
  std::vector<double> SA, EA;
  for (const Case& c : cases)
    for (double u : {1e-6, 1.0, 1e3, 1e6}) {
      Rows(c.failures, u, SA, EA);
      ExpectFit(c, u, SA, EA);
    }
  // Current-status rows beside a unit found failed far out (fitted before).
  const Case logistic{"Logistic", {}, 827.7698648, 207.0892613};
  for (double u : {1e-6, 1.0, 1e3, 1e6}) {
    CurrentStatusRows(u, SA, EA);
    ExpectFit(logistic, u, SA, EA);
  }
}

}  // namespace
}  // namespace kovex
