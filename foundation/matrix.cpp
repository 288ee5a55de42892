#include "foundation/matrix.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/arith.h"
#include "foundation/error.h"

namespace kovex {
namespace {

// Read access to positions (1..rows, 1..cols) of a rank-2 array. Reading the
// upper bounds fails with error 9 for an array without two dimensions; the
// first element read fails the same way when position (1, 1) lies outside
// the array (a lower bound above 1).
struct View {
  const double* base = nullptr;  // position (1, 1), when it exists
  long ld = 0;                   // distance between columns
  long rows = 0;
  long cols = 0;
  bool origin = false;

  double operator()(long i, long j) const {  // 1-based, within (rows, cols)
    return base[(j - 1) * ld + (i - 1)];
  }
  const double* col(long j) const { return base + (j - 1) * ld; }
  // Called before the first element is read.
  void Touch() const {
    if (!origin) Raise(err::kSubscript);
  }
};

View ViewOf(const Array<double>& a) {
  View v;
  v.rows = a.UBound(1);
  v.cols = a.UBound(2);
  long lb1 = a.LBound(1), lb2 = a.LBound(2);
  v.ld = a.Extent(1);
  v.origin = lb1 <= 1 && lb2 <= 1 && v.rows >= 1 && v.cols >= 1;
  if (v.origin) v.base = a.data() + (1 - lb2) * v.ld + (1 - lb1);
  return v;
}

// A dense copy of positions (1..rows, 1..cols), column-major, leading
// dimension rows.
std::vector<double> DenseCopy(const View& v) {
  std::vector<double> w(static_cast<size_t>(v.rows > 0 ? v.rows : 0) *
                        static_cast<size_t>(v.cols > 0 ? v.cols : 0));
  if (w.empty()) return w;
  v.Touch();
  for (long j = 1; j <= v.cols; ++j) {
    const double* src = v.col(j);
    std::copy(src, src + v.rows, w.begin() + (j - 1) * v.rows);
  }
  return w;
}

// No infinity and no NaN among p[0..n): x - x is 0 for a finite x and NaN
// otherwise, and a NaN survives any sum (branch-free, four lanes).
bool AllFinite(const double* p, size_t n) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    s0 += p[k] - p[k];
    s1 += p[k + 1] - p[k + 1];
    s2 += p[k + 2] - p[k + 2];
    s3 += p[k + 3] - p[k + 3];
  }
  for (; k < n; ++k)
    s0 += p[k] - p[k];
  return !std::isnan(s0 + s1 + s2 + s3);
}

// Rows per block of the fused products, and the tile of P carried in
// registers through a block.
constexpr long kBlock = 256;
constexpr long kTileI = 4;
constexpr long kTileJ = 2;

// y[k] = a x x[k] + y[k] for k < n: independent elements, four at a time so
// that the compiler can pair them in vector registers.
void ScaledAdd(double* __restrict y, const double* __restrict x, double a, long n) {
  long k = 0;
  for (; k + 4 <= n; k += 4) {
    double y0 = a * x[k] + y[k];
    double y1 = a * x[k + 1] + y[k + 1];
    double y2 = a * x[k + 2] + y[k + 2];
    double y3 = a * x[k + 3] + y[k + 3];
    y[k] = y0;
    y[k + 1] = y1;
    y[k + 2] = y2;
    y[k + 3] = y3;
  }
  for (; k < n; ++k)
    y[k] = a * x[k] + y[k];
}

// Rows k0..k0+nb-1 of v, row-major (nb x cols).
void RowMajorBlock(const View& v, long k0, long nb, double* out) {
  for (long j = 1; j <= v.cols; ++j) {
    const double* src = v.col(j) + (k0 - 1);
    for (long k = 0; k < nb; ++k)
      out[k * v.cols + (j - 1)] = src[k];
  }
}

// P(i0 + ii, j0 + jj) += sum over the block's rows, in order, of
// a(k, i0 + ii) x b(k, j0 + jj), for ii < NI, jj < NJ.
template <int NI, int NJ>
void CrossTileFixed(const double* a, long ca, const double* b, long cb, long nb, long i0, long j0,
                    double* p, long ldp) {
  double acc[NI][NJ];
  for (int jj = 0; jj < NJ; ++jj)
    for (int ii = 0; ii < NI; ++ii)
      acc[ii][jj] = p[(j0 + jj) * ldp + i0 + ii];
  for (long k = 0; k < nb; ++k) {
    const double* ak = a + k * ca + i0;
    const double* bk = b + k * cb + j0;
#pragma GCC unroll 2
    for (int jj = 0; jj < NJ; ++jj)
#pragma GCC unroll 4
      for (int ii = 0; ii < NI; ++ii)
        acc[ii][jj] = ak[ii] * bk[jj] + acc[ii][jj];
  }
  for (int jj = 0; jj < NJ; ++jj)
    for (int ii = 0; ii < NI; ++ii)
      p[(j0 + jj) * ldp + i0 + ii] = acc[ii][jj];
}

