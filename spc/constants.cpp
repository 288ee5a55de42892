#include "spc/constants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// c4(m) = sqrt(2 / (m - 1)) * Gamma(m / 2) / Gamma((m - 1) / 2) to six decimals, m = 2..100.
constexpr std::array<double, 99> kC4 = {
    0.797885, 0.886227, 0.921318, 0.939986, 0.951533, 0.959369, 0.965030, 0.969311, 0.972659,
    0.975350, 0.977559, 0.979406, 0.980971, 0.982316, 0.983484, 0.984506, 0.985410, 0.986214,
    0.986934, 0.987583, 0.988170, 0.988705, 0.989193, 0.989640, 0.990052, 0.990433, 0.990786,
    0.991113, 0.991418, 0.991703, 0.991969, 0.992219, 0.992454, 0.992675, 0.992884, 0.993080,
    0.993267, 0.993443, 0.993611, 0.993770, 0.993922, 0.994066, 0.994203, 0.994335, 0.994460,
    0.994580, 0.994695, 0.994806, 0.994911, 0.995013, 0.995110, 0.995204, 0.995294, 0.995381,
    0.995465, 0.995546, 0.995624, 0.995699, 0.995772, 0.995842, 0.995910, 0.995976, 0.996040,
    0.996102, 0.996161, 0.996219, 0.996276, 0.996330, 0.996383, 0.996435, 0.996485, 0.996534,
    0.996581, 0.996627, 0.996672, 0.996716, 0.996759, 0.996800, 0.996841, 0.996880, 0.996918,
    0.996956, 0.996993, 0.997028, 0.997063, 0.997097, 0.997131, 0.997163, 0.997195, 0.997226,
    0.997257, 0.997286, 0.997315, 0.997344, 0.997372, 0.997399, 0.997426, 0.997452, 0.997478};

// sqrt(1 - c4^2) from the six-decimal c4 above, to six decimals, m = 2..100.
constexpr std::array<double, 99> kC5 = {
    0.602810, 0.463251, 0.388810, 0.341213, 0.307547, 0.282154, 0.262139, 0.245838, 0.232238,
    0.220663, 0.210662, 0.201901, 0.194154, 0.187231, 0.180995, 0.175351, 0.170197, 0.165475,
    0.161125, 0.157098, 0.153362, 0.149875, 0.146619, 0.143571, 0.140702, 0.137994, 0.135437,
    0.133023, 0.130730, 0.128550, 0.126481, 0.124505, 0.122618, 0.120815, 0.119086, 0.117440,
    0.115848, 0.114328, 0.112859, 0.111450, 0.110087, 0.108779, 0.107519, 0.106292, 0.105116,
    0.103974, 0.102868, 0.101789, 0.100758, 0.099745, 0.098773, 0.097821, 0.096901, 0.096003,
    0.095129, 0.094277, 0.093450, 0.092647, 0.091859, 0.091097, 0.090351, 0.089620, 0.088906,
    0.088209, 0.087540, 0.086878, 0.086221, 0.085595, 0.084976, 0.084364, 0.083771, 0.083186,
    0.082621, 0.082065, 0.081516, 0.080977, 0.080446, 0.079936, 0.079423, 0.078932, 0.078451,
    0.077966, 0.077492, 0.077040, 0.076586, 0.076142, 0.075695, 0.075273, 0.074847, 0.074433,
    0.074017, 0.073625, 0.073231, 0.072835, 0.072451, 0.072078, 0.071703, 0.071341, 0.070976};

// n = 1..50 (row 1 holds 1).
constexpr std::array<double, 50> kD2 = {
    1,     1.128, 1.693, 2.059, 2.326, 2.534, 2.704, 2.847, 2.97,  3.078, 3.173, 3.258, 3.336,
    3.407, 3.472, 3.532, 3.588, 3.64,  3.689, 3.735, 3.778, 3.819, 3.858, 3.895, 3.931, 3.965,
    3.997, 4.028, 4.058, 4.086, 4.113, 4.139, 4.164, 4.189, 4.213, 4.236, 4.258, 4.28,  4.301,
    4.322, 4.342, 4.361, 4.38,  4.398, 4.415, 4.432, 4.449, 4.466, 4.482, 4.498};

