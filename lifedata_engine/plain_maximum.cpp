// The end point of a plain location-scale fit on rows measured from it.
#include "lifedata_engine/plain_maximum.h"

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "lifedata_engine/fdiff.h"

namespace kovex {

namespace {

// A Newton step below this (location in units of the scale, scale relative
// to itself) leaves the fit as it is.
constexpr double kNewtonTolerance = 1E-6;
// A gain of the Newton step within this many roundings of the sum of the
// terms' magnitudes is none.
constexpr double kRoundings = 16;
// The most Newton steps, and halvings of one step, before giving up.
constexpr int kMaxSteps = 200;
constexpr int kHalvings = 60;
// The fewest units in the last place of the location that its difference
// step must span for the fit's own derivatives to be trusted.
constexpr double kResolvedUlps = 65536;
// The most one step changes the scale by (a factor).
constexpr double kScaleFactor = 10;
// Rows censored on one side only whose ends all lie within this share of
// the scale of one another are at the flat limit of an infinite scale.
constexpr double kFlatLimit = 1.0 / 1048576;

bool Held(const Array<double>& hold, long k) {
  return hold.IsDimmed() && hold.Rank() == 1 && hold.LBound(1) <= k && k <= hold.UBound(1) &&
         hold(k) != MissingValue;
}

// The rows on the time scale y: kind, ends, weight (rows of weight 0 and
// those that add no term left out).
struct YRows {
  std::vector<uint8_t> kind;
  std::vector<double> ys, ye, w;
};

// False where a row's data are outside what the check covers (the fit then
// stays as it is).
bool TimeScaleRows(bool log_time, bool zero_adds_nothing, const Array<double>& SA,
                   const Array<double>& EA, const Array<double>& FA, YRows& r) {
  auto covers = [](const Array<double>& a, long n) {
    return a.IsDimmed() && a.Rank() == 1 && a.LBound(1) <= 1 && a.UBound(1) >= n;
  };
  if (!SA.IsDimmed() || SA.Rank() != 1) return false;
  const long n = SA.UBound(1);
  if (n < 1 || !covers(SA, n) || !covers(EA, n) || !covers(FA, n)) return false;
  for (long i = 1; i <= n; ++i) {
    const double s = SA(i), e = EA(i), w = FA(i);
    if (w == 0) continue;
    uint8_t k = s == e              ? kRowExact
                : e == MissingValue ? kRowRight
                : s == MissingValue ? kRowLeft
                                    : kRowInterval;
    double ys = s, ye = e;
    if (log_time) {
      if (k == kRowExact) {
        if (s == 0 && zero_adds_nothing) continue;
        if (!(s > 0)) return false;
        ys = ye = std::log(s);
      } else if (k == kRowRight) {
        if (s == 0) continue;  // a unit running at 0 adds nothing
        if (!(s > 0)) return false;
        ys = std::log(s);
      } else {
        if (k == kRowInterval && s == 0) k = kRowLeft;
        if (e == 0 && zero_adds_nothing && k == kRowLeft) continue;
        if (!(e > 0) || (k == kRowInterval && !(s > 0))) return false;
        ye = std::log(e);
        if (k == kRowInterval) ys = std::log(s);
      }
    }
    if ((k != kRowLeft && !std::isfinite(ys)) || (k != kRowRight && !std::isfinite(ye)))
      return false;
    r.kind.push_back(k);
    r.ys.push_back(ys);
    r.ye.push_back(ye);
    r.w.push_back(w);
  }
  return !r.kind.empty();
}

// Whether every row is left-censored or running and all their ends lie
// within kFlatLimit scales c of one another: every term is then that of an
// infinite scale to within that share, and the surface is nearly flat in the
// scale (only exact and interval rows, a density or a mass of width / c, give
// a large scale a slope of its own). The check's steps, made for a point near
// the maximum, cannot find their way down from such a point in their count,
// and its gain test cannot tell a point of that plateau from the maximum.
bool AtFlatLimit(const YRows& r, double c) {
  double lo = INFINITY, hi = -INFINITY;
  for (size_t k = 0; k < r.kind.size(); ++k) {
    if (r.kind[k] != kRowLeft && r.kind[k] != kRowRight) return false;
    const double y = r.kind[k] == kRowLeft ? r.ye[k] : r.ys[k];
    lo = std::fmin(lo, y);
    hi = std::fmax(hi, y);
  }
  return hi - lo < kFlatLimit * c;
}

// The rows measured from a centre (m, c), z = (y - m) / c, as rows of the
// plain model `name` on z (Normal, Logistic or Smallest Extreme Value), and
// their objective at location x(1) and scale x(2) (held parameters at 0 and
// 1, the centre's own values): summed in one pass where the rows are many.
struct Standardized {
  const char* name;
  const YRows& rows;
  bool held1 = false, held2 = false;
  Array<double> SA, EA, FA, hold;
  std::unique_ptr<LikelihoodObjective> objective;