void CrossTile(const double* a, long ca, const double* b, long cb, long nb, long i0, long ni,
               long j0, long nj, double* p, long ldp) {
  using Kernel =
      void (*)(const double*, long, const double*, long, long, long, long, double*, long);
  static constexpr Kernel kernels[kTileI][kTileJ] = {{CrossTileFixed<1, 1>, CrossTileFixed<1, 2>},
                                                     {CrossTileFixed<2, 1>, CrossTileFixed<2, 2>},
                                                     {CrossTileFixed<3, 1>, CrossTileFixed<3, 2>},
                                                     {CrossTileFixed<4, 1>, CrossTileFixed<4, 2>}};
  kernels[ni - 1][nj - 1](a, ca, b, cb, nb, i0, j0, p, ldp);
}

[[noreturn]] void RaiseDimension() {
  Raise(err::kMatDimension, kMatTextDimension);
}

double DeterminantBody(const Array<double>& A) {
  View a = ViewOf(A);
  long n = a.rows;
  if (n != a.cols) Raise(err::kMatNotSquareDet, kMatTextNotSquare);
  double d = 1;
  std::vector<double> b = DenseCopy(a);
  auto B = [&](long i, long j) -> double& { return b[(j - 1) * n + (i - 1)]; };
  for (long i = 1; i <= n; ++i) {
    if (B(i, i) == 0) {
      long j = i;
      while (B(i, j) == 0 && j < n)
        ++j;
      if (B(i, j) == 0) return 0;
      for (long k = i; k <= n; ++k)
        std::swap(B(k, i), B(k, j));
      d = -d;
    }
    double p = B(i, i);
    // The running product is returned before it can overflow, whatever its sign.
    if (std::fabs(d) > 1E+99) return d;
    d = Mul(d, p);
    if (i < n) {
      bool finite = true;
      for (long j = i + 1; j <= n; ++j) {
        double g = B(i, j) / p;  // B(k,j) - B(i,j) / p x B(k,i): divide first
        finite = finite && std::isfinite(g);
        double* colj = &B(1, j);
        const double* coli = &B(1, i);
        for (long k = i + 1; k <= n; ++k)
          colj[k - 1] = colj[k - 1] - g * coli[k - 1];
        finite = finite && AllFinite(colj + i, static_cast<size_t>(n - i));
      }
      if (!finite) Raise(err::kOverflow);
    }
  }
  return d;
}

}  // namespace

Array<double> MatMultiply(const Array<double>& A, const Array<double>& B) {
  View a = ViewOf(A), b = ViewOf(B);
  long r1 = a.rows, c1 = a.cols, c2 = b.cols;
  if (c1 != b.rows) RaiseDimension();
  Array<double> P(1, r1, 1, c2);
  if (r1 < 1 || c2 < 1 || c1 < 1) return P;
  a.Touch();
  b.Touch();
  // Column by column of P: P(:, j) += A(:, k) x B(k, j) for k = 1..c1, so every
  // element keeps its own order of summation.
  double* p = P.data();
  for (long j = 1; j <= c2; ++j) {
    double* pj = p + (j - 1) * r1;
    for (long k = 1; k <= c1; ++k) {
      double bkj = b(k, j);
      ScaledAdd(pj, a.col(k), bkj, r1);
    }
  }
  if (!AllFinite(p, static_cast<size_t>(P.size()))) Raise(err::kOverflow);
  return P;
}

Array<double> MatTranspose(const Array<double>& A) {
  View a = ViewOf(A);
  Array<double> T(1, a.cols, 1, a.rows);
  if (T.size() == 0) return T;
  a.Touch();
  double* t = T.data();
  long c = a.cols;
  for (long j = 1; j <= c; ++j) {
    const double* aj = a.col(j);
    for (long i = 0; i < a.rows; ++i)
      t[i * c + (j - 1)] = aj[i];
  }
  return T;
}

double MatDeterminant(const Array<double>& A) {
  try {
    return DeterminantBody(A);
  } catch (const Error& e) {
    if (e.number() == err::kMatNotSquareDet) Raise(err::kMatNotSquareDet, kMatTextNotSquare);
    Raise(err::kMatNotDimensioned, kMatTextNotDimensioned);
  }
}

