// The existence test of the maximum-likelihood fits: which data have an
// estimate. The expectations follow from the likelihood itself (see
// ml_existence_ref.R for the fits that show an estimate or its absence).
#include "lifedata/ml_existence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/constants.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

struct Case {
  const char* name;
  std::vector<double> sa, ea, w;
  std::vector<double> x;  // one predictor beside the constant; empty: the constant alone
  std::string dist;
  std::vector<double> held;  // per column; empty: every one free
  bool scale_free;
  bool none;
};

TEST(MlExistence, Table) {
  const std::vector<Case> cases = {
      // Plain fits.
      {"every unit running", {5, 8, 3}, {MV, MV, MV}, {1, 2, 1}, {}, "Weibull", {}, true, true},
      {"every unit left-censored", {MV, MV}, {4, 9}, {1, 1}, {}, "Normal", {}, true, true},
      {"every unit inside one interval",
       {2, 2, 2},
       {6, 6, 6},
       {1, 3, 1},
       {},
       "Weibull",
       {},
       true,
       true},
      {"running from 3, failed by 10", {3, MV}, {MV, 10}, {1, 1}, {}, "Normal", {}, true, true},
      {"nested intervals", {1, 2}, {5, 4}, {1, 1}, {}, "Logistic", {}, true, true},
      {"no row of positive weight", {5}, {5}, {0}, {}, "Weibull", {}, true, true},
      {"one exact failure and a unit running later",
       {5, 8},
       {5, MV},
       {1, 1},
       {},
       "Weibull",
       {},
       true,
       false},
      {"an exact failure of weight 0 is no data",
       {5, 8},
       {5, MV},
       {0, 1},
       {},
       "Weibull",
       {},
       true,
       true},
      // The supremum 1/4 is approached only as the scale shrinks to 0.
      {"intervals that touch", {1, 5}, {5, 9}, {1, 1}, {}, "Normal", {}, true, true},
      {"an interval that ends below its start", {6}, {2}, {1}, {}, "Normal", {}, true, false},
      {"all exact failures at one time",
       {7, 7, 7},
       {7, 7, 7},
       {1, 1, 1},
       {},
       "Lognormal",
       {},
       true,
       true},
      // Only running and left-censored rows: the scale heads to infinity when
      // the left-censored rows' mean end is at or below the running ones'.
      {"failed before 5, running at 10, 20, 30",
       {MV, MV, 10, 20, 30},
       {5, 5, MV, MV, MV},
       {1, 1, 1, 1, 1},
       {},
       "Lognormal",
       {},
       true,
       true},
      {"one inspection time",
       {MV, 100},
       {100, MV},
       {3, 97},
       {},
       "Smallest Extreme Value",
       {},
       true,
       true},
      {"left ends 5 and 25, running 10 and 40 (means 15, 25)",
       {MV, MV, 10, 40},
       {5, 25, MV, MV},
       {1, 1, 1, 1},
       {},
       "Logistic",
       {},
       true,
       true},
      {"left ends 5 and 45, running 10 and 30 (means 25, 20)",
       {MV, MV, 10, 30},
       {5, 45, MV, MV},
       {1, 1, 1, 1},
       {},
       "Logistic",
       {},
       true,
       false},
      // One-parameter fits: only a coefficient without bound counts.
      {"exponential, one interval",
       {100, 100},
       {200, 200},
       {1, 4},
       {},
       "Exponential",
       {},
       false,
       false},
      {"exponential, running at 50 and failed by 200",
       {50, MV},
       {MV, 200},
       {3, 3},
       {},
       "Exponential",
       {},
       false,
       false},
      {"exponential, every unit running",
       {50, 60},
       {MV, MV},
       {3, 3},
       {},
       "Exponential",
       {},
       false,
       true},
      {"shape held, one interval", {100}, {200}, {5}, {}, "Weibull", {}, false, false},
      // Location held at 150 on the linear scale: every set contains it.
      {"location held inside every interval",
       {100, 120},
       {200, 180},
       {1, 1},
       {},
       "Normal",
       {150},
       true,
       true},
      {"location held outside an interval",
       {100, 160},
       {200, 180},
       {1, 1},
       {},
       "Normal",
       {150},
       true,
       false},
      // With a predictor.
      {"a group whose units are all running",
       {5, 6, 7, 8, 9, 10},
       {5, 6, MV, MV, MV, MV},
       {1, 1, 1, 1, 1, 1},
       {0, 0, 0, 1, 1, 1},
       "Weibull",
       {},
       true,
       true},
      {"a group whose units are all running, scale held",
       {5, 6, 7, 8, 9, 10},
       {5, 6, MV, MV, MV, MV},
       {1, 1, 1, 1, 1, 1},
       {0, 0, 0, 1, 1, 1},
       "Weibull",
       {},
       false,
       true},
      {"failures below a stress, running above it",
       {5, 6, 7, 8},
       {5, 6, MV, MV},
       {1, 1, 1, 1},
       {1, 2, 3, 4},
       "Normal",
       {},
       true,
       true},
      {"failures on both sides of the running units",
       {5, 6.5, 7, 8},
       {5, MV, MV, 8},
       {1, 1, 1, 1},
       {1, 2, 3, 4},
       "Normal",
       {},
       true,
       false},
      {"exact rows on a line",
       {3, 5, 7, 9},
       {3, 5, 7, 9},
       {1, 1, 1, 1},
       {1, 2, 3, 4},
       "Normal",
       {},
       true,
       true},
      {"exact rows on a line, a censored row consistent",
       {3, 5, 7, 4},
       {3, 5, 7, MV},
       {1, 1, 1, 1},
       {1, 2, 3, 4},
       "Normal",
       {},
       true,
       true},
      {"exact rows on a line, a censored row against it",
       {3, 5, 7, 10},
       {3, 5, 7, MV},
       {1, 1, 1, 1},
       {1, 2, 3, 4},
       "Normal",
       {},
       true,
       false},
      {"one inspection time per stress level",
       {MV, 10, MV, 20, MV, 40},
       {10, MV, 20, MV, 40, MV},
       {1, 1, 1, 1, 1, 1},
       {1, 1, 2, 2, 3, 3},
       "Weibull",
       {},
       true,
       true},
      {"exponential on overlapping intervals with a predictor",
       {100, 100, 100},
       {200, 200, 200},
       {1, 1, 1},
       {1, 2, 3},
       "Exponential",
       {},
       false,
       false},
  };
  for (const Case& c : cases) {
    Array<double> SA = Array<double>::From(c.sa), EA = Array<double>::From(c.ea);
    ExistenceModel m = ExistenceModelOf(c.dist);
    m.scale_free = c.scale_free;
    m.held.assign(c.x.empty() ? 1 : 2, MV);
    for (size_t j = 0; j < c.held.size(); ++j)
      m.held[j] = c.held[j];
    bool none = NoMaximumLikelihood(
        SA, EA, [&](long i) { return c.w[static_cast<size_t>(i - 1)]; },
        [&](long i, long j) { return j == 1 ? 1.0 : c.x[static_cast<size_t>(i - 1)]; }, m);
    EXPECT_EQ(none, c.none) << c.name;
  }
}

}  // namespace
}  // namespace kovex
