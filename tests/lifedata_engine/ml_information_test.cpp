// yReliability.Para_ML: the information matrix is that of the estimates it
// returns, whatever the sign of the start and wherever a location lies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

struct Fit {
  Array<double> P, MLO, FM;
};

Fit Ml(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& dist,
       const std::vector<double>& start, std::vector<double> held = {}) {
  Fit f{Array<double>::From(start), Array<double>(), Array<double>()};
  if (held.empty()) held.assign(start.size(), MV);
  Array<double> hold = Array<double>::From(held);
  yReliability r;
  r.Para_ML(SA, EA, FA, dist, f.P, f.MLO, f.FM, hold);
  return f;
}

// 60 rows at the smallest-extreme-value quantiles of location 100 and scale
// 10, moved by c; every fourth unit still running.
struct Sample {
  Array<double> SA, EA, FA;
  explicit Sample(double c) : SA(1, 60), EA(1, 60), FA(1, 60) {
    for (long i = 1; i <= 60; ++i) {
      double t = 100 + 10 * std::log(-std::log(1 - (static_cast<double>(i) - 0.5) / 60));
      SA(i) = t + c;
      EA(i) = i % 4 == 0 ? MV : SA(i);
      FA(i) = 1;
    }
  }
  Fit Ml(const std::string& dist, const std::vector<double>& start, std::vector<double> held = {}) {
    return kovex::Ml(SA, EA, FA, dist, start, std::move(held));
  }
};

// Entry (i, j) of two information matrices, against the scale of the matrix
// there (the square root of the two diagonal entries).
void ExpectSameMatrix(const Array<double>& A, const Array<double>& B, double tol,
                      const std::string& what) {
  for (long i = 1; i <= A.UBound(1); ++i)
    for (long j = 1; j <= A.UBound(2); ++j)
      EXPECT_NEAR(A(i, j), B(i, j), tol * std::sqrt(B(i, i) * B(j, j)))
          << what << " (" << i << ", " << j << ")";
}

// A sample moved by a constant has the location moved by it and the same
// scale, log-likelihood and information matrix, wherever the location lands:
// at 0, near it, at a fraction of the scale or far beyond it. The matrix is
// differenced with steps relative to the scale; steps relative to the
// location's own magnitude gave a matrix of rounding noise near 0 (a
// negative variance) and one off by 1e-3 at 100 scales.
TEST(ParaMLInformation, TranslationKeepsTheMatrix) {
  for (const char* dist : {"Smallest Extreme Value", "Normal", "Logistic"}) {
    Fit base = Sample(0).Ml(dist, {100, 10});
    const double mu = base.P(1), sigma = base.P(2);
    for (double at : {0.0, 1E-9, 1E-4, 0.011, 0.5, 100.0, 1E4}) {
      const double c = at * sigma - mu;
      const std::string what = std::string(dist) + " at " + std::to_string(at);
      Fit f = Sample(c).Ml(dist, {100 + c, 10});
      EXPECT_NEAR(f.P(1) - c, mu, 1E-7 * sigma) << what;
      EXPECT_NEAR(f.P(2), sigma, 1E-7 * sigma) << what;
      EXPECT_NEAR(f.MLO(1), base.MLO(1), 1E-10 * std::fabs(base.MLO(1))) << what;
      ExpectSameMatrix(f.FM, base.FM, 1E-6, what);
    }
  }
}

// A held scale: the location is differenced relative to the held value,
// whatever the scale entry of the start holds.
TEST(ParaMLInformation, HeldScaleSetsTheSteps) {
  Sample s(-100);
  Fit a = s.Ml("Smallest Extreme Value", {1, 10}, {MV, 10});
  Fit b = s.Ml("Smallest Extreme Value", {1, 1E-3}, {MV, 10});
  EXPECT_NEAR(b.P(1), a.P(1), 1E-7 * 10);
  EXPECT_EQ(b.P(2), 1E-3);
  EXPECT_NEAR(b.FM(1, 1), a.FM(1, 1), 1E-6 * a.FM(1, 1));
  EXPECT_EQ(b.FM(2, 2), 1E-8);
}

