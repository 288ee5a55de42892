// The maximum of a location-scale life model's likelihood and its observed
// information there, in 50 digits: the log-likelihood summed in
// cpp_bin_float_50 and differenced with steps of 1E-12 of each parameter's
// size, whose error (about 1E-24 from the truncation, 1E-26 from the
// rounding) leaves some twenty digits of every entry. The standard errors of
// the reported fits are checked against it.
#pragma once

#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/expm1.hpp>
#include <boost/math/special_functions/log1p.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/constants.h"

namespace kovex::testing {

using Big = boost::multiprecision::cpp_bin_float_50;

enum class LifeFamily { ExtremeValue, Normal, Logistic };

// One row as the fits read it: lo == hi a failure; hi 1E+99 running beyond
// lo; lo 1E+99 (or 0 on a log scale) failed before hi; else failed between.
struct LifeRow {
  double lo = 0, hi = 0, weight = 1;
  std::vector<double> x;  // the row's design (stress transformed, covariates)
};

// sigma and each row's location mu from the parameters.
using LifeLayout = std::function<void(const std::vector<Big>& P, const std::vector<LifeRow>& rows,
                                      Big& sigma, std::vector<Big>& mu)>;

// The caller's parameters P and the coordinates u in which the
// log-likelihood of censored rows is concave: a = 1 / sigma and c = -mu / sigma
// for each location coefficient mu.
using LifeCoordinates = std::function<std::vector<Big>(const std::vector<Big>&)>;

struct LifeModel {
  LifeFamily family = LifeFamily::ExtremeValue;
  bool log_time = false;
  LifeLayout layout;
  LifeCoordinates to_caller, from_caller;
};

inline Big LogF(LifeFamily f, const Big& z) {
  using namespace boost::multiprecision;
  if (f == LifeFamily::ExtremeValue) return log(-boost::math::expm1(Big(-exp(z))));
  if (f == LifeFamily::Normal) return log(boost::math::erfc(-z / sqrt(Big(2))) / 2);
  return -boost::math::log1p(Big(exp(-z)));
}

inline Big LogS(LifeFamily f, const Big& z) {
  using namespace boost::multiprecision;
  if (f == LifeFamily::ExtremeValue) return -exp(z);
  if (f == LifeFamily::Normal) return log(boost::math::erfc(z / sqrt(Big(2))) / 2);
  return -boost::math::log1p(Big(exp(z)));
}

inline Big CdfF(LifeFamily f, const Big& z) {
  return exp(LogF(f, z));
}

inline Big LogDensity(LifeFamily f, const Big& z) {
  using namespace boost::multiprecision;
  if (f == LifeFamily::ExtremeValue) return z - exp(z);
  if (f == LifeFamily::Normal) return -z * z / 2 - log(sqrt(2 * boost::math::constants::pi<Big>()));
  return -z - 2 * boost::math::log1p(Big(exp(-z)));
}

inline Big LogLikelihood(const LifeModel& m, const std::vector<LifeRow>& rows,
                         const std::vector<Big>& P) {
  Big sigma;
  std::vector<Big> mu;
  m.layout(P, rows, sigma, mu);
  auto y = [&](double t) { return m.log_time ? Big(log(Big(t))) : Big(t); };
  Big sum = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const LifeRow& r = rows[i];
    if (r.weight == 0) continue;
    Big term;
    if (r.lo == r.hi) {
      term = LogDensity(m.family, (y(r.lo) - mu[i]) / sigma) - log(sigma);
    } else if (r.hi == MissingValue) {
      term = LogS(m.family, (y(r.lo) - mu[i]) / sigma);
    } else if (r.lo == MissingValue || (m.log_time && r.lo == 0)) {
      term = LogF(m.family, (y(r.hi) - mu[i]) / sigma);
    } else {
      term = log(CdfF(m.family, (y(r.hi) - mu[i]) / sigma) -
                 CdfF(m.family, (y(r.lo) - mu[i]) / sigma));
    }
    sum += r.weight * term;
  }
  return sum;
}

// The rows with equal ones merged into one of their total weight.
inline std::vector<LifeRow> Merged(const std::vector<LifeRow>& rows) {
  std::vector<LifeRow> out;
  for (const LifeRow& r : rows) {
    bool found = false;
    for (LifeRow& o : out)
      if (o.lo == r.lo && o.hi == r.hi && o.x == r.x) {
        o.weight += r.weight;
        found = true;
        break;
      }
    if (!found) out.push_back(r);
  }
  return out;
}

using BigMatrix = std::vector<std::vector<Big>>;

