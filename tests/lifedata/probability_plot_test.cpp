// yProbability.ProbPlotOutput and its p-value text. Expected numbers from
// probability_plot_ref.R (nortest's ad.test and its p-value for the normal
// family, survreg's fits and the statistic formed in log space otherwise).
#include <gtest/gtest.h>

#include <boost/math/distributions/normal.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata/yProbability.h"
#include "server/json_bridge.h"
#include "tests/test_support.h"

namespace kovex {

struct yProbabilityProbe {
  static std::string PValue(const std::string& d, double A2, double n, bool k1, bool k2) {
    return yProbability::CalADPValue(d, A2, n, k1, k2);
  }
};

namespace {

using kovex::testing::ErrorOf;
constexpr double MV = MissingValue;

const std::vector<double> kPrecip = {
    67,   54.7, 7,    48.5, 14,   17.2, 20.7, 13,   43.4, 40.2, 38.9, 54.5, 59.8, 48.3,
    22.9, 11.5, 34.4, 35.1, 38.7, 30.8, 30.6, 43.1, 56.8, 40.8, 41.8, 42.5, 31,   31.7,
    30.2, 25.9, 49.2, 37,   35.9, 15,   30.2, 7.2,  36.2, 45.5, 7.8,  33.4, 36.1, 40.2,
    42.7, 42.5, 16.2, 39,   35,   37,   31.4, 37.6, 39.9, 36.2, 42.8, 46.4, 24.7, 49.1,
    46,   35.9, 7.8,  48.2, 15.2, 32.5, 44.7, 42.6, 38.8, 17.4, 40.8, 29.1, 14.6, 59.2};
const std::vector<double> kBreaks = {26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12,
                                     18, 35, 30, 36, 36, 21, 24, 18, 10, 43, 28, 15, 26, 27,
                                     14, 29, 19, 29, 31, 41, 20, 44, 42, 26, 19, 16, 39, 28,
                                     21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28};
const std::vector<double> kTen = {2.1, 3.4, 4.0, 5.2, 5.9, 6.3, 7.7, 8.1, 9.6, 12.4};

// The 149 normal scores qnorm(ppoints(149)) and a gross outlier at 100.
std::vector<double> NormalScoresWithOutlier() {
  std::vector<double> z;
  for (int i = 1; i <= 149; ++i)
    z.push_back(boost::math::quantile(boost::math::normal(), (i - 0.5) / 149));
  z.push_back(100);
  return z;
}

struct PlotCall {
  Array<double> y, pp, PlotX, PlotY, PlotHVLU;
  std::string HistPara2, Pvalue = "unset";
  explicit PlotCall(const std::vector<double>& v) : y(Array<double>::From(v)) {}
  void Call(yProbability& obj, const std::string& d, const std::string& h1, std::string h2,
            double CLevel = 0.95) {
    HistPara2 = std::move(h2);
    obj.ProbPlotOutput(y, d, h1, HistPara2, CLevel, pp, Pvalue, PlotX, PlotY, PlotHVLU);
  }
};

void ExpectRel(double actual, double expected, double tol, const std::string& what) {
  EXPECT_NEAR(actual, expected, tol * std::fabs(expected)) << what;
}

// Each sample and distribution against the statistic formed in log space:
// the fitted or given pair, n, A2 and the p-value text.
TEST(ProbabilityPlot, StatisticAndPValueMatchReference) {
  struct Case {
    const char* what;
    std::vector<double> data;
    const char* dist;
    const char* h1;
    const char* h2;
    double pp1, pp2, A2;
    const char* pvalue;
    double tol;  // relative, for the pair and A2 (a fitted pair has the fit's tolerance)
  };
  const double kFit = 2e-6, kExact = 1e-9;
  const Case cases[] = {
      // nortest: A = 0.99894379, p = 0.0116.
      {"precip normal", kPrecip, "Normal", "", "", 34.8857142857143, 13.7066500914256,
       0.998943794239977, "0.012", kExact},
      // Shape held at 2: the scale is sqrt(mean(x^2)); A' = 1.3572975.
      {"warpbreaks weibull", kBreaks, "Weibull", "2", "", 2, 31.0370149385584, 1.34979861367852,
       "0.047", kFit},
      // Every term kept; dropping the outlier's term would give 42.2318006.
      {"outlier", NormalScoresWithOutlier(), "Normal", "", "", 0.666666666666667,
       8.2254545426911, 42.7478849980218, "0", 1e-6},
      {"weibull", kTen, "Weibull", "", "", 2.37684497226612, 7.31952093699767, 0.113037357504389,
       ">0.25", kFit},
      {"exponential", kTen, "Exponential", "", "", 6.47, 6.47, 1.35716440731294, "0.039", kFit},
      {"logistic", kTen, "Logistic", "", "", 6.30727047228605, 1.69754688166179,
       0.142652252472312, ">0.25", kFit},
      {"loglogistic", kTen, "Loglogistic", "", "", 1.78375865942499, 0.288893249468283,
       0.151182873592026, ">0.25", kFit},
      {"sev", kTen, "Smallest Extreme Value", "", "", 7.9935680003141, 3.04499490234787,
       0.363778778059087, ">0.25", kFit},
      // Sample mean and SD of ln x; nortest's p on ln x is 0.9235.
      {"lognormal", kTen, "Lognormal", "", "", 1.75287117089907, 0.526765134103649,
       0.16014168086331, "0.924", kExact},
      // Both given: the line and the statistic use them; table N-T-T.
      {"normal given", kTen, "Normal", "5", "2.5", 5, 2.5, 1.56126461646406, "0.129", kExact},
      // exp((x - m) / s) overflows near 12.4; its logarithm does not.
      {"logistic tiny scale", kTen, "Logistic", "6", "0.005", 6, 0.005, 1400.00000000412, "<0.005",
       kExact},
      // The mean given: it replaces the fitted one in the statistic, the
      // second cell keeps the fit.
      {"exponential given", kTen, "Exponential", "5", "", 5, 6.47, 2.35004034199498, "0.003", kFit},
  };
  yProbability obj;
  for (const Case& c : cases) {
    PlotCall r(c.data);
    r.Call(obj, c.dist, c.h1, c.h2);
    ASSERT_EQ(r.pp.UBound(1), 4) << c.what;
    ExpectRel(r.pp(1), c.pp1, c.tol, c.what);
    ExpectRel(r.pp(2), c.pp2, c.tol, c.what);
    EXPECT_EQ(r.pp(3), static_cast<double>(c.data.size())) << c.what;
    ExpectRel(r.pp(4), c.A2, std::max(c.tol, 1e-9), c.what);
    EXPECT_EQ(r.Pvalue, c.pvalue) << c.what;
    EXPECT_EQ(r.PlotHVLU.UBound(1), 15) << c.what;
    EXPECT_EQ(r.PlotX.UBound(1), static_cast<long>(c.data.size())) << c.what;
  }
}

}  // namespace
}  // namespace kovex
