// The existence test of the maximum-likelihood fits: which data have an
// estimate. The expectations follow from the likelihood itself (see
// ml_existence_ref.R for the fits that show an estimate or its absence).
#include "lifedata_engine/ml_existence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
      // The supremum 1/4 is approached only as the scale shrinks to 0 (the
      // earlier test of failure information said false here: an estimate).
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
      // the left-censored rows' mean end is at or below the running ones' (the
      // earlier test said false for "failed before 4, running at 8").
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
      // Location held at 50, only running and left-censored rows: at an
      // infinite scale every row has probability 1/2; the log-likelihood
      // rises towards a finite scale only where
      // 0.5 * sum(U - 50) > 0.5 * sum(L - 50).
      {"location held, failed before 40, running at 60",
       {MV, MV, 60, 60},
       {40, 40, MV, MV},
       {1, 1, 1, 1},
       {},
       "Normal",
       {50},
       true,
       true},
      {"location held, failed before 70 and 45, running at 55",
       {MV, MV, 55},
       {70, 45, MV},
       {1, 1, 1},
       {},
       "Normal",
       {50},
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
      // Only running and left-censored rows with a predictor: decided at the
      // maximum of the binary likelihood of an infinite scale.
      {"in each group the left-censored rows before the running ones",
       {MV, MV, 10, 20, MV, MV, 100, 200},
       {5, 5, MV, MV, 50, 50, MV, MV},
       {1, 1, 1, 1, 1, 1, 1, 1},
       {0, 0, 0, 0, 1, 1, 1, 1},
       "Normal",
       {},
       true,
       true},
      {"current status with an estimate (survreg: scale 24.0)",
       {MV, MV, 5, 20, MV, MV, 60, 110},
       {10, 30, MV, MV, 100, 150, MV, MV},
       {1, 1, 1, 1, 1, 1, 1, 1},
       {0, 0, 0, 0, 1, 1, 1, 1},
       "Normal",
       {},
       true,
       false},
      // Intercept held at 0, slope free: a slope b with b x inside every set.
      {"intercept held, one slope through both intervals",
       {1, 4},
       {3, 5},
       {1, 1},
       {1, 2},
       "Normal",
       {0, MV},
       true,
       true},
      {"intercept held, no slope through both intervals",
       {1, 7},
       {3, 8},
       {1, 1},
       {1, 2},
       "Normal",
       {0, MV},
       true,
       false},
      // Slope held at 1: the rows' ends less x share the value 3.
      {"slope held, one intercept through every row",
       {4, 4, 5},
       {5, 6, 5},
       {1, 1, 1},
       {1, 2, 2},
       "Normal",
       {MV, 1},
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
      // A weight column shorter than the rows: the test claims nothing, and
      // the fit fails on the missing row itself (kept from the earlier test of
      // failure information, which said false here too).
      {"a weight row missing", {5, 8}, {MV, MV}, {1}, {}, "Weibull", {}, true, false},
  };
  for (const Case& c : cases) {
    Array<double> SA = Array<double>::From(c.sa), EA = Array<double>::From(c.ea),
                  W = Array<double>::From(c.w);
    ExistenceModel m = ExistenceModelOf(c.dist);
    m.scale_free = c.scale_free;
    m.held.assign(c.x.empty() ? 1 : 2, MV);
    for (size_t j = 0; j < c.held.size(); ++j)
      m.held[j] = c.held[j];
    bool none = NoMaximumLikelihood(
        SA, EA, [&](long i) { return W(i); },
        [&](long i, long j) { return j == 1 ? 1.0 : c.x[static_cast<size_t>(i - 1)]; }, m);
    EXPECT_EQ(none, c.none) << c.name;
  }
}

// Two predictors beside the constant, where no column alone (with or without
// the constant) decides: the direction or the location needs both.
struct JointCase {
  const char* name;
  std::vector<double> sa, ea;
  std::vector<std::vector<double>> x;  // per row: x1, x2
  std::string dist;
  bool none;
};

