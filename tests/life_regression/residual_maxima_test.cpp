// Fits that start where their maximum already stands: the plain exponential
// at the maximum of its score, and the residual sets of an extreme-value
// regression at (0, 1) and 1, where the regression's own maximum puts
// theirs. Such a point is judged by the end point's test and taken without
// the minimiser; a point that is no maximum leaves the fit to its own start.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

// Counts the likelihood evaluations of each fit, by model the last one's
// (the residual fits come after the pooled and regression fits).
class CountedEvaluations : public yReliability {
 public:
  std::map<std::string, long long> used;

 protected:
  void FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& dist,
                  Array<double>& P, Array<double>& MLO, Array<double>& FM,
                  Array<double>& hold) override {
    const long long before = LikelihoodEvaluations();
    yReliability::FitAttempt(SA, EA, FA, dist, P, MLO, FM, hold);
    used[dist] = LikelihoodEvaluations() - before;
  }
};

// n rows of a regression on two standard normal predictors: extreme-value
// times y = 5 + 0.3 x1 - 0.2 x2 + 0.7 e (e standard smallest extreme value),
// as ln t for "Weibull", as t for "Smallest Extreme Value"; units beyond
// y = 5.6 run.
struct Regression {
  Array<double> SA, EA, FA, XA;
  Regression(long n, bool log_time) : SA(1, n), EA(1, n), FA(1, n), XA(1, n, 1, 4) {
    std::mt19937_64 gen(41);
    std::normal_distribution<double> z(0, 1);
    std::uniform_real_distribution<double> u(0, 1);
    for (long i = 1; i <= n; ++i) {
      const double x1 = z(gen), x2 = z(gen);
      const double y = std::min(5 + 0.3 * x1 - 0.2 * x2 + 0.7 * std::log(-std::log(u(gen))), 5.6);
      SA(i) = log_time ? std::exp(y) : y;
      EA(i) = y < 5.6 ? SA(i) : MV;
      FA(i) = XA(i, 1) = XA(i, 2) = 1;
      XA(i, 3) = x1;
      XA(i, 4) = x2;
    }
  }
};

TEST(ResidualMaxima, ExtremeValueRegressionsLeaveTheirResidualSetsAtTheirMaxima) {
  EchoMessages(false);
  for (const char* dist : {"Weibull", "Smallest Extreme Value"}) {
    SCOPED_TRACE(dist);
    ClearMessages();
    const long n = 3000;
    Regression r(n, std::string(dist) == "Weibull");
    Array<std::string> labels = Array<std::string>::Of({"w", "Intercept", "x1", "x2"}), out_labels;
    Array<double> Percent, times, XAnew, hold = Array<double>::Of({MV, MV});
    Array<double> regtable, ptiletable, timestable, SRes, CSRes, PX, PY, PH, LRS, PXc, PYc, PHc,
        LRCS;
    CountedEvaluations rel;
    rel.LDROutput(r.SA, r.EA, r.FA, r.XA, labels, 0.95, dist, "Median rank", "Maximum likelihood",
                  Percent, times, XAnew, hold, regtable, out_labels, ptiletable, timestable, SRes,
                  CSRes, PX, PY, PH, LRS, PXc, PYc, PHc, LRCS);
    EXPECT_TRUE(Messages().empty());
    ASSERT_TRUE(SRes.IsDimmed() && CSRes.IsDimmed());
    // The regression at its maximum to 1E-3 of a standard error (about
    // 1 / sqrt(n) on the residual scale) leaves the sets' maxima that close.
    const double tol = 1e-3 * 4 / std::sqrt(static_cast<double>(n));
    EXPECT_NEAR(SRes(1), 0, tol);
    EXPECT_NEAR(SRes(2), 1, tol);
    EXPECT_NEAR(CSRes(1), 1, tol);
    // Taken by the end point's test (the minimiser from the least-squares
    // lines took 180 to 215 and 27 to 84 evaluations, as their last bits
    // fell).
    EXPECT_LT(rel.used["Smallest Extreme Value"], 60);
    EXPECT_LT(rel.used["Exponential"], 30);
  }
}

