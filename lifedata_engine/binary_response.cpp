// The maximum of a binary response's likelihood (binary_response.h).
#include "lifedata_engine/binary_response.h"

#include <algorithm>
#include <cmath>

#include "lifedata_engine/tails.h"

namespace kovex {

namespace {

// Newton stops once its decrement is below this share of |ln L| (plus 1).
constexpr double kDecrement = 1e-12;
constexpr int kNewtonSteps = 100;
constexpr int kHalvings = 60;
// Below this z (e^z below 1E-3) an extreme-value row found failed takes its
// curvature from a series.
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

double BinaryCurvature(const StandardFamily& d, int8_t side, double z, double first) {
  // A unit found failed far below the extreme value's location: the score
  // h = u / (e^u - 1), u = e^z, is 1 less u / 2, and h (1 - u - h) takes
  // 1 - h = (e^u - 1 - u) / (e^u - 1) from its series (the difference
  // cancels).
  if (d.family == 0 && side > 0 && z < kSeriesBelowZ) {
    const double u = std::exp(z), em = std::expm1(u);
    return first * (u * u * (0.5 + u * (1.0 / 6 + u / 24)) / em - u);
  }
  return first * d.Slope(z) - first * first;
}

double BinaryScore(const StandardFamily& d, int8_t side, double z) {
  const double ratio = std::exp(d.LogDensity(z) - (side > 0 ? d.LogF(z) : d.LogS(z)));
  return side > 0 ? ratio : -ratio;
}

double BinaryLogLikelihood(const BinaryRows& r, const StandardFamily& d,
                           const std::vector<double>& g) {
  const size_t p = r.X.size(), n = r.side.size();
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    if (r.side[i] == 0) continue;
    double z = 0;
    for (size_t j = 0; j < p; ++j)
      z += r.X[j][i] * g[j];
    sum += r.w[i] * (r.side[i] > 0 ? d.LogF(z) : d.LogS(z));
  }
  return sum;
}

void BinaryDerivatives(const BinaryRows& r, const StandardFamily& d, const std::vector<double>& g,
                       std::vector<double>& grad, std::vector<double>& H, bool far_rows_flat) {
  const size_t p = r.X.size(), n = r.side.size();
  grad.assign(p, 0.0);
  H.assign(p * p, 0.0);
  std::vector<double> x(p);
  for (size_t i = 0; i < n; ++i) {
    if (r.side[i] == 0) continue;
    double z = 0;
    for (size_t j = 0; j < p; ++j)
      z += r.X[j][i] * g[j];
    // d ln P / dz and d2 ln P / dz2 of the row's probability P. A row
    // whose score is 0 (a unit found failed far above its location, where
    // the extreme value's f'/f = 1 - e^z overflows) has no curvature either
    // where far_rows_flat: 0 times an infinite slope is not formed. (With
    // negative weights the damped ascent still stops there, no maximum found:
    // on rows that a predictor parts it would otherwise run its hundred
    // damped steps before it says so.)
    const double first = BinaryScore(d, r.side[i], z);
    const double second = first == 0 && far_rows_flat ? 0 : BinaryCurvature(d, r.side[i], z, first);
    for (size_t j = 0; j < p; ++j) {
      x[j] = r.X[j][i];
      grad[j] += r.w[i] * first * x[j];
      for (size_t k = 0; k <= j; ++k)
        H[j * p + k] -= r.w[i] * second * x[j] * x[k];
    }
  }
}

bool BinaryResponseMaximum(const BinaryRows& r, const StandardFamily& d, std::vector<double>& g,
                           bool damped, BinaryMaximumAt* at, double radius) {
  const size_t p = r.X.size();
  std::vector<double> grad(p), H(p * p), next(p), H0, grad0;
  auto loglik = [&](const std::vector<double>& c) { return BinaryLogLikelihood(r, d, c); };
  double current = loglik(g);
  // The log-likelihood at the point returned, on every return.
  struct Report {
    BinaryMaximumAt* to;
    const double& value;
    ~Report() {
      if (to) to->reached = value;
    }
  } report{at, current};
  for (int iter = 0; iter < kNewtonSteps && std::isfinite(current); ++iter) {
    BinaryDerivatives(r, d, g, grad, H, /*far_rows_flat=*/!damped);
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
      value = loglik(next);
      if (value >= current || last) break;
    }
    if (last) {
      // The last step, kept unless the rounding makes it a loss.
      if (value >= current) {
        g = next;
        current = value;
      }
      if (at) at->value = current;
      return true;
    }
    if (!(value >= current)) return false;
    g = next;
    current = value;
  }
  return false;
}

}  // namespace kovex