TEST(MlExistence, TwoPredictorsTogether) {
  const std::vector<JointCase> cases = {
      // Exact rows on x1 + x2 = 2, running units beyond it: the location
      // grows without bound along x1 + x2 - 2 (survreg runs away).
      {"running units beyond the exact rows' line",
       {5, 8, 9, 6, 10, 12, 4},
       {5, 8, 9, 6, MV, MV, MV},
       {{0, 2}, {1, 1}, {2, 0}, {0.5, 1.5}, {2, 2}, {3, 1}, {1, 3}},
       "Weibull",
       true},
      {"and one unit running short of it (survreg: scale 0.5238)",
       {5, 8, 9, 6, 10, 12, 4, 20},
       {5, 8, 9, 6, MV, MV, MV, MV},
       {{0, 2}, {1, 1}, {2, 0}, {0.5, 1.5}, {2, 2}, {3, 1}, {1, 3}, {0.5, 0.5}},
       "Weibull",
       false},
      // Failed before the inspection where x1 < x2, running where x1 > x2.
      {"left-censored and running rows parted by x1 = x2",
       {MV, MV, MV, 5, 15, 25},
       {10, 20, 30, MV, MV, MV},
       {{0, 1}, {2, 3}, {1, 4}, {1, 0}, {3, 2}, {4, 1}},
       "Normal",
       true},
      // Every interval holds 1 + x1 + 2 x2 (a running unit above it): the
      // scale shrinks to 0 (survreg: scale 0.013 after 200 iterations).
      {"a plane through every interval",
       {0.8, 1.7, 2.9, 3.6, 4.9, 5.7, 5},
       {1.3, 2.4, 3.1, 4.2, 5.4, 6.1, MV},
       {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2}},
       "Normal",
       true},
      {"one interval off every plane (survreg: scale 0.2131)",
       {0.8, 1.7, 2.9, 4.5, 4.9, 5.7, 5},
       {1.3, 2.4, 3.1, 4.7, 5.4, 6.1, MV},
       {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2}},
       "Normal",
       false},
  };
  for (const JointCase& c : cases) {
    Array<double> SA = Array<double>::From(c.sa), EA = Array<double>::From(c.ea);
    ExistenceModel m = ExistenceModelOf(c.dist);
    m.held.assign(3, MV);
    const auto x = [&](long i, long j) {
      return j == 1 ? 1.0 : c.x[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 2)];
    };
    EXPECT_EQ(NoMaximumLikelihood(
                  SA, EA, [](long) { return 1.0; }, x, m),
              c.none)
        << c.name;
    // The same data in other units of the predictors and the times.
    for (double unit : {1e-6, 1e6}) {
      std::vector<double> sa = c.sa, ea = c.ea;
      if (m.log_time) continue;  // a unit shifts ln t: covered by the constant
      for (double& v : sa)
        if (v != MV) v *= unit;
      for (double& v : ea)
        if (v != MV) v *= unit;
      Array<double> S2 = Array<double>::From(sa), E2 = Array<double>::From(ea);
      EXPECT_EQ(NoMaximumLikelihood(
                    S2, E2, [](long) { return 1.0; },
                    [&](long i, long j) { return j == 1 ? 1.0 : x(i, j) / unit; }, m),
                c.none)
          << c.name << " in unit " << unit;
    }
  }
}

// Rows far from 0 against their scatter: on a line or plane only to the
// rounding of the data; scattered about it, however little against the size
// of the times, they have an estimate (the earlier rule, on the line to 1e-9
// of the times' size, refused every "scattered" case below).
double Scatter(int i) {
  return ((i * 37) % 101) / 101.0 - 0.5;
}  // as in ml_existence_ref.R