// n = 1..25.
constexpr std::array<double, 25> kD3 = {0.82,   0.8525, 0.8884, 0.8794, 0.8641, 0.848,  0.8332,
                                        0.8198, 0.8078, 0.7971, 0.7873, 0.7785, 0.7704, 0.763,
                                        0.7562, 0.7499, 0.7441, 0.7386, 0.7335, 0.7287, 0.7242,
                                        0.7199, 0.7159, 0.7121, 0.7084};

// n = 1..25.
constexpr std::array<double, 25> kD4 = {
    1,     0.954, 1.588, 1.978, 2.257, 2.472, 2.645, 2.791, 2.915, 3.024, 3.121, 3.207, 3.285,
    3.356, 3.422, 3.482, 3.538, 3.591, 3.64,  3.686, 3.73,  3.771, 3.811, 3.847, 3.883};

// m = 2..10.
constexpr std::array<double, 9> kD2Star = {1.411, 1.907, 2.239, 2.476, 2.668,
                                           2.83,  2.96,  3.084, 3.179};

// Row `row` of a table whose first row is `first`; subscript out of range (9) outside it.
template <size_t N>
double Row(const std::array<double, N>& table, long first, long row) {
  long k = row - first;
  if (k < 0 || k >= static_cast<long>(N)) Raise(err::kSubscript);
  return table[static_cast<size_t>(k)];
}

// Beyond the tables the constants come from their definitions. The range of
// n standard normal values is integrated numerically; each size is worked
// out once per thread.

// P(Z > x) for a standard normal Z, accurate far into the upper tail.
double Upper(double x) {
  return 0.5 * std::erfc(x * M_SQRT1_2);
}

// Adaptive Gauss-Kronrod. The relative tolerance stays above the noise of an
// integrand raised to the power n (about n times the double's epsilon).
template <class F>
double Integrate(F f, double a, double b, double n) {
  const double tol = std::max(1e-13, 8 * n * std::numeric_limits<double>::epsilon());
  return boost::math::quadrature::gauss_kronrod<double, 61>::integrate(f, a, b, 10, tol);
}

// Gauss-Legendre over consecutive panels: for the smooth integrands of the
// range's standard deviation, whose adaptive integration costs far more for
// the same digits.
template <unsigned Points, class F>
double Panels(F f, const std::vector<double>& edges) {
  double sum = 0;
  for (size_t i = 1; i < edges.size(); ++i)
    sum += boost::math::quadrature::gauss<double, Points>::integrate(f, edges[i - 1], edges[i]);
  return sum;
}

// E[R] for the range R of n standard normal values: the integral over all x
// of 1 - Phi(x)^n - (1 - Phi(x))^n, an even function (so twice the half line).
double ExactRangeMean(double n) {
  auto f = [n](double x) {
    const double q = Upper(x);
    return -std::expm1(n * std::log1p(-q)) - std::exp(n * std::log(q));
  };
  // The integrand falls from 1 to 0 near the upper quantile 1 - 1/n.
  const double edge = std::sqrt(2 * std::log(n));
  return 2 * (Integrate(f, 0, edge, n) + Integrate(f, edge, 40, n));
}

// Density of the range at r: n(n - 1) times the integral over x of
// phi(x) phi(x + r) (Phi(x + r) - Phi(x))^(n - 2). The integrand is symmetric
// about x = -r/2; with x = t - r/2 it is twice the integral over t >= 0, where
// it falls monotonically, and phi(t - r/2) phi(t + r/2) = exp(-t^2 - r^2/4) / (2 pi).
// Taken in logarithms, so that n(n - 1) and the power cannot overflow.
double RangeDensity(double n, double r) {
  const double log_scale = std::log(2 * n) + std::log(n - 1) - std::log(2 * M_PI) - r * r / 4;
  auto f = [n, r, log_scale](double t) {
    // log(Phi(t + r/2) - Phi(t - r/2)) from the smaller tails.
    double log_inner;
    if (t > r / 2) {
      const double inner = Upper(t - r / 2) - Upper(t + r / 2);
      if (inner <= 0) return 0.0;
      log_inner = std::log(inner);
    } else {
      log_inner = std::log1p(-(Upper(t + r / 2) + Upper(r / 2 - t)));
    }
    return n == 2 ? std::exp(log_scale - t * t) : std::exp(log_scale - t * t + (n - 2) * log_inner);
  };
  return Panels<20>(f, {0, 0.25, 0.5, 1, 2, 3.5, 8});
}

