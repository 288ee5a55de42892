// The maximum of a binary response's likelihood (binary_response.h).
#include "lifedata_engine/binary_response.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/exact_sum.h"
#include "lifedata_engine/tails.h"

namespace kovex {

namespace {

// Newton stops once its decrement is below this share of |ln L| (plus 1).
constexpr double kDecrement = 1e-12;
constexpr int kNewtonSteps = 100;
constexpr int kHalvings = 60;
// Below this z (e^z below kExtremeSeriesBelow, 1E-3) an extreme-value row
// found failed takes its curvature from a series.
constexpr double kSeriesBelowZ = -6.907755278982137;

}  // namespace

double StandardFamily::LogF(double z) const {
  return family == 0 ? LogExtremeLower(z) : family == 1 ? LogNormalLower(z) : LogLogisticLower(z);
}

double StandardFamily::LogS(double z) const {
  return family == 0 ? LogExtremeUpper(z) : family == 1 ? LogNormalUpper(z) : LogLogisticUpper(z);
}

double StandardFamily::LogDensity(double z) const {
  if (family == 0) return z - std::exp(z);
  if (family == 1) return -0.5 * z * z - 0.91893853320467274178;
  return -std::fabs(z) - 2 * std::log1p(std::exp(-std::fabs(z)));
}

double StandardFamily::Slope(double z) const {
  if (family == 0) return 1 - std::exp(z);
  if (family == 1) return -z;
  return std::exp(LogS(z)) - std::exp(LogF(z));
}

double BinaryScore(const StandardFamily& d, int8_t side, double z) {
  const double ratio = std::exp(d.LogDensity(z) - (side > 0 ? d.LogF(z) : d.LogS(z)));
  return side > 0 ? ratio : -ratio;
}

namespace {

// A row's ln P at z and, with `derivatives`, its d ln P / dz (`first`) and
// d2 ln P / dz2 (`second`; 0 where the score is 0 and far_rows_flat).
struct RowTerms {
  double value = 0, first = 0, second = 0;
};

// The extreme value from u = e^z alone: a unit found running has ln S = -u,
// whose two derivatives are -u; one found failed has ln F = ln(1 - e^-u)
// (from expm1(u) = e^u - 1 where u <= 1, where 1 - e^-u = e^-u (e^u - 1),
// else from its log1p; z - u / 2 far below), the score h = u / (e^u - 1)
// and the curvature h (1 - u - h) (1 - h from its series below
// kSeriesBelowZ). One exp and one expm1 a row, where the general route forms
// the density, the tail and f'/f each from its own.
inline void ExtremeValueRow(int8_t side, double z, bool derivatives, bool far_rows_flat,
                            RowTerms& t) {
  const double u = std::exp(z);
  if (side < 0) {
    t.value = t.first = t.second = -u;
    return;
  }
  // e^u - 1 beyond a double: F is 1 to the doubles, and the score u e^-u
  // (0 once u e^-u underflows).
  const bool far = !(u < 709);
  const double em = far ? INFINITY : std::expm1(u);
  if (z < -18)
    t.value = z - 0.5 * u;
  else
    t.value = u <= 1 ? std::log(em) - u : std::log1p(-1 / (1 + em));
  if (!derivatives) return;
  t.first = far ? (std::isfinite(u) ? u * std::exp(-u) : 0) : u / em;
  if (t.first == 0 && far_rows_flat) {
    t.second = 0;
  } else if (z < kSeriesBelowZ) {
    t.second = t.first * (ExtremeOneLessScore(u, em) - u);
  } else {
    t.second = t.first * (1 - u - t.first);
  }
}

inline void GeneralRow(const StandardFamily& d, int8_t side, double z, bool derivatives,
                       bool far_rows_flat, RowTerms& t) {
  t.value = side > 0 ? d.LogF(z) : d.LogS(z);
  if (!derivatives) return;
  t.first = BinaryScore(d, side, z);
  // (The extreme value takes ExtremeValueRow.)
  t.second = t.first == 0 && far_rows_flat ? 0 : t.first * d.Slope(z) - t.first * t.first;
}

// The columns and sums of a pass: a fixed number kP of them held locally
// (the loops over them unrolled, the sums in registers), or any number (0).
template <size_t kP>
struct PassState {
  std::array<const double*, kP> col{};
  std::array<double, kP> g{}, grad{};
  std::array<double, kP * kP> H{};
  void Size(size_t) {}
};
template <>
struct PassState<0> {
  std::vector<const double*> col;
  std::vector<double> g, grad, H;
  void Size(size_t p) {
    col.resize(p);
    g.resize(p);
    grad.assign(p, 0.0);
    H.assign(p * p, 0.0);
  }
};

// sum(w ln P) at g, and with grad (and H) the gradient and the information
// there (lower triangle), in one pass over the rows.
template <size_t kP>
double PassOf(const BinaryRows& r, const StandardFamily& d, const std::vector<double>& g,
              std::vector<double>* grad, std::vector<double>* H, bool far_rows_flat) {
  const size_t p = kP > 0 ? kP : r.X.size(), n = r.side.size();
  const bool derivatives = grad != nullptr;
  PassState<kP> s;
  s.Size(p);
  for (size_t j = 0; j < p; ++j) {
    s.col[j] = r.X[j].data();
    s.g[j] = g[j];
  }
  double sum = 0;
  RowTerms t;
  for (size_t i = 0; i < n; ++i) {
    const int8_t side = r.side[i];
    if (side == 0) continue;
    double z = 0;
    for (size_t j = 0; j < p; ++j)
      z += s.col[j][i] * s.g[j];
    if (d.family == 0)
      ExtremeValueRow(side, z, derivatives, far_rows_flat, t);
    else
      GeneralRow(d, side, z, derivatives, far_rows_flat, t);
    const double w = r.w[i];
    sum += w * t.value;
    if (!derivatives) continue;
    // A row whose score is 0 (a unit found failed far above its location,
    // where the extreme value's f'/f = 1 - e^z overflows) has no curvature
    // either where far_rows_flat: 0 times an infinite slope is not formed.
    // (With negative weights the damped ascent still stops there, no maximum
    // found: on rows that a predictor parts it would otherwise run its
    // hundred damped steps before it says so.)
    const double a = w * t.first, b = w * t.second;
    for (size_t j = 0; j < p; ++j) {
      const double xj = s.col[j][i], c = b * xj;
      s.grad[j] += a * xj;
      for (size_t k = 0; k <= j; ++k)
        s.H[j * p + k] -= c * s.col[k][i];
    }
  }
  if (derivatives) {
    grad->assign(s.grad.begin(), s.grad.end());
    H->assign(s.H.begin(), s.H.end());
  }
  return sum;
}

double BinaryPass(const BinaryRows& r, const StandardFamily& d, const std::vector<double>& g,
                  std::vector<double>* grad, std::vector<double>* H, bool far_rows_flat) {
  switch (r.X.size()) {
    case 1:
      return PassOf<1>(r, d, g, grad, H, far_rows_flat);
    case 2:
      return PassOf<2>(r, d, g, grad, H, far_rows_flat);
    case 3:
      return PassOf<3>(r, d, g, grad, H, far_rows_flat);
    case 4:
      return PassOf<4>(r, d, g, grad, H, far_rows_flat);
    case 5:
      return PassOf<5>(r, d, g, grad, H, far_rows_flat);
    default:
      return PassOf<0>(r, d, g, grad, H, far_rows_flat);
  }
}

}  // namespace

double BinaryLogLikelihood(const BinaryRows& r, const StandardFamily& d,
                           const std::vector<double>& g) {
  return BinaryPass(r, d, g, nullptr, nullptr, true);
}

void BinaryDerivatives(const BinaryRows& r, const StandardFamily& d, const std::vector<double>& g,
                       std::vector<double>& grad, std::vector<double>& H, bool far_rows_flat) {
  BinaryPass(r, d, g, &grad, &H, far_rows_flat);
}

bool BinaryResponseMaximum(const BinaryRows& r, const StandardFamily& d, std::vector<double>& g,
                           bool damped, BinaryMaximumAt* at, double radius) {
  const size_t p = r.X.size();
  std::vector<double> grad(p), H(p * p), next(p), H0, grad0, grad_next, H_next;
  auto loglik = [&](const std::vector<double>& c) { return BinaryLogLikelihood(r, d, c); };
  // The derivatives come with the value in one pass: at the start, and at
  // each full step (the one taken but for the first few), so that the next
  // Newton step has them without another pass over the rows. (`have`: grad
  // and H hold them at g.)
  double current = BinaryPass(r, d, g, &grad, &H, !damped);
  bool have = true;
  // The log-likelihood at the point returned, on every return.
  struct Report {
    BinaryMaximumAt* to;
    const double& value;
    ~Report() {
      if (to) to->reached = value;
    }
  } report{at, current};
  for (int iter = 0; iter < kNewtonSteps && std::isfinite(current); ++iter) {
    if (!have) BinaryDerivatives(r, d, g, grad, H, /*far_rows_flat=*/!damped);
    have = false;
    if (at) at->information = H;
    if (damped) {
      H0 = H;
      grad0 = grad;
    }
    double decrement = CholeskySolve(H, grad, p);
    // Where the information is not positive definite (rows of negative
    // weight), the step of the information with its diagonal raised until
    // it is: an ascent direction, never the last step.
    bool shifted = false;
    double largest = 0;
    for (size_t j = 0; damped && j < p; ++j)
      largest = std::max(largest, std::fabs(H0[j * p + j]));
    for (double shift = 1e-8 * largest;
         damped && !(decrement >= 0) && std::isfinite(shift) && shift > 0 && shift <= 1e8 * largest;
         shift *= 10) {
      H = H0;
      grad = grad0;
      for (size_t j = 0; j < p; ++j)
        H[j * p + j] += shift;
      decrement = CholeskySolve(H, grad, p);
      shifted = true;
    }
    if (!(decrement >= 0) || !std::isfinite(decrement)) return false;
    const bool last = !shifted && decrement < kDecrement * (1 + std::fabs(current));
    if (std::isfinite(radius)) {
      double length = 0;
      for (size_t j = 0; j < p; ++j)
        length += grad[j] * grad[j];
      length = std::sqrt(length);
      if (length > radius)
        for (size_t j = 0; j < p; ++j)
          grad[j] *= radius / length;
    }
    double t = 1, value = -INFINITY;
    for (int half = 0; half < kHalvings; ++half, t /= 2) {
      for (size_t j = 0; j < p; ++j)
        next[j] = g[j] + t * grad[j];
      value =
          half == 0 && !last ? BinaryPass(r, d, next, &grad_next, &H_next, !damped) : loglik(next);
      if (value >= current || last) break;
    }
    if (last) {
      // The last step, kept unless it loses more than the sum's rounding:
      // its own gain (half the decrement) lies at that rounding, and a
      // maximum left one step short is off by the square root of it (a
      // plateau's slope formed there can take the wrong sign). With rows of
      // negative weight only a step that gains is kept.
      const double loss_allowed = damped ? 0 : BinarySumRounding(std::fabs(current));
      if (value >= current - loss_allowed) {
        g = next;
        current = value;
      }
      if (at) at->value = current;
      return true;
    }
    if (!(value >= current)) return false;
    g = next;
    current = value;
    if (t == 1) {
      grad.swap(grad_next);
      H.swap(H_next);
      have = true;
    }
  }
  return false;
}

namespace {

// ln P(z1) - ln P(z0) of one row, from z0 and dz = z1 - z0 formed apart.
// Up to this |dz| the score is integrated: four Gauss-Legendre points leave
// an error near dz^9 / 2e9 of the score's eighth derivative, far below a
// unit in the last place of the difference.
constexpr double kIntegratedUpTo = 0.0625;
constexpr double kNodes[2] = {0.33998104358485626, 0.86113631159405258};
constexpr double kWeights[2] = {0.65214515486254614, 0.34785484513745386};

double RowGain(const StandardFamily& d, int8_t side, double z0, double dz) {
  if (std::fabs(dz) <= kIntegratedUpTo) {
    const double mid = z0 + dz / 2, half = dz / 2;
    double s = 0;
    for (int k = 0; k < 2; ++k)
      s += kWeights[k] * (BinaryScore(d, side, mid - half * kNodes[k]) +
                          BinaryScore(d, side, mid + half * kNodes[k]));
    return half * s;
  }
  auto log_p = [&](double z) { return side > 0 ? d.LogF(z) : d.LogS(z); };
  return log_p(z0 + dz) - log_p(z0);
}

}  // namespace

double BinaryGain(const BinaryRows& r, const StandardFamily& d, const std::vector<double>& g,
                  const std::vector<double>& h, double& size) {
  const size_t p = r.X.size(), n = r.side.size();
  size = 0;
  double sum = 0, carried = 0;
  for (size_t i = 0; i < n; ++i) {
    const int8_t side = r.side[i];
    if (side == 0) continue;
    double z0 = 0, dz = r.X[0][i] * g[0];
    for (size_t j = 1; j < p; ++j) {
      z0 += r.X[j][i] * h[j - 1];
      dz += r.X[j][i] * (g[j] - h[j - 1]);
    }
    const double w = r.w[i];
    size += std::fabs(w * (side > 0 ? d.LogF(z0 + dz) : d.LogS(z0 + dz)));
    double s, err;
    TwoSum(sum, w * RowGain(d, side, z0, dz), s, err);
    sum = s;
    carried += err;
  }
  return sum + carried;
}

}  // namespace kovex