Array<double> MatInverse(const Array<double>& A) {
  View a = ViewOf(A);
  long n = a.rows;
  if (n != a.cols) Raise(err::kMatNotSquareInv, kMatTextNotSquare);
  if (MatDeterminant(A) == 0) Raise(err::kMatSingular, kMatTextSingular);
  std::vector<double> w = DenseCopy(a);
  Array<double> V(1, n, 1, n);
  double* v = V.data();
  for (long i = 0; i < n; ++i)
    v[i * n + i] = 1;
  auto W = [&](long i, long j) -> double& { return w[(j - 1) * n + (i - 1)]; };
  auto col = [n](double* m, long j) { return m + (j - 1) * n; };
  for (long i = 1; i <= n; ++i) {
    double* wi = col(w.data(), i);
    double* vi = col(v, i);
    // Pivot repair: add the first later column with a usable entry in row i.
    if (std::fabs(W(i, i)) < 1E-10) {
      for (long k = i + 1; k <= n; ++k) {
        if (std::fabs(W(i, k)) > 1E-10) {
          const double* wk = col(w.data(), k);
          const double* vk = col(v, k);
          for (long j = 0; j < n; ++j) {
            wi[j] = wk[j] + wi[j];
            vi[j] = vk[j] + vi[j];
          }
          break;
        }
      }
    }
    double r = Div(1, W(i, i));
    for (long j = 0; j < n; ++j) {
      wi[j] = r * wi[j];
      vi[j] = r * vi[j];
    }
    for (long k = 1; k <= n; ++k) {
      if (k == i) continue;
      double f = W(i, k);
      double* wk = col(w.data(), k);
      double* vk = col(v, k);
      // W(j,k) - f x W(j,i), written as (-f) x W(j,i) + W(j,k): the same number.
      ScaledAdd(wk, wi, -f, n);
      ScaledAdd(vk, vi, -f, n);
    }
    if (!AllFinite(w.data(), w.size()) || !AllFinite(v, static_cast<size_t>(V.size())))
      Raise(err::kOverflow);
  }
  return V;
}

Array<double> MatInverseBalanced(const Array<double>& A) {
  View a = ViewOf(A);
  long n = a.rows;
  if (n != a.cols || !a.origin) return MatInverse(A);
  // d(i) = 2^-e with A(i, i) = f 4^e, f in [1, 4): D A D has diagonal f.
  std::vector<int> e(static_cast<size_t>(n), 0);
  for (long i = 1; i <= n; ++i) {
    double aii = a(i, i);
    if (!(aii > 0) || !std::isfinite(aii)) continue;
    int x = 0;
    std::frexp(aii, &x);  // aii = m 2^x, m in [0.5, 1)
    e[static_cast<size_t>(i - 1)] = static_cast<int>(std::floor((x - 1) / 2.0));
  }
  auto scale = [&](Array<double>& M, int sign) {
    for (long i = 1; i <= n; ++i)
      for (long j = 1; j <= n; ++j)
        M(i, j) = std::ldexp(
            M(i, j), sign * (e[static_cast<size_t>(i - 1)] + e[static_cast<size_t>(j - 1)]));
  };
  Array<double> S(1, n, 1, n);
  for (long i = 1; i <= n; ++i)
    for (long j = 1; j <= n; ++j)
      S(i, j) = a(i, j);
  scale(S, -1);
  Array<double> V = MatInverse(S);
  scale(V, -1);
  return V;
}

