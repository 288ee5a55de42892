// Finite differences, the L-BFGS minimiser and its line search, driven on
// analytic objectives and on the life-data likelihood.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/constants.h"
#include "lifedata_engine/fdiff.h"
#include "lifedata_engine/lbfgs.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/linesearch.h"
#include "lifedata_engine/scalar.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
constexpr double MV = MissingValue;

// f(x) = sum_i i * (x_i - i)^2 + x_1 * x_2 (for n >= 2), counting its calls.
struct Quadratic {
  int* calls;
  double operator()(Array<double>& x) const {
    ++*calls;
    double f = 0;
    for (long i = 1; i <= x.UBound(1); ++i)
      f += i * (x(i) - i) * (x(i) - i);
    if (x.UBound(1) >= 2) f += x(1) * x(2);
    return f;
  }
};

// The same objective declared safe to evaluate on several threads at once.
struct ConcurrentQuadratic {
  double operator()(Array<double>& x) const {
    int unused = 0;
    return Quadratic{&unused}(x);
  }
  int Workers() const { return 4; }
};

TEST(LifeFiniteDifferences, EvaluationCountsAndRestoredPoint) {
  for (long n : {2L, 3L}) {
    int calls = 0;
    Quadratic q{&calls};
    Array<double> x(1, n);
    for (long i = 1; i <= n; ++i)
      x(i) = 0.1 * i + (i == 2 ? 0.0 : 1.0 / 3);  // x(2) = 0.2: a relative step
    Array<double> x0 = x;
    Array<double> g(1, n), H(1, n, 1, n);
    double f;
    EvalFuncGrad(q, x, f, g);
    EXPECT_EQ(calls, 2 * n + 1);
    calls = 0;
    EvalHessian(q, x, H);
    EXPECT_EQ(calls, 1 + 2 * n + 4 * n * (n - 1));
    for (long i = 1; i <= n; ++i) {
      EXPECT_EQ(x(i), x0(i));  // bitwise
      EXPECT_NEAR(g(i), 2 * i * (x(i) - i) + (n >= 2 && i <= 2 ? x(3 - i) : 0), 1E-6);
      EXPECT_NEAR(H(i, i), 2.0 * i, 1E-5);
    }
    EXPECT_NEAR(H(1, 2), 1, 1E-5);
    // Points evaluated at once combine to bitwise the serial results.
    Array<double> gc(1, n), Hc(1, n, 1, n);
    double fc;
    EvalFuncGrad(ConcurrentQuadratic{}, x, fc, gc);
    EvalHessian(ConcurrentQuadratic{}, x, Hc);
    EXPECT_EQ(fc, f);
    for (long i = 1; i <= n; ++i) {
      EXPECT_EQ(gc(i), g(i));
      for (long j = 1; j <= n; ++j)
        EXPECT_EQ(Hc(i, j), H(i, j));
    }
  }
}

// A held parameter: gradient exactly 0, zero row and column; x(i) = 0 takes
// the absolute step.
TEST(LifeFiniteDifferences, HeldParameterAndZeroEntry) {
  Array<double> SA = Array<double>::Of({10, 20, 30, 40, 55, 70});
  Array<double> EA = Array<double>::Of({10, 20, 30, 40, MV, 70});
  Array<double> FA = Array<double>::Of({1, 1, 1, 1, 1, 1});
  Array<double> hold = Array<double>::Of({MV, 1.5});
  Array<double> x = Array<double>::Of({40, 1.2}), g(1, 2), H(1, 2, 1, 2);
  double f;
  EvalFuncGrad(x, f, g, SA, EA, FA, "Weibull", hold);
  EvalHessian(x, H, SA, EA, FA, "Weibull", hold);
  EXPECT_EQ(g(2), 0);
  EXPECT_NE(g(1), 0);
  EXPECT_EQ(H(1, 2), 0);
  EXPECT_EQ(H(2, 1), 0);
  EXPECT_EQ(H(2, 2), 0);
  EXPECT_GT(H(1, 1), 0);
  // At x = 0 the step is the base itself.
  auto line = [](Array<double>& v) { return 3 * v(1); };
  Array<double> z = Array<double>::Of({0}), gz(1, 1);
  EvalFuncGrad(line, z, f, gz);
  EXPECT_NEAR(gz(1), 3, 1E-7);
}