// The gradient of the log-likelihood at P and the information (minus its
// second derivatives), by differences.
inline void Derivatives(const LifeModel& m, const std::vector<LifeRow>& rows,
                        const std::vector<Big>& P, std::vector<Big>& grad, BigMatrix& I) {
  const size_t n = P.size();
  std::vector<Big> h(n);
  for (size_t i = 0; i < n; ++i)
    h[i] = Big(1e-12) * (P[i] == 0 ? Big(1) : Big(abs(P[i])));
  auto at = [&](size_t i, int si, size_t j, int sj) {
    std::vector<Big> Q = P;
    Q[i] += si * h[i];
    Q[j] += sj * h[j];
    return LogLikelihood(m, rows, Q);
  };
  const Big f0 = LogLikelihood(m, rows, P);
  grad.assign(n, Big(0));
  I.assign(n, std::vector<Big>(n, Big(0)));
  for (size_t i = 0; i < n; ++i) {
    std::vector<Big> Q = P;
    Q[i] += h[i];
    const Big fp = LogLikelihood(m, rows, Q);
    Q[i] = P[i] - h[i];
    const Big fm = LogLikelihood(m, rows, Q);
    grad[i] = (fp - fm) / (2 * h[i]);
    I[i][i] = -(fp - 2 * f0 + fm) / (h[i] * h[i]);
    for (size_t j = 0; j < i; ++j)
      I[i][j] = I[j][i] = -(at(i, 1, j, 1) - at(i, 1, j, -1) - at(i, -1, j, 1) + at(i, -1, j, -1)) /
                          (4 * h[i] * h[j]);
  }
}

// The inverse of A (Gauss-Jordan with partial pivoting).
inline BigMatrix Inverse(BigMatrix A) {
  const size_t n = A.size();
  for (size_t i = 0; i < n; ++i) {
    A[i].resize(2 * n, Big(0));
    A[i][n + i] = 1;
  }
  for (size_t c = 0; c < n; ++c) {
    size_t pivot = c;
    for (size_t r = c + 1; r < n; ++r)
      if (abs(A[r][c]) > abs(A[pivot][c])) pivot = r;
    std::swap(A[c], A[pivot]);
    const Big d = A[c][c];
    for (Big& v : A[c])
      v /= d;
    for (size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const Big f = A[r][c];
      for (size_t k = 0; k < 2 * n; ++k)
        A[r][k] -= f * A[c][k];
    }
  }
  BigMatrix V(n, std::vector<Big>(n));
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      V[i][j] = A[i][n + j];
  return V;
}

// Whether A is positive definite (a Cholesky factor exists).
inline bool PositiveDefinite(const BigMatrix& A) {
  const size_t n = A.size();
  BigMatrix L(n, std::vector<Big>(n, Big(0)));
  for (size_t j = 0; j < n; ++j) {
    Big v = A[j][j];
    for (size_t k = 0; k < j; ++k)
      v -= L[j][k] * L[j][k];
    if (!(v > 0)) return false;
    L[j][j] = sqrt(v);
    for (size_t i = j + 1; i < n; ++i) {
      Big u = A[i][j];
      for (size_t k = 0; k < j; ++k)
        u -= L[i][k] * L[j][k];
      L[i][j] = u / L[j][j];
    }
  }
  return true;
}

// The maximum of the log-likelihood near `point`: Newton's method on the
// coordinates u (along a ridge curved in the caller's parameters the
// observed information a little off the maximum says little of the way
// there), each step halved until the log-likelihood rises, until a full step
// moves no coordinate by 1E-15 of its standard error. There: the point in
// both coordinates, the information in u, and the covariance (the
// information's inverse) carried to the caller's parameters (the gradient is
// 0 there). `found` false where no maximum is found.
struct ExactMaximum {
  bool found = false;
  std::vector<Big> P, u;
  BigMatrix information_u, covariance;
  Big loglik = 0;
};

inline ExactMaximum MaximumNear(const LifeModel& m, const std::vector<LifeRow>& given,
                                const std::vector<double>& point) {
  const std::vector<LifeRow> rows = Merged(given);
  const size_t n = point.size();
  LifeModel natural = m;
  natural.layout = [&m](const std::vector<Big>& u, const std::vector<LifeRow>& r, Big& sigma,
                        std::vector<Big>& mu) { m.layout(m.to_caller(u), r, sigma, mu); };
  ExactMaximum out;
  std::vector<Big> u = m.from_caller(std::vector<Big>(point.begin(), point.end())), grad;
  BigMatrix I;
  for (int iteration = 0; iteration < 60; ++iteration) {
    Derivatives(natural, rows, u, grad, I);
    if (!PositiveDefinite(I)) return out;
    const BigMatrix V = Inverse(I);
    std::vector<Big> step(n, Big(0));
    bool settled = true;
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j)
        step[i] += V[i][j] * grad[j];
      settled = settled && abs(step[i]) <= Big(1e-15) * sqrt(V[i][i]);
    }
    if (settled) {
      // V in the caller's parameters: J V J', J = dP/du by differences.
      BigMatrix J(n, std::vector<Big>(n));
      for (size_t j = 0; j < n; ++j) {
        const Big h = Big(1e-20) * (u[j] == 0 ? Big(1) : Big(abs(u[j])));
        std::vector<Big> up = u, down = u;
        up[j] += h;
        down[j] -= h;
        const std::vector<Big> Pu = m.to_caller(up), Pd = m.to_caller(down);
        for (size_t i = 0; i < n; ++i)
          J[i][j] = (Pu[i] - Pd[i]) / (2 * h);
      }
      out.covariance.assign(n, std::vector<Big>(n, Big(0)));
      for (size_t i = 0; i < n; ++i)
        for (size_t l = 0; l < n; ++l)
          for (size_t k = 0; k < n; ++k)
            for (size_t q = 0; q < n; ++q)
              out.covariance[i][l] += J[i][k] * V[k][q] * J[l][q];
      out.found = true;
      out.u = u;
      out.P = m.to_caller(u);
      out.information_u = I;
      out.loglik = LogLikelihood(natural, rows, u);
      return out;
    }
    const Big f0 = LogLikelihood(natural, rows, u);
    bool moved = false;
    Big t = 1;
    for (int half = 0; half < 60 && !moved; ++half, t /= 2) {
      std::vector<Big> q = u;
      for (size_t i = 0; i < n; ++i)
        q[i] += t * step[i];
      if (LogLikelihood(natural, rows, q) >= f0) {
        u = q;
        moved = true;
      }
    }
    if (!moved) return out;
  }
  return out;
}