  // False where an end is not finite on z.
  bool At(double m, double c) {
    objective.reset();
    const long n = static_cast<long>(rows.kind.size());
    SA = Array<double>(1, n);
    EA = Array<double>(1, n);
    FA = Array<double>(1, n);
    for (long i = 1; i <= n; ++i) {
      const size_t k = static_cast<size_t>(i - 1);
      const uint8_t kind = rows.kind[k];
      const double zs = kind == kRowLeft ? MissingValue : (rows.ys[k] - m) / c;
      const double ze = kind == kRowRight   ? MissingValue
                        : kind == kRowExact ? zs
                                            : (rows.ye[k] - m) / c;
      if (!(std::fabs(zs) < 1E98 || zs == MissingValue) ||
          !(std::fabs(ze) < 1E98 || ze == MissingValue))
        return false;
      SA(i) = zs;
      EA(i) = ze;
      FA(i) = rows.w[k];
    }
    hold = Array<double>(1, 2);
    hold(1) = held1 ? 0 : MissingValue;
    hold(2) = held2 ? 1 : MissingValue;
    objective = std::make_unique<LikelihoodObjective>(SA, EA, FA, name, hold);
    return true;
  }
  double operator()(Array<double>& x) const { return (*objective)(x); }
};

// The value, gradient, matrix and Newton step of the standardized objective
// at its centre (location 0, scale 1).
struct Local {
  double f = 0;
  double g[2] = {0, 0};
  double H[2][2] = {{0, 0}, {0, 0}};
  double step[2] = {0, 0};
  bool pd = false;
  double gain = 0;
  double magnitude = 0;
};

bool Assess(const Standardized& st, Local& out) {
  const LikelihoodObjective& obj = *st.objective;
  Array<double> x(1, 2), g(1, 2), H(1, 2, 1, 2);
  x(1) = 0;
  x(2) = 1;
  const std::vector<double> mags(3, 1.0);
  try {
    EvalFuncGrad(obj, x, out.f, g, CheckStepBase(), &mags);
    EvalHessian(obj, x, H, &mags);
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;
    return false;
  }
  // The rounding of the sum: its value and one unit per row.
  out.magnitude = std::fabs(out.f) + static_cast<double>(st.rows.kind.size());
  const bool free1 = !st.held1, free2 = !st.held2;
  for (int i = 0; i < 2; ++i) {
    out.g[i] = g(i + 1);
    for (int j = 0; j < 2; ++j)
      out.H[i][j] = 0.5 * (H(i + 1, j + 1) + H(j + 1, i + 1));
  }
  out.step[0] = out.step[1] = 0;
  if (free1 && free2) {
    const double a = out.H[0][0], b = out.H[0][1], d = out.H[1][1];
    const double det = a * d - b * b;
    out.pd = a > 0 && d > 0 && det > 0 && std::isfinite(det);
    if (out.pd) {
      out.step[0] = -(d * out.g[0] - b * out.g[1]) / det;
      out.step[1] = -(a * out.g[1] - b * out.g[0]) / det;
    }
  } else {
    const int k = free1 ? 0 : 1;
    out.pd = out.H[k][k] > 0 && std::isfinite(out.H[k][k]);
    if (out.pd) out.step[k] = -out.g[k] / out.H[k][k];
  }
  out.gain = -0.5 * (out.g[0] * out.step[0] + out.g[1] * out.step[1]);
  return std::isfinite(out.f) && std::isfinite(out.gain) && std::isfinite(out.step[0]) &&
         std::isfinite(out.step[1]);
}

// One unit in the last place of |v|.
double Ulp(double v) {
  v = std::fabs(v);
  return std::nextafter(v, INFINITY) - v;
}

// A power of two near v (1 where v is 0 or not finite).
double PowerOfTwo(double v) {
  v = std::fabs(v);
  if (!(v > 0) || !std::isfinite(v)) return 1;
  return std::ldexp(1.0, std::ilogb(v));
}

// Scales within a factor kNearUnit of 1 are left at 1: rows in an ordinary
// unit are fitted on the caller's own parameters.
constexpr double kNearUnit = 1048576;
std::vector<double> Near1(std::vector<double> d) {
  for (size_t k = 1; k < d.size(); ++k)
    if (d[k] > kNearUnit || d[k] < 1 / kNearUnit) return d;
  std::fill(d.begin(), d.end(), 1.0);
  return d;
}

}  // namespace

std::vector<double> PlainRowScales(LikelihoodModel model, const Array<double>& SA,
                                   const Array<double>& EA, long parameters) {
  using M = LikelihoodModel;
  std::vector<double> d(static_cast<size_t>(std::max(0L, parameters)) + 1, 1.0);
  if (parameters < 1 || !SA.IsDimmed() || !EA.IsDimmed() || SA.Rank() != 1 || EA.Rank() != 1)
    return d;
  const long lo = std::max(SA.LBound(1), EA.LBound(1));
  const long hi = std::min(SA.UBound(1), EA.UBound(1));
  const bool log_scale = model == M::Weibull || model == M::Exponential;
  const bool location = model == M::SmallestExtremeValue || model == M::Normal ||
                        model == M::Logistic;
  if (!log_scale && !location) return d;
  // Each end once: an exact row's end is its start. Rows lo to hi lie in
  // both arrays (read through their storage, one pass of many).
  const double* start = hi >= lo ? &SA(lo) : nullptr;
  const double* end = hi >= lo ? &EA(lo) : nullptr;
  auto each_end = [&](auto&& take) {
    for (long k = 0; k <= hi - lo; ++k) {
      const double s = start[k], e = end[k];
      if (s != MissingValue && std::isfinite(s)) take(s);
      if (e != s && e != MissingValue && std::isfinite(e)) take(e);
    }
  };
  double sum = 0;
  long count = 0;
  if (log_scale) {
    // The geometric mean to a power of two: the mean binary exponent.
    each_end([&](double v) {
      if (v > 0) {
        sum += std::ilogb(v);
        ++count;
      }
    });
    if (count > 0) d[1] = std::ldexp(1.0, static_cast<int>(std::lround(sum / static_cast<double>(count))));
    return Near1(d);
  }
  // The median, then the median absolute deviation from it: a few ends far
  // out (a unit found failed before 1e12 beside inspections near 1000) leave
  // the scale of the others as it is.
  std::vector<double> ends;
  ends.reserve(static_cast<size_t>(std::max(0L, 2 * (hi - lo + 1))));
  each_end([&](double v) { ends.push_back(v); });
  if (ends.empty()) return d;
  auto median = [](std::vector<double>& v) {
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
  };
  const double centre = median(ends);
  for (double& v : ends)
    v = std::fabs(v - centre);
  const double dev = median(ends);
  const double scale = PowerOfTwo(dev > 0 && std::isfinite(dev) ? dev : centre);
  for (size_t k = 1; k < d.size() && k <= 2; ++k)
    d[k] = scale;
  return Near1(d);
}

bool PlainLocationUnresolved(LikelihoodModel model, const Array<double>& P,
                             const Array<double>& hold) {
  using M = LikelihoodModel;
  if (!IsPlainModel(model) || model == M::Exponential) return false;
  if (!P.IsDimmed() || P.Rank() != 1 || P.LBound(1) != 1 || P.UBound(1) != 2) return false;
  if (Held(hold, 1)) return false;
  const double p1 = P(1), p2 = std::fabs(Held(hold, 2) ? hold(2) : P(2));
  // The location's natural scale: the scale parameter; the Weibull scale's
  // own magnitude shrunk by a shape above 10.
  const double natural =
      model == M::Weibull ? std::fabs(p1) / std::fmax(1.0, p2 / 10) : p2;
  if (!std::isfinite(natural) || !std::isfinite(p1)) return false;
  return CheckStepBase() * natural < kResolvedUlps * Ulp(p1);
}

PlainEndPoint ReachPlainMaximum(LikelihoodModel model, const Array<double>& SA,
                                const Array<double>& EA, const Array<double>& FA,
                                const Array<double>& hold, Array<double>& P, Array<double>& FM,
                                int32_t& iterations) {
  using M = LikelihoodModel;
  if (!IsPlainModel(model) || model == M::Exponential) return PlainEndPoint::Unchecked;
  if (!P.IsDimmed() || P.Rank() != 1 || P.LBound(1) != 1 || P.UBound(1) != 2)
    return PlainEndPoint::Unchecked;
  const bool weibull = model == M::Weibull;
  const bool log_time = weibull || model == M::Lognormal || model == M::Loglogistic;
  const char* family = model == M::Normal || model == M::Lognormal       ? "Normal"
                       : model == M::Logistic || model == M::Loglogistic ? "Logistic"
                                                                         : "Smallest Extreme Value";
  const bool held1 = Held(hold, 1), held2 = Held(hold, 2);
  if (held1 && held2) return PlainEndPoint::Unchecked;
  // The centre: the location m and scale c on the time scale.
  const double p1 = std::fabs(held1 ? hold(1) : P(1));
  const double p2 = std::fabs(held2 ? hold(2) : P(2));
  double m = weibull ? std::log(p1) : held1 ? hold(1) : P(1);
  double c = weibull ? 1 / p2 : p2;
  if (!std::isfinite(m) || !(c > 0) || !std::isfinite(c)) return PlainEndPoint::Unchecked;
  YRows rows;
  if (!TimeScaleRows(log_time, model == M::Lognormal || model == M::Loglogistic, SA, EA, FA, rows))
    return PlainEndPoint::Unchecked;
  // An end point at that limit (a fit run down a vanishing Weibull shape on
  // current-status rows) is not continued: the fit fails at once, so that the
  // caller's next attempt starts afresh.
  if (AtFlatLimit(rows, c)) Raise(err::kInvalidArgument);

  Standardized obj{family, rows, held1, held2, {}, {}, {}, {}, nullptr};
  Local local;
  int taken = 0;
  bool last_step = false;
  for (;; ++taken) {
    const bool finite = obj.At(m, c);
    if (!finite || !Assess(obj, local)) {
      if (taken == 0) return PlainEndPoint::Unchecked;
      Raise(err::kInvalidArgument);
    }
    // At the maximum: a Newton step within the tolerance, within the last
    // digits of the location (the caller's, or the centre's own on the time
    // scale, the finest location there is), or gaining nothing beyond
    // rounding.
    const double grid = std::fmax(Ulp(m), weibull ? Ulp(std::exp(m)) / std::exp(m) : 0.0);
    const bool small_location =
        std::fabs(local.step[0]) <= kNewtonTolerance || std::fabs(local.step[0]) * c <= 2 * grid;
    const bool small_scale = std::fabs(local.step[1]) <= kNewtonTolerance;
    const bool noise = local.gain <= kRoundings * DBL_EPSILON * local.magnitude;
    if (local.pd && small_location && small_scale && !noise) {
      // The last Newton step, within the tolerance, is taken without another
      // evaluation: the point then lies within about the square of it.
      const double m1 = m + c * local.step[0], c1 = c * (1 + local.step[1]);
      if (std::isfinite(m1) && c1 > 0 && std::isfinite(c1) && (m1 != m || c1 != c)) {
        m = m1;
        c = c1;
        last_step = true;
      }
      break;
    }
    if (local.pd && ((small_location && small_scale) || noise)) break;
    if (taken >= kMaxSteps) Raise(err::kInvalidArgument);
    // The direction: Newton's where the matrix is positive definite, else
    // down the gradient (unit length).
    double d[2] = {local.step[0], local.step[1]};
    if (!local.pd) {
      const double norm = std::hypot(local.g[0], local.g[1]);
      if (!(norm > 0)) {
        if (taken == 0) return PlainEndPoint::AtMaximum;
        Raise(err::kInvalidArgument);
      }
      d[0] = held1 ? 0 : -local.g[0] / norm;
      d[1] = held2 ? 0 : -local.g[1] / norm;
    }
    double t = 1;
    if (d[1] < 0) t = std::fmin(t, (1 - 1 / kScaleFactor) / -d[1]);
    if (d[1] > 0) t = std::fmin(t, (kScaleFactor - 1) / d[1]);
    bool moved = false;
    Array<double> x(1, 2);
    for (int h = 0; h < kHalvings && !moved; ++h, t *= 0.5) {
      x(1) = t * d[0];
      x(2) = 1 + t * d[1];
      double fx;
      try {
        fx = obj(x);
      } catch (const Error& e) {
        if (e.number() == err::kOutOfMemory) throw;
        continue;
      }
      if (fx < local.f) {
        const double m1 = m + c * x(1), c1 = c * x(2);
        // A step that leaves the centre where it was is within its last
        // digits: as near as it gets.
        if (m1 == m && c1 == c) break;
        m = m1;
        c = c1;
        moved = true;
      }
    }
    // No step along a descent direction lowers the objective: the point is
    // as near the maximum as the rounding lets it be where the matrix is
    // positive definite; a fit that stopped there stays as it was.
    if (!moved) {
      if (taken == 0) return PlainEndPoint::AtMaximum;
      if (!local.pd) Raise(err::kInvalidArgument);
      break;
    }
  }
  if (taken == 0 && !last_step) return PlainEndPoint::AtMaximum;
  // The caller's parameters and their matrix (the map's Jacobian at the
  // centre: location c, scale c; Weibull eta c and -1 / c).
  const double p1new = weibull ? Exp(m) : m;
  const double p2new = weibull ? Div(1, c) : c;
  if (!held1) P(1) = p1new;
  if (!held2) P(2) = p2new;
  const double J[2] = {weibull ? p1new * c : c, weibull ? -1 / c : c};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      FM(i + 1, j + 1) = Finite(local.H[i][j] / J[i] / J[j]);
  iterations = Add32(iterations, taken + (last_step ? 1 : 0));
  return PlainEndPoint::Moved;
}

}  // namespace kovex