// A failing point: the first failure in serial order, x left with the
// perturbed entry; the same with concurrent evaluation.
TEST(LifeFiniteDifferences, FailureLeavesThePerturbedEntry) {
  struct FailsAbove {
    int workers;
    double operator()(Array<double>& x) const {
      if (x(2) > 2) Raise(err::kInvalidArgument);
      if (x(1) < 1) Raise(err::kDivisionByZero);
      return x(1) + x(2);
    }
    int Workers() const { return workers; }
  };
  for (int workers : {1, 3}) {
    Array<double> x = Array<double>::Of({1, 2}), g(1, 2);
    double f = 7;
    EXPECT_EQ(ErrorOf([&] { EvalFuncGrad(FailsAbove{workers}, x, f, g); }), 11);
    EXPECT_LT(x(1), 1);  // x(1) - h, the first failing point
    EXPECT_EQ(x(2), 2);
    EXPECT_EQ(f, 3);
  }
}

TEST(LifeFiniteDifferences, ScalarRoutines) {
  EXPECT_EQ(RealSquare(-3), 9);
  EXPECT_EQ(RealMax(2, 5), 5);
  EXPECT_EQ(RealMin(2, 5), 2);
  EXPECT_EQ(RealPower(10, -20), std::pow(10.0, -20));
  EXPECT_EQ(PiValue(), 3.14159265358979);
  EXPECT_NEAR(M_PI - PiValue(), 3.1E-15, 1E-16);
  EXPECT_EQ(GradientStepBase(), std::sqrt(5E-16));
  EXPECT_EQ(HessianStepBase(), std::sqrt(std::sqrt(5E-16)));
  EXPECT_EQ(FitDecreaseTolerance(), 1.5000000000000001E-15);
}

// The line search on a one-dimensional function along s = +1 from 0.
struct LineCase {
  double start_step;
  int code;
  int nfev;
};

TEST(LifeLineSearch, CodesOnAnalyticFunctions) {
  auto parabola = [](Array<double>& x) { return (x(1) - 1) * (x(1) - 1); };
  auto run = [&](auto obj, double stp, double stpmax, int32_t& nfev, Array<double>& x) {
    Array<double> g(1, 1), s = Array<double>::Of({1}), wa(1, 1);
    double f;
    int32_t info = -9;
    LBFGSLineSearch(obj, 1, x, f, g, s, 1, stp, 1E-4, 5E-14, 20, info, nfev, wa, 0.9, 1E-20,
                    stpmax);
    return info;
  };
  int32_t nfev = 0;
  Array<double> x = Array<double>::Of({0});
  // The first step satisfies both conditions: one trial, code 1.
  EXPECT_EQ(run(parabola, 1.0, 1E20, nfev, x), 1);
  EXPECT_EQ(nfev, 1);
  EXPECT_EQ(x(1), 1);
  // Not a descent direction: code 0 after the entry evaluation, x unchanged.
  x = Array<double>::Of({2});
  nfev = -1;
  EXPECT_EQ(run(parabola, 1.0, 1E20, nfev, x), 0);
  EXPECT_EQ(x(1), 2);
  EXPECT_EQ(nfev, -1);
  // A step above stpmax is lowered to it; a decrease there ends with code 5.
  auto slope = [](Array<double>& x) { return -x(1); };
  x = Array<double>::Of({0});
  EXPECT_EQ(run(slope, 10.0, 2.0, nfev, x), 5);
  EXPECT_EQ(x(1), 2);
  // Failing trial points (beyond 1.5) count as steps too long and are halved
  // back toward the best step: the search still ends at a Wolfe point.
  auto fenced = [](Array<double>& x) {
    if (x(1) > 1.5) Raise(err::kOverflow);
    return (x(1) - 1) * (x(1) - 1);
  };
  x = Array<double>::Of({0});
  int32_t code = run(fenced, 40.0, 1E20, nfev, x);
  EXPECT_EQ(code, 1);
  EXPECT_GT(nfev, 1);
  EXPECT_LE(x(1), 1.5);
  // No evaluable trial point: the search fails with the first failure.
  auto wall = [](Array<double>& x) {
    if (x(1) > 0) Raise(err::kOverflow);
    return -x(1);
  };
  x = Array<double>::Of({0});
  EXPECT_EQ(ErrorOf([&] { run(wall, 1.0, 1E20, nfev, x); }), 6);
}