// The standard errors at the maximum near `point` (MaximumNear): the square
// roots of the diagonal of the information's inverse. Empty where no
// maximum is found.
inline std::vector<double> StandardErrorsAtMaximum(const LifeModel& m,
                                                   const std::vector<LifeRow>& given,
                                                   const std::vector<double>& point) {
  const ExactMaximum top = MaximumNear(m, given, point);
  if (!top.found) return {};
  std::vector<double> se(point.size());
  for (size_t i = 0; i < se.size(); ++i)
    se[i] = static_cast<double>(sqrt(top.covariance[i][i]));
  return se;
}

// The distance of `point` from the maximum in standard errors: its step's
// length in the metric of the information on the coordinates u (the largest
// share of its standard error by which it is off in any function of the
// parameters).
inline double StandardErrorsFrom(const LifeModel& m, const ExactMaximum& top,
                                 const std::vector<double>& point) {
  const std::vector<Big> u = m.from_caller(std::vector<Big>(point.begin(), point.end()));
  Big q = 0;
  for (size_t i = 0; i < u.size(); ++i)
    for (size_t j = 0; j < u.size(); ++j)
      q += (u[i] - top.u[i]) * top.information_u[i][j] * (u[j] - top.u[j]);
  return static_cast<double>(sqrt(abs(q)));
}

// Layouts. A plain model: (eta, shape) for Weibull, (mu, sigma) otherwise.
inline LifeModel PlainModel(bool weibull) {
  LifeModel m;
  m.layout = [weibull](const std::vector<Big>& P, const std::vector<LifeRow>& rows, Big& sigma,
                       std::vector<Big>& mu) {
    sigma = weibull ? Big(1 / P[1]) : P[1];
    mu.assign(rows.size(), weibull ? Big(log(P[0])) : P[0]);
  };
  m.from_caller = [weibull](const std::vector<Big>& P) {
    const Big a = weibull ? P[1] : Big(1 / P[1]);
    return std::vector<Big>{-(weibull ? Big(log(P[0])) : P[0]) * a, a};
  };
  m.to_caller = [weibull](const std::vector<Big>& u) {
    const Big mu = -u[0] / u[1];
    return weibull ? std::vector<Big>{exp(mu), u[1]} : std::vector<Big>{mu, 1 / u[1]};
  };
  return m;
}

// A regression or accelerated-life model: P(1) the shape (Weibull) or
// sigma, then one coefficient per design column of the rows.
inline LifeModel LinearModel(bool weibull) {
  LifeModel m;
  m.layout = [weibull](const std::vector<Big>& P, const std::vector<LifeRow>& rows, Big& sigma,
                       std::vector<Big>& mu) {
    sigma = weibull ? Big(1 / P[0]) : P[0];
    mu.assign(rows.size(), Big(0));
    for (size_t i = 0; i < rows.size(); ++i)
      for (size_t j = 0; j < rows[i].x.size(); ++j)
        mu[i] += P[j + 1] * rows[i].x[j];
  };
  m.from_caller = [weibull](const std::vector<Big>& P) {
    std::vector<Big> u = P;
    u[0] = weibull ? P[0] : Big(1 / P[0]);
    for (size_t j = 1; j < P.size(); ++j)
      u[j] = -P[j] * u[0];
    return u;
  };
  m.to_caller = [weibull](const std::vector<Big>& u) {
    std::vector<Big> P = u;
    P[0] = weibull ? u[0] : Big(1 / u[0]);
    for (size_t j = 1; j < u.size(); ++j)
      P[j] = -u[j] / u[0];
    return P;
  };
  return m;
}

// The family and time scale of a distribution's name.
inline LifeModel ModelNamed(const std::string& dist, bool linear) {
  const bool weibull = dist == "Weibull";
  LifeModel m = linear ? LinearModel(weibull) : PlainModel(weibull);
  m.family = weibull || dist == "Smallest Extreme Value" ? LifeFamily::ExtremeValue
             : dist == "Normal" || dist == "Lognormal"   ? LifeFamily::Normal
                                                         : LifeFamily::Logistic;
  m.log_time = weibull || dist == "Lognormal" || dist == "Loglogistic";
  return m;
}

}  // namespace kovex::testing
