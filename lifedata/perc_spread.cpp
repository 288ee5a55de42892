// Narrow-distribution forms of the standard deviations; see perc_spread.h.
#include "lifedata/perc_spread.h"

#include <array>
#include <boost/math/constants/constants.hpp>
#include <boost/math/special_functions/zeta.hpp>
#include <cmath>
#include <cstdlib>

#include "foundation/arith.h"
#include "foundation/error.h"

namespace kovex::perc {

namespace {

constexpr int kTerms = 64;

// c(n) = (-1)^n zeta(n) (2^n - 2) / n, the coefficients of
// ln G(1 + 2x) - 2 ln G(1 + x) = sum over n >= 2 of c(n) x^n (|x| < 1/2).
const std::array<double, kTerms + 1>& GammaDifferenceSeries() {
  static const std::array<double, kTerms + 1> c = [] {
    std::array<double, kTerms + 1> a{};
    for (int n = 2; n <= kTerms; ++n) {
      double sign = n % 2 ? -1.0 : 1.0;
      a[n] = sign * boost::math::zeta(static_cast<double>(n)) * (std::ldexp(1.0, n) - 2) / n;
    }
    return a;
  }();
  return c;
}

// ln G(1 + 2x) - 2 ln G(1 + x) for x = 1/k > 0. Below x = 1/4 by its series,
// whose terms fall at least by half from one to the next; each log-gamma is
// about -0.58 x there against a difference of about 1.64 x^2.
double LogGammaDifference(Host& host, double x) {
  if (x < 0.25) {
    const auto& c = GammaDifferenceSeries();
    double sum = 0, power = x * x;
    for (int n = 2; n <= kTerms; ++n) {
      double term = c[n] * power;
      sum += term;
      if (std::fabs(term) <= 1e-17 * std::fabs(sum)) break;
      power *= x;
    }
    return sum;
  }
  return Finite(host.GammaLn(1 + 2 * x) - 2 * host.GammaLn(1 + x));
}

// ln sqrt(e^d - 1) for d > 0, without overflow for a large d and without
// cancellation for a small one.
double HalfLogExpm1(double d) {
  if (!(d > 0)) Raise(err::kInvalidArgument);
  return 0.5 * (d + Log(-std::expm1(-d)));
}

// tan B - B for 0 <= B < pi/2: by the series of sin B - B cos B, whose n-th
// term is (-1)^(n+1) 2n B^(2n+1) / (2n+1)!, below B = 1 (the difference is
// about B^3 / 3 there), else directly.
double TanLessArgument(double B) {
  if (B >= 1) return Finite(std::tan(B) - B);
  double sum = 0, power = B;  // B^(2n+1) / (2n+1)!
  for (int n = 1; n <= 30; ++n) {
    power *= B * B / ((2.0 * n) * (2.0 * n + 1));
    double term = (n % 2 ? 2.0 : -2.0) * n * power;
    sum += term;
    if (std::fabs(term) <= 1e-17 * std::fabs(sum)) break;
  }
  return sum / std::cos(B);
}

}  // namespace

double WeibullSD(Host& host, double eta, double k) {
  double x = Div(1, k);
  if (!(x > 0)) Raise(err::kInvalidArgument);
  double d = LogGammaDifference(host, x);
  return Mul(eta, Exp(Add(host.GammaLn(1 + x), HalfLogExpm1(d))));
}

double LognormalSD(double mu, double sigma) {
  // e^(mu + sigma^2) sqrt(1 - e^(-sigma^2)): the second factor keeps its
  // digits for a small sigma, the first overflows only where the value does.
  double s2 = Mul(sigma, sigma);
  return Mul(Exp(Add(mu, s2)), Sqrt(-std::expm1(-s2)));
}

double LoglogisticSD(double mu, double b) {
  // With B = pi |b|, G(1 + b) G(1 - b) = B / sin B, so the variance over
  // e^(2 mu) is 2B / sin 2B - (B / sin B)^2 = B (tan B - B) / sin^2 B.
  if (!(1 - 2 * std::fabs(b) > 0)) Raise(err::kInvalidArgument);
  double B = boost::math::constants::pi<double>() * std::fabs(b);
  double e = Exp(mu);
  if (B == 0) return 0;
  return Mul(e, Div(Sqrt(B * TanLessArgument(B)), std::sin(B)));
}

}  // namespace kovex::perc