struct FarCase {
  const char* name;
  int rows;
  double width;  // 0: exact rows; else intervals of this width about the centre
  std::function<std::vector<double>(int)> x;  // the predictors of row i
  std::function<double(int)> centre;
  std::string dist;
  bool none;
  // A unit found failed at an inspection this late (0: none), at the first
  // row's predictors: consistent with every line, its end says nothing of
  // the rounding of the other rows.
  double failed_before = 0;
};

TEST(MlExistence, RowsFarFromZero) {
  const auto plane = [](int i) { return std::vector<double>{double(i % 5), double(i % 4)}; };
  const auto line = [](int i) { return std::vector<double>{double(i)}; };
  const auto line50 = [](int i) { return std::vector<double>{double(i % 50)}; };
  const auto on_plane = [](int i) { return 1e9 + 0.1 * (i % 5) + 0.7 * (i % 4); };
  const auto on_line = [](int i) { return 1e9 + 0.3 * i; };
  const std::vector<FarCase> cases = {
      {"exact rows scattered 0.3 about a plane at 1e9 (survreg: scale 0.27530)", 20, 0, plane,
       [](int i) { return 1e9 + 2 * (i % 5) - 3 * (i % 4) + Scatter(i); }, "Normal", false},
      {"exact rows scattered 3e-4 about a plane at 1e9 (some 2,500 units in the last place)", 20, 0,
       plane, [](int i) { return 1e9 + 2 * (i % 5) - 3 * (i % 4) + 1e-3 * Scatter(i); }, "Normal",
       false},
      {"exact rows on a plane at 1e9, each rounded", 20, 0, plane, on_plane, "Normal", true},
      {"150 exact rows about a line at 1e9, 150 predictor values (survreg: scale 0.28829)", 150, 0,
       line, [](int i) { return 1e9 + 0.5 * i + Scatter(i); }, "Normal", false},
      {"150 exact rows on a line at 1e9, each rounded", 150, 0, line, on_line, "Normal", true},
      {"100 exact rows about a line at 1e9, 50 predictor values", 100, 0, line50,
       [](int i) { return 1e9 + 0.5 * (i % 50) + Scatter(i); }, "Normal", false},
      {"100 exact rows on a line at 1e9, 50 predictor values, each rounded", 100, 0, line50,
       [](int i) { return 1e9 + 0.3 * (i % 50); }, "Normal", true},
      {"intervals 0.1 wide scattered about a plane at 1e9 (survreg: scale 0.27378)", 20, 0.1, plane,
       [](int i) { return 1e9 + 2 * (i % 5) - 3 * (i % 4) + Scatter(i); }, "Normal", false},
      {"intervals 0.1 wide about a plane at 1e9, each holding it", 20, 0.1, plane,
       [](int i) { return 1e9 + 2 * (i % 5) - 3 * (i % 4) + 0.08 * Scatter(i); }, "Normal", true},
      {"lognormal, ln t scattered 1e-9 about a line at ln t = 20", 30, 0, line,
       [](int i) { return std::exp(20 + 0.01 * i + 1e-9 * Scatter(i)); }, "Lognormal", false},
      {"lognormal, ln t on a line at ln t = 20, t rounded", 30, 0, line,
       [](int i) { return std::exp(20 + 0.01 * i); }, "Lognormal", true},
      // Beside one unit inspected far out, each row is judged by its own ends
      // (the rounding of 1e12, 0.057, took every "scattered" case below for
      // rows on the line: no estimate).
      {"exact rows scattered 8.8e-7 about a line at 1000, one failed before 1e12", 20, 0, line,
       [](int i) { return 1000 + 0.5 * i + 3e-6 * Scatter(i); }, "Normal", false, 1e12},
      {"exact rows on a line at 1000, each rounded, one failed before 1e12", 20, 0, line,
       [](int i) { return 1000 + 0.3 * i; }, "Normal", true, 1e12},
      {"150 exact rows scattered about a line at 1000, one failed before 1e12", 150, 0, line,
       [](int i) { return 1000 + 0.5 * i + 3e-6 * Scatter(i); }, "Normal", false, 1e12},
      {"intervals 1e-6 wide scattered 3e-6 about a plane at 1000, one failed before 1e12", 20, 1e-6,
       plane, [](int i) { return 1000 + 2 * (i % 5) - 3 * (i % 4) + 3e-6 * Scatter(i); }, "Normal",
       false, 1e12},
      {"intervals 1e-6 wide about a plane at 1000, each holding it, one failed before 1e12", 20,
       1e-6, plane, [](int i) { return 1000 + 2 * (i % 5) - 3 * (i % 4) + 8e-7 * Scatter(i); },
       "Normal", true, 1e12},
      {"lognormal, ln t scattered 1e-12 about a line at ln t = 1, one failed before 1e300", 30, 0,
       line, [](int i) { return std::exp(1 + 0.01 * i + 1e-12 * Scatter(i)); }, "Lognormal", false,
       1e300},
      {"lognormal, ln t on a line at ln t = 1, t rounded, one failed before 1e300", 30, 0, line,
       [](int i) { return std::exp(1 + 0.01 * i); }, "Lognormal", true, 1e300},
  };
  for (const FarCase& c : cases) {
    std::vector<double> sa, ea;
    std::vector<std::vector<double>> x;
    for (int i = 1; i <= c.rows; ++i) {
      sa.push_back(c.centre(i) - c.width / 2);
      ea.push_back(c.centre(i) + c.width / 2);
      x.push_back(c.x(i));
    }
    if (c.failed_before != 0) {
      sa.push_back(MV);
      ea.push_back(c.failed_before);
      x.push_back(c.x(1));
    }
    Array<double> SA = Array<double>::From(sa), EA = Array<double>::From(ea);
    ExistenceModel m = ExistenceModelOf(c.dist);
    m.held.assign(1 + x[0].size(), MV);
    const bool none = NoMaximumLikelihood(
        SA, EA, [](long) { return 1.0; },
        [&](long i, long j) {
          return j == 1 ? 1.0 : x[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 2)];
        },
        m);
    EXPECT_EQ(none, c.none) << c.name;
  }
}

