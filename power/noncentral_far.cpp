#include "power/noncentral_far.h"

#include <algorithm>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <limits>

namespace kovex {
namespace {

using Quadrature = boost::math::quadrature::gauss_kronrod<double, 31>;
constexpr unsigned kDepth = 15;
constexpr double kTolerance = 1e-12;
// The standard normal weight is below 1e-31 beyond this.
constexpr double kZReach = 12;

double Phi(double z) {
  return std::exp(-z * z / 2) / std::sqrt(2 * M_PI);
}

double Clamp01(double p) {
  return std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
}

}  // namespace

double NonCentralTUpperFar(double t, double df, double delta) {
  // T = (Z + delta) / sqrt(V / df) with V chi-square on df: T >= t exactly
  // when V <= df ((Z + delta) / t)^2 and Z + delta > 0. For |delta| this
  // large Z + delta has the sign of delta wherever the normal weight counts.
  if (delta < 0) return 0;
  auto inner = [&](double z) {
    const double r = (z + delta) / t;
    return Phi(z) * boost::math::gamma_p(df / 2, df * r * r / 2);
  };
  return Clamp01(Quadrature::integrate(inner, -kZReach, kZReach, kDepth, kTolerance));
}

double NonCentralFLowerFar(double f, double df1, double df2, double lambda) {
  // F = (W / df1) / (V / df2) with W = (Z + sqrt(lambda))^2 + U, U chi-square
  // on df1 - 1 and V on df2: F <= f exactly when V >= W / c, c = f df1 / df2.
  const double c = f * df1 / df2, root = std::sqrt(lambda), m = df1 - 1;
  auto above = [&](double w) { return boost::math::gamma_q(df2 / 2, w / (2 * c)); };
  // U = s^2: its weight in s is s^(m-1) e^(-s^2/2) / (2^(m/2-1) Gamma(m/2)).
  const double logNorm = (m / 2 - 1) * std::log(2.0) + std::lgamma(m / 2);
  auto overZ = [&](double z) {
    const double y = (z + root) * (z + root);
    if (m <= 0) return Phi(z) * above(y);
    auto overS = [&](double s) {
      if (s <= 0) return 0.0;
      return std::exp((m - 1) * std::log(s) - s * s / 2 - logNorm) * above(y + s * s);
    };
    return Phi(z) * Quadrature::integrate(overS, 0.0, std::numeric_limits<double>::infinity(),
                                          kDepth, kTolerance);
  };
  return Clamp01(Quadrature::integrate(overZ, -kZReach, kZReach, kDepth, kTolerance));
}

}  // namespace kovex
