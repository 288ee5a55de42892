// The end point of normal and logistic regressions, on t and on ln t, judged
// by the log-likelihood's derivatives in closed form: 24 rows with one
// predictor, exact, running and found failed before their time
// (regression_end_families_ref.R gives survreg's maximum and standard
// errors). At the maximum the end stands and its information gives
// survreg's standard errors; from a point a standard error off, the Newton
// steps reach the maximum. The ridge case's rows refitted as Lognormal and
// Loglogistic: a fit started near the maximum answers at it, with its
// standard errors, or fails saying why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "foundation/array.h"
#include "foundation/constants.h"
#include "foundation/matrix.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/regression_end.h"
#include "lifedata_engine/yReliability.h"
#include "server/json_bridge.h"
#include "tests/case_requests.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

struct FamilyCase {
  const char* dist;
  double top[3];  // sigma, intercept, slope
  double se[3];
};

const FamilyCase kCases[] = {
    {"LDRNormal",
     {2.03382448718114, 6.13675519411922, 4.33239788742886},
     {0.393605711011, 0.467338628398, 0.501207579612}},
    {"LDRLogistic",
     {1.19229160550206, 6.20886099477717, 4.24302753953126},
     {0.255288255247, 0.471142187932, 0.517164065225}},
    {"LDRLognormal",
     {0.270851883889985, 1.64843181283255, 0.661060656408064},
     {0.0524908283802, 0.0615181305252, 0.0688044832681}},
    {"LDRLoglogistic",
     {0.16468321057125, 1.65592816356413, 0.661522970826844},
     {0.0347932173252, 0.0659236239495, 0.0687464175101}},
};

void Rows(Array<double>& SA, Array<double>& EA, Array<double>& FA) {
  const double x[24] = {-1.5, -1.2, -1.0, -0.8, -0.6, -0.5, -0.3, -0.2, 0.0, 0.1, 0.2, 0.3,
                        0.4,  0.5,  0.6,  0.7,  0.8,  0.9,  1.0,  1.1,  1.3, 1.5, 1.8, 2.0};
  const double t[24] = {1.9, 3.1, 2.2, 4.0, 2.8, 5.1,  3.3, 6.0, 4.4,  3.9,  7.2,  5.5,
                        6.1, 9.0, 5.0, 8.3, 7.7, 11.5, 9.9, 8.8, 13.0, 12.1, 16.4, 15.2};
  // 1 exact, 0 running at t, 2 found failed before t
  const int status[24] = {1, 1, 2, 1, 1, 0, 1, 1, 2, 1, 1, 0, 1, 1, 2, 1, 0, 1, 1, 0, 2, 1, 0, 0};
  SA = Array<double>(1, 24);
  EA = Array<double>(1, 24);
  FA = Array<double>(1, 24, 1, 3);
  for (long i = 1; i <= 24; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    SA(i) = status[k] == 2 ? MV : t[k];
    EA(i) = status[k] == 0 ? MV : t[k];
    FA(i, 1) = 1;
    FA(i, 2) = 1;
    FA(i, 3) = x[k];
  }
}

// The point (within `in_se` of a standard error) and the standard errors
// from the information (within `se_share`), against survreg's.
void ExpectMaximum(const FamilyCase& c, const Array<double>& P, const Array<double>& information,
                   double in_se, double se_share) {
  const Array<double> V = MatInverseBalanced(information);
  for (long k = 1; k <= 3; ++k) {
    const size_t j = static_cast<size_t>(k - 1);
    EXPECT_NEAR(P(k), c.top[j], in_se * c.se[j]) << "parameter " << k;
    EXPECT_NEAR(std::sqrt(V(k, k)), c.se[j], se_share * c.se[j]) << "parameter " << k;
  }
}

