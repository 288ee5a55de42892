/*
 * Dense linear algebra on column-major vectors for the built-in host's MInverse and LinEst. One
 * routine inverts a square matrix by Gauss-Jordan elimination with partial pivoting. The other
 * fits least squares by Householder QR and returns the coefficients, the residual sum of squares
 * and (X'X)^-1. Both work on copies of their inputs and report a singular or rank-deficient matrix
 * by returning false, not by throwing.
 */
#include "foundation/host_linalg.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kovex {

bool InvertColumnMajor(const std::vector<double>& a, long n, std::vector<double>& inv) {
  // Element (i, j) of an n x n column-major matrix is stored at j*n + i.
  auto at = [n](std::vector<double>& m, long i, long j) -> double& {
    return m[static_cast<size_t>(j * n + i)];
  };
  std::vector<double> w = a;
  inv.assign(static_cast<size_t>(n * n), 0.0);
  for (long i = 0; i < n; ++i)
    at(inv, i, i) = 1.0;
  double scale = 0;
  for (double v : a)
    scale = std::max(scale, std::fabs(v));
  // The largest absolute entry sets the relative pivot tolerance used below; an all-zero or
  // non-finite matrix fails at once.
  if (scale == 0 || !std::isfinite(scale)) return false;
  for (long c = 0; c < n; ++c) {
    long piv = c;
    for (long r = c + 1; r < n; ++r)
      if (std::fabs(at(w, r, c)) > std::fabs(at(w, piv, c))) piv = r;
    double pv = at(w, piv, c);
    // A pivot at or below 1e-15 times the largest entry counts as singular.
    if (std::fabs(pv) <= 1e-15 * scale) return false;
    if (piv != c)
      for (long j = 0; j < n; ++j) {
        std::swap(at(w, c, j), at(w, piv, j));
        // Every row operation is repeated on inv, which starts as the identity, so inv holds the
        // inverse once w has become the identity.
        std::swap(at(inv, c, j), at(inv, piv, j));
      }
    for (long j = 0; j < n; ++j) {
      at(w, c, j) /= pv;
      at(inv, c, j) /= pv;
    }
    // Column c is cleared in every other row, above and below, so no back substitution is needed.
    for (long r = 0; r < n; ++r) {
      if (r == c) continue;
      double f = at(w, r, c);
      if (f == 0) continue;
      for (long j = 0; j < n; ++j) {
        at(w, r, j) -= f * at(w, c, j);
        at(inv, r, j) -= f * at(inv, c, j);
      }
    }
  }
  return true;
}

bool LeastSquaresColumnMajor(const std::vector<double>& X, long n, long p,
                             const std::vector<double>& y, std::vector<double>& beta,
                             std::vector<double>& cov, double& sse) {
  // Householder QR of X; R kept in the upper triangle of A.
  std::vector<double> A = X, b = y;
  auto at = [n](std::vector<double>& m, long i, long j) -> double& {
    return m[static_cast<size_t>(j * n + i)];
  };
  double scale = 0;
  for (double v : X)
    scale = std::max(scale, std::fabs(v));
  if (scale == 0) return false;
  for (long k = 0; k < p; ++k) {
    double norm = 0;
    for (long i = k; i < n; ++i)
      norm += at(A, i, k) * at(A, i, k);
    norm = std::sqrt(norm);
    // A remaining column norm that is tiny relative to the largest entry of X means rank
    // deficiency.
    if (norm <= 1e-13 * scale) return false;
    // alpha takes the sign opposite to the diagonal, so v[0] = a_kk - alpha adds magnitudes and
    // avoids cancellation.
    double alpha = at(A, k, k) > 0 ? -norm : norm;
    std::vector<double> v(static_cast<size_t>(n - k));
    for (long i = k; i < n; ++i)
      v[static_cast<size_t>(i - k)] = at(A, i, k);
    v[0] -= alpha;
    double vv = 0;
    for (double e : v)
      vv += e * e;
    if (vv == 0) continue;
    // Applies the reflection I - 2vv'/v'v to columns k onward and then to b, so b ends as Q'y.
    for (long j = k; j < p; ++j) {
      double d = 0;
      for (long i = k; i < n; ++i)
        d += v[static_cast<size_t>(i - k)] * at(A, i, j);
      d = 2 * d / vv;
      for (long i = k; i < n; ++i)
        at(A, i, j) -= d * v[static_cast<size_t>(i - k)];
    }
    double d = 0;
    for (long i = k; i < n; ++i)
      d += v[static_cast<size_t>(i - k)] * b[static_cast<size_t>(i)];
    d = 2 * d / vv;
    for (long i = k; i < n; ++i)
      b[static_cast<size_t>(i)] -= d * v[static_cast<size_t>(i - k)];
  }
  // Back substitution R beta = Q'y.
  beta.assign(static_cast<size_t>(p), 0.0);
  for (long i = p - 1; i >= 0; --i) {
    double s = b[static_cast<size_t>(i)];
    for (long j = i + 1; j < p; ++j)
      s -= at(A, i, j) * beta[static_cast<size_t>(j)];
    // Each diagonal entry of R is ±norm from the accepted check above, so this division is by a
    // nonzero value.
    beta[static_cast<size_t>(i)] = s / at(A, i, i);
  }
  sse = 0;
  // The entries of Q'y below row p are the residual components, so their squares sum to the
  // residual sum of squares.
  for (long i = p; i < n; ++i)
    sse += b[static_cast<size_t>(i)] * b[static_cast<size_t>(i)];
  // (X'X)^-1 = R^-1 R^-T.
  std::vector<double> Rinv(static_cast<size_t>(p * p), 0.0);
  auto ri = [p](std::vector<double>& m, long i, long j) -> double& {
    return m[static_cast<size_t>(j * p + i)];
  };
  // R is inverted column by column by back substitution; Rinv is upper triangular as well.
  for (long j = 0; j < p; ++j) {
    ri(Rinv, j, j) = 1.0 / at(A, j, j);
    for (long i = j - 1; i >= 0; --i) {
      double s = 0;
      for (long m = i + 1; m <= j; ++m)
        s += at(A, i, m) * ri(Rinv, m, j);
      ri(Rinv, i, j) = -s / at(A, i, i);
    }
  }
  cov.assign(static_cast<size_t>(p * p), 0.0);
  for (long i = 0; i < p; ++i)
    for (long j = 0; j < p; ++j) {
      double s = 0;
      // cov = Rinv Rinv', and only m ≥ max(i, j) contributes because Rinv is zero below its
      // diagonal.
      for (long m = std::max(i, j); m < p; ++m)
        s += ri(Rinv, i, m) * ri(Rinv, j, m);
      cov[static_cast<size_t>(j * p + i)] = s;
    }
  return true;
}

}  // namespace kovex
