#include "foundation/least_squares.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/least_squares_internal.h"

namespace kovex {

double Norm(const double* x, long n) {
  double m = 0;
  for (long i = 0; i < n; ++i)
    m = std::max(m, std::fabs(x[i]));
  if (m == 0) return 0;
  double s = 0;
  for (long i = 0; i < n; ++i) {
    double t = x[i] / m;
    s += t * t;
  }
  return m * std::sqrt(s);
}

void Reflect(const double* a, double v0, double h, long k, long m, double* col) {
  double d = v0 * col[k];
  for (long i = k + 1; i < m; ++i)
    d += a[i] * col[i];
  d /= h;
  col[k] -= d * v0;
  for (long i = k + 1; i < m; ++i)
    col[i] -= d * a[i];
}

namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();
// A column whose unexplained part is at most this many units in the last
// place of its own values (times the square root of the number of columns,
// for the rounding of the reflections before it) is aliased.
constexpr double kAliasUlps = 64;

using least_squares_internal::At;

// The power of two 2^-e with max = m 2^e, m in [0.5, 1): max x 2^-e in [0.5, 1).
// 1 for a zero maximum.
int ScaleExponent(double maxabs) {
  if (maxabs == 0) return 0;
  int e = 0;
  std::frexp(maxabs, &e);
  return -e;
}

// The sum of x[i] y[i], i < n, in four interleaved partial sums (so the
// additions overlap), added together at the end.
[[gnu::always_inline]] inline double Dot(const double* __restrict x, const double* __restrict y,
                                         long n) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  long i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += x[i] * y[i];
    s1 += x[i + 1] * y[i + 1];
    s2 += x[i + 2] * y[i + 2];
    s3 += x[i + 3] * y[i + 3];
  }
  for (; i < n; ++i)
    s0 += x[i] * y[i];
  return (s0 + s1) + (s2 + s3);
}

double Mean(const double* x, long n) {
  long double s = 0;
  for (long i = 0; i < n; ++i)
    s += x[i];
  return static_cast<double>(s / static_cast<long double>(n));
}

void CheckFinite(const double* x, long n) {
  for (long i = 0; i < n; ++i)
    if (!std::isfinite(x[i])) Raise(err::kOverflow);
}

// Two lanes of doubles (the base instruction set's width): each lane is a
// chain of its own, and the lanes are added in a fixed order, so the result
// does not depend on how the compiler maps them.
typedef double V2 __attribute__((vector_size(16)));