TEST(RegressionEndFamilies, StandsAtTheMaximumAndReachesItFromAPointOff) {
  Array<double> SA, EA, FA;
  Rows(SA, EA, FA);
  for (const FamilyCase& c : kCases) {
    SCOPED_TRACE(c.dist);
    Array<double> P(1, 3), information;
    for (long k = 1; k <= 3; ++k)
      P(k) = c.top[k - 1];
    EXPECT_EQ(JudgeRegressionEnd(c.dist, SA, EA, FA, P, information), RegressionEnd::AtMaximum);
    for (long k = 1; k <= 3; ++k)
      EXPECT_EQ(P(k), c.top[k - 1]);  // an end at the maximum is kept as it is
    ExpectMaximum(c, P, information, 0, 1e-9);
    // Every parameter a standard error off: carried to within 1e-3 of a
    // standard error of the maximum, and the information formed there.
    for (double sign : {-1.0, 1.0}) {
      SCOPED_TRACE(sign);
      Array<double> Q(1, 3), moved;
      Q(1) = c.top[0] + sign * c.se[0];
      Q(2) = c.top[1] - sign * c.se[1];
      Q(3) = c.top[2] + c.se[2];
      if (JudgeRegressionEnd(c.dist, SA, EA, FA, Q, moved) != RegressionEnd::Moved) {
        ADD_FAILURE() << "not moved";
        continue;
      }
      ExpectMaximum(c, Q, moved, 1e-3, 1e-3);
    }
  }
}

// Rows far in the tails, of weight 1e-12: running rows 30 and 60 scales
// above their location, rows found failed 30 and 60 below it. Their hazards
// are formed from the tails themselves (1 - F is 0 there, and the normal
// tail itself underflows beyond 37), so their terms stay finite and, weighed
// so little, leave the maximum and its standard errors as they were.
TEST(RegressionEndFamilies, RowsFarInTheTailsKeepTheirTerms) {
  Array<double> SA, EA, FA;
  Rows(SA, EA, FA);
  const double far[4] = {30, 60, -30, -60};
  for (const FamilyCase& c : kCases) {
    SCOPED_TRACE(c.dist);
    const std::string dist = c.dist;
    const bool log_time = dist == "LDRLognormal" || dist == "LDRLoglogistic";
    Array<double> S2(1, 28), E2(1, 28), F2(1, 28, 1, 3);
    for (long i = 1; i <= 24; ++i) {
      S2(i) = SA(i);
      E2(i) = EA(i);
      for (long j = 1; j <= 3; ++j)
        F2(i, j) = FA(i, j);
    }
    for (long i = 25; i <= 28; ++i) {
      // At x = 0 the location is the intercept.
      const double z = far[i - 25], y = c.top[1] + z * c.top[0];
      const double t = log_time ? std::exp(y) : y;
      S2(i) = z > 0 ? t : MV;
      E2(i) = z > 0 ? MV : t;
      F2(i, 1) = 1e-12;
      F2(i, 2) = 1;
      F2(i, 3) = 0;
    }
    Array<double> P(1, 3), information;
    for (long k = 1; k <= 3; ++k)
      P(k) = c.top[k - 1];
    EXPECT_EQ(JudgeRegressionEnd(dist, S2, E2, F2, P, information), RegressionEnd::AtMaximum);
    const Array<double> V = MatInverseBalanced(information);
    for (long k = 1; k <= 3; ++k) {
      const size_t j = static_cast<size_t>(k - 1);
      EXPECT_NEAR(std::sqrt(V(k, k)), c.se[j], 1e-6 * c.se[j]) << "parameter " << k;
    }
  }
}