TEST(ResidualMaxima, PlainExponentialStartsAtTheMaximumOfItsScore) {
  // Exact and running rows with weights: the weighted total time over the
  // weighted failures, from a start a third off.
  Array<double> SA = Array<double>::Of({12, 30, 7, 55, 80, 80, 21, 3, 64, 80});
  Array<double> EA = Array<double>::Of({12, 30, 7, 55, MV, MV, 21, 3, 64, MV});
  Array<double> FA = Array<double>::Of({1, 2, 1, 0.5, 3, 1, 1, 2, 1, 1});
  double total = 0, failures = 0;
  for (long i = 1; i <= 10; ++i) {
    total += FA(i) * SA(i);
    if (EA(i) != MV) failures += FA(i);
  }
  yReliability rel;
  Array<double> P = Array<double>::Of({1.3 * total / failures}), MLO, FM,
                hold = Array<double>::Of({MV});
  const long long before = LikelihoodEvaluations();
  rel.Para_ML(SA, EA, FA, "Exponential", P, MLO, FM, hold);
  EXPECT_LT(LikelihoodEvaluations() - before, 30);
  EXPECT_NEAR(P(1), total / failures, 1e-13 * total / failures);
  EXPECT_LE(MLO(2), 1);  // no iteration of the minimiser
  // Its information in closed form: failures / theta^2.
  EXPECT_NEAR(FM(1, 1), failures / (P(1) * P(1)), 1e-5 * FM(1, 1));
}

TEST(ResidualMaxima, AHintThatIsNoMaximumLeavesTheFitToItsStart) {
  // Smallest extreme value rows about 50 with scale 4, a fifth running.
  const long n = 800;
  Array<double> SA(1, n), EA(1, n), FA(1, n);
  std::mt19937_64 gen(43);
  std::uniform_real_distribution<double> u(0, 1);
  for (long i = 1; i <= n; ++i) {
    const double y = 50 + 4 * std::log(-std::log(u(gen)));
    SA(i) = std::min(y, 52.0);
    EA(i) = y < 52 ? y : MV;
    FA(i) = 1;
  }
  auto fit = [&](const char* hint_dist, const Array<double>& hint, long long* used) {
    yReliability rel;
    const yReliability::MaximumHint scope(rel, hint_dist, hint);
    Array<double> P = Array<double>::Of({48, 3}), MLO, FM, hold = Array<double>::Of({MV, MV});
    const long long before = LikelihoodEvaluations();
    rel.Para_ML(SA, EA, FA, "Smallest Extreme Value", P, MLO, FM, hold);
    if (used) *used = LikelihoodEvaluations() - before;
    return P;
  };
  long long plain = 0, at_maximum = 0;
  const Array<double> reached = fit("", Array<double>(), &plain);
  // Each point within the end test's 1E-7 of the scale of the maximum.
  const double tol = 1e-6 * reached(2);
  struct Case {
    const char* dist;
    Array<double> hint;
  };
  for (const Case& c : {Case{"Smallest Extreme Value", reached},
                        Case{"Smallest Extreme Value", Array<double>::Of({250, 40})},
                        Case{"Smallest Extreme Value", Array<double>::Of({50, 1e-3})},
                        Case{"Weibull", Array<double>::Of({50, 4})}}) {
    SCOPED_TRACE(testing::Message() << c.dist << " " << c.hint(1) << ", " << c.hint(2));
    const Array<double> P = fit(c.dist, c.hint, c.hint(1) == reached(1) ? &at_maximum : nullptr);
    EXPECT_NEAR(P(1), reached(1), tol);
    EXPECT_NEAR(P(2), reached(2), tol);
  }
  EXPECT_LT(at_maximum, plain);
}

}  // namespace
}  // namespace kovex