inline V2 Load2(const double* p) {
  V2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store2(double* p, V2 v) {
  std::memcpy(p, &v, sizeof v);
}
inline V2 Splat(double a) {
  return V2{a, a};
}
inline double Lanes(V2 a) {
  return a[0] + a[1];
}

constexpr long kBlock = 256;  // rows of a block (a multiple of 4)

// What the factor phase leaves for the rest of the fit, per column of [X y]
// (the design's columns, then the response): what was subtracted, the power
// of two the result was scaled by, the range and mean of the raw values.
struct Factor {
  long m = 0;
  std::vector<double> T;  // m x m, upper triangle: T'T = the centred, scaled [X y]'[X y]
  std::vector<double> G;  // m x m, upper triangle: the cross-products (Cholesky only)
  std::vector<double> centre, lo, hi, mean;
  std::vector<int> scale, rawScale;
  std::vector<double> rawSq;  // sums of squares of the raw columns (Householder only)
  bool centred = false, cholesky = false;
  double k0 = 0;
  double yRest = -1;  // the response's square the columns leave (Cholesky only)
};

// Sums of a block's products of columns (nb4 rows, a multiple of 4, padded
// with zeros): g[0] = (j0, k0), g[1] = (j1, k0), g[2] = (j0, k1),
// g[3] = (j1, k1). Eight chains: two rows of four products each step.
void CrossTile(const double* bj0, const double* bj1, const double* bk0, const double* bk1, long nb4,
               double* g) {
  V2 a00 = Splat(0), a10 = a00, a01 = a00, a11 = a00, c00 = a00, c10 = a00, c01 = a00, c11 = a00;
  for (long i = 0; i < nb4; i += 4) {
    const V2 xj0 = Load2(bj0 + i), xj1 = Load2(bj1 + i), xk0 = Load2(bk0 + i), xk1 = Load2(bk1 + i);
    a00 += xj0 * xk0;
    a10 += xj1 * xk0;
    a01 += xj0 * xk1;
    a11 += xj1 * xk1;
    const V2 yj0 = Load2(bj0 + i + 2), yj1 = Load2(bj1 + i + 2), yk0 = Load2(bk0 + i + 2),
             yk1 = Load2(bk1 + i + 2);
    c00 += yj0 * yk0;
    c10 += yj1 * yk0;
    c01 += yj0 * yk1;
    c11 += yj1 * yk1;
  }
  g[0] = Lanes(a00) + Lanes(c00);
  g[1] = Lanes(a10) + Lanes(c10);
  g[2] = Lanes(a01) + Lanes(c01);
  g[3] = Lanes(a11) + Lanes(c11);
}

// hi + lo += g, the rounding of the sum kept in lo (so the blocks' sums add
// no rounding that grows with the number of rows).
inline void AddTwo(double& hi, double& lo, double g) {
  const double s = hi + g, bp = s - hi;
  lo += (hi - (s - bp)) + (g - bp);
  hi = s;
}

// One pass over the rows, a block at a time (the block stays in cache): each
// column less s[j], times 2^e[j], its range, the sum of its values less s[j],
// and the cross-products of the block's columns added to G (upper triangle).
// False where a sum is not finite.
bool CrossProducts(const std::vector<const double*>& columns, long n, const double* y,
                   const std::vector<double>& s, const std::vector<int>& e, std::vector<double>& lo,
                   std::vector<double>& hi, std::vector<double>& dsum, std::vector<double>& G) {
  const long p = static_cast<long>(columns.size()), m = p + 1;
  const size_t ms = static_cast<size_t>(m);
  auto column = [&](long j) { return j < p ? columns[static_cast<size_t>(j)] : y; };
  const long mp = m + (m & 1);  // columns of the block, padded to pairs with zeros
  std::vector<double> blk(static_cast<size_t>(mp) * kBlock, 0.0);
  std::vector<double> Ghi(ms * ms, 0.0), Glo(ms * ms, 0.0);
  lo.assign(ms, 0.0);
  hi.assign(ms, 0.0);
  dsum.assign(ms, 0.0);
  for (long j = 0; j < m && n > 0; ++j)
    lo[static_cast<size_t>(j)] = hi[static_cast<size_t>(j)] = column(j)[0];
  double g[4];
  for (long i0 = 0; i0 < n; i0 += kBlock) {
    const long nb = std::min(kBlock, n - i0), nb2 = nb & ~1L, nb4 = (nb + 3) & ~3L;
    for (long j = 0; j < m; ++j) {
      const size_t u = static_cast<size_t>(j);
      const double* x = column(j) + i0;
      double* bj = blk.data() + j * kBlock;
      const double f = std::ldexp(1.0, e[u]);
      const V2 c = Splat(s[u]), fj = Splat(f);
      V2 sum = Splat(0), mn = Splat(lo[u]), mx = Splat(hi[u]);
      for (long i = 0; i < nb2; i += 2) {
        const V2 v = Load2(x + i), d = v - c;
        Store2(bj + i, d * fj);
        sum += d;
        mn = v < mn ? v : mn;
        mx = v > mx ? v : mx;
      }
      double sm = Lanes(sum), l = std::min(mn[0], mn[1]), h = std::max(mx[0], mx[1]);
      for (long i = nb2; i < nb; ++i) {
        const double d = x[i] - s[u];
        bj[i] = d * f;
        sm += d;
        l = std::min(l, x[i]);
        h = std::max(h, x[i]);
      }
      for (long i = nb; i < nb4; ++i)
        bj[i] = 0;
      dsum[u] += sm;
      lo[u] = l;
      hi[u] = h;
    }
    for (long j = 0; j < mp; j += 2)
      for (long k = 0; k <= j; k += 2) {
        CrossTile(blk.data() + j * kBlock, blk.data() + (j + 1) * kBlock, blk.data() + k * kBlock,
                  blk.data() + (k + 1) * kBlock, nb4, g);
        for (long a = 0; a < 2; ++a)
          for (long b = 0; b < 2; ++b) {
            const long jj = j + a, kk = k + b;
            if (jj >= m || kk > jj) continue;
            const size_t at = At(kk, jj, m);
            AddTwo(Ghi[at], Glo[at], g[b * 2 + a]);
          }
      }
  }
  G.assign(ms * ms, 0.0);
  for (size_t at = 0; at < ms * ms; ++at)
    G[at] = Ghi[at] + Glo[at];
  for (long j = 0; j < m; ++j)
    if (!std::isfinite(dsum[static_cast<size_t>(j)])) return false;
  return true;
}

// The cross-products from one pass that also finds the columns' ranges and
// means: each column less a value of its own (the mean of the first block's
// rows; with the constant column in the fit this changes no result, and it
// keeps the cross-products of data far from 0 from cancelling) and scaled by
// the powers of two of the first block. False where that pass cannot stand
// for the fit: the first column proves not constant after all, a value is not
// finite, or the powers of two of the whole columns lie far from those of
// the first block (the cross-products could have left the range of doubles).
bool OnePassFactor(const std::vector<const double*>& columns, long n, const double* y,
                   bool intercept, Factor& f) {
  const long p = static_cast<long>(columns.size()), m = p + 1;
  if (n < 1) return false;
  auto column = [&](long j) { return j < p ? columns[static_cast<size_t>(j)] : y; };
  const size_t ms = static_cast<size_t>(m);
  const long n0 = std::min(kBlock, n);
  bool shift = intercept && p > 0 && columns[0][0] != 0;
  for (long i = 1; i < n0 && shift; ++i)
    shift = columns[0][i] == columns[0][0];
  std::vector<double> s(ms, 0.0);
  std::vector<int> e(ms, 0);
  for (long j = 0; j < m; ++j) {
    const double* x = column(j);
    if (shift && j > 0) {
      double sum = 0;
      for (long i = 0; i < n0; ++i)
        sum += x[i];
      s[static_cast<size_t>(j)] = sum / static_cast<double>(n0);
    }
    const double c = s[static_cast<size_t>(j)];
    double mx = 0;
    for (long i = 0; i < n0; ++i)
      mx = std::max(mx, std::fabs(x[i] - c));
    if (mx == 0) mx = std::fabs(c);
    if (!std::isfinite(mx)) return false;
    e[static_cast<size_t>(j)] = ScaleExponent(mx);
  }
  std::vector<double> dsum;
  if (!CrossProducts(columns, n, y, s, e, f.lo, f.hi, dsum, f.G)) return false;
  if (shift && (f.lo[0] != columns[0][0] || f.hi[0] != columns[0][0])) return false;
  f.m = m;
  f.centred = shift;
  f.k0 = shift ? columns[0][0] : 0.0;
  f.centre = s;
  f.mean.assign(ms, 0.0);
  f.scale.assign(ms, 0);
  f.rawScale.assign(ms, 0);
  for (size_t u = 0; u < ms; ++u) {
    const double c = s[u];
    f.mean[u] = c + dsum[u] / static_cast<double>(n);
    const double spread = std::max(std::fabs(f.hi[u] - c), std::fabs(c - f.lo[u]));
    // A column without spread keeps the first block's power.
    f.scale[u] = spread == 0 ? e[u] : ScaleExponent(spread);
    f.rawScale[u] = ScaleExponent(std::max(std::fabs(f.hi[u]), std::fabs(f.lo[u])));
    if (!std::isfinite(spread) || std::abs(f.scale[u] - e[u]) > 256) return false;
  }
  for (long j = 0; j < m; ++j)
    for (long k = 0; k <= j; ++k) {
      double& g = f.G[At(k, j, m)];
      g = std::ldexp(g, (f.scale[static_cast<size_t>(j)] - e[static_cast<size_t>(j)]) +
                            (f.scale[static_cast<size_t>(k)] - e[static_cast<size_t>(k)]));
      if (!std::isfinite(g)) return false;
    }
  return true;
}

// The columns' sums and ranges in a pass of their own (every value checked),
// the centring on the constant first column decided from them, and each
// column centred on its mean and scaled by the power of two of its spread.
void TwoPassStatistics(const std::vector<const double*>& columns, long n, const double* y,
                       bool intercept, Factor& f) {
  const long p = static_cast<long>(columns.size()), m = p + 1;
  const size_t ms = static_cast<size_t>(m);
  auto column = [&](long j) { return j < p ? columns[static_cast<size_t>(j)] : y; };
  f.m = m;
  f.mean.assign(ms, 0.0);
  f.lo.assign(ms, 0.0);
  f.hi.assign(ms, 0.0);
  for (long j = 0; j < m; ++j) {
    const double* x = column(j);
    double sum = 0, a0 = n > 0 ? x[0] : 0.0, mn = a0, mx = a0;
    for (long i = 0; i < n; ++i) {
      sum += x[i];
      mn = std::min(mn, x[i]);
      mx = std::max(mx, x[i]);
    }
    if (!std::isfinite(sum)) {
      CheckFinite(x, n);
      sum = static_cast<double>(static_cast<long double>(Mean(x, n)) * n);
    }
    f.mean[static_cast<size_t>(j)] = n > 0 ? sum / static_cast<double>(n) : 0.0;
    f.lo[static_cast<size_t>(j)] = mn;
    f.hi[static_cast<size_t>(j)] = mx;
  }
  f.k0 = 0;
  f.centred = false;
  if (intercept && p > 0 && n > 0) {
    f.k0 = columns[0][0];
    f.centred = f.k0 != 0 && f.lo[0] == f.k0 && f.hi[0] == f.k0;
  }
  if (!f.centred) f.k0 = 0;
}

// Centring on the means (where centred; the constant column and, without
// centring, every column as it is) and the powers of two of the spreads.
void CentreOnMeans(Factor& f) {
  const size_t ms = static_cast<size_t>(f.m);
  f.centre.assign(ms, 0.0);
  if (f.centred)
    for (size_t u = 1; u < ms; ++u)
      f.centre[u] = f.mean[u];
  f.scale.assign(ms, 0);
  f.rawScale.assign(ms, 0);
  for (size_t u = 0; u < ms; ++u) {
    const double c = f.centre[u], l = f.lo[u], h = f.hi[u];
    f.scale[u] = ScaleExponent(std::max(std::fabs(h - c), std::fabs(c - l)));
    f.rawScale[u] = ScaleExponent(std::max(std::fabs(h), std::fabs(l)));
  }
}

// The Cholesky factor T of G, as accurate as the decomposition wherever every
// column keeps more than 2^-10 of its norm apart from the columns before it
// (the rounding of the cross-products is then amplified at most 2^20 times).
// f.cholesky false (T partly filled) otherwise.
void Cholesky(Factor& f) {
  const long m = f.m, p = m - 1;
  f.T.assign(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
  std::vector<double>& T = f.T;
  const std::vector<double>& G = f.G;
  constexpr double kRatio = 1.0 / (1024.0 * 1024.0);  // (2^-10)^2
  f.cholesky = true;
  for (long k = 0; k < m; ++k) {
    double d = G[At(k, k, m)];
    for (long i = 0; i < k; ++i)
      d -= T[At(i, k, m)] * T[At(i, k, m)];
    if (k < p) {
      f.cholesky = std::isfinite(d) && d > kRatio * G[At(k, k, m)];
      if (!f.cholesky) return;
    } else {
      f.yRest = d;
      d = std::max(d, 0.0);  // the response: what the fit leaves
    }
    const double tkk = std::sqrt(d);
    T[At(k, k, m)] = tkk;
    for (long j = k + 1; j < m; ++j) {
      double g = G[At(k, j, m)];
      for (long i = 0; i < k; ++i)
        g -= T[At(i, k, m)] * T[At(i, j, m)];
      T[At(k, j, m)] = g / tkk;
    }
  }
}

// The factor by Householder reflections of each block of rows into the
// factor so far, and the raw columns' sums of squares (for the rank test).
void HouseholderPass(const std::vector<const double*>& columns, long n, const double* y,
                     Factor& f) {
  const long p = static_cast<long>(columns.size()), m = p + 1;
  auto column = [&](long j) { return j < p ? columns[static_cast<size_t>(j)] : y; };
  f.T.assign(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
  f.rawSq.assign(static_cast<size_t>(m), 0.0);
  std::vector<double>& T = f.T;
  std::vector<double> blk(static_cast<size_t>(kBlock) * static_cast<size_t>(m));
  for (long i0 = 0; i0 < n; i0 += kBlock) {
    const long nb = std::min(kBlock, n - i0);
    for (long j = 0; j < m; ++j) {
      const size_t u = static_cast<size_t>(j);
      const double* x = column(j) + i0;
      const double c = f.centre[u], fj = std::ldexp(1.0, f.scale[u]),
                   rf = std::ldexp(1.0, f.rawScale[u]);
      double* bj = blk.data() + j * kBlock;
      for (long i = 0; i < nb; ++i)
        bj[i] = (x[i] - c) * fj;
      double sq = 0;
      for (long i = 0; i < nb; ++i) {
        const double r = x[i] * rf;
        sq += r * r;
      }
      f.rawSq[u] += sq;
    }
    for (long k = 0; k < m; ++k) {
      const double* bk = blk.data() + k * kBlock;
      const double ss = Dot(bk, bk, nb);
      if (ss == 0) continue;
      double& tkk = T[At(k, k, m)];
      const double norm = std::sqrt(tkk * tkk + ss);
      const double alpha = tkk > 0 ? -norm : norm;
      const double v0 = tkk - alpha, h = -alpha * v0;
      for (long j = k + 1; j < m; ++j) {
        double* bj = blk.data() + j * kBlock;
        double& tkj = T[At(k, j, m)];
        const double d = (Dot(bk, bj, nb) + v0 * tkj) / h;
        tkj -= d * v0;
        for (long i = 0; i < nb; ++i)
          bj[i] -= d * bk[i];
      }
      tkk = alpha;
    }
  }
}

// The factor of the centred, scaled [X y]: from the cross-products of one
// pass where they suffice, otherwise from a pass for the statistics and one
// for the cross-products; where the cross-products lose too much (a column
// close to the columns before it), by Householder reflections on columns
// centred on their means.
Factor FactorOf(const std::vector<const double*>& columns, long n, const double* y,
                bool intercept) {
  Factor f;
  if (!OnePassFactor(columns, n, y, intercept, f)) {
    f = Factor();
    TwoPassStatistics(columns, n, y, intercept, f);
    CentreOnMeans(f);
    std::vector<double> lo, hi, dsum;
    CrossProducts(columns, n, y, f.centre, f.scale, lo, hi, dsum, f.G);
  }
  Cholesky(f);
  if (!f.cholesky) {
    CentreOnMeans(f);
    HouseholderPass(columns, n, y, f);
  }
  return f;
}

}  // namespace

double LeastSquaresFit::EffectSquares(const std::vector<long>& group) const {
  double s = 0;
  for (long c : group)
    for (long k = 0; k < rank; ++k)
      if (order[static_cast<size_t>(k)] == c)
        s += effects[static_cast<size_t>(k)] * effects[static_cast<size_t>(k)];
  return s;
}

LeastSquaresFit LeastSquares(const std::vector<const double*>& columns, long n, const double* y,
                             const LeastSquaresOptions& options) {
  const long p = static_cast<long>(columns.size());
  if (n < 0 || y == nullptr) Raise(err::kSubscript);
  for (const double* c : columns)
    if (c == nullptr) Raise(err::kSubscript);

  LeastSquaresFit fit;
  fit.rows = n;
  fit.cols = p;
  fit.aliased.assign(static_cast<size_t>(p), 0);
  fit.coef.assign(static_cast<size_t>(p), 0.0);

  const long m = p + 1;  // the design's columns and the response
  Factor fac = FactorOf(columns, n, y, options.intercept);
  const bool centred = fac.centred, cholesky = fac.cholesky;
  fit.centred = centred;
  const double k0 = fac.k0;
  std::vector<double> centre(fac.centre.begin(), fac.centre.begin() + p);
  const double cy = fac.centre[static_cast<size_t>(p)];
  std::vector<int> scale = fac.scale;
  const std::vector<int>& rawScale = fac.rawScale;
  const std::vector<double>&lo = fac.lo, &hi = fac.hi, &rawSq = fac.rawSq;
  const std::vector<double>& T = fac.T;
  std::vector<double> tol(static_cast<size_t>(p), 0.0);
  const double tolUlps = kAliasUlps * std::sqrt(static_cast<double>(std::max<long>(p, 1))) * kEps;
  for (long j = 0; j < p; ++j) {
    // The column's own rounding in the scaled unit; infinite (the column is
    // aliased) where its centred spread is below the range of doubles next to it.
    // (Without the Householder pass, the norm's bound sqrt(n) max|x|: no column
    // is near its bound there, and a fit on a subset of the columns judges
    // itself no less strictly.)
    const double raw = cholesky ? std::sqrt(static_cast<double>(n)) *
                                      std::ldexp(std::max(std::fabs(lo[static_cast<size_t>(j)]),
                                                          std::fabs(hi[static_cast<size_t>(j)])),
                                                 rawScale[static_cast<size_t>(j)])
                                : std::sqrt(rawSq[static_cast<size_t>(j)]);
    tol[static_cast<size_t>(j)] =
        tolUlps * std::ldexp(raw, scale[static_cast<size_t>(j)] - rawScale[static_cast<size_t>(j)]);
  }
  const int ye = scale[static_cast<size_t>(p)];
  scale.resize(static_cast<size_t>(p));
  // The factor's columns of the design, and of the response.
  std::vector<double> A(T.begin(), T.begin() + static_cast<long>(m * p));
  std::vector<double> b(T.begin() + static_cast<long>(m * p), T.end());
  // The norms of the centred, scaled columns and response (the reflections
  // below keep them), for the size of the terms the residuals are formed from.
  std::vector<double> colNorm(static_cast<size_t>(p));
  for (long j = 0; j < p; ++j)
    colNorm[static_cast<size_t>(j)] = Norm(A.data() + At(0, j, m), m);
  const double yNorm = Norm(b.data(), m);
  // Householder QR in the caller's column order; an aliased column is passed
  // over and gets no reflection.
  std::vector<long> kept;
  std::vector<double> diag;  // R's diagonal
  long k = 0;
  for (long j = 0; j < p; ++j) {
    double* a = A.data() + At(0, j, m);
    double norm = k < m ? Norm(a + k, m - k) : 0.0;
    if (!(norm > tol[static_cast<size_t>(j)])) {
      fit.aliased[static_cast<size_t>(j)] = 1;
      continue;
    }
    const double akk = a[k];
    const double alpha = akk > 0 ? -norm : norm;
    const double v0 = akk - alpha;
    // H = I - v v' / (-alpha v0), v = (v0, a[k+1..m-1]).
    const double h = -alpha * v0;
    auto reflect = [&](double* col) { Reflect(a, v0, h, k, m, col); };
    for (long j2 = j + 1; j2 < p; ++j2)
      reflect(A.data() + At(0, j2, m));
    reflect(b.data());
    kept.push_back(j);
    diag.push_back(alpha);
    ++k;
  }
  const long r = k;
  fit.rank = r;
  fit.order = kept;
  for (long j = 0; j < p; ++j)
    if (fit.aliased[static_cast<size_t>(j)]) fit.order.push_back(j);
  auto R = [&](long i, long l) -> double {  // R in the scaled unit, positions i <= l
    return i == l ? diag[static_cast<size_t>(l)] : A[At(i, kept[static_cast<size_t>(l)], m)];
  };

  // Coefficients of the scaled, centred problem, then of the centred one.
  std::vector<double> bs(static_cast<size_t>(r));
  for (long l = r - 1; l >= 0; --l) {
    double s = b[static_cast<size_t>(l)];
    for (long q = l + 1; q < r; ++q)
      s -= R(l, q) * bs[static_cast<size_t>(q)];
    bs[static_cast<size_t>(l)] = Div(s, R(l, l));
  }
  std::vector<double> bw(static_cast<size_t>(p), 0.0);
  for (long l = 0; l < r; ++l) {
    long j = kept[static_cast<size_t>(l)];
    bw[static_cast<size_t>(j)] =
        Finite(std::ldexp(bs[static_cast<size_t>(l)], scale[static_cast<size_t>(j)] - ye));
  }

  // SSE from the factor where the rounding of the cross-products moves it by
  // less than 2^-30 of itself: to first order SSE moves by v'dG v, v = (-b, 1)
  // on the scaled columns, and each cross-product's rounding is within
  // kGamma of the product of its columns' norms (the products of a block are
  // summed in chains of kBlock / 4, the blocks' sums without loss). Otherwise,
  // and where the residuals are asked for, SSE is summed from the residuals.
  bool sseDone = false;
  if (!options.residuals && options.sse && cholesky && fac.yRest >= 0) {
    double bound = std::sqrt(fac.G[At(p, p, m)]);
    for (long l = 0; l < r; ++l) {
      const long j = kept[static_cast<size_t>(l)];
      bound += std::fabs(bs[static_cast<size_t>(l)]) * std::sqrt(fac.G[At(j, j, m)]);
    }
    double rest = 0;
    for (long i = r; i < m; ++i)
      rest += b[static_cast<size_t>(i)] * b[static_cast<size_t>(i)];
    const double kGamma = static_cast<double>(kBlock / 4 + 8 + 2 * m) * kEps;
    if (kGamma * bound * bound <= std::ldexp(rest, -30)) {
      fit.sse = Finite(std::ldexp(rest, -2 * ye));
      sseDone = true;
    }
  }

  // Fitted values and residuals on the centred data, and SSE from them.
  const bool residuals = options.residuals && options.sse;
  if (residuals) {
    fit.fitted.resize(static_cast<size_t>(n));
    fit.residuals.resize(static_cast<size_t>(n));
  }
  if (!sseDone && options.sse) {
    // A block of rows at a time: the centred fitted values of eight rows in
    // registers through the columns (each row adds its terms in the columns'
    // order), then the block's residuals.
    std::vector<const double*> xs;
    std::vector<double> cs, bj;
    for (long j : kept) {
      xs.push_back(columns[static_cast<size_t>(j)]);
      cs.push_back(centre[static_cast<size_t>(j)]);
      bj.push_back(bw[static_cast<size_t>(j)]);
    }
    const size_t t = xs.size();
    double fc[kBlock];
    double sse = 0;
    for (long i0 = 0; i0 < n; i0 += kBlock) {
      const long nb = std::min(kBlock, n - i0);
      long i = 0;
      for (; i + 8 <= nb; i += 8) {
        V2 f0 = Splat(0), f1 = f0, f2 = f0, f3 = f0;
        for (size_t c = 0; c < t; ++c) {
          const double* x = xs[c] + i0 + i;
          const V2 cc = Splat(cs[c]), bb = Splat(bj[c]);
          f0 += (Load2(x) - cc) * bb;
          f1 += (Load2(x + 2) - cc) * bb;
          f2 += (Load2(x + 4) - cc) * bb;
          f3 += (Load2(x + 6) - cc) * bb;
        }
        Store2(fc + i, f0);
        Store2(fc + i + 2, f1);
        Store2(fc + i + 4, f2);
        Store2(fc + i + 6, f3);
      }
      for (; i < nb; ++i) {
        double acc = 0;
        for (size_t c = 0; c < t; ++c)
          acc += (xs[c][i0 + i] - cs[c]) * bj[c];
        fc[i] = acc;
      }
      const double* yb = y + i0;
      V2 s2 = Splat(0);
      const V2 c2 = Splat(cy);
      const long nb2 = nb & ~1L;
      for (i = 0; i < nb2; i += 2) {
        const V2 res = (Load2(yb + i) - c2) - Load2(fc + i);
        s2 += res * res;
      }
      double s0 = Lanes(s2);
      for (; i < nb; ++i) {
        const double res = (yb[i] - cy) - fc[i];
        s0 += res * res;
      }
      sse += s0;
      if (residuals) {
        double* re = fit.residuals.data() + i0;
        double* fi = fit.fitted.data() + i0;
        for (i = 0; i < nb; ++i) {
          re[i] = (yb[i] - cy) - fc[i];
          fi[i] = cy + fc[i];
        }
      }
    }
    fit.sse = Finite(sse);
  }

  // |y - cy| + sum |b_j| |x_j - c_j|: each residual is a sum of such terms,
  // so its rounding (and SSE's where the fit is exact) is relative to them.
  double terms = std::ldexp(yNorm, -ye);
  for (long j : kept)
    terms += std::fabs(bw[static_cast<size_t>(j)]) *
             std::ldexp(colNorm[static_cast<size_t>(j)], -scale[static_cast<size_t>(j)]);
  fit.terms = terms;

  // Back to the caller's coordinates: x_j = w_j + (c_j / k0) x_1 and y = yc + cy.
  std::vector<double> d(static_cast<size_t>(p), 0.0);
  if (centred)
    for (long j = 1; j < p; ++j)
      d[static_cast<size_t>(j)] = centre[static_cast<size_t>(j)] / k0;
  fit.coef = bw;
  if (centred) {
    double b0 = bw[0] + cy / k0;
    for (long j = 1; j < p; ++j)
      b0 -= d[static_cast<size_t>(j)] * bw[static_cast<size_t>(j)];
    fit.coef[0] = Finite(b0);
  }

  if (options.covariance) {
    // R^-1 (positions), then (W'W)^-1 = S R^-1 R^-T S.
    std::vector<double> Ri(static_cast<size_t>(r) * static_cast<size_t>(r), 0.0);
    for (long l = 0; l < r; ++l) {
      Ri[At(l, l, r)] = Div(1.0, R(l, l));
      for (long i = l - 1; i >= 0; --i) {
        double s = 0;
        for (long q = i + 1; q <= l; ++q)
          s += R(i, q) * Ri[At(q, l, r)];
        Ri[At(i, l, r)] = Div(-s, R(i, i));
      }
    }
    std::vector<double> Cw(static_cast<size_t>(p) * static_cast<size_t>(p), 0.0);
    for (long l1 = 0; l1 < r; ++l1)
      for (long l2 = l1; l2 < r; ++l2) {
        double s = 0;
        for (long q = l2; q < r; ++q)
          s += Ri[At(l1, q, r)] * Ri[At(l2, q, r)];
        long j1 = kept[static_cast<size_t>(l1)], j2 = kept[static_cast<size_t>(l2)];
        double v =
            Finite(std::ldexp(s, scale[static_cast<size_t>(j1)] + scale[static_cast<size_t>(j2)]));
        Cw[At(j1, j2, p)] = v;
        Cw[At(j2, j1, p)] = v;
      }
    if (centred && r > 0) {
      // Row and column 1 of T Cw T', T = I with row 1 t = (1, -d_2, ..., -d_p):
      // with z = R^-T S t (one triangular solve), the constant's variance is
      // |z|^2 and its covariance with column j is 2^s_j z'(R^-T e_j). Formed
      // as t' Cw t, the shift d would be taken through R^-1 twice and its
      // terms cancel far below themselves where columns are near copies.
      std::vector<double> z(static_cast<size_t>(r));
      for (long l = 0; l < r; ++l) {
        const long j = kept[static_cast<size_t>(l)];
        double s =
            std::ldexp(j == 0 ? 1.0 : -d[static_cast<size_t>(j)], scale[static_cast<size_t>(j)]);
        for (long i = 0; i < l; ++i)
          s -= R(i, l) * z[static_cast<size_t>(i)];
        z[static_cast<size_t>(l)] = Div(s, R(l, l));
      }
      double c00 = 0;
      for (long l = 0; l < r; ++l)
        c00 += z[static_cast<size_t>(l)] * z[static_cast<size_t>(l)];
      for (long l = 1; l < r; ++l) {
        double s = 0;
        for (long q = l; q < r; ++q)
          s += z[static_cast<size_t>(q)] * Ri[At(l, q, r)];
        const long j = kept[static_cast<size_t>(l)];
        const double v = Finite(std::ldexp(s, scale[static_cast<size_t>(j)]));
        Cw[At(0, j, p)] = v;
        Cw[At(j, 0, p)] = v;
      }
      Cw[0] = Finite(c00);
    }
    fit.cov = std::move(Cw);
  }

  if (options.effects) {
    // Q'y: the estimable columns' effects, then the error's, of which only
    // their norm is kept (one entry, the root of SSE; the rest 0).
    fit.effects.assign(static_cast<size_t>(n), 0.0);
    for (long i = 0; i < r && i < n; ++i)
      fit.effects[static_cast<size_t>(i)] = std::ldexp(b[static_cast<size_t>(i)], -ye);
    if (r < n) fit.effects[static_cast<size_t>(r)] = std::sqrt(fit.sse);
    // Q'y = Q'(y - cy) + (cy / k0) Q'x_1, where Q'x_1 is R's first column,
    // alone on the first position.
    if (centred && r > 0)
      fit.effects[0] = Finite(fit.effects[0] + cy / k0 * std::ldexp(diag[0], -scale[0]));
  }

  fit.r.assign(static_cast<size_t>(r) * static_cast<size_t>(r), 0.0);
  for (long l = 0; l < r; ++l)
    for (long i = 0; i <= l; ++i)
      fit.r[At(i, l, r)] = R(i, l);
  fit.qty.resize(static_cast<size_t>(r));
  for (long l = 0; l < r; ++l)
    fit.qty[static_cast<size_t>(l)] = std::ldexp(b[static_cast<size_t>(l)], -ye);
  fit.centre = std::move(centre);
  fit.exponent = std::move(scale);
  fit.tolerance = std::move(tol);
  fit.constant = centred ? k0 : 0.0;
  fit.ycentre = cy;
  fit.mean.assign(fac.mean.begin(), fac.mean.begin() + p);
  fit.ymean = fac.mean[static_cast<size_t>(p)];
  return fit;
}

std::vector<double> LeastSquaresLeverages(const LeastSquaresFit& fit,
                                          const std::vector<const double*>& points, long m) {
  std::vector<double> h(static_cast<size_t>(m > 0 ? m : 0), 0.0);
  LeastSquaresLeverages(fit, points, m, h.data());
  return h;
}

void LeastSquaresLeverages(const LeastSquaresFit& fit, const std::vector<const double*>& points,
                           long m, double* h) {
  const long p = fit.cols, r = fit.rank;
  if (static_cast<long>(points.size()) != p || m < 0) Raise(err::kSubscript);
  std::vector<long> kept(fit.order.begin(), fit.order.begin() + r);
  for (long j : kept)
    if (points[static_cast<size_t>(j)] == nullptr) Raise(err::kSubscript);
  // R^-1 once; then, a block of points at a time, z = R^-T S w and h = |z|^2,
  // each entry of z summed over the block's points side by side.
  std::vector<double> Ri(static_cast<size_t>(r) * static_cast<size_t>(r), 0.0);
  for (long l = 0; l < r; ++l) {
    Ri[At(l, l, r)] = Div(1.0, fit.r[At(l, l, r)]);
    for (long i = l - 1; i >= 0; --i) {
      double s = 0;
      for (long q = i + 1; q <= l; ++q)
        s += fit.r[At(i, q, r)] * Ri[At(q, l, r)];
      Ri[At(i, l, r)] = Div(-s, fit.r[At(i, i, r)]);
    }
  }
  std::vector<double> w(static_cast<size_t>(kBlock) * static_cast<size_t>(std::max(r, 1L)));
  double lead[kBlock];
  for (long i0 = 0; i0 < m; i0 += kBlock) {
    const long nb = std::min(kBlock, m - i0);
    // The points in the centred, scaled coordinates: x_j = w_j + (c_j / k0) x_1.
    if (fit.centred)
      for (long i = 0; i < nb; ++i)
        lead[i] = points[0][i0 + i] / fit.constant;
    for (long l = 0; l < r; ++l) {
      const long j = kept[static_cast<size_t>(l)];
      const double* x = points[static_cast<size_t>(j)] + i0;
      const double f = std::ldexp(1.0, fit.exponent[static_cast<size_t>(j)]);
      const double c = fit.centre[static_cast<size_t>(j)];
      double* wl = w.data() + l * kBlock;
      // (A value that is not finite leaves its point's h not finite: 6 below.)
      if (j == 0 || !fit.centred) {
        for (long i = 0; i < nb; ++i)
          wl[i] = x[i] * f;
      } else {
        for (long i = 0; i < nb; ++i) {
          const double v = lead[i] == 1 ? x[i] - c : x[i] - c * lead[i];
          wl[i] = v * f;
        }
      }
    }
    // z = R^-T w and h = |z|^2 for eight points at a time, z in registers
    // (each entry summed in the order of R's rows).
    double* hb = h + i0;
    long i = 0;
    for (; i + 8 <= nb; i += 8) {
      V2 h0 = Splat(0), h1 = h0, h2 = h0, h3 = h0;
      for (long l = 0; l < r; ++l) {
        V2 z0 = Splat(0), z1 = z0, z2 = z0, z3 = z0;
        for (long k = 0; k <= l; ++k) {
          const V2 a = Splat(Ri[At(k, l, r)]);
          const double* wk = w.data() + k * kBlock + i;
          z0 += a * Load2(wk);
          z1 += a * Load2(wk + 2);
          z2 += a * Load2(wk + 4);
          z3 += a * Load2(wk + 6);
        }
        h0 += z0 * z0;
        h1 += z1 * z1;
        h2 += z2 * z2;
        h3 += z3 * z3;
      }
      Store2(hb + i, h0);
      Store2(hb + i + 2, h1);
      Store2(hb + i + 4, h2);
      Store2(hb + i + 6, h3);
    }
    for (; i < nb; ++i) {
      double hs = 0;
      for (long l = 0; l < r; ++l) {
        double z = 0;
        for (long k = 0; k <= l; ++k)
          z += Ri[At(k, l, r)] * w[static_cast<size_t>(k * kBlock + i)];
        hs += z * z;
      }
      hb[i] = hs;
    }
  }
  for (long i = 0; i < m; ++i)
    h[i] = Finite(h[i]);
}

LeastSquaresSubsetSquares LeastSquaresSubset(const LeastSquaresFit& fit,
                                             const std::vector<long>& subset) {
  const long r = fit.rank, q = static_cast<long>(subset.size());
  if (fit.centred && (subset.empty() || subset[0] != 0)) Raise(err::kInvalidArgument);
  LeastSquaresSubsetSquares out;
  // Position of each column in R.
  std::vector<long> pos(static_cast<size_t>(fit.cols), -1);
  for (long l = 0; l < r; ++l)
    pos[static_cast<size_t>(fit.order[static_cast<size_t>(l)])] = l;
  std::vector<double> M(static_cast<size_t>(r) * static_cast<size_t>(q), 0.0);
  for (long c = 0; c < q; ++c) {
    const long j = subset[static_cast<size_t>(c)];
    if (j < 0 || j >= fit.cols) Raise(err::kSubscript);
    const long l = pos[static_cast<size_t>(j)];
    if (l < 0) {
      out.deficient = true;
      return out;
    }
    for (long i = 0; i <= l; ++i)
      M[At(i, c, r)] = fit.r[At(i, l, r)];
  }
  std::vector<double> t = fit.qty;
  // Householder QR of the subset's columns of R, applied to Q'(y - ycentre).
  for (long c = 0; c < q; ++c) {
    double* a = M.data() + At(0, c, r);
    double norm = c < r ? Norm(a + c, r - c) : 0.0;
    if (!(norm > fit.tolerance[static_cast<size_t>(subset[static_cast<size_t>(c)])])) {
      out.deficient = true;
      return out;
    }
    const double alpha = a[c] > 0 ? -norm : norm;
    const double v0 = a[c] - alpha, h = -alpha * v0;
    auto reflect = [&](double* col) { Reflect(a, v0, h, c, r, col); };
    for (long c2 = c + 1; c2 < q; ++c2)
      reflect(M.data() + At(0, c2, r));
    reflect(t.data());
  }
  double ssr = 0, extra = 0;
  for (long k = fit.centred ? 1 : 0; k < q; ++k)
    ssr += t[static_cast<size_t>(k)] * t[static_cast<size_t>(k)];
  for (long k = q; k < r; ++k)
    extra += t[static_cast<size_t>(k)] * t[static_cast<size_t>(k)];
  out.ssr = Finite(ssr);
  out.sse = Finite(fit.sse + extra);
  return out;
}

LeastSquaresFit LeastSquares(const Array<double>& X, const Array<double>& y,
                             const std::vector<long>& cols, const LeastSquaresOptions& options) {
  if (X.Rank() != 2 || !y.IsDimmed()) Raise(err::kSubscript);
  const long n = X.Extent(1);
  if (y.Extent(1) < n) Raise(err::kSubscript);
  std::vector<const double*> columns;
  const long lb2 = X.LBound(2);
  if (cols.empty()) {
    for (long j = 0; j < X.Extent(2); ++j)
      columns.push_back(X.data() + At(0, j, n));
  } else {
    for (long c : cols) {
      if (c < lb2 || c > X.UBound(2)) Raise(err::kSubscript);
      columns.push_back(X.data() + At(0, c - lb2, n));
    }
  }
  return LeastSquares(columns, n, y.data(), options);
}

}  // namespace kovex