Array<double> MatTransposeMultiply(const Array<double>& A, const Array<double>& B) {
  // MatTranspose(A) is c x r; the product needs r = rows of B.
  View a = ViewOf(A);
  View b = ViewOf(B);
  long r = a.rows, c = a.cols, c2 = b.cols;
  if (r != b.rows) RaiseDimension();
  Array<double> P(1, c, 1, c2);
  if (c < 1 || c2 < 1 || r < 1) return P;
  a.Touch();
  b.Touch();
  // P(i, j) = sum over k of A(k, i) x B(k, j), k = 1..r in order. Rows are
  // taken in blocks, copied row-major, and each tile of P is carried in
  // registers through the block: every element still adds its products in
  // increasing k. A'A is symmetric (products commute), so only its upper
  // triangle is summed and the lower one is its mirror.
  const bool same = &A == &B;
  std::vector<double> ablk(static_cast<size_t>(kBlock * c));
  std::vector<double> bblk(same ? 0 : static_cast<size_t>(kBlock * c2));
  double* p = P.data();
  for (long k0 = 1; k0 <= r; k0 += kBlock) {
    long nb = std::min(kBlock, r - k0 + 1);
    RowMajorBlock(a, k0, nb, ablk.data());
    const double* bb = ablk.data();
    if (!same) {
      RowMajorBlock(b, k0, nb, bblk.data());
      bb = bblk.data();
    }
    for (long j0 = 0; j0 < c2; j0 += kTileJ) {
      long nj = std::min(kTileJ, c2 - j0);
      long iend = same ? std::min(c, j0 + nj) : c;
      for (long i0 = 0; i0 < iend; i0 += kTileI) {
        long ni = std::min(kTileI, iend - i0);
        CrossTile(ablk.data(), c, bb, c2, nb, i0, ni, j0, nj, p, c);
      }
    }
  }
  if (same)
    for (long j = 0; j < c2; ++j)
      for (long i = j + 1; i < c; ++i)
        p[j * c + i] = p[i * c + j];
  if (!AllFinite(p, static_cast<size_t>(P.size()))) Raise(err::kOverflow);
  return P;
}

namespace {

// The operands of C X' Y (C p x q, X n x q, Y n x m), their sizes checked.
struct CrossOperands {
  View x, c, y;
  long p, q, n, m;

  CrossOperands(const Array<double>& C, const Array<double>& X, const Array<double>& Y)
      : x(ViewOf(X)), c(ViewOf(C)) {  // the transpose is formed first
    p = c.rows;
    q = c.cols;
    n = x.rows;
    if (q != x.cols) RaiseDimension();  // C x X' needs columns of C = columns of X
    y = ViewOf(Y);
    m = y.cols;
    if (n != y.rows) RaiseDimension();  // (p x n) x Y needs n = rows of Y
  }
  // Called before the first element is read.
  void Touch() const {
    if (q >= 1) {
      c.Touch();
      x.Touch();
    }
    if (m >= 1) y.Touch();
  }
};

}  // namespace

Array<double> MatMultiplyByTransposeThen(const Array<double>& C, const Array<double>& X,
                                         const Array<double>& Y) {
  const CrossOperands o(C, X, Y);
  const View &c = o.c, &x = o.x, &y = o.y;
  const long p = o.p, q = o.q, n = o.n, m = o.m;
  Array<double> R(1, p, 1, m);
  if (p < 1 || n < 1) return R;
  o.Touch();
  // By blocks of rows k: T(i, k) = sum over l of C(i, l) x X(k, l) (l in
  // order, the rows of the block side by side), then R(i, j) takes
  // T(i, k) x Y(k, j) for k in increasing order.
  std::vector<double> t(static_cast<size_t>(p * kBlock));
  double* r = R.data();
  bool finite = true;
  for (long k0 = 1; k0 <= n; k0 += kBlock) {
    long nb = std::min(kBlock, n - k0 + 1);
    std::fill(t.begin(), t.end(), 0.0);
    for (long i = 0; i < p; ++i) {
      double* ti = t.data() + i * kBlock;
      for (long l = 1; l <= q; ++l) {
        double cil = c(i + 1, l);
        ScaledAdd(ti, x.col(l) + (k0 - 1), cil, nb);
      }
    }
    finite = finite && AllFinite(t.data(), t.size());
    for (long j = 1; j <= m; ++j) {
      const double* yj = y.col(j) + (k0 - 1);
      double* rj = r + (j - 1) * p;
      for (long k = 0; k < nb; ++k) {
        double ykj = yj[k];
        for (long i = 0; i < p; ++i)
          rj[i] = t[i * kBlock + k] * ykj + rj[i];
      }
    }
  }
  if (!finite || !AllFinite(r, static_cast<size_t>(R.size()))) Raise(err::kOverflow);
  return R;
}

namespace {

// X'Y (q x m, entry (l, j) at (j - 1) q + l - 1) in extended precision, four
// rows at a time per column pair; x and y are touched and agree in rows.
std::vector<long double> CrossExtended(const View& x, const View& y, long q, long n, long m) {
  std::vector<long double> xty(static_cast<size_t>(q * m), 0.0L);
  for (long j = 1; j <= m; ++j) {
    const double* yj = y.col(j);
    for (long l = 1; l <= q; ++l) {
      const double* xl = x.col(l);
      long double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
      long k = 0;
      for (; k + 4 <= n; k += 4) {
        s0 += static_cast<long double>(xl[k]) * yj[k];
        s1 += static_cast<long double>(xl[k + 1]) * yj[k + 1];
        s2 += static_cast<long double>(xl[k + 2]) * yj[k + 2];
        s3 += static_cast<long double>(xl[k + 3]) * yj[k + 3];
      }
      for (; k < n; ++k)
        s0 += static_cast<long double>(xl[k]) * yj[k];
      xty[static_cast<size_t>((j - 1) * q + (l - 1))] = (s0 + s1) + (s2 + s3);
    }
  }
  return xty;
}

}  // namespace

