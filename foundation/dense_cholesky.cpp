#include "foundation/dense_cholesky.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kovex {
namespace {

constexpr long kBlock = 64;  // columns of a panel (a multiple of 4)

// Two doubles in one register on every x86-64 processor.
typedef double Pair __attribute__((vector_size(16)));

// The columns j0 .. j0 + kb - 1 of a factored in place, the columns before
// them already taken off (left-looking within the panel).
bool FactorPanel(double* a, long ld, long j0, long kb, double tiny,
                 const std::vector<double>& diag) {
  for (long j = j0; j < j0 + kb; ++j) {
    double* cj = a + j * ld;
    for (long p = j0; p < j; ++p) {
      const double* cp = a + p * ld;
      const double s = cp[j];
      for (long i = j; i < ld; ++i)
        cj[i] -= cp[i] * s;
    }
    const double d = cj[j];
    if (!(d > tiny * diag[static_cast<size_t>(j)]) || !std::isfinite(d)) return false;
    const double root = std::sqrt(d);
    cj[j] = root;
    for (long i = j + 1; i < ld; ++i)
      cj[i] /= root;
  }
  return true;
}

// The columns after a panel less the panel's part of them: A22 -= L21 L21'
// on the lower triangle, in 4 x 4 tiles. pack holds the panel's rows from
// `from` on, four rows at a time: rows 4t .. 4t + 3 (from `from`) of column p
// at pack[(t kb + p) 4 ..].
void UpdateTrailing(double* a, long ld, long from, long kb, const double* pack) {
  const long tiles = (ld - from) / 4;
  for (long tj = 0; tj < tiles; ++tj) {
    const double* pj = pack + tj * kb * 4;
    const long j0 = from + 4 * tj;
    for (long ti = tj; ti < tiles; ++ti) {
      const double* pi = pack + ti * kb * 4;
      Pair acc[4][2] = {};
      for (long p = 0; p < kb; ++p) {
        Pair lo, hi;
        __builtin_memcpy(&lo, pi + 4 * p, sizeof lo);
        __builtin_memcpy(&hi, pi + 4 * p + 2, sizeof hi);
        for (int c = 0; c < 4; ++c) {
          const double s = pj[4 * p + c];
          const Pair v = {s, s};
          acc[c][0] += lo * v;
          acc[c][1] += hi * v;
        }
      }
      const long i0 = from + 4 * ti;
      for (int c = 0; c < 4; ++c) {
        double* col = a + (j0 + c) * ld + i0;
        col[0] -= acc[c][0][0];
        col[1] -= acc[c][0][1];
        col[2] -= acc[c][1][0];
        col[3] -= acc[c][1][1];
      }
    }
  }
}

}  // namespace

bool CholeskyLowerInPlace(double* a, long m, long ld, double tiny) {
  std::vector<double> diag(static_cast<size_t>(m));
  for (long j = 0; j < m; ++j)
    diag[static_cast<size_t>(j)] = a[j * ld + j];
  std::vector<double> pack;
  for (long j0 = 0; j0 < m; j0 += kBlock) {
    const long kb = std::min(kBlock, m - j0);
    if (!FactorPanel(a, ld, j0, kb, tiny, diag)) return false;
    const long from = j0 + kb;
    if (from >= m) break;
    // kb is a multiple of 4 except in the last panel, which updates nothing.
    pack.assign(static_cast<size_t>((ld - from) * kb), 0.0);
    for (long t = 0; t < (ld - from) / 4; ++t)
      for (long p = 0; p < kb; ++p)
        for (int r = 0; r < 4; ++r)
          pack[static_cast<size_t>((t * kb + p) * 4 + r)] = a[(j0 + p) * ld + from + 4 * t + r];
    UpdateTrailing(a, ld, from, kb, pack.data());
  }
  return true;
}

void CholeskyLowerSolve(const double* l, long m, long ld, double* b) {
  for (long j = 0; j < m; ++j) {
    const double* c = l + j * ld;
    const double x = b[j] / c[j];
    b[j] = x;
    for (long i = j + 1; i < m; ++i)
      b[i] -= c[i] * x;
  }
  for (long j = m; j-- > 0;) {
    const double* c = l + j * ld;
    double s = b[j];
    for (long i = j + 1; i < m; ++i)
      s -= c[i] * b[i];
    b[j] = s / c[j];
  }
}

}  // namespace kovex
