// yReliability: the maximum-likelihood fit.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/fault_hint.h"
#include "foundation/matrix.h"
#include "lifedata/binary_response.h"
#include "lifedata_engine/counts.h"
#include "lifedata_engine/fdiff.h"
#include "lifedata_engine/fit_coordinates.h"
#include "lifedata_engine/fit_existence.h"
#include "lifedata_engine/held_location.h"
#include "lifedata_engine/lbfgs.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/one_sided_end.h"
#include "lifedata_engine/plain_maximum.h"
#include "lifedata_engine/regression_end.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

namespace {

// The largest parameter vector whose information matrix is formed.
constexpr long kMaxParameters = 256;
// From this many rows a plain fit's first trial step is shortened.
constexpr long kManyRows = 512;
// The roundings of a sum over many rows the minimiser's decrease test allows.
constexpr double kSumRoundings = 16;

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
// Up to this Weibull shape the scale's natural scale is its own magnitude.
constexpr double kShapeOfOwnScale = 10;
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
// The internal location coefficients are measured afresh in the scale a fit
// reaches where it lies more than this factor from the one they were
// measured in, a few times at most.
constexpr double kRemeasureFactor = 4;
constexpr int kRemeasureRounds = 8;
constexpr double kNewtonReach = 0.1;
constexpr double kFinalStep = 1E-5;
constexpr double kNoiseFloors = 2;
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

bool IsHeld(Array<double>& hold, long i) {
  return hold.IsDimmed() && hold.Rank() == 1 && i >= hold.LBound(1) && i <= hold.UBound(1) &&
         hold(i) != MissingValue;
}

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

// The Newton step -H^-1 g on the free parameters (those with a nonzero
// curvature), relative to their natural scale: its largest entry (the test)
// and its length (the first step of a continuation). Infinity when the matrix
// is not positive definite on them.
struct RelativeNewtonStep {
  double largest = INFINITY;
  double length = INFINITY;
  std::vector<double> step;        // -H^-1 g by index (0 for the other parameters)
  double noise = 0;                // the rounding noise of the objective at the point
  double beyond_noise = INFINITY;  // largest, not counting steps within the noise floor as 0
  // The largest step, relative to the natural scales, that the rounding noise
  // of the objective could hide (kNoiseFloors times the floor).
  double hidden = INFINITY;
};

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
    for (size_t a = 0; a < k; ++a) {
      for (size_t c = 0; c < a; ++c)
        v[a] -= L[a * k + c] * v[c];
      v[a] /= L[a * k + a];
    }
    for (size_t a = k; a-- > 0;) {
      for (size_t c = a + 1; c < k; ++c)
        v[a] -= L[c * k + a] * v[c];
      v[a] /= L[a * k + a];
    }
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

// A step, in standard errors, that the fit need not take.
constexpr double kNegligibleStepInSE = 1E-3;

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

// The continuation of a fit whose end point fails the relative test: Newton
// steps from near the optimum (relative length below kNewtonReach, kept when
// they do not increase the objective), otherwise the minimiser on scaled
// parameters. Returns whether H holds the matrix at the final P, differenced
// as InformationAt does (not after a short final step: it is then formed
// afresh at the point returned).
// `settled`, when given, tells whether the point returned passed the test (or
// was reached by a final step short enough to end the fit).
bool FollowUnit(const LikelihoodObjective& objective, Array<double>& hold, Array<double>& P,
                Array<double>& H, int32_t& iterations, bool* settled = nullptr) {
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

// The end point of a fit on internal coordinates (accelerated-life and
// regression models) that did not truly pass its own test: the minimiser,
// its continuation and the ridge steps all stopped short of a point whose
// relative Newton step is within the tolerance (rows whose scale must shrink
// by orders from the start, a slope barely fixed by one row). The
// coordinates are measured afresh at the point reached and the fit goes on,
// a few rounds while the objective falls; a point that still does not pass
// (below) fails the fit (5), so that no analysis reports a point short of
// the top and the analyses give their message instead. Returns whether FM
// holds the matrix at P.
constexpr int kInternalRounds = 6;
// The hint of a fit that fails so.
constexpr const char* kShortOfMaximum =
    "the fit ended where the log-likelihood still rises (on a ridge, or towards a limit it never "
    "reaches): its Newton step is more than 1E-3 of a standard error and the steps from there "
    "did not settle, so no point is reported as the maximum";
// A log-likelihood gain (a number free of the data's unit) that the fit
// need not make.
constexpr double kNegligibleGain = 1E-6;
// Newton steps from a point that fails those bounds.
constexpr int kFallbackNewtonSteps = 8;
// The longest multiple of a Newton step a ridge is followed by.
constexpr double kRidgeReach = 1 << 20;

// The length of the Newton step s = -H^-1 g in the metric of H, sqrt(s'H s)
// = sqrt(-g's): the largest share of its standard error (by H) by which the
// step moves any parameter, or any linear function of the parameters.
double StepInStandardErrors(const Array<double>& g, const RelativeNewtonStep& newton) {
  double slope = 0;  // g's, below 0 along a Newton step
  for (long i = 1; i <= g.UBound(1); ++i)
    slope += g(i) * newton.step[static_cast<size_t>(i)];
  return std::sqrt(std::max(0.0, -slope));
}

// The minimiser from P on the objective; where it fails (a trial point that
// cannot be evaluated, a gradient of exactly 0) P is left where it was and
// false returned. Memory that runs out is passed on.
bool MinimizeOrStay(LikelihoodObjective& objective, Array<double>& P, int32_t& info,
                    int32_t& more) {
  const int32_t n32 = static_cast<int32_t>(P.UBound(1));
  const Array<double> from = P;
  try {
    LBFGSMinimize(objective, n32, n32, P, FitGradientTolerance(), FitDecreaseTolerance(),
                  FitGradientTolerance(), 100, info, more);
    return true;
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;
    P = from;
    return false;
  }
}

// How far, in standard errors (the metric of H), the rounding of the
// objective can move the Newton step at x: the gradient differenced with
// twice the step against g. On rows far from their fitted location in units
// of the scale (a scatter of a billionth of the times) the objective's
// rounding at the differencing steps is far above what a step of 1E-12
// shows.
double GradientRoundingInSE(const LikelihoodObjective& objective, Array<double>& x,
                            const Array<double>& g, const Array<double>& H,
                            const std::vector<double>& d) {
  const long n = x.UBound(1);
  std::vector<double> mags = d;
  if (const FitCoordinates* coords = objective.Coordinates()) mags = coords->StepMagnitudes(x);
  Array<double> g2(1, n), dg(1, n);
  double f = 0;
  try {
    EvalFuncGrad(objective, x, f, g2, 2 * CheckStepBase(), &mags);
  } catch (const Error&) {
    return 0;
  }
  for (long i = 1; i <= n; ++i)
    dg(i) = g(i) - g2(i);
  const RelativeNewtonStep r = NewtonStep(mags, 0, dg, H, d);
  if (!std::isfinite(r.largest)) return 0;
  return StepInStandardErrors(dg, r);
}

bool ReachInternalMaximum(LikelihoodObjective& objective, Array<double>& hold, Array<double>& P,
                          Array<double>& FM, int32_t& iterations) {
  bool settled = false;
  for (int round = 0; round < kInternalRounds; ++round) {
    double before = INFINITY;
    try {
      before = objective(P);
    } catch (const Error&) {
      break;
    }
    // Measured afresh at the point reached (a factor of 1: whenever the
    // scale differs from the one the coefficients are measured in).
    objective.RemeasureCoordinates(P, 1);
    int32_t info = 0, more = 0;
    MinimizeOrStay(objective, P, info, more);
    iterations = Add32(iterations, more);
    const bool have_hessian = FollowUnit(objective, hold, P, FM, iterations, &settled);
    if (settled) return have_hessian;
    double after = INFINITY;
    try {
      after = objective(P);
    } catch (const Error&) {
    }
    if (!(after < before)) break;  // no progress left to make
  }
  // Where no round makes progress, the point is the top to the resolution of
  // the rows when the Newton step it leaves (the matrix positive definite)
  // moves no parameter by more than kNegligibleStepInSE of its standard
  // error (so promises a log-likelihood gain below half its square); the
  // step is taken where it lowers the objective. Else Newton steps carry the
  // point on while each lowers the objective (or leaves it within its
  // rounding noise while the next step is shorter): the gain a step promises
  // bounds no distance, and far along a flat ridge a point promises little.
  // Where a step no longer lowers the objective, the point is kept only if
  // that step promised a gain below kNegligibleGain: rows with a scatter of
  // a billionth of their times, whose z's are rounded to about 1E-7, cannot
  // tell the point from the maximum, and a step that promises a millionth
  // often rises when taken. Else the fit has stopped short and fails.
  const long n = P.UBound(1);
  Array<double> g(1, n);
  double f = 0;
  std::vector<double> d = NaturalScales(objective.Model(), P, hold);
  RelativeNewtonStep newton = Assess(objective, P, f, g, FM, d);
  for (int k = 0; k <= kFallbackNewtonSteps && std::isfinite(newton.largest) &&
                  FreeParametersCurved(objective, FM);
       ++k) {
    const double in_se = StepInStandardErrors(g, newton);
    const bool negligible_gain = 0.5 * in_se * in_se <= kNegligibleGain;
    Array<double> Q = P;
    for (long i = 1; i <= n; ++i)
      Q(i) = P(i) + newton.step[static_cast<size_t>(i)];
    // A step that small against the curvature at P says the point is the
    // top only where that curvature holds along the way: on a ridge whose
    // curvature falls away from P (a regression with its slopes all 1 % off
    // the maximum: 1.6 of their standard errors, a step of 6E-4 of one by
    // the curvature at P) the objective goes on falling along the step far
    // beyond it. The step is doubled while it does; a point so reached is
    // assessed afresh.
    if (in_se <= kNegligibleStepInSE && k < kFallbackNewtonSteps) {
      double reached = f;
      Array<double> R = P, best;
      for (double t = 2; t <= kRidgeReach; t *= 2) {
        for (long i = 1; i <= n; ++i)
          R(i) = P(i) + t * newton.step[static_cast<size_t>(i)];
        double fr = INFINITY;
        try {
          fr = objective(R);
        } catch (const Error&) {
        }
        if (!(fr < reached - kNoiseFloors * newton.noise)) break;
        reached = fr;
        best = R;
      }
      if (best.IsDimmed()) {
        P = best;
        d = NaturalScales(objective.Model(), P, hold);
        newton = Assess(objective, P, f, g, FM, d);
        iterations = Add32(iterations, 1);
        continue;
      }
    }
    if (in_se <= kNegligibleStepInSE) {
      try {
        if (objective(Q) < f) {
          P = Q;
          iterations = Add32(iterations, 1);
          return false;  // the matrix is formed at the point returned
        }
      } catch (const Error&) {
      }
      return true;
    }
    Array<double> gq(1, n), Hq(1, n, 1, n);
    double fq = 0;
    std::vector<double> dq = NaturalScales(objective.Model(), Q, hold);
    const RelativeNewtonStep nq = Assess(objective, Q, fq, gq, Hq, dq);
    const bool lower = std::isfinite(nq.largest) &&
                       (fq < f || (fq - f <= kNoiseFloors * std::max(newton.noise, nq.noise) &&
                                   StepInStandardErrors(gq, nq) < in_se));
    if (!lower) {
      if (negligible_gain || in_se <= kNoiseFloors * GradientRoundingInSE(objective, P, g, FM, d))
        return true;
      break;
    }
    P = Q;
    f = fq;
    g = gq;
    FM = Hq;
    newton = nq;
    iterations = Add32(iterations, 1);
  }
  RaiseWithHint(err::kInvalidArgument, kShortOfMaximum);
}

// The information matrix on internal coordinates, where the log-likelihood's
// rounding swamps it: rows with a scatter of a billionth of their times carry
// each z to about 1E-7 only, and the sum's rounding, divided by the square of
// the usual steps, moves the matrix by percents. A diagonal entry shows it
// when, differenced again with steps 4 and 16 times as long, it moves by more
// than kInformationAgreement from the first to the second and far less from
// the second to the third (a curvature that changes with the step, where the
// log-likelihood is far from a quadratic over the steps, moves more, not
// less). The matrix is then differenced with steps of kStepInStandardErrors
// of each parameter's standard error, over which the log-likelihood is a
// quadratic far below that rounding, and kept where it is positive definite.
// Elsewhere (and where a parameter is held, or the matrix cannot be
// inverted) FM stays as it was.
constexpr double kInformationAgreement = 1E-3;
constexpr double kLongerSteps = 4;
constexpr double kStepInStandardErrors = 0.1;

void InformationAboveRounding(const LikelihoodObjective& objective, Array<double>& P,
                              Array<double>& FM) {
  const FitCoordinates* coords = objective.Coordinates();
  if (!coords) return;
  const long n = P.UBound(1);
  for (long i = 1; i <= n; ++i)
    if (!(FM(i, i) > 0) || !std::isfinite(FM(i, i))) return;
  std::vector<double> mags = coords->StepMagnitudes(P);
  Array<double> x = P;
  try {
    const double f0 = objective(x);
    // The diagonal entry i differenced with `times` the usual step.
    auto diagonal = [&](long i, double times) {
      const double h = times * mags[static_cast<size_t>(i)] * HessianStepBase();
      x = P;
      x(i) = P(i) + h;
      const double fp = objective(x);
      x = P;
      x(i) = P(i) - h;
      const double fm = objective(x);
      return (fp + fm - 2 * f0) / h / h;
    };
    bool swamped = false;
    for (long i = 1; i <= n && !swamped; ++i) {
      const double longer = diagonal(i, kLongerSteps);
      const double first = std::fabs(longer - FM(i, i));
      if (!(first > kInformationAgreement * FM(i, i))) continue;
      const double second = std::fabs(diagonal(i, kLongerSteps * kLongerSteps) - longer);
      swamped = second * kLongerSteps < first;
    }
    if (!swamped) return;
    const Array<double> V = MatInverseBalanced(FM);
    for (long i = 1; i <= n; ++i) {
      if (!(V(i, i) > 0) || !std::isfinite(V(i, i))) return;
      mags[static_cast<size_t>(i)] = kStepInStandardErrors * std::sqrt(V(i, i)) / HessianStepBase();
    }
    Array<double> H(1, n, 1, n), zero(1, n);
    x = P;
    EvalHessian(objective, x, H, &mags);
    if (!std::isfinite(NewtonStep(mags, 0, zero, H, mags).largest)) return;
    FM = H;
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;
  }
}

// The information matrix at P, differenced as the check does (steps relative
// to the natural scales).
void InformationAt(const LikelihoodObjective& objective, Array<double>& hold, Array<double>& P,
                   Array<double>& FM) {
  std::vector<double> d = NaturalScales(objective.Model(), P, hold);
  EvalHessian(objective, P, FM, &d);
}

// The matrix at the estimates as returned: a scale or shape whose sign was
// dropped (the likelihood reads its absolute value) mirrors the matrix of the
// signed point, so its row and column change sign.
void MirrorSigns(const Array<double>& signed_P, const Array<double>& P, Array<double>& FM) {
  for (long i = FM.LBound(1); i <= FM.UBound(1); ++i)
    for (long j = FM.LBound(2); j <= FM.UBound(2); ++j)
      if ((std::signbit(signed_P(i)) != std::signbit(P(i))) !=
          (std::signbit(signed_P(j)) != std::signbit(P(j))))
        FM(i, j) = -FM(i, j);
}

// Whether the start P is an exact stationary point that is a minimum: the
// gradient there, differenced as the minimiser differences it, is exactly 0
// (so the minimiser's first step 1/|g| cannot be formed), some parameter is
// free, and the information matrix (differenced as the fit's) is positive
// definite over the free parameters. A flat objective (all weights 0) or a
// fit with every parameter held is none.
bool StationaryMinimum(const LikelihoodObjective& objective, Array<double>& hold,
                       Array<double>& P) {
  const long n = P.UBound(1);
  const LikelihoodModel model = objective.Model();
  Array<double> g(1, n), H(1, n, 1, n);
  std::vector<double> d = NaturalScales(model, P, hold);
  double f = 0;
  bool any_free = false;
  try {
    EvalFuncGrad(objective, P, f, g);
    for (long i = 1; i <= n; ++i) {
      if (g(i) != 0) return false;
      any_free = any_free || !IsHeld(hold, i);
    }
    if (!any_free) return false;
    if (const FitCoordinates* coords = objective.Coordinates()) {
      std::vector<double> mags = coords->StepMagnitudes(P);
      EvalHessian(objective, P, H, &mags);
    } else if (model != LikelihoodModel::ArbTurnbull && model != LikelihoodModel::Unknown) {
      EvalHessian(objective, P, H, &d);  // as InformationAt
    } else {
      EvalHessian(objective, P, H);
    }
  } catch (const Error&) {
    return false;
  }
  // Every free parameter curved, and the Newton step's factorisation (over
  // the curved ones) goes through: positive definite over the free ones.
  return FreeParametersCurved(objective, H) && std::isfinite(NewtonStep(d, 0, g, H, d).largest);
}

// The maximum of the plain exponential, found without the minimiser: 0
// where it is not found. Rows that are all exact (start equal to end, 1E+99
// included) or running (no end) at times of 0 or more have the closed form,
// the weighted total time over the weighted failures. With left-censored or
// interval rows the score in the rate l = 1/theta,
//   exact t: 1/l - t;  running s: -s;  (s, e]: -s + w/expm1(l w), w = e - s;
//   before e: e/expm1(l e),
// falls as l rises (every term is concave in l for weights of 0 or more), so
// its root is bracketed by doubling and halving l and then halved on ln l to
// the last digits of l. Rows of weight 0 add nothing and are left out. Rows
// with a time below 0 or an end not above its start, a negative weight
// beside a censored row, and rows whose score keeps its sign (no failure, or
// nothing but failures at 0) have no such maximum here.
double ExponentialMaximum(const Array<double>& SA, const Array<double>& EA,
                          const Array<double>& FA) {
  if (!(SA.IsDimmed() && EA.IsDimmed() && FA.IsDimmed() && SA.Rank() == 1 && EA.Rank() == 1 &&
        FA.Rank() == 1))
    return 0;
  const long lo = SA.LBound(1), hi = SA.UBound(1);
  if (EA.LBound(1) != lo || EA.UBound(1) != hi || FA.LBound(1) != lo || FA.UBound(1) != hi)
    return 0;
  double total = 0, failures = 0;
  bool closed = true, negative = false;
  for (long i = lo; i <= hi; ++i) {
    const double s = SA(i), e = EA(i), w = FA(i);
    if (!std::isfinite(w)) return 0;
    if (w == 0) continue;  // adds nothing, wherever it lies
    negative = negative || w < 0;
    if (s == e) {
      if (!(s >= 0)) return 0;
      failures += w;
      total += w * s;
    } else if (e == MissingValue) {
      if (!(s >= 0)) return 0;
      total += w * s;
    } else {
      if (!(e > 0) || (s != MissingValue && !(s >= 0 && s < e))) return 0;
      closed = false;
    }
  }
  if (closed) {
    const double theta = total / failures;
    return failures > 0 && total > 0 && std::isfinite(theta) ? theta : 0;
  }
  if (negative) return 0;
  auto score = [&](double l) {
    double sum = 0;
    for (long i = lo; i <= hi; ++i) {
      const double s = SA(i), e = EA(i), w = FA(i);
      if (w == 0) continue;
      if (s == e) {
        sum += w * (1 / l - s);
      } else if (e == MissingValue) {
        sum -= w * s;
      } else if (s == MissingValue || s == 0) {
        sum += w * e / std::expm1(l * e);
      } else {
        sum += w * ((e - s) / std::expm1(l * (e - s)) - s);
      }
    }
    return sum;
  };
  // The bracket: from the rate of the failures over the total time (or of
  // one failure over it), outwards by factors of 2.
  double l = failures > 0 && total > 0 ? failures / total : total > 0 ? 1 / total : 1;
  if (!(l > 0) || !std::isfinite(l)) l = 1;
  double below = l, above = l;
  const double first = score(l);
  if (!std::isfinite(first)) return 0;
  if (first > 0) {
    for (double v = first; v > 0;) {  // the root lies above l
      below = above;
      above *= 2;
      v = score(above);
      if (!std::isfinite(v) || !std::isfinite(above)) return 0;
    }
  } else {
    for (double v = first; v <= 0;) {  // at or below l
      if (v == 0) return 1 / below;
      above = below;
      below *= 0.5;
      v = score(below);
      if (!std::isfinite(v) || !(below > 0)) return 0;
    }
  }
  // score(below) > 0 >= score(above): halve on ln l.
  while (above > std::nextafter(below, INFINITY)) {
    const double mid = std::sqrt(below) * std::sqrt(above);
    if (!(mid > below && mid < above)) break;
    const double v = score(mid);
    if (!std::isfinite(v)) return 0;
    (v > 0 ? below : above) = mid;
  }
  const double theta = 2 / (below + above);
  return std::isfinite(theta) && theta > 0 ? theta : 0;
}

// A plain fit's objective on the parameters divided by the powers of two
// that the rows' own scale gives (PlainRowScales): the minimiser's
// tolerances, first step and differences then see the same surface in any
// unit. Dividing by a power of two is exact, so a start and its differences
// are the caller's own, scaled.
struct RowScaledObjective {
  const LikelihoodObjective& base;
  const std::vector<double>& d;
  Array<double> ToParameters(const Array<double>& y) const {
    Array<double> x = y;
    for (long i = 1; i <= y.UBound(1); ++i)
      x(i) = y(i) * d[static_cast<size_t>(i)];
    return x;
  }
  double operator()(Array<double>& y) const {
    Array<double> x = ToParameters(y);
    return base(x);
  }
  int Workers() const { return base.Workers(); }
  bool LeavesParametersAlone() const { return true; }
  bool RepeatsItself() const { return true; }
  bool Batches(const Array<double>& y) const { return base.Batches(y); }
  // Near the maximum the line search's trial steps can differ by less than
  // the last digits of the parameters, so that it asks again for points it
  // has had (up to its limit of evaluations): the last few batches are kept
  // and given back, the same values, without another pass over the rows.
  struct Batch {
    std::vector<Array<double>> points;
    std::vector<double> val;
    std::vector<std::exception_ptr> fail;
  };
  static constexpr size_t kKeptBatches = 8;
  void EvalMany(std::vector<Array<double>>& Ys, std::vector<double>& val,
                std::vector<std::exception_ptr>& fail) const {
    for (const Batch& b : kept) {
      if (SamePoints(Ys, b.points)) {
        val = b.val;
        fail = b.fail;
        return;
      }
    }
    std::vector<Array<double>> Xs;
    Xs.reserve(Ys.size());
    for (const Array<double>& y : Ys)
      Xs.push_back(ToParameters(y));
    base.EvalMany(Xs, val, fail);
    if (kept.size() == kKeptBatches) kept.erase(kept.begin());
    kept.push_back({Ys, val, fail});
  }
  static bool SamePoints(const std::vector<Array<double>>& a, const std::vector<Array<double>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t p = 0; p < a.size(); ++p) {
      if (a[p].UBound(1) != b[p].UBound(1)) return false;
      for (long i = 1; i <= a[p].UBound(1); ++i)
        if (a[p](i) != b[p](i)) return false;
    }
    return true;
  }
  mutable std::vector<Batch> kept;
};

// Runs try_point, a try at another end point: an error there (other than
// memory that runs out, which is passed on) makes it false.
template <class F>
bool FalseOnError(F&& try_point) {
  try {
    return try_point();
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;
    return false;
  }
}

// Q, with its information FQ after the given iterations, becomes the fit's
// point where the log-likelihood is finite there: true with P, MLO and FM
// set; false (they as they were) otherwise.
bool KeepFinitePoint(const LikelihoodObjective& objective, const Array<double>& Q,
                     const Array<double>& FQ, int32_t iterations, Array<double>& P,
                     Array<double>& MLO, Array<double>& FM) {
  Array<double> R = Q;
  const double f = objective(R);
  if (!std::isfinite(f)) return false;
  P = Q;
  FM = FQ;
  MLO(1) = -f;
  MLO(2) = iterations;
  return true;
}

// The end-point check run from the start P0 of a plain two-parameter fit:
// true, with P, MLO and FM of the point it reached, where it moved there and
// settled; false where it did not (P, MLO and FM then as they were).
bool FromStartByNewton(LikelihoodModel model, const Array<double>& SA, const Array<double>& EA,
                       const Array<double>& FA, const Array<double>& hold, const Array<double>& P0,
                       const LikelihoodObjective& objective, Array<double>& P, Array<double>& MLO,
                       Array<double>& FM) {
  Array<double> Q = P0, FQ(1, 2, 1, 2);
  int32_t iterations = 0;
  return FalseOnError([&] {
    return ReachPlainMaximum(model, SA, EA, FA, hold, Q, FQ, iterations) == PlainEndPoint::Moved &&
           KeepFinitePoint(objective, Q, FQ, iterations, P, MLO, FM);
  });
}

// Q (the caller's parameters at the maximum of one-sided rows) becomes the
// fit's point on the objective's coordinates, with the information formed
// there from that of the maximum (one_sided_end.h).
void OneSidedPoint(const LikelihoodObjective& objective, const OneSidedMaximum& at,
                   Array<double>& Q, Array<double>& P, Array<double>& FM) {
  std::vector<std::vector<double>> rows = at.jacobian;
  if (const FitCoordinates* coords = objective.Coordinates()) {
    coords->ToInternal(Q);
    for (std::vector<double>& r : rows)
      r = coords->GradientToInternal(r);
  }
  FM = at.Information(rows);
  P = Q;
}

// Where every row of a fit is one-sided, its end P (on the objective's
// coordinates; `caller` the caller's start, whose held entries P keeps) is
// judged against the maximum of those rows (one_sided_end.h): a point short
// of it moves there; rows whose maximum lies at an infinite scale fail (5).
// True where P moved.
bool OneSidedEndPoint(const std::string& dist, const Array<double>& SA, const Array<double>& EA,
                      const Array<double>& FA, Array<double>& hold,
                      const LikelihoodObjective& objective, const Array<double>& caller,
                      Array<double>& P, Array<double>& FM) {
  Array<double> Q = P;
  if (const FitCoordinates* coords = objective.Coordinates()) coords->FromInternal(Q, caller);
  OneSidedMaximum at;
  const OneSidedEnd end = JudgeOneSidedEnd(dist, SA, EA, FA, hold, Q, false, &at);
  if (end == OneSidedEnd::NoEstimate)
    RaiseWithHint(err::kInvalidArgument,
                  "these rows have no maximum-likelihood estimate: each unit is known only to "
                  "have failed before or to run beyond its inspection, and the likelihood is "
                  "highest at an infinite scale, where every row set's failed fraction is its "
                  "pooled one (no fit beats that plateau)");
  if (end != OneSidedEnd::Moved) return false;
  OneSidedPoint(objective, at, Q, P, FM);
  return true;
}

// The standard errors of the differenced information and of the one in
// closed form agree within this share where the differences resolve the
// curvature.
constexpr double kStandardErrorAgreement = 1E-3;

// The variances by the information FM (1 to n): the diagonal of its
// inverse; empty where FM is not positive definite.
std::vector<long double> Variances(const Array<double>& FM) {
  const size_t n = static_cast<size_t>(FM.UBound(1));
  std::vector<long double> A(n * n);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      A[i * n + j] = FM(static_cast<long>(i) + 1, static_cast<long>(j) + 1);
  if (!CholeskyFactor(A, n)) return {};
  std::vector<long double> v(n);
  for (size_t i = 0; i < n; ++i) {
    std::vector<long double> e(n, 0.0L);
    e[i] = 1;
    v[i] = CholeskySubstitute(A, e, n);
  }
  return v;
}

// The information in the caller's parameters carried to the internal
// coordinates phi = J P + a: J^-T I J^-1, each side carried as a gradient is.
Array<double> InformationToInternal(const FitCoordinates& coords,
                                    const Array<double>& information) {
  const long n = information.UBound(1);
  std::vector<std::vector<double>> half(static_cast<size_t>(n) + 1);  // J^-T I by column
  for (long j = 1; j <= n; ++j) {
    std::vector<double> column(static_cast<size_t>(n) + 1, 0.0);
    for (long i = 1; i <= n; ++i)
      column[static_cast<size_t>(i)] = information(i, j);
    half[static_cast<size_t>(j)] = coords.GradientToInternal(column);
  }
  Array<double> exact(1, n, 1, n);
  for (long i = 1; i <= n; ++i) {
    std::vector<double> row(static_cast<size_t>(n) + 1, 0.0);
    for (long j = 1; j <= n; ++j)
      row[static_cast<size_t>(j)] = half[static_cast<size_t>(j)][static_cast<size_t>(i)];
    const std::vector<double> full = coords.GradientToInternal(row);
    for (long j = 1; j <= n; ++j)
      exact(i, j) = full[static_cast<size_t>(j)];
  }
  return exact;
}

// A regression whose fit failed short of its maximum (P, the
// point reached, in the caller's parameters): where Newton steps in closed
// form from there certify the maximum (regression_end.h), P (on the internal
// coordinates), MLO and FM (the information in closed form) become that
// point's and true is returned; else (also where a parameter is held) false,
// P as it was.
bool CertifiedFromFailedFit(const std::string& dist, const Array<double>& SA,
                            const Array<double>& EA, const Array<double>& FA, Array<double>& hold,
                            const LikelihoodObjective& objective, int32_t iterations,
                            Array<double>& P, Array<double>& MLO, Array<double>& FM) {
  const FitCoordinates* coords = objective.Coordinates();
  if (!coords) return false;
  for (long i = 1; i <= P.UBound(1); ++i)
    if (IsHeld(hold, i)) return false;  // the steps move every parameter
  Array<double> Q = P, information;
  int steps = 0;
  if (!CertifyRegressionMaximum(dist, SA, EA, FA, Q, information, steps)) return false;
  return FalseOnError([&] {
    Array<double> R = Q;
    coords->ToInternal(R);
    const double f = objective(R);
    if (!std::isfinite(f)) return false;
    FM = InformationToInternal(*coords, information);
    P = R;
    MLO(1) = -f - coords->loglik_shift;
    MLO(2) = Add32(iterations, steps);
    return true;
  });
}

// The end P (on the objective's internal coordinates) of an extreme-value
// regression judged by the log-likelihood's derivatives in closed form
// (regression_end.h): a point more than 1E-3 of a standard error from the
// maximum moves there, or the fit fails (5) where Newton steps cannot carry
// it there. `exact` receives the information in closed form at the point
// returned, on the internal coordinates (not dimmed where the rows are not
// covered). True where P moved.
bool RegressionEndPoint(const std::string& dist, const Array<double>& SA, const Array<double>& EA,
                        const Array<double>& FA, const FitCoordinates& coords,
                        const Array<double>& caller, Array<double>& P, Array<double>& exact) {
  Array<double> Q = P, information;
  coords.FromInternal(Q, caller);
  const RegressionEnd end = JudgeRegressionEnd(dist, SA, EA, FA, Q, information);
  if (end == RegressionEnd::Short) RaiseWithHint(err::kInvalidArgument, kShortOfMaximum);
  if (end == RegressionEnd::NotCovered) return false;
  exact = InformationToInternal(coords, information);
  if (end != RegressionEnd::Moved) return false;
  coords.ToInternal(Q);
  P = Q;
  return true;
}

// Whether the standard errors of the information FM agree with those of
// `exact` (both on the same coordinates) within kStandardErrorAgreement; not
// where FM is not positive definite and `exact` is.
bool StandardErrorsAgree(const Array<double>& FM, const Array<double>& exact) {
  const std::vector<long double> e = Variances(exact);
  if (e.empty()) return true;
  const std::vector<long double> d = Variances(FM);
  if (d.empty()) return false;
  for (size_t i = 0; i < e.size(); ++i)
    if (!(std::fabs(std::sqrt(static_cast<double>(d[i] / e[i])) - 1) <= kStandardErrorAgreement))
      return false;
  return true;
}

// A fit on one-sided rows whose minimiser failed: the maximum of those rows
// is its point (P on the objective's coordinates, MLO and FM there), 1;
// rows without an estimate -1; rows the check does not cover, or a maximum
// the objective cannot evaluate, 0 (P, MLO and FM as they were).
int OneSidedFromStart(const std::string& dist, const Array<double>& SA, const Array<double>& EA,
                      const Array<double>& FA, Array<double>& hold,
                      const LikelihoodObjective& objective, const Array<double>& caller,
                      Array<double>& P, Array<double>& MLO, Array<double>& FM) {
  Array<double> Q = caller;
  OneSidedMaximum at;
  const OneSidedEnd end = JudgeOneSidedEnd(dist, SA, EA, FA, hold, Q, true, &at);
  if (end == OneSidedEnd::NoEstimate) return -1;
  if (end != OneSidedEnd::Moved) return 0;
  return FalseOnError([&] {
    Array<double> R = P, FR = FM;
    OneSidedPoint(objective, at, Q, R, FR);
    const double f = objective(R);
    if (!std::isfinite(f)) return false;
    const FitCoordinates* coords = objective.Coordinates();
    P = R;
    FM = FR;
    MLO(1) = -f - (coords ? coords->loglik_shift : 0);
    MLO(2) = 1;
    return true;
  })
             ? 1
             : 0;
}

// The minimiser's first trial distance for a regression: 1 (the whole unit
// of the internal coordinates), but where a row weight is negative no more
// than 1 / sqrt(rows), a few standard errors. Such a likelihood is not
// bounded, and from a start at its local maximum (the binary form's, on
// current-status rows) a first trial a whole unit away can land on the
// rising ground beyond it and run off from there.
double RegressionFirstStep(const std::string& dist, const Array<double>& FA) {
  if (!StartsWith(dist, "LDR") || !FA.IsDimmed() || FA.Rank() != 2) return 1;
  const long rows = FA.UBound(1) - FA.LBound(1) + 1;
  for (long i = FA.LBound(1); i <= FA.UBound(1); ++i)
    if (FA(i, FA.LBound(2)) < 0) return std::min(1.0, 1 / std::sqrt(static_cast<double>(rows)));
  return 1;
}

// A held-scale location this far from its score's root, in standard
// errors, is moved there.
constexpr double kHeldLocationInSE = 1E-4;
constexpr double kHeldInformationShare = 1E-3;

// A Weibull fit with its shape b held is the exponential fit of the times
// raised to b: F(t) = 1 - exp(-t^b / theta), theta = eta^b, for every kind of
// row. Where the minimiser fails (units running hundreds of scales beyond
// the failures, whose terms overflow along its path), the scale comes from
// the exponential's maximum (ExponentialMaximum) on the times divided by the
// largest of them and raised to b, and the end-point check goes on from
// there: true, with P, MLO and FM, where that point settles; false otherwise
// (P, MLO and FM then as they were).
bool HeldShapeByExponential(LikelihoodModel model, const Array<double>& SA, const Array<double>& EA,
                            const Array<double>& FA, Array<double>& hold,
                            const LikelihoodObjective& objective, Array<double>& P,
                            Array<double>& MLO, Array<double>& FM) {
  if (model != LikelihoodModel::Weibull || !IsHeld(hold, 2) || IsHeld(hold, 1)) return false;
  const double b = std::fabs(hold(2));
  if (!(b > 0) || !std::isfinite(b) || !SA.IsDimmed() || !EA.IsDimmed() || SA.Rank() != 1 ||
      EA.Rank() != 1)
    return false;
  double c = 0;
  for (const Array<double>* a : {&SA, &EA})
    for (long i = a->LBound(1); i <= a->UBound(1); ++i)
      if ((*a)(i) != MissingValue && std::isfinite((*a)(i))) c = std::max(c, (*a)(i));
  if (!(c > 0)) return false;
  auto raised = [&](const Array<double>& a) {
    Array<double> r = a;
    for (long i = a.LBound(1); i <= a.UBound(1); ++i)
      if (a(i) != MissingValue) r(i) = a(i) > 0 ? std::pow(a(i) / c, b) : a(i);
    return r;
  };
  const double theta = ExponentialMaximum(raised(SA), raised(EA), FA);
  if (!(theta > 0)) return false;
  Array<double> Q = P, FQ = FM;
  Q(1) = c * std::pow(theta, 1 / b);
  Q(2) = hold(2);
  if (!std::isfinite(Q(1))) return false;
  return FalseOnError([&] {
    int32_t iterations = 0;
    bool settled = false;
    const bool have_hessian = FollowUnit(objective, hold, Q, FQ, iterations, &settled);
    if (!settled) return false;
    if (!have_hessian) InformationAt(objective, hold, Q, FQ);
    return KeepFinitePoint(objective, Q, FQ, iterations, P, MLO, FM);
  });
}

// Where the minimiser of a plain fit with its scale held fails (units
// running billions of scales beyond the failures), the location is the root
// of its score and the information the score's slope (held_location.h):
// true with P, MLO and FM there; false for other fits or rows (P, MLO and FM
// then as they were).
bool HeldLocationFromScore(LikelihoodModel model, const Array<double>& SA, const Array<double>& EA,
                           const Array<double>& FA, Array<double>& hold,
                           const LikelihoodObjective& objective, Array<double>& P,
                           Array<double>& MLO, Array<double>& FM) {
  if (!IsHeld(hold, 2) || IsHeld(hold, 1)) return false;
  double mu = 0, information = 0;
  if (!HeldScaleLocation(model, SA, EA, FA, std::fabs(hold(2)), mu, information)) return false;
  Array<double> Q = P, FQ(1, 2, 1, 2);
  Q(1) = mu;
  Q(2) = hold(2);
  FQ(1, 1) = information;
  return FalseOnError([&] { return KeepFinitePoint(objective, Q, FQ, 0, P, MLO, FM); });
}

}  // namespace