std::vector<long double> MatCrossProductExtended(const Array<double>& X, const Array<double>& Y) {
  const View x = ViewOf(X), y = ViewOf(Y);
  if (x.rows != y.rows) RaiseDimension();
  const long q = x.cols, n = x.rows, m = y.cols;
  if (q < 1 || n < 1 || m < 1)
    return std::vector<long double>(static_cast<size_t>(std::max(q, 0L) * std::max(m, 0L)), 0.0L);
  x.Touch();
  y.Touch();
  return CrossExtended(x, y, q, n, m);
}

Array<double> MatMultiplyByCrossProduct(const Array<double>& C, const Array<double>& X,
                                        const Array<double>& Y) {
  const CrossOperands o(C, X, Y);
  const View &c = o.c, &x = o.x, &y = o.y;
  const long p = o.p, q = o.q, n = o.n, m = o.m;
  Array<double> R(1, p, 1, m);
  if (p < 1 || n < 1) return R;
  o.Touch();
  const std::vector<long double> xty = CrossExtended(x, y, q, n, m);
  double* r = R.data();
  for (long j = 1; j <= m; ++j)
    for (long i = 1; i <= p; ++i) {
      long double s = 0;
      for (long l = 1; l <= q; ++l)
        s += static_cast<long double>(c(i, l)) * xty[static_cast<size_t>((j - 1) * q + (l - 1))];
      r[(j - 1) * p + (i - 1)] = static_cast<double>(s);
    }
  if (!AllFinite(r, static_cast<size_t>(R.size()))) Raise(err::kOverflow);
  return R;
}

Array<double> MatSandwichDiagonal(const Array<double>& X, const Array<double>& C) {
  View x = ViewOf(X);
  View c = ViewOf(C);
  long n = x.rows, q = x.cols;
  if (q != c.rows) RaiseDimension();  // X x C
  if (c.cols != q) RaiseDimension();  // (X C) x X'
  Array<double> D(1, n);
  if (n < 1 || q < 1) return D;
  x.Touch();
  c.Touch();
  // D(i) = sum over k of (X C)(i, k) x X(i, k), with (X C)(i, k) the sum over
  // m of X(i, m) x C(m, k); both in increasing order.
  bool finite = true;
  // Four rows side by side (independent chains, each in the order above).
  constexpr long kRows = 4;
  std::vector<double> xr(static_cast<size_t>(kRows * q));
  long i = 1;
  for (; i + kRows - 1 <= n; i += kRows) {
    for (long k = 1; k <= q; ++k)
      for (long r = 0; r < kRows; ++r)
        xr[static_cast<size_t>((k - 1) * kRows + r)] = x(i + r, k);
    double s[kRows] = {0, 0, 0, 0};
    for (long k = 1; k <= q; ++k) {
      const double* ck = c.col(k);
      double u[kRows] = {0, 0, 0, 0};
      for (long m = 0; m < q; ++m) {
        const double cm = ck[m];
        const double* xm = &xr[static_cast<size_t>(m * kRows)];
        for (long r = 0; r < kRows; ++r)
          u[r] = xm[r] * cm + u[r];
      }
      const double* xk = &xr[static_cast<size_t>((k - 1) * kRows)];
      for (long r = 0; r < kRows; ++r) {
        finite = finite && std::isfinite(u[r]);
        s[r] = u[r] * xk[r] + s[r];
      }
    }
    for (long r = 0; r < kRows; ++r)
      D(i + r) = s[r];
  }
  std::vector<double> xi(static_cast<size_t>(q));
  for (; i <= n; ++i) {
    for (long k = 1; k <= q; ++k)
      xi[k - 1] = x(i, k);
    double s = 0;
    for (long k = 1; k <= q; ++k) {
      const double* ck = c.col(k);
      double u = 0;
      for (long m = 0; m < q; ++m)
        u = xi[m] * ck[m] + u;
      finite = finite && std::isfinite(u);
      s = u * xi[k - 1] + s;
    }
    D(i) = s;
  }
  if (!finite || !AllFinite(D.data(), static_cast<size_t>(D.size()))) Raise(err::kOverflow);
  return D;
}

}  // namespace kovex