// A predictor near an offset c (1e6 to 1e9) that varies by 1e-2, as given and
// as the copy less c (the same numbers): exact rows on the line in the
// values as given (their times formed from them) have no estimate either
// way; rows on the line in the values before they were rounded to c's units
// in the last place lie off it by far more than their own rounding, and
// have one either way. Before, the rows as given took the rounding of the
// location's terms near 0.7 c / 1e-2 for theirs and were refused.
TEST(MlExistence, PredictorFarFromZeroJudgedAsItsCopy) {
  for (const double c : {1e6, 1e7, 1e8, 1e9})
    for (const bool rounded_line : {true, false}) {
      std::vector<double> given, copy, t;
      for (int i = 1; i <= 20; ++i) {
        const double x = 1e-2 * Scatter(i), g = x + c;
        given.push_back(g);
        copy.push_back(g - c);
        t.push_back(std::exp(2 + 70 * (rounded_line ? g - c : x)));
      }
      Array<double> SA = Array<double>::From(t), EA = SA;
      ExistenceModel m = ExistenceModelOf("Weibull");
      m.held.assign(2, MV);
      const auto none = [&](const std::vector<double>& x) {
        return NoMaximumLikelihood(
            SA, EA, [](long) { return 1.0; },
            [&](long i, long j) { return j == 1 ? 1.0 : x[static_cast<size_t>(i - 1)]; }, m);
      };
      const std::string what = std::to_string(c) + (rounded_line ? " on" : " off");
      EXPECT_EQ(none(copy), rounded_line) << what;
      EXPECT_EQ(none(given), rounded_line) << what;
    }
}

}  // namespace
}  // namespace kovex
