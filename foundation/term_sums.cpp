#include "foundation/term_sums.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/matrix.h"
#include "foundation/memory.h"

namespace kovex {

namespace {

// The mean of v[0..n), corrected by the mean of the deviations from the
// first estimate.
double CentreOf(const double* v, long n) {
  double s = 0;
  for (long i = 0; i < n; ++i)
    s += v[i];
  const double m = Finite(s / static_cast<double>(n));
  double d = 0;
  for (long i = 0; i < n; ++i)
    d += v[i] - m;
  return Finite(m + d / static_cast<double>(n));
}

// A column whose part orthogonal to the columns before it is at most this
// fraction of its squared length depends on them: cross products formed in
// double carry no more than about 12 digits of such a part.
constexpr double kDependent = 0x1p-40;

// total + part with the rounding of the sum kept in low (Neumaier).
void AddCompensated(double& total, double& low, double part) {
  const double t = total + part;
  low += std::fabs(total) >= std::fabs(part) ? (total - t) + part : (part - t) + total;
  total = t;
}

[[noreturn]] void Singular() {
  Raise(err::kMatSingular, kMatTextSingular);
}

}  // namespace

TermSums::TermSums(const Array<double>& y, const Array<double>& X) {
  const long n = X.Extent(1), p = X.Extent(2);
  if (n < 1 || p < 1 || y.Extent(1) != n) Raise(err::kMatDimension, kMatTextDimension);
  q_ = p - 1;
  const double* yv = &y(y.LBound(1), y.LBound(2));
  const long r0 = X.LBound(1), c0 = X.LBound(2);
  std::vector<const double*> x(static_cast<size_t>(q_));
  std::vector<double> centre(static_cast<size_t>(q_)), scale(static_cast<size_t>(q_));
  for (long j = 0; j < q_; ++j) {
    const double* c = &X(r0, c0 + 1 + j);
    (void)X(r0 + n - 1, c0 + 1 + j);
    x[static_cast<size_t>(j)] = c;
    const double m = CentreOf(c, n);
    double ss = 0;
    for (long i = 0; i < n; ++i)
      ss += (c[i] - m) * (c[i] - m);
    if (!(Finite(ss) > 0)) Singular();
    centre[static_cast<size_t>(j)] = m;
    scale[static_cast<size_t>(j)] = 1 / std::sqrt(ss);
  }
  (void)y(y.LBound(1) + n - 1, y.LBound(2));
  const double ym = CentreOf(yv, n);

  // Cross products block by block (the partial sums of a block added to the
  // totals), from the centred and scaled columns of the block.
  const size_t qs = static_cast<size_t>(q_);
  GuardMemory(2 * qs * qs + 1, sizeof(double));
  g_.assign(qs * qs, 0.0);
  gy_.assign(qs, 0.0);
  constexpr long kBlock = 512;
  // A block of the centred, scaled columns with the centred response as its
  // last column; rows past the end of the data stay 0 and add nothing.
  Array<double> z(1, kBlock, 1, q_ + 1);
  // The blocks' sums are added with compensation, so that the totals of many
  // blocks carry the rounding of one block.
  std::vector<double> g_low(qs * qs, 0.0), gy_low(qs, 0.0);
  double yy = 0;
  for (long k0 = 0; k0 < n; k0 += kBlock) {
    const long nb = std::min(kBlock, n - k0);
    for (size_t j = 0; j < qs; ++j) {
      const double* c = x[j] + k0;
      double* zj = &z(1, static_cast<long>(j) + 1);
      for (long i = 0; i < nb; ++i)
        zj[i] = (c[i] - centre[j]) * scale[j];
      for (long i = nb; i < kBlock; ++i)
        zj[i] = 0;
    }
    double* yc = &z(1, q_ + 1);
    for (long i = 0; i < nb; ++i)
      yc[i] = yv[k0 + i] - ym;
    for (long i = nb; i < kBlock; ++i)
      yc[i] = 0;
    const Array<double> block = MatTransposeMultiply(z, z);
    yy += block(q_ + 1, q_ + 1);
    for (size_t a = 0; a < qs; ++a) {
      const long ra = static_cast<long>(a) + 1;
      AddCompensated(gy_[a], gy_low[a], block(ra, q_ + 1));
      for (size_t b = a; b < qs; ++b)
        AddCompensated(g_[a * qs + b], g_low[a * qs + b], block(ra, static_cast<long>(b) + 1));
    }
  }
  for (size_t a = 0; a < qs; ++a) {
    gy_[a] += gy_low[a];
    for (size_t b = a; b < qs; ++b)
      g_[a * qs + b] += g_low[a * qs + b];
    Finite(gy_[a]);
    for (size_t b = a + 1; b < qs; ++b)
      g_[b * qs + a] = g_[a * qs + b];
  }
  // An effect of exactly 0 comes out within a few roundings of each product
  // of its sums: relative to the length of the response's deviations.
  effect_rounding_ = 16.0 * static_cast<double>(n + p) * std::numeric_limits<double>::epsilon() *
                     std::sqrt(Finite(yy));
}

std::vector<double> TermSums::Effects(const std::vector<long>& order) const {
  // Cholesky factor of the cross products in this order, and the effects
  // L^-1 (Z'y): the coordinates of the response on the columns made
  // orthogonal one after another.
  const size_t k = order.size(), qs = static_cast<size_t>(q_);
  std::vector<double> L(k * k, 0.0), e(k, 0.0);
  for (size_t j = 0; j < k; ++j) {
    const size_t oj = static_cast<size_t>(order[j]);
    for (size_t i = j; i < k; ++i) {
      const size_t oi = static_cast<size_t>(order[i]);
      double s = g_[oi * qs + oj];
      for (size_t m = 0; m < j; ++m)
        s -= L[i * k + m] * L[j * k + m];
      if (i == j) {
        if (!(s > kDependent * g_[oj * qs + oj])) Singular();
        L[j * k + j] = std::sqrt(s);
      } else {
        L[i * k + j] = s / L[j * k + j];
      }
    }
    double s = gy_[oj];
    for (size_t m = 0; m < j; ++m)
      s -= L[j * k + m] * e[m];
    e[j] = Finite(s / L[j * k + j]);
  }
  return e;
}

std::vector<double> TermSums::Sequential(const std::vector<std::vector<long>>& groups) const {
  std::vector<long> order;
  for (const auto& g : groups)
    for (long c : g) {
      if (c < 2 || c > q_ + 1) Raise(err::kSubscript);
      order.push_back(c - 2);
    }
  const std::vector<double> e = Effects(order);
  std::vector<double> ss;
  size_t at = 0;
  for (const auto& g : groups) {
    double s = 0;
    for (size_t m = 0; m < g.size(); ++m, ++at)
      s += e[at] * e[at];
    s = Finite(s);
    ss.push_back(s <= Rounding(static_cast<double>(g.size())) ? 0.0 : s);
  }
  return ss;
}

double TermSums::Adjusted(const std::vector<long>& group) const {
  std::vector<char> in(static_cast<size_t>(q_), 0);
  for (long c : group) {
    if (c < 2 || c > q_ + 1) Raise(err::kSubscript);
    in[static_cast<size_t>(c - 2)] = 1;
  }
  std::vector<long> order;
  for (long j = 0; j < q_; ++j)
    if (!in[static_cast<size_t>(j)]) order.push_back(j);
  const size_t first = order.size();
  for (long j = 0; j < q_; ++j)
    if (in[static_cast<size_t>(j)]) order.push_back(j);
  const std::vector<double> e = Effects(order);
  double s = 0;
  for (size_t m = first; m < e.size(); ++m)
    s += e[m] * e[m];
  s = Finite(s);
  return s <= Rounding(static_cast<double>(e.size() - first)) ? 0.0 : s;
}

}  // namespace kovex