// The rows of the case file, a Weibull regression on a ridge (curvature along
// it a hundred-billionth of the largest), refitted as Lognormal and
// Loglogistic from survreg's maximum with every slope scaled. Before, two of
// these starts answered with standard errors 97 % off survreg's (the
// differenced matrix): Lognormal x0.99 at 1.74E-3 of a standard error from
// the maximum, Loglogistic x1.2 at 2.9E-4; the others fail in both. The end
// is now judged, and its information formed, by the derivatives in closed
// form (Lognormal x0.99 now answers 7.5E-7 of a standard error from the
// maximum, both with standard errors within 1.1E-4 of survreg's).
TEST(RegressionEndFamilies, RidgeRowsRefittedEndAtTheMaximumOrFail) {
  struct Ridge {
    const char* dist;
    double top[10];
    double se[10];
  };
  const Ridge ridges[] = {
      {"LDRLognormal",
       {0.52418257440367022, 2.7553998693057702, 478.8819637980954, 478.882466466442,
        -239.43547738342568, -718.31883819163863, 478.88189833525752, 478.89296603886692,
        239.43263661850185, 239.44018993034692},
       {0.01171711122, 0.01660230322, 175.707557, 175.7079437, 87.85384028, 263.5616667,
        175.7076951, 175.7077707, 87.85405147, 87.85386286}},
      {"LDRLoglogistic",
       {0.28291620708827259, 2.8084863403027023, 455.89098348470299, 455.89638573004453,
        -227.94304599306781, -683.83268610522362, 455.89396787647672, 455.89920939257343,
        227.93947538417459, 227.94589864773189},
       {0.0075184167, 0.01549384912, 164.0281313, 164.0285126, 82.01417575, 246.0424932, 164.028172,
        164.0283122, 82.01432061, 82.01413716}},
  };
  std::ifstream in(testing::CasePath(
      "life", "regression-10000-rows-8-predictors-start-slopes-x1.01.Para_ML.json"));
  const nlohmann::ordered_json request = nlohmann::ordered_json::parse(in);
  for (const Ridge& ridge : ridges) {
    for (double factor : {0.99, 1.01, 1.2}) {
      SCOPED_TRACE(std::string(ridge.dist) + " x" + std::to_string(factor));
      nlohmann::ordered_json r = request;
      r["dist"] = ridge.dist;
      for (int k = 0; k < 10; ++k)
        r["P"][k] = k < 2 ? ridge.top[k] : ridge.top[k] * factor;
      const CallOutcome o = CallJson("kovex.yReliability", "Para_ML", r);
      if (o.status != 0) {  // a failure is an answer, and says why
        EXPECT_NE(o.response.value("hint", "").find("no point is reported as the maximum"),
                  std::string::npos)
            << o.response.dump().substr(0, 300);
        continue;
      }
      const nlohmann::ordered_json& args = o.response["args"];
      Array<double> FM(1, 10, 1, 10);
      for (long i = 1; i <= 10; ++i)
        for (long j = 1; j <= 10; ++j)
          FM(i, j) = args["FM"][i - 1][j - 1].get<double>();
      const Array<double> V = MatInverseBalanced(FM);
      for (long k = 1; k <= 10; ++k) {
        const size_t j = static_cast<size_t>(k - 1);
        EXPECT_NEAR(args["P"][j].get<double>(), ridge.top[j], 1e-3 * ridge.se[j])
            << "parameter " << k;
        EXPECT_NEAR(std::sqrt(V(k, k)), ridge.se[j], 1e-3 * ridge.se[j]) << "parameter " << k;
      }
    }
  }
}

// The same rows fitted in-process from starts along the ridge: the Newton
// steps in closed form certify the maximum from the start, so that the fit
// takes a handful of likelihood evaluations. Before, the minimiser and the
// differenced continuation crept along the ridge for 2,400 to 10,800 of them
// (4 s a fit); the answer is the same maximum.
TEST(RegressionEndFamilies, RidgeStartsReachTheMaximumWithoutCreeping) {
  std::ifstream in(testing::CasePath(
      "life", "regression-10000-rows-8-predictors-start-slopes-x1.01.Para_ML.json"));
  const nlohmann::json request = nlohmann::json::parse(in);
  const long rows = static_cast<long>(request["SA"].size());
  Array<double> SA(1, rows), EA(1, rows), FA(1, rows, 1, 10), hold(1, 10);
  for (long i = 1; i <= rows; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    SA(i) = request["SA"][k].get<double>();
    EA(i) = request["EA"][k].get<double>();
    for (long j = 1; j <= 10; ++j)
      FA(i, j) = request["FA"][k][static_cast<size_t>(j - 1)].get<double>();
  }
  for (long j = 1; j <= 10; ++j)
    hold(j) = MV;
  const double top[10] = {2.499406334082278, 2.9895624738387303,  460.44754290112024,
                          460.4454974370332, -230.21960969550665, -690.6616192080681,
                          460.4432721808504, 460.4471531912862,   230.21950344226602,
                          230.2211790887216};
  const double top_loglik = -671.6735625760716;
  for (double factor : {0.8, 1.0, 1.01, 1.2}) {
    SCOPED_TRACE(factor);
    Array<double> P(1, 10), MLO, FM;
    for (long k = 1; k <= 10; ++k)
      P(k) = k <= 2 ? top[k - 1] : top[k - 1] * factor;
    yReliability rel;
    const long long before = LikelihoodEvaluations();
    rel.Para_ML(SA, EA, FA, "LDRWeibull", P, MLO, FM, hold);
    EXPECT_LT(LikelihoodEvaluations() - before, 100);
    EXPECT_LE(std::sqrt(2 * std::max(0.0, top_loglik - MLO(1))), 1e-3);
  }
}

}  // namespace
}  // namespace kovex
