// Logarithms of the tails and interval masses of the life distributions, on
// the standardised scale z, for the censored rows of every likelihood block.
//
// Each routine keeps its relative accuracy as far into its tail as the result
// is a double: a survival of 1E-300 gives ln S = -690.8, not ln 0. They are
// plain functions of doubles that never raise: a result that cannot be formed
// (an interval whose end does not lie above its start, an argument that is
// itself not finite) comes back as -infinity or NaN, and the caller tests its
// sum once per evaluation.
#pragma once

#include <cmath>

#include "foundation/error.h"
#include "lifedata_engine/scalar.h"

namespace kovex {

// ln(e^a - e^b) for a > b (the logarithm of a difference of two tails given
// by their logarithms); -infinity for a = b, NaN for a < b.
inline double LogDiffExp(double a, double b) {
  double d = b - a;
  // For d > -ln 2 the difference keeps its digits through expm1, beyond
  // through log1p.
  return d > -0.6931471805599453 ? a + std::log(-std::expm1(d)) : a + std::log1p(-std::exp(d));
}

// The normal distribution: ln Phi(z) and ln(1 - Phi(z)). Far in the tail
// (z > 37, where erfc underflows) the asymptotic series of the Mills ratio.
inline double LogNormalUpper(double z) {
  if (z < -5) return std::log1p(-NormalLower(z));
  if (z < 37) return std::log(NormalUpper(z));
  double r = 1 / (z * z);
  double series = 1 - r * (1 - 3 * r * (1 - 5 * r * (1 - 7 * r)));
  return -0.5 * z * z - std::log(z) - 0.91893853320467274178 + std::log(series);
}
inline double LogNormalLower(double z) {
  return LogNormalUpper(-z);
}

// ln of the normal probability of (zs, ze], the difference taken on the side
// of the median where both tails keep their digits.
inline double LogNormalInterval(double zs, double ze) {
  if (zs > 0) return LogDiffExp(LogNormalUpper(zs), LogNormalUpper(ze));
  if (ze < 0) return LogDiffExp(LogNormalLower(ze), LogNormalLower(zs));
  return std::log(NormalLower(ze) - NormalLower(zs));
}

// The logistic distribution, F(z) = 1/(1 + e^-z): ln(1 - F(z)) = -softplus(z)
// and ln F(z) = -softplus(-z), softplus(x) = ln(1 + e^x).
inline double Softplus(double x) {
  return x > 0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x));
}
inline double LogLogisticUpper(double z) {
  return -Softplus(z);
}
inline double LogLogisticLower(double z) {
  return -Softplus(-z);
}
inline double LogLogisticInterval(double zs, double ze) {
  if (zs > 0) return LogDiffExp(LogLogisticUpper(zs), LogLogisticUpper(ze));
  return LogDiffExp(LogLogisticLower(ze), LogLogisticLower(zs));
}

// The smallest extreme value distribution on z = ln u, u the cumulative
// hazard: ln(1 - F) = -e^z, and ln F = ln(1 - exp(-e^z)), which far below
// (e^z < 1.5E-8) is z - e^z/2 to the last digit.
inline double LogExtremeUpper(double z) {
  return -std::exp(z);
}
inline double LogExtremeLower(double z) {
  if (z < -18) return z - 0.5 * std::exp(z);
  return std::log(-std::expm1(-std::exp(z)));
}
// Upper side from a start above the median (S(zs) < 1/2, e^zs > ln 2), the
// lower side otherwise.
inline double LogExtremeInterval(double zs, double ze) {
  if (zs > -0.36651292058166435) return LogDiffExp(LogExtremeUpper(zs), LogExtremeUpper(ze));
  return LogDiffExp(LogExtremeLower(ze), LogExtremeLower(zs));
}

// The test of a likelihood's sum, once per evaluation: a term that could not
// be formed left it -infinity or NaN (5: ln 0, the logarithm of a negative
// difference), one that overflowed +infinity (6).
inline double FiniteSum(double L) {
  if (std::isfinite(L)) return L;
  Raise(L > 0 ? err::kOverflow : err::kInvalidArgument);
}

}  // namespace kovex