void yReliability::Para_ML(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                           std::string dist, Array<double>& P, Array<double>& MLO,
                           Array<double>& FM, Array<double>& hold) {
  // FA holds row weights for the plain names (any finite value, fractions
  // and negative ones included: a weight multiplies its row's term), counts
  // for the interval masses, and stresses or covariates for the others.
  last_internal_ = nullptr;
  const LikelihoodModel named = ClassifyModel(dist);
  if (IsPlainModel(named)) CheckWeights(FA);
  if (named == LikelihoodModel::ArbTurnbull) CheckCounts(FA);
  MLO = Array<double>(1, 2);
  long n = P.UBound(1);
  if (n > kMaxParameters) Raise(err::kOutOfMemory);
  FM = Array<double>(1, n, 1, n);
  RequireEstimateExists(SA, EA, FA, dist, hold);
  LikelihoodObjective objective(SA, EA, FA, dist, hold);
  // Accelerated-life and regression models are fitted on internal
  // coordinates and carried back to the caller's parameters (also where a
  // fit fails).
  const Array<double> caller = P;
  const FitCoordinates& coords = objective.UseInternalCoordinates(P);
  int32_t info = 0, iter = 0;
  int32_t n32 = static_cast<int32_t>(n);
  try {
    // The termination code is not examined: a fit stopped by the iteration
    // limit or by the line search is returned like a converged one.
    try {
      if (IsPlainModel(named) && n >= 1 && P.LBound(1) == 1) {
        // A plain fit: the minimiser on parameters in the rows' own unit.
        const std::vector<double> d = PlainRowScales(named, SA, EA, n);
        RowScaledObjective row_scaled{objective, d, {}};
        Array<double> y = P;
        for (long i = 1; i <= n; ++i)
          y(i) = P(i) / d[static_cast<size_t>(i)];
        // On many rows (those summed in one pass) the first trial goes as far
        // as a few standard errors (1 / sqrt of the number of rows, in the
        // rows' own unit), not a whole spread of the rows: a start that
        // already describes them (least squares) is that near.
        const long count = SA.IsDimmed() && SA.Rank() == 1 ? SA.UBound(1) : 0;
        const bool unit = std::all_of(d.begin(), d.end(), [](double v) { return v == 1; });
        double first = count >= kManyRows && !unit ? 1 / std::sqrt(static_cast<double>(count)) : 1;
        // A Weibull start of a large shape b: the scale's natural step is
        // 1/b of itself (ln eta moves by one location scale), and a first
        // trial of the scale's whole size (its scaled value is near 1)
        // overflows every term, as each halving of it does while b ln(t / eta)
        // exceeds ln of the largest double. The first trial goes no further
        // than the scale's natural step.
        if (named == LikelihoodModel::Weibull && n >= 2 && !IsHeld(hold, 1)) {
          const double shape = std::fabs(IsHeld(hold, 2) ? hold(2) : y(2) * d[2]);
          if (shape > kShapeOfOwnScale && std::isfinite(shape))
            first = std::min(first, std::fabs(y(1)) * kShapeOfOwnScale / shape);
        }
        // On many rows the sum's own rounding (about sqrt(rows) roundings of
        // it) exceeds the minimiser's decrease test, which then goes on by
        // steps of noise, each line search to its limit of evaluations: it
        // stops where an iteration gains no more than that rounding, and the
        // end-point check goes on from there by Newton steps.
        const double decrease =
            count >= kManyRows
                ? std::max(FitDecreaseTolerance(),
                           kSumRoundings * DBL_EPSILON * std::sqrt(static_cast<double>(count)))
                : FitDecreaseTolerance();
        try {
          LBFGSMinimize(row_scaled, n32, n32, y, FitGradientTolerance(), decrease,
                        FitGradientTolerance(), 100, info, iter, first);
        } catch (const Error&) {
          P = row_scaled.ToParameters(y);
          throw;
        }
        P = row_scaled.ToParameters(y);
      } else {
        LBFGSMinimize(objective, n32, n32, P, FitGradientTolerance(), FitDecreaseTolerance(),
                      FitGradientTolerance(), 100, info, iter, RegressionFirstStep(dist, FA));
      }
    } catch (const Error& e) {
      // A start at an exact minimum is the fit (no iteration); any other
      // zero gradient keeps the minimiser's division by zero.
      if (e.number() != err::kDivisionByZero || !StationaryMinimum(objective, hold, P)) throw;
      iter = 0;
    }
    // On internal coordinates the location coefficients are measured in the
    // start's scale. Where the fit has moved the scale far from it (a start
    // from the pooled rows, rows about a line with a tiny scatter), the
    // minimiser's steps, and its step and gradient tests, are no longer of
    // the scale's size: the coefficients are measured afresh in the scale
    // reached and the minimiser goes on from there. A minimiser whose line
    // search found no descent (its pairs no longer fit the surface) starts
    // afresh from where it stopped, while that lowers the objective.
    if (coords.Active()) {
      for (int round = 0; round < kRemeasureRounds; ++round) {
        const bool remeasured = objective.RemeasureCoordinates(P, kRemeasureFactor);
        if (!remeasured && info != -1) break;
        double before = INFINITY;
        if (!remeasured) before = objective(P);
        // A round that cannot go on (a gradient of exactly 0 where the
        // coefficients were measured afresh at the maximum, a trial point
        // that cannot be evaluated) leaves the point where it began.
        int32_t more = 0;
        if (!MinimizeOrStay(objective, P, info, more)) break;
        iter = Add32(iter, more);
        if (!remeasured && !(objective(P) < before)) break;
      }
    }
    int32_t iterations = iter;
    bool have_hessian = false;
    LikelihoodModel model = objective.Model();
    bool scaled =
        n >= 1 && model != LikelihoodModel::ArbTurnbull && model != LikelihoodModel::Unknown;
    bool settled = false;
    if (scaled) have_hessian = FollowUnit(objective, hold, P, FM, iterations, &settled);
    // A fit on internal coordinates is at the top or fails.
    if (scaled && coords.Active() && !settled)
      have_hessian = ReachInternalMaximum(objective, hold, P, FM, iterations);
    // A plain exponential whose rows span far more than the minimiser's reach
    // (a failure at 1E+99 beside times near 100) stops short of its maximum:
    // the fit goes on from the maximum found on its score (its closed form
    // where there is one), and fails where none is found.
    if (named == LikelihoodModel::Exponential && !settled && n >= 1 && P.LBound(1) == 1 &&
        !IsHeld(hold, 1)) {
      const double theta = ExponentialMaximum(SA, EA, FA);
      if (!(theta > 0)) Raise(err::kInvalidArgument);
      P(1) = theta;
      have_hessian = FollowUnit(objective, hold, P, FM, iterations, &settled);
    }
    if (!have_hessian && coords.Active()) {
      // On internal coordinates the matrix is differenced with steps of the
      // natural scale (the location coefficients lie near their offset).
      std::vector<double> mags = coords.StepMagnitudes(P);
      EvalHessian(objective, P, FM, &mags);
    } else if (!have_hessian) {
      if (scaled)
        InformationAt(objective, hold, P, FM);
      else
        EvalHessian(objective, P, FM);
    }
    // A plain location-scale fit whose own test did not pass at its end
    // point, or whose location is too fine for its own differences, is
    // checked once more on rows measured from that point (plain_maximum.h):
    // continued where it stopped short of the maximum, failed where it
    // cannot get there. One that passed is left as it is.
    if (IsPlainModel(model) && (!settled || PlainLocationUnresolved(model, P, hold)))
      ReachPlainMaximum(model, SA, EA, FA, hold, P, FM, iterations);
    // On one-sided rows the end is judged against their maximum, found on
    // their binary form, and the plateau of an infinite scale.
    if (OneSidedEndPoint(dist, SA, EA, FA, hold, objective, caller, P, FM))
      iterations = Add32(iterations, 1);
    // An extreme-value regression is judged once more by its derivatives in
    // closed form: a ridge far flatter than a differenced matrix can see
    // hides the last steps to its maximum from every differenced test. A
    // point so moved takes the information in closed form, and so does one
    // whose differenced information gives any standard error more than
    // kStandardErrorAgreement off (along such a ridge, a hundred times too
    // small).
    Array<double> exact;
    if (coords.Active() && RegressionEndPoint(dist, SA, EA, FA, coords, caller, P, exact)) {
      FM = exact;
      iterations = Add32(iterations, 1);
    } else if (coords.Active()) {
      InformationAboveRounding(objective, P, FM);
      if (exact.IsDimmed() && !StandardErrorsAgree(FM, exact)) FM = exact;
    }
    // A plain fit with its scale held, on exact and running rows, moves to the
    // root of its score where it lies more than kHeldLocationInSE of a
    // standard error from the point reached, or where the differenced
    // information is more than kHeldInformationShare off the score's slope
    // (held_location.h); it then takes that slope as its information. The
    // root is sought only where the point reached may be off it: where the
    // score's Newton step and slope at that point are not within half those
    // distances.
    if (IsPlainModel(model) && n == 2 && P.LBound(1) == 1 && IsHeld(hold, 2) && !IsHeld(hold, 1)) {
      double mu = 0, information = 0;
      const HeldScalePoint reached{P(1), FM(1, 1), kHeldLocationInSE / 2,
                                   kHeldInformationShare / 2};
      if (HeldScaleLocation(model, SA, EA, FA, std::fabs(hold(2)), mu, information, &reached) &&
          (std::fabs(mu - P(1)) * std::sqrt(information) > kHeldLocationInSE ||
           !(std::fabs(FM(1, 1) - information) <= kHeldInformationShare * information))) {
        P(1) = mu;
        FM(1, 1) = information;
        FM(1, 2) = FM(2, 1) = FM(2, 2) = 0;
      }
    }
    MLO(1) = -objective(P) - coords.loglik_shift;
    MLO(2) = iterations;
  } catch (const Error& e) {
    coords.FromInternal(P, caller);
    // A fit on one-sided rows that fails goes on from the maximum of those
    // rows (one_sided_end.h); where they have none the failure stands.
    int one_sided = e.number() == err::kOutOfMemory
                        ? 0
                        : OneSidedFromStart(dist, SA, EA, FA, hold, objective, caller, P, MLO, FM);
    if (one_sided < 0) throw;
    // A regression that stopped short of its maximum on a
    // ridge (the differenced gradient's rounding swamping it) goes on by
    // Newton steps in closed form, and answers only where they certify the
    // maximum; a separation, or any other failure, stands.
    if (one_sided == 0 && e.number() == err::kInvalidArgument && coords.Active() &&
        CertifiedFromFailedFit(dist, SA, EA, FA, hold, objective, iter, P, MLO, FM))
      one_sided = 1;
    // A plain location-scale fit whose minimiser ran off to the flat limit of
    // a vanishing or infinite scale (current-status rows at inspection times
    // close beside the maximum's scale) goes once more from its start by the
    // damped Newton steps of the end-point check, on rows measured from each
    // point: the fit is the point that check reaches, or the failure stands.
    // One with its scale held on exact and running rows takes the root of its
    // score first, a Weibull with its shape held the exponential's maximum
    // last.
    if (one_sided == 0 &&
        (e.number() == err::kOutOfMemory || coords.Active() || !IsPlainModel(named) ||
         named == LikelihoodModel::Exponential || n != 2 || P.LBound(1) != 1 ||
         (!HeldLocationFromScore(named, SA, EA, FA, hold, objective, P, MLO, FM) &&
          !FromStartByNewton(named, SA, EA, FA, hold, caller, objective, P, MLO, FM) &&
          !HeldShapeByExponential(named, SA, EA, FA, hold, objective, P, MLO, FM))))
      throw;
  }
  coords.FromInternal(P, caller);
  // The matrix as formed on the internal coordinates is kept beside the
  // caller's (variances of functions of the estimates are formed there).
  std::shared_ptr<InternalInformation> internal;
  if (coords.Active())
    internal =
        std::make_shared<InternalInformation>(InternalInformation{coords, FM, Array<double>(), {}});
  coords.InformationFromInternal(FM);
  Array<double> signed_P = P;
  PositiveScales(dist, P);
  MirrorSigns(signed_P, P, FM);
  for (long i = FM.LBound(1); i <= FM.UBound(1); ++i)
    if (FM(i, i) == 0) FM(i, i) = 1E-8;
  if (internal) {
    internal->P = P;
    internal->sign.assign(static_cast<size_t>(n) + 1, 1.0);
    for (long i = 1; i <= n; ++i)
      if (signed_P(i) != P(i)) internal->sign[static_cast<size_t>(i)] = -1;
    last_internal_ = std::move(internal);
  }
}

}  // namespace kovex
