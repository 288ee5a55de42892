// yReliability::Para_ML: the end point's relative test and its continuation.
#include "lifedata_engine/yReliability_ml_stages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/cholesky.h"
#include "lifedata_engine/fdiff.h"
#include "lifedata_engine/lbfgs.h"

namespace kovex::ml_fit {

namespace {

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
// each free parameter, or within twice what the rounding noise of the
// objective makes of it (the noise is measured at the end point). The
// gradient of the check is differenced with a longer step than the
// minimiser's (the cube root of the precision), so that the rounding of a
// sum over many rows does not hide how far the end point is from the
// optimum. A fit whose end point passes keeps its iterates and results
// exactly. A Newton step shorter than 1E-5 of the natural scales is taken
// at once and ends the fit (one evaluation; the matrix is formed at the point
// returned).
// Otherwise the fit continues from the end
// point: by Newton steps when it is already near (the step is affine
// invariant, so it does not see the unit), or else by the minimiser on
// parameters divided by their natural scale (the scale parameter for a
// location, the parameter itself for a scale or a shape), on which the
// surface no longer depends on the unit; then the check is made again (a few
// rounds at most).
constexpr double kRelativeNewtonStep = 1E-7;
// On internal coordinates a fit that passes is still moved by its last
// Newton step where that changes the caller's parameters by more than this
// share of their natural scales: two fits of one data set in different
// units, each left up to the end-point test short of the optimum, would
// otherwise differ by about twice the test's tolerance.
constexpr double kCallerNewtonStep = 1E-9;
constexpr int kUnitRounds = 3;
// Newton steps on a flat ridge: at most this many, each halved down to this
// share until the objective falls by kRidgeDecrease of the promised decrease.
constexpr int kRidgeNewtonSteps = 50;
constexpr double kRidgeShortestStep = 1.0 / 1024;
constexpr double kRidgeDecrease = 1E-4;
constexpr double kNewtonReach = 0.1;
constexpr double kFinalStep = 1E-5;
// A Newton step longer than this share of the natural scales, passed only as
// rounding noise, leaves the end point unsettled, as does a rounding noise
// that could hide a step that long (the differenced step then cannot tell
// the end point from the maximum to that share).
constexpr double kNoiseHidesStep = 1E-6;
// The derivatives of the check and the fit's information matrix are
// differenced with steps relative to the parameters' natural scales (below),
// not to their own magnitude, and those of the continuation with steps at
// least relative to them: a location has no magnitude of its own (a sample
// shifted by a constant has the same matrix), and a step relative to a
// location near 0 is lost in the rounding of the sum, one relative to a
// location far from 0 is too long for the curvature.

// The objective on scaled parameters y, x(i) = (y(i) - o(i)) * d(i). The
// offset o(i) is 1 (with the sign of x(i)) for a free parameter below its
// natural scale (a location near 0), so that the minimiser's steps, relative
// to |y(i)| >= 1, are at least relative to that scale; 0 elsewhere.
struct ScaledObjective {
  const LikelihoodObjective& base;
  const std::vector<double>& d;
  const std::vector<double>& o;
  double operator()(Array<double>& y) const {
    long n = y.UBound(1);
    Array<double> x(1, n);
    for (long i = 1; i <= n; ++i)
      x(i) = ToParameter(y, i);
    double f = base(x);
    if (!base.LeavesParametersAlone()) {
      for (long i = 1; i <= n; ++i)
        y(i) = x(i) / d[static_cast<size_t>(i)] + o[static_cast<size_t>(i)];
    }
    return f;
  }
  double ToParameter(const Array<double>& y, long i) const {
    return (y(i) - o[static_cast<size_t>(i)]) * d[static_cast<size_t>(i)];
  }
  int Workers() const { return base.Workers(); }
  bool LeavesParametersAlone() const { return base.LeavesParametersAlone(); }
};

// The length of the Newton step in the metric of H, sqrt(s'H s): the
// largest share of its standard error (by H) by which it moves any
// parameter, or any linear function of them.
double StepLength(const RelativeNewtonStep& newton, const Array<double>& H) {
  const long n = H.UBound(1);
  double q = 0;
  for (long i = 1; i <= n; ++i)
    for (long j = 1; j <= n; ++j)
      q += newton.step[static_cast<size_t>(i)] * H(i, j) * newton.step[static_cast<size_t>(j)];
  return std::sqrt(std::max(0.0, q));
}

// Whether the objective at P + t s (s the Newton step) lies below f, its
// value at P, by more than its rounding noise.
bool FallsBeyondStep(const LikelihoodObjective& objective, const Array<double>& P,
                     const RelativeNewtonStep& newton, double t, double f) {
  Array<double> R = P;
  for (long i = 1; i <= R.UBound(1); ++i)
    R(i) = P(i) + t * newton.step[static_cast<size_t>(i)];
  try {
    return objective(R) < f - kNoiseFloors * newton.noise;
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;
    return false;
  }
}

}  // namespace

// The natural scale of each parameter at x (1 for a held parameter and
// wherever the scale is 0).
std::vector<double> NaturalScales(LikelihoodModel model, Array<double>& x, Array<double>& hold) {
  long n = x.UBound(1);
  std::vector<double> d(static_cast<size_t>(n) + 1, 1.0);
  for (long i = 1; i <= n; ++i) {
    double v;
    switch (model) {
      case LikelihoodModel::Weibull:
        // The shape: its own magnitude. The scale eta: its own magnitude up
        // to a shape of 10, above it eta * 10 / shape. The likelihood
        // changes over eta / shape of eta (ln eta moves by one location
        // scale 1 / shape); a step of eta's own magnitude spans 1.5E-4 x
        // shape of those, which at a shape of 1E6 leaves a matrix that is
        // not positive definite.
        v = i == 1 && n >= 2 ? x(1) / std::max(1.0, std::fabs(IsHeld(hold, 2) ? hold(2) : x(2)) /
                                                        kShapeOfOwnScale)
                             : x(i);
        break;
      case LikelihoodModel::Exponential:
        v = x(i);  // the mean: its own magnitude
        break;
      case LikelihoodModel::SmallestExtremeValue:
      case LikelihoodModel::Normal:
      case LikelihoodModel::Logistic:
      case LikelihoodModel::Lognormal:
      case LikelihoodModel::Loglogistic:
        // Location and scale: the scale in effect (a held one's value).
        v = n >= 2 ? (IsHeld(hold, 2) ? hold(2) : x(2)) : x(i);
        break;
      default:
        v = x(i);
    }
    v = std::fabs(v);
    d[static_cast<size_t>(i)] = IsHeld(hold, i) || v == 0 || !std::isfinite(v) ? 1.0 : v;
  }
  return d;
}

RelativeNewtonStep NewtonStep(const std::vector<double>& mags, double noise, const Array<double>& g,
                              const Array<double>& H, const std::vector<double>& d) {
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
        if (!(v > 0)) return {};
        L[a * k + a] = std::sqrt(v);
      } else {
        L[a * k + b] = v / L[b * k + b];
      }
    }
  }
  auto solve = [&](std::vector<double> v) {
    CholeskySubstitute(L, v, k);
    return v;
  };
  for (size_t a = 0; a < k; ++a)
    z[a] = g(free[a]);
  z = solve(z);
  // The rounding noise of the objective (a sum over the rows) passes into the
  // differenced gradient as noise / step; its effect on the Newton step,
  // |H^-1| times that, is the floor below which the step means nothing.
  std::vector<double> gnoise(k), floor(k, 0.0);
  for (size_t a = 0; a < k; ++a) {
    double h = mags[static_cast<size_t>(free[a])] * CheckStepBase();
    gnoise[a] = noise / (h == 0 ? CheckStepBase() : h);
  }
  for (size_t b = 0; b < k; ++b) {
    std::vector<double> e(k, 0.0);
    e[b] = 1;
    std::vector<double> col = solve(e);
    for (size_t a = 0; a < k; ++a)
      floor[a] += std::fabs(col[a]) * gnoise[b];
  }
  RelativeNewtonStep r{0, 0, std::vector<double>(d.size(), 0.0), 0, 0, 0};
  for (size_t a = 0; a < k; ++a) {
    double scale = d[static_cast<size_t>(free[a])];
    double rel = std::fabs(z[a]) / scale;
    if (!std::isfinite(rel)) return {};
    r.step[static_cast<size_t>(free[a])] = -z[a];
    // Measured against the test: within the rounding floor counts as 0.
    double test = std::fabs(z[a]) <= kNoiseFloors * floor[a] ? 0 : rel;
    r.largest = std::max(r.largest, test);
    r.beyond_noise = std::max(r.beyond_noise, rel);
    r.hidden = std::max(r.hidden, kNoiseFloors * floor[a] / scale);
    r.length += rel * rel;
  }
  r.length = std::sqrt(r.length);
  return r;
}

