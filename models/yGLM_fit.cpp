// Fits of the general linear model: the full fit through RegOutput, the
// sub-model fits behind the sequential and adjusted sums of squares, F, P
// and the result tables.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/host.h"
#include "foundation/matrix.h"
#include "foundation/statistics.h"
#include "foundation/yRegression.h"
#include "models/yGLM_terms.h"

namespace kovex::glm {

SubModelFits::SubModelFits(const Array<double>& M_Y, const Array<double>& X)
    : X_(X), n_(X.UBound(1)), p_(X.UBound(2)) {
  if (n_ < 1 || M_Y.UBound(1) != n_) Raise(err::kMatDimension, kMatTextDimension);
  y_ = &M_Y(1, 1);
  (void)M_Y(n_, 1);
  xtx_ = MatTransposeMultiply(X, X);
  xty_.assign(static_cast<size_t>(p_), 0.0);
  for (long j = 1; j <= p_; ++j) {
    const double* x = &X(1, j);
    double s = 0;
    for (long k = 0; k < n_; ++k)
      s = x[k] * y_[k] + s;
    xty_[static_cast<size_t>(j - 1)] = Finite(s);
  }
  center_ = Div(GetColSum(M_Y), static_cast<double>(n_));
  sst_ = GetColSS(M_Y);
  floor_ = RegPerfectFitFloor(RegSumOfSquares(M_Y));
}

double SubModelFits::SSR(const std::vector<long>& cols) const {
  // The cross products of the chosen columns are the same sums, in the same
  // order, as those of a design made of these columns alone, so the inverse
  // (and its failure) is that of a separate fit.
  const long q = static_cast<long>(cols.size());
  Array<double> A(1, q, 1, q);
  for (long b = 1; b <= q; ++b)
    for (long a = 1; a <= q; ++a)
      A(a, b) = xtx_(cols[static_cast<size_t>(a - 1)], cols[static_cast<size_t>(b - 1)]);
  const Array<double> C = MatInverse(A);
  std::vector<double> coef(static_cast<size_t>(q));
  for (long a = 1; a <= q; ++a) {
    double s = 0;
    for (long l = 1; l <= q; ++l)
      s = C(a, l) * xty_[static_cast<size_t>(cols[static_cast<size_t>(l - 1)] - 1)] + s;
    coef[static_cast<size_t>(a - 1)] = Finite(s);
  }

  // Fitted values as the fit forms them: the constant, then each column's
  // term in order; the sums of squares from the residuals and the fitted
  // values about the mean of the response.
  std::vector<const double*> x;
  for (long a = 2; a <= q; ++a)
    x.push_back(&X_(1, cols[static_cast<size_t>(a - 1)]));
  constexpr long kBlock = 1024;
  double f[kBlock];
  double sse = 0, ssr = 0;
  for (long k0 = 0; k0 < n_; k0 += kBlock) {
    const long nb = std::min(kBlock, n_ - k0);
    for (long i = 0; i < nb; ++i)
      f[i] = coef[0] + 0.0;
    for (size_t c = 0; c < x.size(); ++c) {
      const double* xc = x[c] + k0;
      const double b = coef[c + 1];
      for (long i = 0; i < nb; ++i)
        f[i] = f[i] + xc[i] * b;
    }
    for (long i = 0; i < nb; ++i) {
      Finite(f[i]);
      const double e = y_[k0 + i] - f[i];
      const double d = f[i] - center_;
      sse += e * e;
      ssr += d * d;
    }
  }
  Finite(sse);
  Finite(ssr);
  // Where the fit is not perfect (by RegOutput's rule, relative to the
  // response) it goes on to the error mean square and R-sq, which need an
  // error degree of freedom and a varying response.
  if (sse > floor_) {
    Div(sse, static_cast<double>(n_ - q));
    Div(sse, sst_);
  } else if (ssr <= floor_) {
    return 0;  // a response without variation, as RegOutput gives it
  }
  return ssr;
}

void FitAndTables(FitCall& call, Design& d, const TermList& terms, FactorColumns& factors) {
  using namespace regmain;
  const long t = terms.Count(), p = d.p;

  // Full fit.
  yRegression reg;
  Array<double> coef, se, tv, pv, main;
  reg.RegOutput(call.dy, d.X, coef, se, tv, pv, call.FittedV, call.Residual, main, true,
                call.ResidualPlot);
  if (call.ResidualPlot) return;

  Array<double> table(1, p, 1, 4);
  for (long j = 1; j <= p; ++j) {
    table(j, 1) = coef(j);
    table(j, 2) = se(j);
    table(j, 3) = tv(j);
    table(j, 4) = pv(j);
  }
  call.regtable = std::move(table);
  call.DS = main(kS);
  call.r2 = main(kRSq);
  call.R2a = main(kRSqAdj);
  Array<std::string> labels(1, p);
  for (long j = 1; j <= p; ++j)
    labels(j) = d.names[static_cast<size_t>(j - 1)];
  call.Reglabel = std::move(labels);

  const size_t rows = static_cast<size_t>(t + 2);
  AnovaColumns a{std::vector<double>(rows, 0.0), std::vector<double>(rows, 0.0),
                 std::vector<double>(rows, 0.0), std::vector<double>(rows, 0.0),
                 std::vector<double>(rows, 0.0)};
  call.ANOVAlabel = Array<std::string>(1, t + 2);

  // Sub-models: the terms 1..u (sequential) and all terms but u (reduced).
  // All are fitted from one pass over the design; a model with every column
  // is the full fit itself, and a column set met twice is fitted once.
  std::optional<SubModelFits> fits;
  std::map<std::vector<long>, double> fitted;
  auto ssr = [&](const std::vector<long>& cols) {
    if (static_cast<long>(cols.size()) == p) return main(kSSR);
    auto it = fitted.find(cols);
    if (it == fitted.end()) {
      if (!fits) fits.emplace(call.dy, d.X);
      it = fitted.emplace(cols, fits->SSR(cols)).first;
    }
    return it->second;
  };
  std::vector<double> seqSSR, adjSSR;
  std::vector<long> sequential = {1};
  for (long u = 1; u <= t; ++u) {
    std::vector<long> reduced;
    for (long c = 1; c <= p; ++c) {
      if (d.owner[static_cast<size_t>(c - 1)] == u) {
        sequential.push_back(c);
        a.DF[static_cast<size_t>(u - 1)] += 1;
      } else {
        reduced.push_back(c);
      }
    }
    if (sequential.size() > 1) seqSSR.push_back(ssr(sequential));
    if (reduced.size() > 1) adjSSR.push_back(ssr(reduced));
  }
  auto entry = [](const std::vector<double>& v, long k) {
    if (k < 1 || k > static_cast<long>(v.size())) Raise(err::kSubscript);
    return v[static_cast<size_t>(k - 1)];
  };

  // Sequential sums of squares. A term that adds nothing in exact arithmetic
  // gains the rounding of the two fits, of either sign, in some units below
  // 0 and in others above: a gain within that rounding (relative to the
  // response) is 0, and only a loss beyond it is a rank deficiency.
  const size_t err = static_cast<size_t>(t), total = static_cast<size_t>(t + 1);
  const double yy = RegSumOfSquares(call.dy);
  a.SeqSS[0] = entry(seqSSR, 1);
  for (long u = 2; u <= t; ++u) {
    double s = Finite(entry(seqSSR, u) - entry(seqSSR, u - 1));
    const double floor = RegDifferenceFloor(entry(seqSSR, u), yy, d.X.UBound(1));
    if (s < -floor) throw Message{kRankDeficiency};
    if (s <= floor) s = 0;
    a.SeqSS[static_cast<size_t>(u - 1)] = s;
  }
  a.SeqSS[err] = main(kSSE);
  a.SeqSS[total] = main(kSST);
  a.DF[err] = main(kDFE);
  a.DF[total] = main(kDFT);

  // Adjusted sums of squares; a loss within the rounding of the fits is 0.
  const double adj_floor = RegDifferenceFloor(main(kSSR), yy, d.X.UBound(1));
  for (long u = 1; u <= t; ++u) {
    double s = t >= 2 ? Finite(main(kSSR) - entry(adjSSR, u)) : main(kSSR);
    if (std::fabs(s) <= adj_floor) s = 0;
    a.AdjSS[static_cast<size_t>(u - 1)] = s;
  }
  a.AdjSS[err] = main(kSSE);
  a.AdjSS[total] = MissingValue;

  // F: the adjusted mean square over the error mean square, or the fully
  // nested tests.
  if (call.FNANOVA) {
    FullyNested(factors, call.df, call.kf, a, call.varcomp);
  } else {
    for (size_t u = 0; u < err; ++u)
      a.F[u] = a.DF[u] == 0 || a.DF[err] == 0 || a.AdjSS[err] == 0
                   ? MissingValue
                   : Div(Div(a.AdjSS[u], a.DF[u]), Div(a.AdjSS[err], a.DF[err]));
    a.F[err] = a.F[total] = MissingValue;
  }

  // P: upper tail of F with the degrees of freedom of the dividing row.
  for (size_t u = 0; u < err; ++u) {
    const double den = call.FNANOVA ? a.DF[u + 1] : a.DF[err];
    a.P[u] = a.F[u] == MissingValue || a.F[u] <= 0 || a.DF[u] < 1 || den < 1
                 ? MissingValue
                 : call.host.FDist(a.F[u], a.DF[u], den);
  }
  a.P[err] = a.P[total] = MissingValue;

  for (long u = 1; u <= t; ++u)
    call.ANOVAlabel(u) = terms.text[static_cast<size_t>(u - 1)];
  call.ANOVAlabel(t + 1) = "Error";
  call.ANOVAlabel(t + 2) = "Total";

  Array<double> anova(1, t + 2, 1, 5);
  for (long r = 1; r <= t + 2; ++r) {
    const size_t k = static_cast<size_t>(r - 1);
    anova(r, 1) = a.DF[k];
    anova(r, 2) = a.SeqSS[k];
    anova(r, 3) = a.AdjSS[k];
    anova(r, 4) = a.F[k];
    anova(r, 5) = a.P[k];
  }
  call.ANOVAtable = std::move(anova);
}

}  // namespace kovex::glm