TEST(LifeMinimiser, InvalidArgumentsAndLimit) {
  Array<double> SA = Array<double>::Of({10, 20, 30, 40, 55, 70});
  Array<double> EA = Array<double>::Of({10, 20, 30, 40, MV, 70});
  Array<double> FA = Array<double>::Of({1, 1, 1, 1, 1, 1});
  Array<double> hold = Array<double>::Of({MV, MV});
  const double tol = FitGradientTolerance(), tol2 = FitDecreaseTolerance();
  struct Case {
    int32_t m;
    double tol1;
    int32_t maxits;
  };
  for (const Case& c :
       {Case{0, tol, 100}, Case{3, tol, 100}, Case{2, -1E-9, 100}, Case{2, tol, -1}}) {
    Array<double> x = Array<double>::Of({40, 1.5});
    int32_t info = 7, iter = 7;
    LBFGSMinimize(2, c.m, x, c.tol1, tol2, tol, c.maxits, info, iter, SA, EA, FA, "Weibull", hold);
    EXPECT_EQ(info, -1);
    EXPECT_EQ(iter, 0);
    EXPECT_EQ(x(1), 40);
    EXPECT_EQ(x(2), 1.5);
  }
  Array<double> x = Array<double>::Of({40, 1.5});
  int32_t info = 0, iter = 0;
  LBFGSMinimize(2, 2, x, tol, tol2, tol, 1, info, iter, SA, EA, FA, "Weibull", hold);
  EXPECT_EQ(iter, 2);
  EXPECT_EQ(info, 5);
  // The Weibull terms take ln(t/eta) as ln t - ln eta (as the one pass
  // does); the iterate moved from (40.02563762134166, 1.5960100800993422)
  // by 4E-10 and 2E-8 of its values. To well below that, not to the bit (the
  // host's exp and log differ in their last bits between machines).
  EXPECT_NEAR(x(1), 40.025637636134867, 1E-12 * 40);
  EXPECT_NEAR(x(2), 1.5960101171547456, 1E-11 * 1.6);
  // No parameters: nothing sized, one evaluation, invalid (a model that reads
  // P(1) fails in that evaluation).
  Array<double> none(1, 0);
  LBFGSMinimize(0, 0, none, tol, tol2, tol, 100, info, iter, SA, EA, FA, "weibull", hold);
  EXPECT_EQ(info, -1);
  EXPECT_EQ(iter, 0);
  EXPECT_EQ(ErrorOf([&] {
              LBFGSMinimize(0, 0, none, tol, tol2, tol, 100, info, iter, SA, EA, FA, "Weibull",
                            hold);
            }),
            9);
  // A gradient of exactly 0 at the start: division by zero.
  Array<double> y = Array<double>::Of({40, 1.5});
  EXPECT_EQ(ErrorOf([&] {
              LBFGSMinimize(2, 2, y, tol, tol2, tol, 100, info, iter, SA, EA, FA, "weibull", hold);
            }),
            11);
}

// The first trial point lies 1/|g| along -g (distance 1), also where the
// gradient is so flat that the step is lowered to stpmax; only where 1/|g|
// would fall below stpmin is the direction normalised so that the trial
// still lies at distance 1.
TEST(LifeMinimiser, FirstTrialStep) {
  struct Case {
    double a;      // f(x) = a (x - 1)^2 from x = 0: |g| = 2a
    double first;  // the first trial point of the line search
  };
  const Case cases[] = {
      {1, 1},                 // 1/|g| = 0.5: 0.5 * 2
      {1E-25, 1E20 * 2E-25},  // 1/|g| = 5E24, lowered to stpmax
      {1E25, 1},              // 1/|g| = 5E-26 < stpmin: normalised
  };
  for (const Case& c : cases) {
    std::vector<double> seen;
    auto f = [&](Array<double>& x) {
      seen.push_back(x(1));
      return c.a * (x(1) - 1) * (x(1) - 1);
    };
    Array<double> x = Array<double>::Of({0});
    int32_t info = 0, iter = 0;
    LBFGSMinimize(f, 1, 1, x, 0, 0, 0, 1, info, iter);
    // The first point beyond the differences at the start (steps of 2E-8).
    size_t k = 0;
    while (k < seen.size() && std::fabs(seen[k]) < 1E-6)
      ++k;
    ASSERT_LT(k, seen.size()) << c.a;
    EXPECT_NEAR(seen[k], c.first, 1E-6 * c.first) << c.a;
  }
}

// The template minimiser on an analytic function (Rosenbrock) with m = 1 and m = n.
TEST(LifeMinimiser, ConvergesOnAnalyticObjective) {
  auto rosen = [](Array<double>& x) {
    double a = 1 - x(1), b = x(2) - x(1) * x(1);
    return a * a + 100 * b * b;
  };
  for (int32_t m : {1, 2}) {
    Array<double> x = Array<double>::Of({-1.2, 1});
    int32_t info = 0, iter = 0;
    LBFGSMinimize(rosen, 2, m, x, 1E-8, FitDecreaseTolerance(), 1E-12, 500, info, iter);
    EXPECT_GT(info, 0);
    EXPECT_NEAR(x(1), 1, 1E-5) << m;
    EXPECT_NEAR(x(2), 1, 1E-5) << m;
  }
}

}  // namespace
}  // namespace kovex
