// The plain end-point check at the flat limit of an infinite scale: a Weibull
// fit on current-status rows (every unit inspected once) that ends at a
// vanishing shape fails at once with 5, so that the caller's next attempt
// starts afresh, instead of wandering the plateau for hundreds of steps of
// rows measured from it; one short of the maximum elsewhere is still carried
// to it. ParaAnalysis on the same rows gets the maximum, and Para_ML called
// directly never returns a point of the plateau.
// Reference: flat_limit_ref.R (survreg).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/constants.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/plain_maximum.h"
#include "lifedata_engine/yReliability.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
constexpr double MV = MissingValue;

// 3000 units of a Weibull of scale eta (1000 unless given) and shape 2, unit
// i inspected at (0.3 + 1.4 (i + 0.5) / n) times the median: failed by then,
// the row (0, t]; still running, (t, 1E+99). The failure quantiles are the
// golden ratio sequence.
struct CurrentStatus {
  static constexpr long kRows = 3000;
  Array<double> SA{1, kRows}, EA{1, kRows}, FA{1, kRows};
  explicit CurrentStatus(double eta = 1000) {
    const double median = eta * std::sqrt(std::log(2.0));
    for (long i = 1; i <= kRows; ++i) {
      const double u = std::fmod(0.6180339887498949 * static_cast<double>(i), 1.0);
      const double t = eta * std::sqrt(-std::log(1 - u));
      const double c = (0.3 + 1.4 * (static_cast<double>(i) - 0.5) / kRows) * median;
      SA(i) = t <= c ? 0 : c;
      EA(i) = t <= c ? c : MV;
      FA(i) = 1;
    }
  }
};

// survreg's maximum of the rows: Weibull scale and shape.
constexpr double kScale = 1001.006493, kShape = 2.005602104;

TEST(FlatLimit, EndPointCheck) {
  CurrentStatus d;
  struct Case {
    double scale, shape;
    int error;  // 0: moved to the maximum
  } cases[] = {
      // On the plateau of a vanishing shape (either sign, as a minimiser run
      // down it leaves them): before, the check wandered there for 200 steps
      // (thousands of evaluations of the rows) and then failed, or stopped on
      // the plateau and overflowed (6).
      {2.15, 1E-9, 5},
      {2.15, -3E-9, 5},
      {6400, 1E-7, 5},
      // Short of the maximum but off the plateau: continued to it.
      {kScale * 1.01, kShape * 0.99, 0},
      {kScale * 0.5, kShape * 0.1, 0},
  };
  for (const Case& c : cases) {
    Array<double> P = Array<double>::Of({c.scale, c.shape}), FM(1, 2, 1, 2);
    Array<double> hold = Array<double>::Of({MV, MV});
    int32_t iterations = 0;
    const long long before = LikelihoodEvaluations();
    const int error = ErrorOf([&] {
      ReachPlainMaximum(LikelihoodModel::Weibull, d.SA, d.EA, d.FA, hold, P, FM, iterations);
    });
    const long long used = LikelihoodEvaluations() - before;
    EXPECT_EQ(error, c.error) << c.scale << " " << c.shape;
    if (c.error != 0) {
      EXPECT_LT(used, 10) << c.scale << " " << c.shape;
      continue;
    }
    EXPECT_NEAR(P(1), kScale, 1E-6 * kScale) << c.scale << " " << c.shape;
    EXPECT_NEAR(P(2), kShape, 1E-6 * kShape) << c.scale << " " << c.shape;
    EXPECT_LT(used, 1000) << c.scale << " " << c.shape;
  }
}

// Para_ML called directly from starts the minimiser runs down to the
// plateau of a vanishing shape: there the gradient is about 0 and the
// information matrix has a zero diagonal, so its own test passed. Before, the
// first case returned normally at (2.127, 1.1E-9), FM [[1E-8, 6249], [6249,
// 1E-8]], and so did the next three (each on the plateau, FM's diagonal the
// placeholder); such a point is no maximum: each call fails with 5 or returns
// the maximum. Starts that reach it, one with the shape held, fit as before.
// Which of the two a start below the plateau gets may depend on the machine.
TEST(FlatLimit, ParaMLNeverReturnsThePlateau) {
  struct Case {
    double eta, scale, shape, held_shape;
  } cases[] = {
      {6430, 2, 2, MV}, {6430, 1, 5, MV},    {1000, 1, 1, MV},
      {1E6, 10, 5, MV}, {6430, 3215, 2, MV}, {1000, 900, 1.5, kShape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "eta " << c.eta << " start " << c.scale << " " << c.shape);
    CurrentStatus d(c.eta);
    yReliability r;
    Array<double> P = Array<double>::Of({c.scale, c.shape}), MLO, FM;
    Array<double> hold = Array<double>::Of({MV, c.held_shape});
    const int error = ErrorOf([&] { r.Para_ML(d.SA, d.EA, d.FA, "Weibull", P, MLO, FM, hold); });
    if (error != 0) {
      // Where on the plateau the minimiser stops is a matter of the last
      // bits of the rows' sums, which differ between machines: at a point
      // whose differenced gradient is exactly 0 it fails with its division
      // by zero (11), elsewhere the end check fails it with 5.
      EXPECT_TRUE(error == 5 || error == 11) << error;
      EXPECT_LT(c.scale, 100);  // only the starts below the plateau may fail
      continue;
    }
    // The maximum of the rows in the unit eta / 1000 (the same rows scaled;
    // a shape held at the maximum's leaves its scale).
    const double scale = c.eta / 1000 * kScale;
    EXPECT_NEAR(P(1), scale, 1E-6 * scale);
    // A curvature of its own, not the placeholder 1E-8 of a zero diagonal
    // (was EXPECT_GT(FM(1, 1), 1E-8); in unit 1E6 / 1000 the scale's
    // information is 5.2e-9 and that start, which failed with 5, now fits).
    EXPECT_GT(FM(1, 1), 0);
    EXPECT_NE(FM(1, 1), 1E-8);
    if (c.held_shape == MV) {
      EXPECT_NEAR(P(2), kShape, 1E-6 * kShape);
      EXPECT_GT(FM(1, 1) * FM(2, 2) - FM(1, 2) * FM(2, 1), 0);
    }
  }
}

TEST(FlatLimit, ParaAnalysisReachesTheMaximum) {
  CurrentStatus d;
  Array<double> Percent = Array<double>::Of({50}), times = Array<double>::Of({500});
  Array<double> P, PM, PMM, Para, PlotX, PlotY, ParaEst, SurvTable;
  Array<std::string> PMS;
  Array<double> hold = Array<double>::Of({MV, MV});
  double corr = 0, var1 = 0, var2 = 0, var3 = 0, c12 = 0, c13 = 0, c23 = 0;
  yReliability r;
  r.ParaAnalysis(d.SA, d.EA, d.FA, "Weibull", "Median rank", "Maximum likelihood", Percent, times,
                 P, PM, PMS, PMM, Para, corr, PlotX, PlotY, ParaEst, SurvTable, hold, var1, var2,
                 var3, c12, c13, c23, false, false, false, false, 0.95);
  // survreg: scale exp(coef), shape 1 / survreg's scale.
  EXPECT_NEAR(P(1), kScale, 1E-6 * kScale);
  EXPECT_NEAR(P(2), kShape, 1E-6 * kShape);
}

}  // namespace
}  // namespace kovex