// Whether every parameter the objective reads has a curvature in H (a held
// one has none). NewtonStep factorises H over the curved parameters only;
// with this, H is positive definite over the free ones. A free parameter of
// zero curvature leaves the point no maximum: a Weibull shape run down to
// about 0 on current-status rows, where the gradient vanishes as well and
// the step over the others passes the test.
bool FreeParametersCurved(const LikelihoodObjective& objective, const Array<double>& H) {
  for (long i = 1; i <= H.UBound(1); ++i)
    if (objective.Reads(i) && H(i, i) == 0) return false;
  return true;
}

// f, g and H at x and the Newton step there; a point that cannot be
// evaluated gives an infinite step (H is then not valid).
// The rounding noise of the objective is measured at 2n points moved by a
// relative 1E-12 (where the true change is the linear term g * step).
RelativeNewtonStep Assess(const LikelihoodObjective& objective, Array<double>& x, double& f,
                          Array<double>& g, Array<double>& H, const std::vector<double>& d) {
  double noise = 0;
  // Steps relative to the natural scales; on internal coordinates those the
  // coordinates give (their location coefficients sit near an offset).
  std::vector<double> mags = d;
  if (const FitCoordinates* coords = objective.Coordinates()) mags = coords->StepMagnitudes(x);
  try {
    EvalFuncGrad(objective, x, f, g, CheckStepBase(), &mags);
    EvalHessian(objective, x, H, &mags);
    for (long i = 1; i <= x.UBound(1); ++i) {
      double xi = x(i);
      for (double sign : {1.0, -1.0}) {
        double step = sign * 1E-12 * (xi == 0 ? 1.0 : std::fabs(xi));
        x(i) = xi + step;
        double fi = objective(x);
        x(i) = xi;
        noise = std::max(noise, std::fabs(fi - f - g(i) * step));
      }
    }
  } catch (const Error&) {
    return {};
  }
  RelativeNewtonStep r = NewtonStep(mags, noise, g, H, d);
  r.noise = noise;
  return r;
}

