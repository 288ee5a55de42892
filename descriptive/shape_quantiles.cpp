#include "descriptive/shape_quantiles.h"

#include <algorithm>
#include <cmath>

#include "foundation/arith.h"

namespace kovex {

namespace {

// Both shapes above this: the Cornish-Fisher expansion.
constexpr double kNormalShape = 0x1p28;
// One shape this many times the other (at least 1): the gamma limit.
constexpr double kGammaRatio = 0x1p30;

enum class Route { Host, Normal, Gamma };

Route RouteOf(double a, double b) {
  if (!(a > 0 && b > 0 && std::isfinite(a) && std::isfinite(b))) return Route::Host;
  const double small = std::min(a, b), large = std::max(a, b);
  if (small > kNormalShape) return Route::Normal;
  if (large >= kGammaRatio * std::max(small, 1.0)) return Route::Gamma;
  return Route::Host;
}

// The lower quantile of Beta(a, b) whose normal quantile is z, by the
// Cornish-Fisher expansion with the skewness and kurtosis terms. In extended
// precision, whose range holds the products of any two double shapes.
long double CornishFisher(long double z, long double a, long double b) {
  const long double s = a + b;
  const long double mean = a / s;
  const long double sd = std::sqrt(a * b / (s * s * (s + 1)));
  const long double g1 = 2 * (b - a) * std::sqrt(s + 1) / ((s + 2) * std::sqrt(a * b));
  const long double g2 =
      6 * ((a - b) * (a - b) * (s + 1) - a * b * (s + 2)) / (a * b * (s + 2) * (s + 3));
  const long double z2 = z * z;
  const long double w =
      z + (z2 - 1) * g1 / 6 + (z2 - 3) * z * g2 / 24 - (2 * z2 - 5) * z * g1 * g1 / 36;
  return mean + sd * w;
}

// -ln(1 - X) for X ~ Beta(a, b) with b far above a, at lower probability p:
// the gamma quantile of a over b + (a - 1) / 2. In extended precision, whose
// range holds it for any double shapes (in double it may fall below the
// smallest number).
long double GammaLimit(Host& host, double p, double a, double b) {
  return static_cast<long double>(host.GammaInv(p, a, 1)) / (b + (a - 1) / 2.0L);
}

}  // namespace

double BetaDrawQuantile(Host& host, double p, double a, double b) {
  switch (RouteOf(a, b)) {
    case Route::Normal:
      return static_cast<double>(CornishFisher(host.NormSInv(p), a, b));
    case Route::Gamma:
      // X = 1 - Y with Y ~ Beta(b, a) when a is the larger shape.
      if (a <= b) return static_cast<double>(-std::expm1(-GammaLimit(host, p, a, b)));
      return static_cast<double>(std::exp(-GammaLimit(host, 1 - p, b, a)));
    case Route::Host:
      break;
  }
  return host.BetaInv(p, a, b);
}

double FDrawQuantile(Host& host, double p, double df1, double df2) {
  const double d1 = std::trunc(df1), d2 = std::trunc(df2);
  const double a = d1 / 2, b = d2 / 2;
  // F = (d2 / d1) X / (1 - X) with X ~ Beta(d1 / 2, d2 / 2) at 1 - p; 1 - X
  // is Y ~ Beta(d2 / 2, d1 / 2) at p, each taken on its own so that neither
  // loses digits to the other.
  long double x, y;
  switch (RouteOf(a, b)) {
    case Route::Normal: {
      const long double z = host.NormSInv(p);
      x = CornishFisher(-z, a, b);
      y = CornishFisher(z, b, a);
      break;
    }
    case Route::Gamma:
      if (a <= b) {
        const long double t = GammaLimit(host, 1 - p, a, b);
        x = -std::expm1(-t);
        y = std::exp(-t);
      } else {
        const long double t = GammaLimit(host, p, b, a);
        x = std::exp(-t);
        y = -std::expm1(-t);
      }
      break;
    case Route::Host:
    default:
      return host.FInv(p, df1, df2);
  }
  return Finite(static_cast<double>(static_cast<long double>(d2) / d1 * x / y));
}

}  // namespace kovex
