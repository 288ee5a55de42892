// The Cholesky factor of a small symmetric matrix held as a vector (rows j *
// p + k), in any floating type, and the solves with it.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace kovex {

// The lower Cholesky factor L of the p x p matrix A (rows j * p + k,
// k <= j), in place; false when A is not positive definite (a pivot below
// 1e-12 of its diagonal entry counts).
template <class T>
bool CholeskyFactor(std::vector<T>& A, size_t p) {
  using std::fabs, std::sqrt, std::isfinite;
  for (size_t j = 0; j < p; ++j) {
    T v = A[j * p + j];
    for (size_t k = 0; k < j; ++k)
      v -= A[j * p + k] * A[j * p + k];
    if (!(v > T(1e-12) * fabs(A[j * p + j])) || !isfinite(v)) return false;
    A[j * p + j] = sqrt(v);
    for (size_t i = j + 1; i < p; ++i) {
      T u = A[i * p + j];
      for (size_t k = 0; k < j; ++k)
        u -= A[i * p + k] * A[j * p + k];
      A[i * p + j] = u / A[j * p + j];
    }
  }
  return true;
}

// Solves L L' x = b in place with the factor of CholeskyFactor; returns
// b' A^-1 b.
template <class T>
T CholeskySubstitute(const std::vector<T>& A, std::vector<T>& b, size_t p) {
  T quad = 0;
  for (size_t j = 0; j < p; ++j) {
    for (size_t k = 0; k < j; ++k)
      b[j] -= A[j * p + k] * b[k];
    b[j] /= A[j * p + j];
    quad += b[j] * b[j];
  }
  for (size_t j = p; j-- > 0;) {
    for (size_t k = j + 1; k < p; ++k)
      b[j] -= A[k * p + j] * b[k];
    b[j] /= A[j * p + j];
  }
  return quad;
}

// Solves A x = b in place (A as for CholeskyFactor, overwritten by its
// factor); returns b' A^-1 b, or -1 when A is not positive definite.
inline double CholeskySolve(std::vector<double>& A, std::vector<double>& b, size_t p) {
  return CholeskyFactor(A, p) ? CholeskySubstitute(A, b, p) : -1;
}

}  // namespace kovex
