#include "foundation/least_squares.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/arith.h"
#include "foundation/error.h"

namespace kovex {

namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();
// A column whose unexplained part is at most this many units in the last
// place of its own values (times the square root of the number of columns,
// for the rounding of the reflections before it) is aliased.
constexpr double kAliasUlps = 64;

size_t At(long i, long j, long n) { return static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i); }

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

// Euclidean norm of n values without overflow.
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

double Mean(const double* x, long n) {
  long double s = 0;
  for (long i = 0; i < n; ++i)
    s += x[i];
  return static_cast<double>(s / static_cast<long double>(n));
}

// Applies the Householder reflection H = I - v v' / h, v = (v0, a[k+1..m-1]),
// to rows k to m-1 of col.
void Reflect(const double* a, double v0, double h, long k, long m, double* col) {
  double d = v0 * col[k];
  for (long i = k + 1; i < m; ++i)
    d += a[i] * col[i];
  d /= h;
  col[k] -= d * v0;
  for (long i = k + 1; i < m; ++i)
    col[i] -= d * a[i];
}

void CheckFinite(const double* x, long n) {
  for (long i = 0; i < n; ++i)
    if (!std::isfinite(x[i])) Raise(err::kOverflow);
}

}  // namespace

double LeastSquaresFit::EffectSquares(const std::vector<long>& group) const {
  double s = 0;
  for (long c : group)
    for (long k = 0; k < rank; ++k)
      if (order[static_cast<size_t>(k)] == c) s += effects[static_cast<size_t>(k)] * effects[static_cast<size_t>(k)];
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

  // One pass for each column's sum and range (and the check that every value
  // is finite, where a sum is not).
  const long m = p + 1;  // the design's columns and the response
  auto column = [&](long j) { return j < p ? columns[static_cast<size_t>(j)] : y; };
  std::vector<double> mean(static_cast<size_t>(m), 0.0), lo(static_cast<size_t>(m), 0.0),
      hi(static_cast<size_t>(m), 0.0);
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
    mean[static_cast<size_t>(j)] = n > 0 ? sum / static_cast<double>(n) : 0.0;
    lo[static_cast<size_t>(j)] = mn;
    hi[static_cast<size_t>(j)] = mx;
  }

  // Centring on the constant first column.
  double k0 = 0;
  bool centred = false;
  if (options.intercept && p > 0 && n > 0) {
    k0 = columns[0][0];
    centred = k0 != 0 && lo[0] == k0 && hi[0] == k0;
  }
  fit.centred = centred;
  std::vector<double> centre(static_cast<size_t>(p), 0.0);
  double cy = 0;
  if (centred) {
    for (long j = 1; j < p; ++j)
      centre[static_cast<size_t>(j)] = mean[static_cast<size_t>(j)];
    cy = mean[static_cast<size_t>(p)];
  }
  auto centreOf = [&](long j) { return j < p ? centre[static_cast<size_t>(j)] : cy; };

  // Each centred column is scaled by a power of two that brings its largest
  // magnitude near 1; the raw columns' norms are summed on a scale of their own.
  std::vector<int> scale(static_cast<size_t>(m), 0), rawScale(static_cast<size_t>(m), 0);
  std::vector<double> factor(static_cast<size_t>(m)), rawFactor(static_cast<size_t>(m));
  for (long j = 0; j < m; ++j) {
    const double c = centreOf(j), l = lo[static_cast<size_t>(j)], h = hi[static_cast<size_t>(j)];
    scale[static_cast<size_t>(j)] = ScaleExponent(std::max(std::fabs(h - c), std::fabs(c - l)));
    rawScale[static_cast<size_t>(j)] = ScaleExponent(std::max(std::fabs(h), std::fabs(l)));
    factor[static_cast<size_t>(j)] = std::ldexp(1.0, scale[static_cast<size_t>(j)]);
    rawFactor[static_cast<size_t>(j)] = std::ldexp(1.0, rawScale[static_cast<size_t>(j)]);
  }

  // The triangular factor T of the centred, scaled [X y] (T'T = [X y]'[X y]),
  // a block of rows at a time (the block stays in cache; one pass over the
  // data). First from the cross-products and their Cholesky factor, which is
  // as accurate as the decomposition wherever every column keeps more than
  // 2^-10 of its norm apart from the columns before it (the rounding of the
  // cross-products is then amplified at most 2^20 times); otherwise, and for
  // a column that may be aliased, by Householder reflections of each block
  // into the factor so far.
  constexpr long kBlock = 256;
  std::vector<double> T(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
  std::vector<double> blk(static_cast<size_t>(kBlock) * static_cast<size_t>(m));
  std::vector<double> rawSq(static_cast<size_t>(m), 0.0);
  // The raw columns' sums of squares are needed only where a column may be
  // aliased (the Householder pass).
  auto fillBlock = [&](long i0, long nb, bool raw) {
    for (long j = 0; j < m; ++j) {
      const double* x = column(j) + i0;
      const double c = centreOf(j), f = factor[static_cast<size_t>(j)],
                   rf = rawFactor[static_cast<size_t>(j)];
      double* bj = blk.data() + j * kBlock;
      for (long i = 0; i < nb; ++i)
        bj[i] = (x[i] - c) * f;
      if (!raw) continue;
      double sq = 0;
      for (long i = 0; i < nb; ++i) {
        const double r = x[i] * rf;
        sq += r * r;
      }
      rawSq[static_cast<size_t>(j)] += sq;
    }
  };
  bool cholesky = true;
  {
    std::vector<double> G(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
    for (long i0 = 0; i0 < n; i0 += kBlock) {
      const long nb = std::min(kBlock, n - i0);
      fillBlock(i0, nb, false);
      for (long j = 0; j < m; ++j)
        for (long k = 0; k <= j; ++k)
          G[At(k, j, m)] += Dot(blk.data() + k * kBlock, blk.data() + j * kBlock, nb);
    }
    constexpr double kRatio = 1.0 / (1024.0 * 1024.0);  // (2^-10)^2
    for (long k = 0; k < m && cholesky; ++k) {
      double d = G[At(k, k, m)];
      for (long i = 0; i < k; ++i)
        d -= T[At(i, k, m)] * T[At(i, k, m)];
      if (k < p) {
        cholesky = std::isfinite(d) && d > kRatio * G[At(k, k, m)];
        if (!cholesky) break;
      } else {
        d = std::max(d, 0.0);  // the response: what the fit leaves (summed again below)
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
  if (!cholesky) {
    std::fill(T.begin(), T.end(), 0.0);
    std::fill(rawSq.begin(), rawSq.end(), 0.0);
    for (long i0 = 0; i0 < n; i0 += kBlock) {
      const long nb = std::min(kBlock, n - i0);
      fillBlock(i0, nb, true);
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
    bw[static_cast<size_t>(j)] = Finite(std::ldexp(bs[static_cast<size_t>(l)], scale[static_cast<size_t>(j)] - ye));
  }

  // Fitted values and residuals on the centred data, and SSE from them.
  if (options.residuals) {
    fit.fitted.assign(static_cast<size_t>(n), 0.0);
    fit.residuals.assign(static_cast<size_t>(n), 0.0);
  }
  {
    // A block of rows at a time: the centred fitted values in cache.
    double fc[kBlock];
    double sse = 0;
    for (long i0 = 0; i0 < n; i0 += kBlock) {
      const long nb = std::min(kBlock, n - i0);
      std::fill(fc, fc + nb, 0.0);
      for (long j : kept) {
        const double* x = columns[static_cast<size_t>(j)] + i0;
        const double c = centre[static_cast<size_t>(j)], bj = bw[static_cast<size_t>(j)];
        for (long i = 0; i < nb; ++i)
          fc[i] += (x[i] - c) * bj;
      }
      const double* yb = y + i0;
      double s0 = 0;
      for (long i = 0; i < nb; ++i) {
        const double res = (yb[i] - cy) - fc[i];
        s0 += res * res;
      }
      sse += s0;
      if (options.residuals)
        for (long i = 0; i < nb; ++i) {
          fit.residuals[static_cast<size_t>(i0 + i)] = (yb[i] - cy) - fc[i];
          fit.fitted[static_cast<size_t>(i0 + i)] = cy + fc[i];
        }
    }
    fit.sse = Finite(sse);
  }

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
        double v = Finite(std::ldexp(s, scale[static_cast<size_t>(j1)] + scale[static_cast<size_t>(j2)]));
        Cw[At(j1, j2, p)] = v;
        Cw[At(j2, j1, p)] = v;
      }
    if (centred) {
      // Row and column 1 of T Cw T', T = I with row 1 (1, -d_2, ..., -d_p).
      std::vector<double> row(static_cast<size_t>(p), 0.0);  // row 1 of T Cw
      for (long j = 0; j < p; ++j) {
        double s = Cw[At(0, j, p)];
        for (long l = 1; l < p; ++l)
          s -= d[static_cast<size_t>(l)] * Cw[At(l, j, p)];
        row[static_cast<size_t>(j)] = s;
      }
      double c00 = row[0];
      for (long l = 1; l < p; ++l)
        c00 -= row[static_cast<size_t>(l)] * d[static_cast<size_t>(l)];
      for (long j = 1; j < p; ++j) {
        Cw[At(0, j, p)] = Finite(row[static_cast<size_t>(j)]);
        Cw[At(j, 0, p)] = Finite(row[static_cast<size_t>(j)]);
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
    if (centred && r > 0) fit.effects[0] = Finite(fit.effects[0] + cy / k0 * std::ldexp(diag[0], -scale[0]));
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
  return fit;
}

std::vector<double> LeastSquaresLeverages(const LeastSquaresFit& fit,
                                          const std::vector<const double*>& points, long m) {
  const long p = fit.cols, r = fit.rank;
  if (static_cast<long>(points.size()) != p || m < 0) Raise(err::kSubscript);
  std::vector<long> kept(fit.order.begin(), fit.order.begin() + r);
  for (long j : kept)
    if (points[static_cast<size_t>(j)] == nullptr) Raise(err::kSubscript);
  std::vector<double> h(static_cast<size_t>(m > 0 ? m : 0), 0.0);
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
  constexpr long kBlock = 256;
  std::vector<double> w(static_cast<size_t>(kBlock) * static_cast<size_t>(std::max(r, 1L)));
  double z[kBlock];
  for (long i0 = 0; i0 < m; i0 += kBlock) {
    const long nb = std::min(kBlock, m - i0);
    // The points in the centred, scaled coordinates: x_j = w_j + (c_j / k0) x_1.
    for (long l = 0; l < r; ++l) {
      const long j = kept[static_cast<size_t>(l)];
      const double* x = points[static_cast<size_t>(j)] + i0;
      const double f = std::ldexp(1.0, fit.exponent[static_cast<size_t>(j)]);
      const double c = fit.centre[static_cast<size_t>(j)];
      double* wl = w.data() + l * kBlock;
      for (long i = 0; i < nb; ++i) {
        if (!std::isfinite(x[i])) Raise(err::kOverflow);
        double lead = fit.centred ? points[0][i0 + i] / fit.constant : 0.0;
        const double v = j == 0 || !fit.centred ? x[i] : lead == 1 ? x[i] - c : x[i] - c * lead;
        wl[i] = v * f;
      }
    }
    for (long l = 0; l < r; ++l) {
      std::fill(z, z + nb, 0.0);
      for (long k = 0; k <= l; ++k) {
        const double a = Ri[At(k, l, r)];
        const double* wk = w.data() + k * kBlock;
        for (long i = 0; i < nb; ++i)
          z[i] += a * wk[i];
      }
      double* hb = h.data() + i0;
      for (long i = 0; i < nb; ++i)
        hb[i] += z[i] * z[i];
    }
  }
  for (double& v : h)
    v = Finite(v);
  return h;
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
