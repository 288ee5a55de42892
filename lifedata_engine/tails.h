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

// An interval narrow beside the scale: the difference of the two tails at
// its ends is then lost in their rounding (each end's z and tail carries an
// error of its own last digits, which a width of 1E-10 of the scale turns
// into an error of 1E-6 of the mass, and the fit's differences into noise).
// Such a mass is formed from the row's own width w (its ends' difference,
// formed before it is divided by the scale) instead: w times the density at
// the midpoint m, times 1 + w^2/24 (l'' + l'^2) (the midpoint rule's second
// term, l the log density), whose relative error is below about
// (w r)^4/1920 for a log density whose derivatives are within powers of r.
// An interval is narrow where w (1 + r) < 1E-3, r the rate at its ends:
// there that error is below the rounding of the sum, and the difference of
// the tails would keep no more than about 13 digits. `width` is asked only
// where ze - zs is below 2E-3, so ordinary rows pay one comparison. One
// density and its derivatives at the midpoint cost a third of the two tails.
inline constexpr double kNarrowInterval = 1E-3;

// ln of the mass: ln w + l(m) + ln(1 + c), c = w^2/24 (l'' + l'^2) below
// 1E-7 in size, so that ln(1 + c) = c - c^2/2 to the last digit.
inline double LogNarrowMass(double w, double l, double curvature) {
  double c = w * w * (1.0 / 24) * curvature;
  return std::log(w) + l + (c - 0.5 * c * c);
}

// Whether (zs, ze] is a candidate for the narrow form by its width as formed
// from the z's (the row's own width and the rate r at its ends decide).
inline bool NearlyNarrow(double zs, double ze) {
  return ze - zs < 2 * kNarrowInterval;
}
inline bool Narrow(double w, double r) {
  return w > 0 && w * (1 + r) < kNarrowInterval;
}

// The width of (zs, ze] as its z's give it, where the row has no better.
struct ZWidth {
  double zs, ze;
  double operator()() const { return ze - zs; }
};

inline double NormalLogDensity(double z) {
  return -0.5 * z * z - 0.91893853320467274178;
}

// ln of the normal probability of (zs, ze], the difference taken on the side
// of the median where both tails keep their digits; width() the interval's
// width on the z scale formed from the row (narrow intervals above).
template <class Width>
inline double LogNormalInterval(double zs, double ze, Width&& width) {
  if (NearlyNarrow(zs, ze)) {
    double r = std::fmax(std::fabs(zs), std::fabs(ze));
    double w = width();
    if (Narrow(w, r)) {
      double zm = 0.5 * zs + 0.5 * ze;
      return LogNarrowMass(w, NormalLogDensity(zm), zm * zm - 1);  // l' = -z, l'' = -1
    }
  }
  if (zs > 0) return LogDiffExp(LogNormalUpper(zs), LogNormalUpper(ze));
  if (ze < 0) return LogDiffExp(LogNormalLower(ze), LogNormalLower(zs));
  return std::log(NormalLower(ze) - NormalLower(zs));
}
inline double LogNormalInterval(double zs, double ze) {
  return LogNormalInterval(zs, ze, ZWidth{zs, ze});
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
template <class Width>
inline double LogLogisticInterval(double zs, double ze, Width&& width) {
  if (NearlyNarrow(zs, ze)) {
    double w = width();
    if (Narrow(w, 1)) {
      // E = e^-|m|: l = -|m| - 2 ln(1 + E), l' = -tanh(m/2), l'' = -2E/(1 + E)^2.
      double zm = 0.5 * zs + 0.5 * ze;
      double E = std::exp(-std::fabs(zm)), q = 1 / (1 + E);
      return LogNarrowMass(w, -std::fabs(zm) - 2 * std::log1p(E), (1 - E * (4 - E)) * q * q);
    }
  }
  if (zs > 0) return LogDiffExp(LogLogisticUpper(zs), LogLogisticUpper(ze));
  return LogDiffExp(LogLogisticLower(ze), LogLogisticLower(zs));
}
inline double LogLogisticInterval(double zs, double ze) {
  return LogLogisticInterval(zs, ze, ZWidth{zs, ze});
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
// A unit found failed far below the location (u = e^z below
// kExtremeSeriesBelow): the score h = u / (e^u - 1) is 1 less about u / 2,
// and 1 - h = (e^u - 1 - u) / (e^u - 1) is taken from its series, em =
// e^u - 1 (the difference cancels).
inline constexpr double kExtremeSeriesBelow = 1E-3;
inline double ExtremeOneLessScore(double u, double em) {
  return u * u * (0.5 + u * (1.0 / 6 + u / 24)) / em;
}
// Upper side from a start above the median (S(zs) < 1/2, e^zs > ln 2), the
// lower side otherwise.
// Narrow intervals as above, the log density z - e^z, whose derivatives stay
// within powers of 1 + e^z.
template <class Width>
inline double LogExtremeInterval(double zs, double ze, Width&& width) {
  if (NearlyNarrow(zs, ze)) {
    double r = 1 + std::exp(ze);
    double w = width();
    if (Narrow(w, r)) {
      // u = e^m: l = m - u, l' = 1 - u, l'' = -u.
      double zm = 0.5 * zs + 0.5 * ze;
      double u = std::exp(zm);
      return LogNarrowMass(w, zm - u, (1 - u) * (1 - u) - u);
    }
  }
  if (zs > -0.36651292058166435) return LogDiffExp(LogExtremeUpper(zs), LogExtremeUpper(ze));
  return LogDiffExp(LogExtremeLower(ze), LogExtremeLower(zs));
}
inline double LogExtremeInterval(double zs, double ze) {
  return LogExtremeInterval(zs, ze, ZWidth{zs, ze});
}

// The test of a likelihood's sum, once per evaluation: a term that could not
// be formed left it -infinity or NaN (5: ln 0, the logarithm of a negative
// difference), one that overflowed +infinity (6).
inline double FiniteSum(double L) {
  if (std::isfinite(L)) return L;
  Raise(L > 0 ? err::kOverflow : err::kInvalidArgument);
}

}  // namespace kovex