// The standard deviation of the range from its density, about the mean d2.
double ExactRangeSD(double n, double d2) {
  auto f = [n, d2](double r) { return (r - d2) * (r - d2) * RangeDensity(n, r); };
  // Panels of width 1 from well below to well above the mean: the density is
  // smooth, unimodal and narrower than one at every n.
  std::vector<double> edges;
  for (double r = std::max(0.0, d2 - 7); r < d2 + 10; r += 1)
    edges.push_back(r);
  edges.push_back(d2 + 10);
  return std::sqrt(Panels<20>(f, edges));
}

// P(R <= w) for the range R of n standard normal values: n times the
// integral over the smallest value x of phi(x) (Phi(x + w) - Phi(x))^(n - 1),
// taken in logarithms, with the difference of the two Phi from their smaller
// tails.
double RangeBelow(double n, double w) {
  const double log_scale = std::log(n) - 0.5 * std::log(2 * M_PI);
  auto f = [n, w, log_scale](double x) {
    double inner;
    if (x > 0)
      inner = Upper(x) - Upper(x + w);
    else if (x + w < 0)
      inner = Upper(-x - w) - Upper(-x);
    else
      inner = -(Upper(-x) + Upper(x + w));  // log1p of it below
    if (x > 0 || x + w < 0) {
      if (inner <= 0) return 0.0;
      return std::exp(log_scale - x * x / 2 + (n - 1) * std::log(inner));
    }
    return std::exp(log_scale - x * x / 2 + (n - 1) * std::log1p(inner));
  };
  // The smallest of n values lies near the lower quantile 1/n.
  const double edge = -std::sqrt(2 * std::log(n));
  return Integrate(f, -40, edge, n) + Integrate(f, edge, 40, n);
}

// The median of that range: the root of P(R <= w) = 1/2, which lies within
// the range's standard deviation (below 1) of its mean d2.
double ExactRangeMedian(double n, double d2) {
  auto g = [n](double w) { return RangeBelow(n, w) - 0.5; };
  std::uintmax_t iterations = 60;
  const auto root = boost::math::tools::toms748_solve(
      g, std::max(0.0, d2 - 2), d2 + 2, boost::math::tools::eps_tolerance<double>(48), iterations);
  return (root.first + root.second) / 2;
}

// c4(n) = sqrt(2 / (n - 1)) Gamma(n / 2) / Gamma((n - 1) / 2), where the
// approximation 1.00005 - 0.257014 / n reaches 1 (n above 5,140). For large n its expansion 1 -
// 1/(4n) - 7/(32n^2) - 19/(128n^3) is exact in double; where that rounds to 1 the largest double
// below 1 is returned.
double ExactC4(double n) {
  double c;
  if (n > 1e6)
    c = 1 - (0.25 + (7.0 / 32 + 19.0 / 128 / n) / n) / n;
  else
    c = std::sqrt(2 / (n - 1)) / boost::math::tgamma_delta_ratio((n - 1) / 2, 0.5);
  return std::min(c, std::nextafter(1.0, 0.0));
}

// c5(n) = sqrt(1 - c4(n)^2) with the exact c4, n > 100. With z = (n - 1) / 2,
// ln c4^2 = ln Gamma(z + 1/2)^2 - ln Gamma(z)^2 - ln z, whose asymptotic series
// -1/(4z) + 1/(96z^3) - 1/(320z^5) + 17/(7168z^7) is exact in double for
// z >= 50 (the next term is below 1e-15 of the sum); 1 - c4^2 then comes
// from expm1 without the cancellation of 1 - c4^2 formed from c4.
double ExactC5(double n) {
  const double z = (n - 1) / 2, w = 1 / (z * z);
  const double log_c4_sq = -(0.25 - w * (1.0 / 96 - w * (1.0 / 320 - w * (17.0 / 7168)))) / z;
  return std::sqrt(-std::expm1(log_c4_sq));
}

// A whole subgroup size beyond a table: n rounded half to even (the current
// rounding mode), any finite size.
double WholeSize(double n) {
  if (!std::isfinite(n)) Raise(err::kOverflow);
  return std::nearbyint(n);
}

