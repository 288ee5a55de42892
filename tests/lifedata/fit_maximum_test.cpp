// Plain fits whose rows lie close together far from 0 (relative to their
// spread), through the command: running at 10, failed before 20 and an exact
// failure at 20 (1 + d), in units 1 and 1e6, and two intervals with a gap
// between them in unit 1e6. Each has an estimate; ParaAnalysis reports it
// (at the maximum, not short of it) without a message. References:
// fit_maximum_ref.R (the closed form in units of the rows' spread, by direct
// maximisation).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"
#include "tests/lifedata/plain_fit_request.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
constexpr double MV = MissingValue;

// ParaAnalysis of the rows (start, end) by maximum likelihood: P, or nothing
// where the call failed or showed a message. `refused`: the fit is expected
// to end in "Cannot Find solution" (nothing returned).
std::vector<double> Fit(const std::string& dist, const std::vector<double>& SA,
                        const std::vector<double>& EA, bool refused = false) {
  json request = PlainFitRequest(dist, SA, EA);
  CallOutcome o = CallJson("kovex.yReliability", "ParaAnalysis", request);
  EXPECT_EQ(o.status, 0) << o.response.dump().substr(0, 300);
  if (refused) {
    EXPECT_EQ(o.response["messages"], json::array({"Cannot Find solution"}));
    return {};
  }
  EXPECT_TRUE(o.response["messages"].empty()) << o.response["messages"].dump();
  if (o.status != 0 || !o.response["messages"].empty()) return {};
  return o.response["args"]["P"].get<std::vector<double>>();
}

// The fit against the reference on the family's own scale: the location
// within 1E-4 scales (and the last digits of a location millions of scales
// from 0), the scale within 2E-5 of itself. A fit short of the maximum (the
// fault this guards) was 0.1 to 1e11 scales off.
void ExpectAtMaximum(const std::string& dist, const std::vector<double>& P, double ref1,
                     double ref2) {
  ASSERT_EQ(P.size(), 2u);
  const bool weibull = dist == "Weibull";
  const double m = weibull ? std::log(P[0]) : P[0], mref = weibull ? std::log(ref1) : ref1;
  const double s = weibull ? 1 / P[1] : P[1], sref = weibull ? 1 / ref2 : ref2;
  const double ulp = std::nextafter(std::fabs(mref), INFINITY) - std::fabs(mref);
  EXPECT_NEAR(m, mref, 1E-4 * sref + 4 * ulp);
  EXPECT_NEAR(s / sref, 1, 2E-5);
}

