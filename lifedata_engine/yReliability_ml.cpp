// yReliability: the maximum-likelihood fit.
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "lifedata_engine/fdiff.h"
#include "lifedata_engine/lbfgs.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

namespace {

// The largest parameter vector whose information matrix is formed.
constexpr long kMaxParameters = 4096;

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// The likelihood reads scale and shape parameters through their absolute
// values; the estimates are returned with that sign.
void PositiveScales(const std::string& dist, Array<double>& P) {
  if (dist == "Weibull") {
    P(1) = std::fabs(P(1));
    P(2) = std::fabs(P(2));
  } else if (dist == "Smallest Extreme Value" || dist == "Normal" || dist == "Lognormal" ||
             dist == "Logistic" || dist == "Loglogistic") {
    P(2) = std::fabs(P(2));
  } else if (dist == "Exponential") {
    P(1) = std::fabs(P(1));
  } else {
    for (const char* prefix : {"Weibull|", "Smallest Extreme Value|", "Exponential|",
                               "Loglogistic|", "Logistic|", "Lognormal|", "Normal|"}) {
      if (StartsWith(dist, prefix)) {
        P(1) = std::fabs(P(1));
        break;
      }
    }
  }
}

// Fits that give the same answer in any unit of time.
//
// The minimiser tests convergence in absolute terms (gradient norm and step
// length below fixed tolerances, a first trial step of length 1). A
// likelihood of the same data in another unit is the same surface,
// stretched, so with times in large units (cycles) the gradient with respect
// to the scale is tiny and the fit can stop where it began, and in small
// units the absolute step test can stop it early.
//
// So the end point of the minimiser is checked with a test relative to the
// parameters' own magnitude: the Newton step H^-1 g (finite differences, the
// matrix the fit reports anyway) must be below 1E-7 of the natural scale of
// each free parameter. A fit in ordinary units passes at once and keeps its
// iterates and results exactly. Otherwise the minimiser continues from the
// end point on parameters divided by their natural scale (the scale
// parameter for a location, the parameter itself for a scale or a shape),
// on which the surface no longer depends on the unit, and the check is made
// again (a few rounds at most).
constexpr double kRelativeNewtonStep = 1E-7;
constexpr int kUnitRounds = 3;

// The natural scale of each parameter at x (1 for a held parameter and
// wherever the scale is 0).
std::vector<double> NaturalScales(LikelihoodModel model, Array<double>& x, Array<double>& hold) {
  long n = x.UBound(1);
  std::vector<double> d(static_cast<size_t>(n) + 1, 1.0);
  for (long i = 1; i <= n; ++i) {
    double v;
    switch (model) {
      case LikelihoodModel::Weibull:
      case LikelihoodModel::Exponential:
        v = x(i);  // scale and shape: their own magnitude
        break;
      case LikelihoodModel::SmallestExtremeValue:
      case LikelihoodModel::Normal:
      case LikelihoodModel::Logistic:
      case LikelihoodModel::Lognormal:
      case LikelihoodModel::Loglogistic:
        v = n >= 2 ? x(2) : x(i);  // location and scale: the scale
        break;
      default:
        v = x(i);
    }
    v = std::fabs(v);
    bool held = hold.IsDimmed() && hold.Rank() == 1 && i >= hold.LBound(1) && i <= hold.UBound(1) &&
                hold(i) != MissingValue;
    d[static_cast<size_t>(i)] = held || v == 0 || !std::isfinite(v) ? 1.0 : v;
  }
  return d;
}

// The objective on scaled parameters y, x(i) = y(i) * d(i).
struct ScaledObjective {
  const LikelihoodObjective& base;
  const std::vector<double>& d;
  double operator()(Array<double>& y) const {
    long n = y.UBound(1);
    Array<double> x(1, n);
    for (long i = 1; i <= n; ++i)
      x(i) = y(i) * d[static_cast<size_t>(i)];
    double f = base(x);
    if (!base.LeavesParametersAlone()) {
      for (long i = 1; i <= n; ++i)
        y(i) = x(i) / d[static_cast<size_t>(i)];
    }
    return f;
  }
  int Workers() const { return base.Workers(); }
  bool LeavesParametersAlone() const { return base.LeavesParametersAlone(); }
};

// Whether the Newton step -H^-1 g lies within kRelativeNewtonStep of the
// natural scale of every free parameter (those with a nonzero curvature); a
// matrix that is not positive definite on them fails the test.
bool NearOptimum(const Array<double>& g, const Array<double>& H, const std::vector<double>& d) {
  std::vector<long> free;
  for (long i = 1; i <= g.UBound(1); ++i)
    if (H(i, i) != 0) free.push_back(i);
  size_t k = free.size();
  // Cholesky factor of the symmetric part, then the two triangular solves.
  std::vector<double> L(k * k, 0.0), z(k);
  for (size_t a = 0; a < k; ++a) {
    for (size_t b = 0; b <= a; ++b) {
      double v = 0.5 * (H(free[a], free[b]) + H(free[b], free[a]));
      for (size_t c = 0; c < b; ++c)
        v -= L[a * k + c] * L[b * k + c];
      if (a == b) {
        if (!(v > 0)) return false;
        L[a * k + a] = std::sqrt(v);
      } else {
        L[a * k + b] = v / L[b * k + b];
      }
    }
  }
  for (size_t a = 0; a < k; ++a) {
    double v = g(free[a]);
    for (size_t c = 0; c < a; ++c)
      v -= L[a * k + c] * z[c];
    z[a] = v / L[a * k + a];
  }
  for (size_t a = k; a-- > 0;) {
    double v = z[a];
    for (size_t c = a + 1; c < k; ++c)
      v -= L[c * k + a] * z[c];
    z[a] = v / L[a * k + a];
  }
  for (size_t a = 0; a < k; ++a)
    if (!(std::fabs(z[a]) <= kRelativeNewtonStep * d[static_cast<size_t>(free[a])])) return false;
  return true;
}

}  // namespace