// The same through ParaAnalysis: the variances of the moved sample are those
// of the sample itself (they were negative, with bounds of 1E+99).
TEST(ParaMLInformation, TranslationKeepsTheVariances) {
  EchoMessages(false);
  ClearMessages();
  double v[2][3];
  Fit base = Sample(0).Ml("Smallest Extreme Value", {100, 10});
  for (int k = 0; k < 2; ++k) {
    Sample s(k == 0 ? 0 : -base.P(1));
    Array<double> Percent, times, P, PM, PMM, Para, PlotX, PlotY, ParaEst, SurvTable;
    Array<std::string> PMS;
    Array<double> hold = Array<double>::Of({MV, MV});
    double corr, var3, covar13, covar23;
    yReliability r;
    r.ParaAnalysis(s.SA, s.EA, s.FA, "Smallest Extreme Value", "Median rank", "MLE", Percent, times,
                   P, PM, PMS, PMM, Para, corr, PlotX, PlotY, ParaEst, SurvTable, hold, v[k][0],
                   v[k][1], var3, v[k][2], covar13, covar23);
  }
  EXPECT_TRUE(Messages().empty());
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(v[1][i], v[0][i], 1E-6 * std::sqrt(v[0][0] * v[0][1])) << i;
  EXPECT_GT(v[1][0], 0);
  ClearMessages();
  EchoMessages(true);
}

// A location started at 0 (and a scale far too small) moves: the fit ends at
// the optimum, not with the location stuck near 0, where its steps relative
// to its own magnitude saw only rounding.
TEST(ParaMLInformation, LocationStartedAtZero) {
  Sample s(-100 + 1E-6);
  for (const char* dist : {"Normal", "Logistic", "Smallest Extreme Value"}) {
    Fit good = s.Ml(dist, {-5, 10});
    for (const std::vector<double>& start :
         {std::vector<double>{0, 1E-6}, std::vector<double>{0, 10}}) {
      if (std::string(dist) == "Smallest Extreme Value" && start[1] < 1) continue;  // overflows
      Fit f = s.Ml(dist, start);
      const std::string what = std::string(dist) + " from scale " + std::to_string(start[1]);
      EXPECT_NEAR(f.MLO(1), good.MLO(1), 1E-10 * std::fabs(good.MLO(1))) << what;
      EXPECT_NEAR(f.P(1), good.P(1), 1E-6 * good.P(2)) << what;
      EXPECT_NEAR(f.P(2), good.P(2), 1E-6 * good.P(2)) << what;
      ExpectSameMatrix(f.FM, good.FM, 1E-5, what);
    }
  }
}

// Starts of either sign: the scale and shape come back positive with the
// matrix of that point (the likelihood reads their absolute values, so the
// matrix of the signed point has the signs of its off-diagonal entries
// turned). Twelve Weibull rows, half of them left-censored, and a
// smallest-extreme-value fit with a negative scale.
TEST(ParaMLInformation, NegativeStartsGiveTheMatrixOfTheEstimates) {
  const std::vector<double> t = {2, 3, 5, 7, 9, 12, 15, 18, 22, 27, 33, 40};
  Array<double> SA(1, 12), EA(1, 12), FA(1, 12);
  for (long i = 1; i <= 12; ++i) {
    SA(i) = i % 2 == 0 ? MV : t[static_cast<size_t>(i - 1)];
    EA(i) = t[static_cast<size_t>(i - 1)];
    FA(i) = 1;
  }
  struct Case {
    const char* dist;
    std::vector<double> start;
  };
  const Case cases[] = {
      {"Weibull", {20, 1.5}},
      {"Weibull", {-20, 1.5}},
      {"Weibull", {20, -1.5}},
      {"Weibull", {-20, -1.5}},
      {"Smallest Extreme Value", {20, 8}},
      {"Smallest Extreme Value", {20, -8}},
  };
  Fit base;
  for (const Case& c : cases) {
    Fit f = Ml(SA, EA, FA, c.dist, c.start);
    const std::string what = std::string(c.dist) + " from " + std::to_string(c.start[0]) + ", " +
                             std::to_string(c.start[1]);
    if (c.start[0] > 0 && c.start[1] > 0) {
      base = f;
      EXPECT_GT(f.P(2), 0) << what;
      continue;
    }
    EXPECT_NEAR(f.P(1), base.P(1), 1E-6 * std::fabs(base.P(1))) << what;
    EXPECT_NEAR(f.P(2), base.P(2), 1E-6 * base.P(2)) << what;
    ExpectSameMatrix(f.FM, base.FM, 1E-5, what);
    // The covariance of the two estimates keeps its sign.
    EXPECT_EQ(f.FM(1, 2) > 0, base.FM(1, 2) > 0) << what;
    EXPECT_EQ(f.FM(2, 1), f.FM(1, 2)) << what;
  }
}

}  // namespace
}  // namespace kovex