// Before, at d = 1e-9 (both units) Normal, Logistic, Lognormal and
// Loglogistic reported fits 0.1 to 0.8 scales off (0.01 to 0.35 short in
// log-likelihood) without a message; at d = 1e-12 every family, and the
// Weibull and smallest extreme value at 1e-9 (the Weibull at 1e-6 too), ended
// in "Cannot Find solution". The Weibull in unit 1 at d = 1e-9 and 1e-12
// still does: its minimiser fails on the caller's parameters (a trial shape
// near 1e9 overflows a term) before any end point is reached.
TEST(FitMaximum, ExactFailureJustAboveALeftCensoredEnd) {
  struct Case {
    const char* dist;
    double unit, exact, ref1, ref2;  // the exact failure's time, P from R
  };
  const Case cases[] = {
      {"Normal", 1, 20.000000000020002, 20.000000000003265, 1.8297421141059153e-11},
      {"Logistic", 1, 20.000000000020002, 20.00000000000416, 1.1752648449706516e-11},
      {"Smallest Extreme Value", 1, 20.000000000020002, 20.000000000011099, 1.5509332588622679e-11},
      {"Lognormal", 1, 20.000000000020002, 2.9957322735541538, 9.1487105705295763e-13},
      {"Loglogistic", 1, 20.000000000020002, 2.9957322735541987, 5.8763242248532578e-13},
      {"Weibull", 1, 20.000000000020002, 20.000000000011099, 1289546141699.9709},
      {"Normal", 1, 20.000000020000002, 20.000000003263196, 1.8295796148062612e-08},
      {"Logistic", 1, 20.000000020000002, 20.000000004159727, 1.175160469762395e-08},
      {"Smallest Extreme Value", 1, 20.000000020000002, 20.000000011098056, 1.5507955205621911e-08},
      {"Lognormal", 1, 20.000000020000002, 2.9957322737171506, 9.1478980740313066e-10},
      {"Loglogistic", 1, 20.000000020000002, 2.9957322737619774, 5.8758023488119749e-10},
      {"Weibull", 1, 20.000000020000002, 20.000000011098052, 1289660676.395921},
      {"Normal", 1, 20.000019999999999, 20.000003263194937, 1.8295794633569141e-05},
      {"Logistic", 1, 20.000019999999999, 20.000004159726075, 1.1751603724847007e-05},
      {"Smallest Extreme Value", 1, 20.000019999999999, 20.00001109805525, 1.5507953921900956e-05},
      {"Lognormal", 1, 20.000019999999999, 2.9957324367136562, 9.1478927440542783e-07},
      {"Loglogistic", 1, 20.000019999999999, 2.9957324815401907, 5.8757989253051442e-07},
      {"Weibull", 1, 20.000019999999999, 20.000011098052774, 1289661.4278106974},
      {"Normal", 1e+06, 20000000.000020001, 20000000.000003263, 1.829678591179689e-05},
      {"Logistic", 1e+06, 20000000.000020001, 20000000.000004161, 1.1752240434492416e-05},
      {"Smallest Extreme Value", 1e+06, 20000000.000020001, 20000000.000011098,
       1.5508794153079084e-05},
      {"Lognormal", 1e+06, 20000000.000020001, 16.811242831518427, 9.1649605004949949e-13},
      {"Loglogistic", 1e+06, 20000000.000020001, 16.811242831518474, 5.8867617456789303e-13},
      {"Weibull", 1e+06, 20000000.000020001, 20000000.000011064, 1287259712370.7158},
      {"Normal", 1e+06, 20000000.020000003, 20000000.003263194, 0.018295797633176212},
      {"Logistic", 1e+06, 20000000.020000003, 20000000.004159726, 0.011751605651529853},
      {"Smallest Extreme Value", 1e+06, 20000000.020000003, 20000000.011098057,
       0.015507956464439785},
      {"Lognormal", 1e+06, 20000000.020000003, 16.811242831681422, 9.1478980740313066e-10},
      {"Loglogistic", 1e+06, 20000000.020000003, 16.811242831726251, 5.8758023488119749e-10},
      {"Weibull", 1e+06, 20000000.020000003, 20000000.011098016, 1289660676.395921},
      {"Normal", 1e+06, 20000020, 20000003.263194937, 18.295794634261778},
      {"Logistic", 1e+06, 20000020, 20000004.159726076, 11.751603725291897},
      {"Smallest Extreme Value", 1e+06, 20000020, 20000011.098055247, 15.507953922488051},
      {"Lognormal", 1e+06, 20000020, 16.811242994677929, 9.1478927440542783e-07},
      {"Loglogistic", 1e+06, 20000020, 16.811243039504465, 5.8757989253051442e-07},
      {"Weibull", 1e+06, 20000020, 20000011.098052755, 1289661.4278106974},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dist) + " unit " + std::to_string(c.unit) + " exact " +
                 std::to_string(c.exact));
    // The Weibull in unit 1 at d <= 1e-9 ended in "Cannot Find solution" (the
    // minimiser failed before an end point existed) until the derivative
    // step of the scale was matched to a large shape; it fits now.
    const bool refused = false;
    std::vector<double> P =
        Fit(c.dist, {10 * c.unit, MV, c.exact}, {MV, 20 * c.unit, c.exact}, refused);
    if (!P.empty()) ExpectAtMaximum(c.dist, P, c.ref1, c.ref2);
  }
}

// (100, 100.01] and (100.02, 100.03] in unit 1e6: before, the Weibull ended
// in "Cannot Find solution".
TEST(FitMaximum, TwoIntervalsWithAGap) {
  struct Case {
    const char* dist;
    double ref1, ref2;
  };
  const Case cases[] = {
      {"Normal", 100015000.0000001, 9540.6458201380592},
      {"Logistic", 100015000, 6013.641738176023},
      {"Smallest Extreme Value", 100019705.89847748, 8258.8446829880377},
      {"Lognormal", 18.420830728243484, 9.5392149803483241e-05},
      {"Loglogistic", 18.420830728954616, 6.0127398503048643e-05},
      {"Weibull", 100019705.53908484, 12110.200609903968},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dist);
    std::vector<double> P = Fit(c.dist, {100 * 1e6, 100.02 * 1e6}, {100.01 * 1e6, 100.03 * 1e6});
    if (!P.empty()) ExpectAtMaximum(c.dist, P, c.ref1, c.ref2);
  }
}

}  // namespace
}  // namespace kovex