// The continuation of a fit whose end point fails the relative test: Newton
// steps from near the optimum (relative length below kNewtonReach, kept when
// they do not increase the objective), otherwise the minimiser on scaled
// parameters. Returns whether H holds the matrix at the final P, differenced
// as InformationAt does (not after a short final step: it is then formed
// afresh at the point returned).
// `settled`, when given, tells whether the point returned passed the test (or
// was reached by a final step short enough to end the fit).
bool FollowUnit(const LikelihoodObjective& objective, Array<double>& hold, Array<double>& P,
                Array<double>& H, int32_t& iterations, bool* settled) {
  if (settled) *settled = false;
  long n = P.UBound(1);
  int32_t n32 = static_cast<int32_t>(n);
  LikelihoodModel model = objective.Model();
  Array<double> g(1, n);
  double f = 0;
  std::vector<double> d = NaturalScales(model, P, hold);
  RelativeNewtonStep newton = Assess(objective, P, f, g, H, d);
  for (int round = 0; newton.largest > kRelativeNewtonStep && round < kUnitRounds; ++round) {
    if (newton.length <= kFinalStep) {
      // So short a step ends the fit: it is taken when the objective there
      // is no worse than the rounding noise allows (one evaluation); the
      // fit's matrix is then formed at the point it returns.
      Array<double> Q = P;
      for (long i = 1; i <= n; ++i)
        Q(i) = P(i) + newton.step[static_cast<size_t>(i)];
      double fq = 0;
      bool evaluated = true;
      try {
        fq = objective(Q);
      } catch (const Error&) {
        evaluated = false;
      }
      if (evaluated && fq - f <= kNoiseFloors * newton.noise) {
        for (long i = 1; i <= n; ++i)
          P(i) = Q(i);
        iterations = Add32(iterations, 1);
        if (settled)
          *settled = newton.hidden <= kNoiseHidesStep && FreeParametersCurved(objective, H);
        return false;
      }
    }
    if (newton.length <= kNewtonReach) {
      Array<double> Q = P, gq(1, n), Hq(1, n, 1, n);
      for (long i = 1; i <= n; ++i)
        Q(i) = P(i) + newton.step[static_cast<size_t>(i)];
      double fq = 0;
      std::vector<double> dq = NaturalScales(model, Q, hold);
      RelativeNewtonStep nq = Assess(objective, Q, fq, gq, Hq, dq);
      // Kept when it lowers the objective, or when so near the optimum that
      // the change is within the rounding noise and the next step is shorter.
      bool within_noise =
          fq - f <= kNoiseFloors * std::max(newton.noise, nq.noise) && nq.largest < newton.largest;
      if (std::isfinite(nq.largest) && (fq < f || within_noise)) {
        for (long i = 1; i <= n; ++i)
          P(i) = Q(i);
        f = fq;
        H = Hq;
        d = dq;
        newton = nq;
        iterations = Add32(iterations, 1);
        continue;
      }
    }
    Array<double> y(1, n);
    std::vector<double> o(d.size(), 0.0);
    for (long i = 1; i <= n; ++i) {
      size_t k = static_cast<size_t>(i);
      if (!IsHeld(hold, i) && std::fabs(P(i)) < d[k]) o[k] = std::signbit(P(i)) ? -1 : 1;
      y(i) = P(i) / d[k] + o[k];
    }
    ScaledObjective scaled{objective, d, o};
    // The first trial goes as far as the Newton step (at most the unit
    // length of the scaled parameters).
    int32_t info = 0, iter = 0;
    LBFGSMinimize(scaled, n32, n32, y, FitGradientTolerance(), FitDecreaseTolerance(),
                  FitGradientTolerance(), 100, info, iter, std::min(1.0, newton.length));
    for (long i = 1; i <= n; ++i)
      P(i) = scaled.ToParameter(y, i);
    iterations = Add32(iterations, iter);
    double before = f;
    d = NaturalScales(model, P, hold);
    newton = Assess(objective, P, f, g, H, d);
    if (!(f < before)) break;  // no progress left to make
  }
  // A point that still fails the test where the matrix is positive definite
  // lies on a flat ridge short of the top (the minimiser's absolute tests
  // stop there, and so may its continuation): Newton steps, halved until the
  // objective falls by a share of the decrease they promise, carry it on.
  for (int k = 0; k < kRidgeNewtonSteps && std::isfinite(newton.largest) &&
                  newton.largest > kRelativeNewtonStep;
       ++k) {
    double slope = 0;  // g' step, below 0 along a Newton step
    for (long i = 1; i <= n; ++i)
      slope += g(i) * newton.step[static_cast<size_t>(i)];
    if (!(slope < 0)) break;
    Array<double> Q = P;
    bool moved = false;
    for (double t = 1; t >= kRidgeShortestStep && !moved; t *= 0.5) {
      for (long i = 1; i <= n; ++i)
        Q(i) = P(i) + t * newton.step[static_cast<size_t>(i)];
      try {
        moved = objective(Q) < f + kRidgeDecrease * t * slope;
      } catch (const Error&) {
      }
    }
    if (!moved) break;
    P = Q;
    d = NaturalScales(model, P, hold);
    newton = Assess(objective, P, f, g, H, d);
    iterations = Add32(iterations, 1);
  }
  bool at_p = std::isfinite(newton.largest);
  // Settled where the step passed the test; not where it passed only because
  // the rounding noise of the objective hides a step longer than
  // kNoiseHidesStep (a sum that cannot tell the end point from the maximum),
  // nor where a free parameter has no curvature (no maximum, though its
  // gradient and the step over the others are about 0).
  // Nor where the step, small against the natural scales, is not small
  // against the standard errors (a ridge far flatter than those scales: a
  // regression whose slopes are all 1 % off lies 1.6 of their standard
  // errors from its maximum with a relative step below 1E-7).
  // Nor where twice the step lowers the objective beyond its rounding: on a
  // quadratic it would leave it as it is, but a differenced matrix can make
  // far too much of the curvature along a ridge (that regression: the
  // objective falls linearly along two thousand such steps), and so too
  // little of the step. One evaluation.
  // Both for fits on internal coordinates (a plain fit's end is checked
  // once more on rows measured from it, plain_maximum.h).
  if (settled) {
    *settled = newton.largest <= kRelativeNewtonStep && newton.beyond_noise <= kNoiseHidesStep &&
               newton.hidden <= kNoiseHidesStep && FreeParametersCurved(objective, H);
    if (*settled && objective.Coordinates())
      *settled = StepLength(newton, H) <= kNegligibleStepInSE &&
                 !FallsBeyondStep(objective, P, newton, 2, f);
  }
  const FitCoordinates* coords = objective.Coordinates();
  const double share = at_p && coords ? coords->CallerShare(P, newton.step) : 0;
  if (at_p && newton.largest <= kRelativeNewtonStep && newton.length > 0 && coords &&
      share > kCallerNewtonStep) {
    // On internal coordinates the test holds for the caller's parameters as
    // well: their coefficients of correlated predictors magnify what is left
    // of the step, which is then taken. The matrix is formed at the point
    // returned; after a step within the test's tolerance the matrix of the
    // point it started from is carried (it differs by less than its own
    // differencing error).
    Array<double> Q = P;
    for (long i = 1; i <= n; ++i)
      Q(i) = P(i) + newton.step[static_cast<size_t>(i)];
    try {
      if (objective(Q) - f <= kNoiseFloors * newton.noise) {
        P = Q;
        iterations = Add32(iterations, 1);
        return share <= kRelativeNewtonStep;
      }
    } catch (const Error&) {
    }
  }
  return at_p;
}

}  // namespace kovex::ml_fit