void yReliability::Para_ML(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                           std::string dist, Array<double>& P, Array<double>& MLO,
                           Array<double>& FM, Array<double>& hold) {
  MLO = Array<double>(1, 2);
  long n = P.UBound(1);
  if (n > kMaxParameters) Raise(err::kOutOfMemory);
  FM = Array<double>(1, n, 1, n);
  LikelihoodObjective objective(SA, EA, FA, dist, hold);
  int32_t info = 0, iter = 0;
  int32_t n32 = static_cast<int32_t>(n);
  // The termination code is not examined: a fit stopped by the iteration
  // limit or by the line search is returned like a converged one.
  LBFGSMinimize(objective, n32, n32, P, FitGradientTolerance(), FitDecreaseTolerance(),
                FitGradientTolerance(), 100, info, iter);
  int32_t iterations = iter;
  bool have_hessian = false;
  LikelihoodModel model = objective.Model();
  if (n >= 1 && model != LikelihoodModel::ArbTurnbull && model != LikelihoodModel::Unknown) {
    for (int round = 0;; ++round) {
      std::vector<double> d = NaturalScales(model, P, hold);
      try {
        double f;
        Array<double> g(1, n);
        EvalFuncGrad(objective, P, f, g);
        EvalHessian(objective, P, FM);
        have_hessian = NearOptimum(g, FM, d);
      } catch (const Error&) {
        have_hessian = false;  // not evaluable here: go on from the end point
      }
      if (have_hessian || round == kUnitRounds) break;
      Array<double> y(1, n);
      for (long i = 1; i <= n; ++i)
        y(i) = P(i) / d[static_cast<size_t>(i)];
      LBFGSMinimize(ScaledObjective{objective, d}, n32, n32, y, FitGradientTolerance(),
                    FitDecreaseTolerance(), FitGradientTolerance(), 100, info, iter);
      for (long i = 1; i <= n; ++i)
        P(i) = y(i) * d[static_cast<size_t>(i)];
      iterations = Add32(iterations, iter);
    }
  }
  if (!have_hessian) EvalHessian(objective, P, FM);
  MLO(1) = -objective(P);
  MLO(2) = iterations;
  PositiveScales(dist, P);
  for (long i = FM.LBound(1); i <= FM.UBound(1); ++i)
    if (FM(i, i) == 0) FM(i, i) = 1E-8;
}

}  // namespace kovex
