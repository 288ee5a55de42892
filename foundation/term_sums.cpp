#include "foundation/term_sums.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/matrix.h"

namespace kovex {

namespace {

[[noreturn]] void Singular() {
  Raise(err::kMatSingular, kMatTextSingular);
}

}  // namespace

TermSums::TermSums(const LeastSquaresFit& fit) {
  if (fit.cols < 1 || fit.AnyAliased()) Singular();
  q_ = fit.cols - 1;
  r_ = fit.r;
  qty_ = fit.qty;
  tolerance_ = fit.tolerance;
  // The response's squared deviations: what the model leaves and what its
  // columns after the constant take.
  double yy = fit.sse;
  for (size_t k = 1; k < qty_.size(); ++k)
    yy += qty_[k] * qty_[k];
  // An effect of exactly 0 comes out within the rounding of the factor it is
  // read from, relative to the length of the response's deviations and
  // whatever the number of rows: the factor's cross-products are summed in
  // chains of at most 64 products (the chains' sums without loss), and the
  // reflections of the (q + 1)-square factor add a few units in the last
  // place per column. A bound that grew with the rows (as n^2 against SST)
  // erased real terms of large data.
  effect_rounding_ = (64.0 + 8.0 * static_cast<double>(fit.cols)) *
                     std::numeric_limits<double>::epsilon() * std::sqrt(Finite(yy));
}

namespace {

LeastSquaresFit FitForSums(const Array<double>& y, const Array<double>& X) {
  const long n = X.Extent(1), p = X.Extent(2);
  if (n < 1 || p < 1 || y.Extent(1) != n) Raise(err::kMatDimension, kMatTextDimension);
  LeastSquaresOptions factor_only;
  factor_only.intercept = true;
  factor_only.residuals = factor_only.covariance = factor_only.effects = false;
  return LeastSquares(X, y, {}, factor_only);
}

}  // namespace

TermSums::TermSums(const Array<double>& y, const Array<double>& X) : TermSums(FitForSums(y, X)) {}

std::vector<double> TermSums::Effects(const std::vector<long>& order) const {
  // R's columns in this order after the constant's (which R holds on its
  // first row alone), brought back to triangular form by Householder
  // reflections applied to Q'y as well: the effects are the coordinates of
  // the response on the columns made orthogonal one after another.
  const size_t k = order.size(), r = static_cast<size_t>(q_) + 1;
  std::vector<double> M(k * r), t = qty_, e(k, 0.0);
  for (size_t j = 0; j < k; ++j)
    std::copy_n(r_.begin() + static_cast<long>((static_cast<size_t>(order[j]) + 1) * r), r,
                M.begin() + static_cast<long>(j * r));
  for (size_t c = 0; c < k; ++c) {
    const size_t at = c + 1;  // the pivot's row
    double* a = M.data() + c * r;
    // Rows past the column's last non-zero entry take no part (a column
    // that keeps its place in R has none below the pivot).
    size_t end = r;
    while (end > at + 1 && a[end - 1] == 0)
      --end;
    const double norm = at < r ? Norm(a + at, static_cast<long>(end - at)) : 0.0;
    if (!(norm > tolerance_[static_cast<size_t>(order[c]) + 1])) Singular();
    if (end > at + 1) {
      const double alpha = a[at] > 0 ? -norm : norm;
      const double v0 = a[at] - alpha, h = -alpha * v0;
      auto reflect = [&](double* col) {
        Reflect(a, v0, h, static_cast<long>(at), static_cast<long>(end), col);
      };
      for (size_t c2 = c + 1; c2 < k; ++c2)
        reflect(M.data() + c2 * r);
      reflect(t.data());
    }
    e[c] = Finite(t[at]);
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