// Constants worked out, one slot per subgroup size modulo the table's
// length. Plain values under a lock: a thread-local table with a destructor
// registers it on its first use, which the runtime cannot do once memory has
// run out (it then ends the process).
struct RangeConstants {
  double n = 0;
  double d2 = 0, d3 = -1, d4 = 0;  // d2 or d4 0, d3 < 0: not worked out yet
};

constexpr size_t kKnown = 256;
std::mutex g_known_lock;
RangeConstants g_known[kKnown];

RangeConstants& KnownSlot(double n) {
  return g_known[static_cast<size_t>(std::fmod(std::fabs(n), static_cast<double>(kKnown)))];
}

RangeConstants Known(double n) {
  std::lock_guard<std::mutex> lock(g_known_lock);
  const RangeConstants& c = KnownSlot(n);
  return c.n == n ? c : RangeConstants{n};
}

void Keep(const RangeConstants& c) {
  std::lock_guard<std::mutex> lock(g_known_lock);
  KnownSlot(c.n) = c;
}

}  // namespace

double RangeMeanOfNormals(double n) {
  RangeConstants c = Known(WholeSize(n));
  if (c.d2 == 0) {
    c.d2 = ExactRangeMean(c.n);
    Keep(c);
  }
  return c.d2;
}

double RangeSDOfNormals(double n) {
  RangeConstants c = Known(WholeSize(n));
  if (c.d2 == 0 || c.d3 < 0) {
    if (c.d2 == 0) c.d2 = ExactRangeMean(c.n);
    if (c.d3 < 0) c.d3 = ExactRangeSD(c.n, c.d2);
    Keep(c);
  }
  return c.d3;
}

double RangeMedianOfNormals(double n) {
  RangeConstants c = Known(WholeSize(n));
  if (c.d4 == 0) {
    if (c.d2 == 0) c.d2 = ExactRangeMean(c.n);
    c.d4 = ExactRangeMedian(c.n, c.d2);
    Keep(c);
  }
  return c.d4;
}

double GetC4(double n) {
  if (n >= 2 && n <= 100) return Row(kC4, 2, Idx(n));
  // Outside the table the approximation stands wherever it stays below 1: a
  // constant of 1 or more would give no unbiasing at all.
  const double c = 1.00005 - Div(0.257014, n);
  if (n > 100 && c >= 1) return ExactC4(n);
  return c;
}

double GetC5(double n) {
  // Beyond the table the constant of the size itself: held at row 100, the
  // band of the standard deviation would stay as wide for every larger
  // subgroup.
  if (n > 100.5) return ExactC5(WholeSize(n));
  if (n > 100) n = 100;
  if (n < 2) n = 2;
  return Row(kC5, 2, Idx(n));
}

double GetD2(double n) {
  if (n > 50.5) return RangeMeanOfNormals(n);
  return Row(kD2, 1, Idx(n));
}

Variant GetD3(double n) {
  if (n >= 1 && n <= 25) return Variant(Row(kD3, 1, Idx(n)));
  // Beyond row 50 (where d2 is computed too) the cubic, which was fitted up
  // to 50, would hold its value at 50 for every larger subgroup.
  if (n > 50.5) return Variant(RangeSDOfNormals(n));
  if (n >= 26) {
    if (n > 50) n = 50;
    return Variant(0.80818 - 0.0051871 * n + 5.098E-05 * std::pow(n, 2) - 1.9E-07 * std::pow(n, 3));
  }
  return Variant();
}

Variant GetD4(double n) {
  if (n >= 1 && n <= 25) return Variant(Row(kD4, 1, Idx(n)));
  // Beyond 50 the median range itself, as d2 and d3 there: held at the
  // cubic's value at 50, a median moving range of 1,000 values would give a
  // sigma 44% too large.
  if (n > 50.5) return Variant(RangeMedianOfNormals(n));
  if (n >= 26) {
    if (n > 50) n = 50;
    return Variant(2.88606 + 0.051313 * n - 0.00049243 * std::pow(n, 2) +
                   1.88E-06 * std::pow(n, 3));
  }
  return Variant();
}

double GetD2Star(double m) {
  if (m > 10) m = 10;
  return Row(kD2Star, 2, Idx(m));
}

}  // namespace kovex
