// yReliability.PercMTTF: percentile and characteristic tables of the seven
// life distributions, their bounds and the cells left missing. Expected
// numbers from perc_mttf_ref.R.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {
namespace {

// Missing cells are compared exactly against this value, never with a tolerance.
constexpr double MV = MissingValue;
using Row = std::vector<double>;  // estimate, SE, lower, upper (fewer: the rest unchecked)

// Holds the three outputs of one PercMTTF call: PM has a row per percent with estimate, SE, lower
// and upper bound; PMS has the distribution name and the percent text per row; PMM has six
// characteristic rows in the same four columns.
struct Tables {
  Array<double> PM, PMM;
  Array<std::string> PMS;
};

// p1 and p2 are the two distribution parameters, v1, v2 and c12 their variances and covariance,
// and clevel the two-sided confidence level. Zero defaults give SE 0 and bounds equal to the
// estimate.
struct Fit {
  std::string dist;
  double p1, p2, v1 = 0, v2 = 0, c12 = 0, clevel = 0.95;
};

// Each call fills a fresh Tables, so no earlier result can survive in the outputs.
Tables Perc(const Fit& f, const std::vector<double>& percents) {
  Tables t;
  // An empty list becomes an array with bounds 1 to 0, which PercMTTF treats as no percent: PM
  // gets no rows, but PMM is still filled.
  Array<double> pc = percents.empty() ? Array<double>(1, 0) : Array<double>::From(percents);
  yReliability r;
  r.PercMTTF(f.clevel, f.dist, pc, f.p1, f.p2, f.v1, f.v2, f.c12, t.PM, t.PMS, t.PMM);
  return t;
}

// Missing cells exactly, numbers to a relative 1E-7 (or the printed digits).
void ExpectRow(const Array<double>& T, long r, const Row& want, const std::string& what,
               double rel = 1E-7) {
  // Only the columns the Row lists are checked, so a two-value Row tests the estimate and SE, and
  // an empty Row tests nothing.
  for (size_t c = 0; c < want.size(); ++c) {
    // Table columns are 1-based: column 1 is the estimate and column 4 the upper bound.
    double got = T(r, static_cast<long>(c) + 1);
    std::string where = what + " row " + std::to_string(r) + " col " + std::to_string(c + 1);
    // Missing cells need an exact match, since a relative tolerance on MV would accept nearby
    // numbers. The 1E-12 absolute term lets an expected 0 (a zero SE, or the percentile at 0)
    // match.
    if (want[c] == MV)
      EXPECT_EQ(got, MV) << where;
    else
      EXPECT_NEAR(got, want[c], rel * std::fabs(want[c]) + 1E-12) << where;
  }
}

struct Case {
  Fit fit;
  std::vector<double> percents;
  std::vector<Row> pm;   // one per percent (empty: unchecked)
  std::vector<Row> pmm;  // rows 1 to 6 (empty: unchecked)
};

// Runs each case through Perc and labels failures with the distribution and both parameters, so
// one failing case does not hide the others.
void Check(const std::vector<Case>& cases) {
  for (const Case& k : cases) {
    Tables t = Perc(k.fit, k.percents);
    std::string what =
        k.fit.dist + " (" + std::to_string(k.fit.p1) + ", " + std::to_string(k.fit.p2) + ")";
    // PM row i+1 belongs to the i-th percent. pm may be shorter than the percent list, leaving
    // later rows unchecked.
    for (size_t i = 0; i < k.pm.size(); ++i)
      ExpectRow(t.PM, static_cast<long>(i) + 1, k.pm[i], what + " PM");
    for (size_t r = 0; r < k.pmm.size(); ++r)
      ExpectRow(t.PMM, static_cast<long>(r) + 1, k.pmm[r], what + " PMM");
  }
}

// PMM rows here read mean, standard deviation, median, lower quartile, upper quartile and their
// difference: 117.741 − 53.636 = 64.105 in row 6.
TEST(PercMTTFWeibull, PercentilesAndCharacteristics) {
  // Scale 100, shape 2. The percent 100(1 − e^-1) ≈ 63.21 is where the Weibull CDF reaches 1 −
  // e^-1 at t = scale, so its row estimates exactly 100.
  Fit w{"Weibull", 100, 2, 25, 0.04, 0.1};
  // The mean 88.6227 is 100·Γ(1.5). For shape 1 with scale 1, the p-th percentile is −ln(1 −
  // p/100): 0.10536 at 10%.
  Check({
      {w,
       {10, 50, 90, 100 * (1 - std::exp(-1.0))},
       {{32.459284597, 4.142288833, 25.276266837, 41.683574690},
        {83.255461116, 4.574571875, 74.755376576, 92.722050548},
        {151.742712939, 9.381098617, 134.426385863, 171.289667442},
        {100, 5, 90.66505364, 110.29607989}},
       {{88.622692545, 4.417907139, 80.373320453, 97.718765254},
        {46.325137518, 4.635124332, 38.075761233, 56.361798071},
        {83.255461116, 4.574571875, 74.755376576, 92.722050548},
        {53.636002130, 4.488667677, 45.522006331, 63.196263881},
        {117.741002252, 6.007569759, 106.535993835, 130.124506396},
        {64.105000121, 5.882515998, 53.552832853, 76.736389499}}},
      // The exponential case without variances: SE 0, bounds at the estimate.
      {{"Weibull", 1, 1},
       {10, 50, 90},
       {{0.105360516, 0, 0.105360516, 0.105360516},
        {0.693147181, 0, 0.693147181, 0.693147181},
        {2.302585093, 0, 2.302585093, 2.302585093}},
       {{1, 0}, {1, 0}, {0.693147181, 0}, {0.287682072, 0}, {1.386294361, 0}, {1.098612289, 0}}},
      // Shape 1 lets a negative percent have an estimate but no u: no SE,
      // whatever an earlier row computed; the percent 0 has SE 0, no bounds;
      // 100 has nothing.
      {{"Weibull", 100, 1, 25, 0.04, 0.1},
       {10, -10, 0, 100, 10},
       {{10.536051566, 4.823243521, 4.295471273, 25.843120707},
        {-9.53101798, MV, MV, MV},
        {0, 0, MV, MV},
        {MV, MV, MV, MV},
        {10.536051566, 4.823243521, 4.295471273, 25.843120707}},
       {}},
      // Any other shape: the negative percent has no estimate at all.
      {{"Weibull", 100, 2, 25, 0.04, 0.1}, {-10}, {{MV, MV, MV, MV}}, {}},
  });
}

// The mean uses 0.5772 as its constant, so location 100 and scale 10 give exactly 100 − 5.772 =
// 94.228. The standard deviation is 10·π/√6 = 12.825 with SE 1.2825, which is √1 times that
// factor.
TEST(PercMTTFSmallestExtremeValue, PercentilesAndCharacteristics) {
  Check({
      {{"Smallest Extreme Value", 100, 10, 4, 1, 0.5},
       {10, 50, 0, 100},
       {{77.496326727, 2.610322926, 72.380187803, 82.612465651},
        {96.334870794, 1.941087015, 92.530410154, 100.139331435},
        {MV, MV, MV, MV},
        {MV, MV, MV, MV}},
       {{94.228, 1.938029886, 90.429531222, 98.026468778},
        {12.8254983, 1.28254983},
        {96.334870794, 1.941087015, 92.530410154, 100.139331435},
        {},
        {},
        {15.725335837, 1.572533584}}},
      {{"Smallest Extreme Value", 0, 1},
       {50},
       {{-0.3665129206, 0, -0.3665129206, -0.3665129206}},
       {{-0.5772, 0},
        {1.2825498302, 0},
        {-0.3665129206, 0},
        {-1.2458993237, 0},
        {0.32663426, 0},
        {1.5725335837, 0}}},
  });
}

// Exponential mean and standard deviation are both θ = 100, so rows 1 and 2 agree. The median is
// 100·ln 2 = 69.31, and the SE of each value scales with √100 = 10.
TEST(PercMTTFExponential, PercentilesAndCharacteristics) {
  Check({
      // Para2, var2 and covar12 are never read.
      {{"Exponential", 100, MV, 100, -5, 1E300},
       {10, 0, 50, 100},
       {{10.536051566, 1.053605157, 8.660794484, 12.817344043},
        {0, 0, MV, MV},
        {69.314718056, 6.931471806, 56.977751493, 84.322915757},
        {MV, MV, MV, MV}},
       {{100, 10, 82.20151952, 121.6522524},
        {100, 10, 82.20151952, 121.6522524},
        {69.314718056, 6.931471806, 56.977751493, 84.322915757},
        {},
        {},
        {109.86122887, 10.98612289, 90.30759949, 133.64865943}}},
  });
}

// For the Normal the mean, median and 50th percentile are all the location, so one Row p50 serves
// three places.
TEST(PercMTTFNormal, PercentilesAndCharacteristics) {
  // Location 100, scale 10, variances 4 and 1. The 50% SE is √4 = 2, and the SD row's SE is √1 =
  // 1.
  Fit n{"Normal", 100, 10, 4, 1, 0.5};
  Row p50{100, 2, 96.08007203, 103.91992797};
  Check({
      {n,
       {10, 50, 90, 0, 100},
       {{87.184484345, 2.088258329, 83.091573229, 91.27739546},
        p50,
        {112.815515655, 2.631335399, 107.658193043, 117.972838268},
        {MV, MV, MV, MV},
        {MV, MV, MV, MV}},
       {p50,
        {10, 1, 8.040036015, 11.959963985},
        p50,
        {93.255102498, 1.944337078, 89.444271851, 97.065933145},
        {106.744897502, 2.264823652, 102.305924713, 111.183870291},
        {13.489795, 1.3489795, 10.84584377, 16.13374624}}},
      // A confidence level of 1 has no quantile: every bound is its estimate.
      {{"Normal", 100, 10, 4, 1, 0.5, 1},
       {10},
       {{87.184484345, 2.088258329, 87.184484345, 87.184484345}},
       {}},
  });
}

// The median is e^2 = 7.389 with SE 0.1·e^2, where √0.01 = 0.1 is the location's standard error.
// Rows 2 and 6 use forward differences, per the inline notes.
TEST(PercMTTFLognormal, PercentilesAndCharacteristics) {
  Check({
      {{"Lognormal", 2, 0.5, 0.01, 0.004, 0.001},
       {10, 50, 90, 0},
       {{3.8931718743, 0.4607514969, 3.0872020504, 4.9095546697},
        {7.3890560989, 0.7389056099, 6.0739163915, 8.9889531752},
        {14.024079028, 1.939819655, 10.693887329, 18.391328291},
        {MV, MV, MV, MV}},
       {{8.3728974881, 0.9172049652, 6.7550927559, 10.3781568782},
        // forward differences (exact derivatives give the SE 0.957049)
        {4.4622549181, 0.9571371016, 2.9307232405, 6.794131455},
        {7.3890560989, 0.7389056099, 6.0739163915, 8.9889531752},
        {5.273820882, 0.5396530135, 4.3154359771, 6.4450467677},
        {10.352674324, 1.188021826, 8.267474475, 12.963797587},
        {5.0788534417, 0.8997049853, 3.5890347003, 7.187100275}}},
      // A location of 0 gives no difference quotient: rows 2 and 6 keep their
      // estimates only.
      {{"Lognormal", 0, 0.5, 0.01, 0.004, 0.001},
       {},
       {},
       {{1.1331484531, 0.1241301937, 0.9142023914, 1.4045308006},
        {0.6039005332, MV, MV, MV},
        {1, 0.1},
        {},
        {},
        {0.687348069, MV, MV, MV}}},
      // Overflow: sigma 27 loses the standard deviation, sigma 40 the mean too.
      {{"Lognormal", 1, 27, 0.01, 0.004, 0.001},
       {},
       {},
       {{std::exp(365.5)}, {MV, MV, MV, MV}, {std::exp(1.0)}}},
      {{"Lognormal", 1, 40, 0.01, 0.004, 0.001},
       {},
       {},
       {{MV, MV, MV, MV}, {MV, MV, MV, MV}, {std::exp(1.0)}}},
  });
}

// Percent 100 and the negative percent −1 both leave every cell missing, while 10, 50 and 90 are
// computed.
TEST(PercMTTFLogistic, PercentilesAndCharacteristics) {
  // At 50% the logistic percentile is the location 10, with SE √0.25 = 0.5.
  Row p50{10, 0.5, 9.020018008, 10.979981992};
  Check({
      {{"Logistic", 10, 2, 0.25, 0.04, 0.01},
       {10, 50, 90, 100, -1},
       {{5.6055508453, 0.6317969153, 4.3672516458, 6.8438500449},
        p50,
        {14.3944491547, 0.6978942078, 13.0266016424, 15.762296667},
        {MV, MV, MV, MV},
        {MV, MV, MV, MV}},
       {p50,
        {3.6275987285, 0.3627598728, 2.9166024427, 4.3385950143},
        p50,
        {7.802775423, 0.525647898, 6.772524474, 8.833026371},
        {12.1972245773, 0.5659065331, 11.0880681538, 13.3063810008},
        {4.3944491547, 0.4394449155, 3.5331529472, 5.2557453622}}},
  });
}

// The median is e^1, with SE 0.2·e from √0.04. The location 1 and scale 0.2 give a standard
// deviation, since the scale is below 1/2.
TEST(PercMTTFLoglogistic, PercentilesAndCharacteristics) {
  Row p50{2.7182818285, 0.5436563657, 1.8367674448, 4.022858811};
  Check({
      {{"Loglogistic", 1, 0.2, 0.04, 0.01, 0},
       {10, 50, 0, 100},
       {{1.7516445413, 0.5204417403, 0.9784537986, 3.1358236878},
        p50,
        {MV, MV, MV, MV},
        {MV, MV, MV, MV}},
       {{2.9057327279, 0.6134891053, 1.9210601765, 4.395116191},
        {1.1488796392, 0.7942940589, 0.2963359918, 4.4541482029},
        p50,
        {2.1820778003, 0.4979226603, 1.3952009515, 3.4127438928},
        {3.3862477763, 0.7726990765, 2.1651364213, 5.296051505},
        {1.204169976, 0.6574511048, 0.4129998751, 3.5109582804}}},
      // sigma from 1/2 to 1: no standard deviation; 1 or more: no mean either.
      {{"Loglogistic", 1, 0.6, 0.04, 0.01, 0},
       {},
       {},
       {{5.387524764, 1.805149878, 2.793732172, 10.389479483},
        {MV, MV, MV, MV},
        {},
        {},
        {},
        {3.848815749}}},
      {{"Loglogistic", 1, 1, 0.04, 0.01, 0},
       {50},
       {{std::exp(1.0), 0.2 * std::exp(1.0)}},
       {{MV, MV, MV, MV}, {MV, MV, MV, MV}, {std::exp(1.0)}}},
      // Location 0: no difference quotient for rows 1, 2 and 6.
      {{"Loglogistic", 0, 0.2, 0.04, 0.01, 0}, {}, {}, {{1.06895933212, MV, MV, MV}}},
  });
}

// Percent 100 in row 2 stays missing while row 3 (percent 50) is still computed, so one missing
// row does not stop later rows.
TEST(PercMTTFFrame, LayoutTextsAndUnknownNames) {
  Tables t = Perc({"Weibull", 100, 2, 25, 0.04, 0.1}, {10, 100, 50, 2.5});
  ASSERT_EQ(t.PMS.UBound(1), 4);
  EXPECT_EQ(t.PMS(1, 1), "Weibull");
  EXPECT_EQ(t.PMS(1, 2), "10");
  EXPECT_EQ(t.PMS(2, 2), "100");
  // Percent texts keep the given form: 2.5 reads "2.5", not a padded number.
  EXPECT_EQ(t.PMS(4, 2), "2.5");
  ExpectRow(t.PM, 2, {MV, MV, MV, MV}, "percent 100");
  ExpectRow(t.PM, 3, {83.255461116, 4.574571875, 74.755376576, 92.722050548}, "percent 50");
  // A long percent is written with 15 significant digits.
  EXPECT_EQ(Perc({"Weibull", 100, 2}, {100 * (1 - std::exp(-1.0))}).PMS(1, 2), "63.2120558828558");

  // A name in another case (or any other text) runs no branch.
  for (const char* name : {"weibull", "NORMAL", "Gamma", ""}) {
    // Names are matched case-sensitively, so "weibull" and "NORMAL" leave every number missing and
    // every text "1E+99".
    Tables u = Perc({name, 100, 2, 25, 0.04, 0.1}, {10, 50});
    for (double v : u.PM)
      EXPECT_EQ(v, MV) << name;
    for (double v : u.PMM)
      EXPECT_EQ(v, MV) << name;
    for (const std::string& s : u.PMS)
      EXPECT_EQ(s, "1E+99") << name;
  }
}

// Outputs are redimensioned whatever bounds they arrive with: PM becomes 1..n by 1..4, PMS n by 2,
// and PMM 6 by 4.
TEST(PercMTTFFrame, TablesAreResizedAndPercentsMayBeEmpty) {
  yReliability r;
  Array<double> PM(0, 9, 0, 7), PMM(1, 10, 1, 10), pc = Array<double>::Of({10, 50});
  Array<std::string> PMS(1, 8, 1, 3);
  // Filling with 7 would expose any cell that PercMTTF resizes but never writes.
  PM.Fill(7);
  r.PercMTTF(0.95, "Normal", pc, 100, 10, 4, 1, 0.5, PM, PMS, PMM);
  EXPECT_EQ(PM.LBound(1), 1);
  EXPECT_EQ(PM.UBound(1), 2);
  EXPECT_EQ(PM.UBound(2), 4);
  EXPECT_EQ(PMS.UBound(1), 2);
  EXPECT_EQ(PMS.UBound(2), 2);
  EXPECT_EQ(PMM.UBound(1), 6);
  EXPECT_EQ(PMM.UBound(2), 4);

  // Rows below the list's lower bound have no percent: name only.
  Array<double> late(2, 3);
  late(2) = 50;
  late(3) = 10;
  // The list runs from 2 to 3, yet PM gets rows 1 to 3. Row 1 has no percent, so it holds only the
  // name and missing cells.
  r.PercMTTF(0.95, "Normal", late, 100, 10, 4, 1, 0.5, PM, PMS, PMM);
  ASSERT_EQ(PM.UBound(1), 3);
  ExpectRow(PM, 1, {MV, MV, MV, MV}, "below the lower bound");
  EXPECT_EQ(PMS(1, 1), "Normal");
  EXPECT_EQ(PMS(1, 2), "1E+99");
  ExpectRow(PM, 2, {100, 2, 96.08007203, 103.91992797}, "percent 50");
  EXPECT_EQ(PMS(3, 2), "10");

  // No percent, or a list that is not dimensioned: no percentile rows.
  for (Array<double> none : {Array<double>(1, 0), Array<double>()}) {
    // Both the 1..0 list and an undimensioned array give zero percentile rows, while PMM row 4
    // (the lower quartile, 100 − 6.745 = 93.255) is still computed.
    r.PercMTTF(0.95, "Normal", none, 100, 10, 4, 1, 0.5, PM, PMS, PMM);
    EXPECT_EQ(PM.LBound(1), 1);
    EXPECT_EQ(PM.UBound(1), 0);
    EXPECT_EQ(PMS.UBound(1), 0);
    ExpectRow(PMM, 4, {93.255102498, 1.944337078, 89.444271851, 97.065933145}, "Q1");
  }
}

TEST(PercMTTFFrame, MissingVariancesAndNegativeDeltaSums) {
  // Missing variances count as 0: SE 0 and bounds at the estimate everywhere.
  for (const char* name : {"Weibull", "Smallest Extreme Value", "Exponential", "Normal",
                           "Lognormal", "Logistic", "Loglogistic"}) {
    // Parameters 2 and 0.4 are valid for all seven models; a loglogistic scale of 0.4 is below
    // 1/2, so even its standard deviation exists.
    Tables t = Perc({name, 2, 0.4, MV, MV, MV}, {10, 50});
    for (const Array<double>* T : {&t.PM, &t.PMM}) {
      // Every row of both tables must have an estimate, SE 0, and bounds equal to the estimate
      // within 1E-13.
      for (long r = 1; r <= T->UBound(1); ++r) {
        double e = (*T)(r, 1);
        ASSERT_NE(e, MV) << name << " row " << r;
        EXPECT_EQ((*T)(r, 2), 0) << name << " row " << r;
        EXPECT_NEAR((*T)(r, 3), e, 1E-13 * std::fabs(e)) << name << " row " << r;
        EXPECT_NEAR((*T)(r, 4), e, 1E-13 * std::fabs(e)) << name << " row " << r;
      }
    }
  }
  // A covariance beyond the variances: the estimate stands, nothing else.
  for (const char* name : {"Smallest Extreme Value", "Normal", "Logistic"}) {
    // With variances 1 and 1 and covariance 2, the delta sum v1 + 2z·c12 + z²·v2 goes negative.
    // For the Normal at 30%, z = −0.5244 gives 1 − 2.098 + 0.275 = −0.82, leaving no SE and no
    // bounds.
    Tables t = Perc({name, 100, 10, 1, 1, 2}, {30});
    EXPECT_NE(t.PM(1, 1), MV) << name;
    ExpectRow(t.PM, 1, {t.PM(1, 1), MV, MV, MV}, name);
  }
  // At 50% the SEV z is ln ln 2 = −0.3665, so the estimate is 100 − 3.665 = 96.335. The sum 1 −
  // 1.466 + 0.134 is still negative.
  Tables sev = Perc({"Smallest Extreme Value", 100, 10, 1, 1, 2}, {50});
  ExpectRow(sev.PM, 1, {96.334870794, MV, MV, MV}, "SEV 50");
}

// survreg fits of the lung data, their covariance carried to these parameters:
// the percentile standard errors agree with predict(type = "quantile").
TEST(PercMTTFFrame, PercentileErrorsAgreeWithSurvreg) {
  struct Ref {
    Fit fit;
    Row q, se;
  };
  const Ref refs[] = {
      {{"Weibull", 417.758665373796, 1.31684017157888, 610.314249722441, 0.00675860500215223,
        0.0489793129822609},
       {75.64031148, 316.263695, 787.0272022},
       {9.320562216, 19.6199376, 55.35968308}},
      {{"Lognormal", 5.66330496220637, 1.09763926976839, 0.00608336655252967, 0.00382729409006421,
        0.00091111621554604},
       {70.57130645, 288.0992279, 1176.131906},
       {7.069093499, 22.4705699, 142.620246}},
      {{"Loglogistic", 5.710980387552, 0.579455082551401, 0.00470597892313418, 0.00144753097763899,
        0.000232627182717976},
       {84.58757927, 302.167164, 1079.413737},
       {8.738390134, 20.72870913, 121.7233736}},
  };
  // Only the estimate and SE of the 10th, 50th and 90th percentiles are compared, to a relative
  // 1E-8.
  for (const Ref& r : refs) {
    Tables t = Perc(r.fit, {10, 50, 90});
    for (long i = 1; i <= 3; ++i)
      ExpectRow(t.PM, i, {r.q[i - 1], r.se[i - 1]}, r.fit.dist + " survreg", 1E-8);
  }
}

}  // namespace
}  // namespace kovex
