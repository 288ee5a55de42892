// yProbability.ProbPlotOutput and its p-value text. Expected numbers from
// probability_plot_ref.R (nortest's ad.test and its p-value for the normal
// family, survreg's fits and the statistic formed in log space otherwise).
#include <gtest/gtest.h>

#include <boost/math/distributions/normal.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/fault_hint.h"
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
      {"outlier", NormalScoresWithOutlier(), "Normal", "", "", 0.666666666666667, 8.2254545426911,
       42.7478849980218, "0", 1e-6},
      {"weibull", kTen, "Weibull", "", "", 2.37684497226612, 7.31952093699767, 0.113037357504389,
       ">0.25", kFit},
      {"exponential", kTen, "Exponential", "", "", 6.47, 6.47, 1.35716440731294, "0.039", kFit},
      {"logistic", kTen, "Logistic", "", "", 6.30727047228605, 1.69754688166179, 0.142652252472312,
       ">0.25", kFit},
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

namespace kovex {
namespace {

TEST(ProbabilityPlot, PValueTextByRule) {
  struct Case {
    const char* dist;
    double A2, n;
    bool k1, k2;
    const char* want;
  };
  const Case cases[] = {
      // A' = 1.03 between 0.736 and 1.062: 0.114724.
      {"Weibull", 1.0, 10, false, true, "0.115"},
      // A' exactly the first critical value, and exactly an interior one.
      {"Exponential", 0.368, 0.6, false, false, "0.25"},
      {"Weibull", 1.725, 10, true, true, "0.1"},
      {"Logistic", 0.6, 0.25, false, false, "<0.005"},  // A' = 1.2
      {"Loglogistic", 2, 10, true, true, "0.072"},      // A' = (12 - 1.8) / 5 = 2.04
      {"Smallest Extreme Value", 2, 100, false, false, "<0.01"},
      {"Normal", 0.5, 10, false, true, ">0.25"},
      {"Lognormal", 5, 10, true, true, "<0.0025"},
      // The formula rule: n = 1.5 makes A* = 2.5 A2, one case per branch.
      {"Normal", 0.04, 1.5, false, false, "0.996"},
      {"Normal", 0.04, 1.5, true, false, "0.996"},
      {"Lognormal", 0.12, 1.5, false, false, "0.583"},
      {"Normal", 0.2, 1.5, false, false, "0.209"},
      {"Normal", 0.8, 1.5, false, false, "0"},  // 4.3E-05
      // Past the minimum of the last formula (it would give 1.4E+123) and
      // past the overflow of its exp.
      {"Normal", 350, 1000, false, false, "0"},
      {"Normal", 1000, 1000, true, false, "0"},
      {"Turnbull", 1, 10, false, false, "None"},
      {"normal", 1, 10, false, false, "None"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(yProbabilityProbe::PValue(c.dist, c.A2, c.n, c.k1, c.k2), c.want)
        << c.dist << " " << c.A2 << " " << c.n;
  // A modified statistic that divides by the sample size of 0 fails.
  EXPECT_EQ(ErrorOf([] { yProbabilityProbe::PValue("Exponential", 1, 0, false, false); }), 11);
}

// Every critical-value table at its edges: just below its first value the
// text below the table, at each critical value that value's own level, just
// above its last value the text above the table. n = 1E+300 makes every
// modified statistic equal to A2.
TEST(ProbabilityPlot, PValueTableEdges) {
  struct Table {
    const char* dist;
    bool k1, k2;
    std::vector<double> C;
    std::vector<const char*> levels;  // the text of each level
    const char* above;
  };
  const std::vector<const char*> L8 = {"0.25",  "0.15", "0.1",   "0.05",
                                       "0.025", "0.01", "0.005", "0.002"};
  const std::vector<const char*> L5 = {"0.25", "0.1", "0.05", "0.025", "0.01"};
  const std::vector<const char*> L6 = {"0.25", "0.1", "0.05", "0.025", "0.01", "0.005"};
  const std::vector<Table> tables = {
      {"Normal",
       false,
       true,
       {0.644, 0.782, 0.894, 1.087, 1.285, 1.551, 1.756, 1.964},
       L8,
       "<0.0025"},
      {"Lognormal",
       true,
       true,
       {1.072, 1.43, 1.743, 2.308, 2.898, 3.702, 4.324, 4.954},
       L8,
       "<0.0025"},
      {"Weibull", false, true, {0.736, 1.062, 1.321, 1.591, 1.959}, L5, "<0.01"},
      {"Smallest Extreme Value", true, true, {1.06, 1.725, 2.277, 2.854, 3.64}, L5, "<0.01"},
      {"Weibull", true, false, {0.474, 0.637, 0.757, 0.877, 1.038}, L5, "<0.01"},
      {"Exponential",
       true,
       false,
       {0.736, 0.816, 0.916, 1.062, 1.321, 1.591, 1.959, 2.244, 2.534},
       {"0.25", "0.2", "0.15", "0.1", "0.05", "0.025", "0.01", "0.005", "0.002"},
       "<0.0025"},
      {"Loglogistic", false, true, {0.615, 0.857, 1.046, 1.241, 1.505, 1.71}, L6, "<0.005"},
      {"Logistic", true, true, {1.043, 1.725, 2.29, 2.88, 3.685, 4.308}, L6, "<0.005"},
      {"Logistic", false, false, {0.426, 0.563, 0.66, 0.769, 0.906, 1.01}, L6, "<0.005"},
  };
  const double n = 1E+300;
  for (const Table& t : tables) {
    SCOPED_TRACE(std::string(t.dist) + (t.k1 ? " T" : " F") + (t.k2 ? "T" : "F"));
    ASSERT_EQ(t.C.size(), t.levels.size());
    EXPECT_EQ(yProbabilityProbe::PValue(t.dist, t.C.front() * (1 - 1E-12), n, t.k1, t.k2), ">0.25");
    for (size_t j = 0; j < t.C.size(); ++j)
      EXPECT_EQ(yProbabilityProbe::PValue(t.dist, t.C[j], n, t.k1, t.k2), t.levels[j])
          << "at " << t.C[j];
    EXPECT_EQ(yProbabilityProbe::PValue(t.dist, t.C.back() * (1 + 1E-12), n, t.k1, t.k2), t.above);
  }
}

// Where a term of the statistic cannot be formed at all, the statistic is
// not available and the text is the worst of the rule.
TEST(ProbabilityPlot, UnformableTermGivesMissingStatistic) {
  struct Case {
    const char* dist;
    const char* h1;
    const char* h2;
    const char* want;
  };
  // A normal with SD -1 was a case here ("<0.0025", the statistic missing);
  // a scale below 0 now fails before the fit, naming HistPara2.
  const Case cases[] = {
      {"Smallest Extreme Value", "0", "0.01", "<0.01"},  // ln(1 - F) = -exp(1240)
  };
  yProbability obj;
  for (const Case& c : cases) {
    PlotCall r(kTen);
    r.Call(obj, c.dist, c.h1, c.h2);
    EXPECT_EQ(r.pp(4), MV) << c.dist;
    EXPECT_EQ(r.pp(3), 10) << c.dist;
    EXPECT_EQ(r.Pvalue, c.want) << c.dist;
  }
}

// The caller counts the Weibull parameters shape first; the scale given as
// the second text is held and HistPara2 comes back with the shape text.
TEST(ProbabilityPlot, WeibullTextsSwapAndComeBack) {
  yProbability obj;
  PlotCall shape(kBreaks);
  shape.Call(obj, "Weibull", "2", "");
  EXPECT_EQ(shape.HistPara2, "2");
  PlotCall scale(kBreaks);
  scale.Call(obj, "Weibull", "", "30");
  EXPECT_EQ(scale.HistPara2, "");
  EXPECT_EQ(scale.pp(2), 30);
  EXPECT_GT(scale.pp(1), 1);  // the shape fitted with the scale held
  EXPECT_NE(scale.pp(1), shape.pp(1));
}

// The band: a given parameter has no variance; with both given the band
// keeps the free fit's variances while the line uses the given values.
TEST(ProbabilityPlot, BandUsesVariancesOfTheGivenTexts) {
  yProbability obj;
  auto halfWidth = [](const PlotCall& r, int row) {
    return (r.PlotHVLU(row, 4) - r.PlotHVLU(row, 3)) / 2;
  };
  // Exponential with the mean given: the line at mean 5 and no band.
  PlotCall e(kTen);
  e.Call(obj, "Exponential", "5", "");
  EXPECT_NEAR(e.PlotHVLU(8, 5), 5 * std::log(2.0), 1e-12);
  for (int i = 1; i <= 15; ++i) {
    EXPECT_NEAR(e.PlotHVLU(i, 3), e.PlotHVLU(i, 5), 1e-14 * e.PlotHVLU(i, 5)) << i;
    EXPECT_NEAR(e.PlotHVLU(i, 4), e.PlotHVLU(i, 5), 1e-14 * e.PlotHVLU(i, 5)) << i;
  }
  // Exponential has one parameter: a second text changes nothing.
  PlotCall free(kTen), second(kTen);
  free.Call(obj, "Exponential", "", "");
  second.Call(obj, "Exponential", "", "5");
  EXPECT_EQ(second.pp.values(), free.pp.values());
  EXPECT_EQ(second.Pvalue, free.Pvalue);
  EXPECT_EQ(second.PlotHVLU.values(), free.PlotHVLU.values());
  // Normal with the SD held at 3: the mean's variance 9 / n at every p.
  PlotCall s(kTen);
  s.Call(obj, "Normal", "", "3");
  EXPECT_NEAR(s.pp(1), 6.47, 1e-12);
  EXPECT_EQ(s.pp(2), 3);
  for (int i : {1, 8, 15})
    EXPECT_NEAR(halfWidth(s, i), 1.85938509691368, 1e-5) << i;
  // Both given: the line through (5, 2.5), the band of the free fit.
  PlotCall b(kTen);
  b.Call(obj, "Normal", "5", "2.5");
  EXPECT_NEAR(b.PlotHVLU(8, 5), 5, 1e-12);
  EXPECT_NEAR(halfWidth(b, 8), 1.81464512114276, 1e-5);
}

// The Weibull band of the bearings data in any unit is the unit-1 band in
// that unit: the information matrix, whose entries differ by the square of
// the unit, is inverted whatever the unit.
TEST(ProbabilityPlot, WeibullBandInAnyUnit) {
  const std::vector<double> bearings = {17.88, 28.92, 33.00,  41.52,  42.12,  45.60,  48.48, 51.84,
                                        51.96, 54.12, 55.56,  67.80,  68.64,  68.64,  68.88, 84.12,
                                        93.12, 98.64, 105.12, 105.84, 127.92, 128.04, 173.40};
  yProbability obj;
  PlotCall one(bearings);
  one.Call(obj, "Weibull", "", "");
  // Unit 1: the band is no line (row 8: 54.70 to 86.48 about 68.78).
  EXPECT_LT(one.PlotHVLU(8, 3), 0.9 * one.PlotHVLU(8, 5));
  EXPECT_GT(one.PlotHVLU(8, 4), 1.1 * one.PlotHVLU(8, 5));
  for (double u : {1e-12, 1e-9, 1e-3, 1e3, 1e9, 1e12}) {
    std::vector<double> y;
    for (double v : bearings)
      y.push_back(v * u);
    ClearMessages();
    PlotCall r(y);
    r.Call(obj, "Weibull", "", "");
    EXPECT_TRUE(MethodWarnings().empty()) << u;
    ExpectRel(r.pp(1), one.pp(1), 1e-6, "shape");
    ExpectRel(r.pp(2), one.pp(2) * u, 1e-6, "scale");
    for (int i = 1; i <= 15; ++i)
      for (int c = 3; c <= 5; ++c)
        ExpectRel(r.PlotHVLU(i, c), one.PlotHVLU(i, c) * u, 1e-6,
                  "unit " + std::to_string(u) + " row " + std::to_string(i));
  }
}

// A given scale of 0 of the families whose standardised value divides by it
// fails with 11, one below 0 (and a scale of 0 elsewhere) with 5; the hint
// names it.
TEST(ProbabilityPlot, GivenScaleOfZeroOrBelow) {
  yProbability obj;
  const struct {
    const char* dist;
    const char* h1;
    const char* h2;
    int error;
    const char* hint;
  } cases[] = {
      {"Logistic", "", "0", 11, "HistPara2 is the scale, above 0 (it was 0)"},
      {"Logistic", "5", "0", 11, "HistPara2 is the scale, above 0 (it was 0)"},
      {"Smallest Extreme Value", "", "0", 11, "HistPara2 is the scale, above 0 (it was 0)"},
      {"Logistic", "", "-1", 5, "HistPara2 is the scale, above 0 (it was -1)"},
      {"Smallest Extreme Value", "", "-0.5", 5, "HistPara2 is the scale, above 0 (it was -0.5)"},
      {"Loglogistic", "", "0", 5, "HistPara2 is the scale, above 0 (it was 0)"},
      {"Lognormal", "", "0", 5, "HistPara2 is the scale, above 0 (it was 0)"},
      {"Exponential", "0", "", 5, "HistPara1 is the mean, above 0 (it was 0)"},
  };
  for (const auto& c : cases) {
    PlotCall r(kTen);
    int number = 0;
    std::string hint;
    try {
      r.Call(obj, c.dist, c.h1, c.h2);
    } catch (const Error& e) {
      number = e.number();
      hint = FaultHint(e);
    }
    EXPECT_EQ(number, c.error) << c.dist << " " << c.h2;
    EXPECT_EQ(hint, c.hint) << c.dist << " " << c.h2;
  }
}

TEST(ProbabilityPlot, Failures) {
  yProbability obj;
  // A text of one space is a given value that is not a number.
  PlotCall blank(kTen);
  EXPECT_EQ(ErrorOf([&] { blank.Call(obj, "Weibull", " ", ""); }), 13);
  EXPECT_EQ(blank.pp.UBound(1), 4);
  EXPECT_EQ(blank.HistPara2, " ");
  // Both given: the texts are read when they replace the fitted values.
  PlotCall both(kTen);
  EXPECT_EQ(ErrorOf([&] { both.Call(obj, "Normal", "abc", "1"); }), 13);
  // ln of a value that is not positive; the least-squares plot is there.
  std::vector<double> withZero = kTen;
  withZero[0] = 0;
  PlotCall logn(withZero);
  EXPECT_EQ(ErrorOf([&] { logn.Call(obj, "Lognormal", "", ""); }), 5);
  EXPECT_TRUE(logn.PlotX.IsDimmed());
  EXPECT_EQ(logn.Pvalue, "unset");
  // No host: the object cannot be created.
  HostWithdrawn gone;
  EXPECT_EQ(ErrorOf([] { yProbability p; }), 429);
}

TEST(ProbabilityPlot, CallableThroughTheCommand) {
  nlohmann::ordered_json request = {{"dataarrayY", kBreaks}, {"Distribution", "Weibull"},
                                    {"HistPara1", "2"},      {"HistPara2", ""},
                                    {"CLevel", 0.95},        {"Pvalue", ""}};
  CallOutcome out = CallJson("kovex.yProbability", "ProbPlotOutput", request);
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_EQ(out.response["args"]["HistPara2"], "2");
  EXPECT_EQ(out.response["args"]["Pvalue"], "0.047");
  EXPECT_EQ(out.response["args"]["PlotHVLU"].size(), 15u);
}

}  // namespace
}  // namespace kovex
