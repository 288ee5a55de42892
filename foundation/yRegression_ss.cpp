// Sums of squares by refits of sub-models: GetSSSeq, GetSSAdj.
#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/matrix.h"
#include "foundation/statistics.h"
#include "foundation/yRegression.h"

namespace kovex {

namespace {

// Copies rows 1..n of column j of M_X into column c of D (both checked).
void CopyColumn(const Array<double>& M_X, long j, Array<double>& D, long c, long n) {
  if (n < 1) return;
  const double* src = &M_X(1, j);
  std::copy(src, src + n, &D(1, c));
}

// Cell SSR of the fit of M_Y on D.
double SubModelSSR(yRegression& reg, Array<double>& M_Y, Array<double>& D, bool FitIntercept) {
  Array<double> coef, se, t, pv, fit, res, main;
  reg.RegOutput(M_Y, D, coef, se, t, pv, fit, res, main, FitIntercept);
  return main(regmain::kSSR);
}

}  // namespace

Array<double> RegSubDesign(const Array<double>& M_X, const std::vector<long>& cols) {
  long n = M_X.UBound(1);
  long k = static_cast<long>(cols.size());
  Array<double> D(1, n, 1, k);
  for (long c = 1; c <= k; ++c)
    CopyColumn(M_X, cols[static_cast<size_t>(c - 1)], D, c, n);
  return D;
}

void yRegression::GetSSSeq(Array<double>& M_Y, Array<double>& M_X, bool FitIntercept,
                           Array<double>& SSSeq) {
  long p = M_X.UBound(2);
  long n = M_X.UBound(1);
  long start = FitIntercept ? 2 : 1;
  // The nested designs grow by one column at a time (the columns already in
  // place are kept when the last dimension grows).
  Array<double> D(1, n, 1, 0);
  long used = 0;
  if (FitIntercept) {
    D.ReDimPreserve(++used);
    CopyColumn(M_X, 1, D, used, n);
  }
  std::vector<double> R;
  for (long j = start; j <= p; ++j) {
    D.ReDimPreserve(++used);
    CopyColumn(M_X, j, D, used, n);
    R.push_back(SubModelSSR(*this, M_Y, D, FitIntercept));
  }
  if (R.empty()) Raise(err::kSubscript);  // no predictor
  Array<double> out(1, static_cast<long>(R.size()));
  out(1) = R[0];
  for (size_t c = 1; c < R.size(); ++c)
    out(static_cast<long>(c) + 1) = Finite(R[c] - R[c - 1]);
  SSSeq = std::move(out);
}

void yRegression::GetSSAdj(Array<double>& M_Y, Array<double>& M_X, bool FitIntercept,
                           Array<double>& SSAdj) {
  long p = M_X.UBound(2);
  long start = FitIntercept ? 2 : 1;
  if (p - start + 1 == 1) {
    // The model without the only predictor is the constant alone (or, without
    // an intercept, the empty model): its regression sum of squares is 0.
    if (M_Y.UBound(1) != M_X.UBound(1)) Raise(err::kMatDimension, kMatTextDimension);
    SSAdj = Array<double>::Of({0});
    return;
  }
  std::vector<double> R;
  for (long j = start; j <= p; ++j) {
    std::vector<long> cols;
    if (FitIntercept) cols.push_back(1);
    for (long k = start; k <= p; ++k)
      if (k != j) cols.push_back(k);
    Array<double> D = RegSubDesign(M_X, cols);
    R.push_back(SubModelSSR(*this, M_Y, D, FitIntercept));
  }
  // No predictor: nothing fitted, the result has no dimensions.
  SSAdj = R.empty() ? Array<double>() : Array<double>::From(std::move(R));
}

std::vector<double> yRegression::SubModelSSRs(Array<double>& M_Y, const Array<double>& M_X,
                                              const Array<double>& full,
                                              const std::vector<std::vector<long>>& models,
                                              std::exception_ptr& failure) {
  failure = nullptr;
  std::vector<double> out;
  if (models.empty()) return out;
  const long n = M_Y.UBound(1);
  // Every sub-model's cross-products are entries of full and of these (each
  // summed from the same products in the same order as the sub-model's own).
  const std::vector<long double> xty = MatCrossProductExtended(M_X, M_Y);
  std::vector<RegColumnFit> fits;
  std::vector<Array<double>> inverses;
  for (const std::vector<long>& cols : models) {
    RegColumnFit fit;
    fit.cols = cols;
    const long q = static_cast<long>(cols.size());
    Array<double> C;
    try {
      Array<double> xtx(1, q, 1, q);
      for (long a = 1; a <= q; ++a)
        for (long c = 1; c <= q; ++c)
          xtx(a, c) = full(cols[static_cast<size_t>(a - 1)], cols[static_cast<size_t>(c - 1)]);
      C = MatInverse(xtx);
      fit.coef.ReDim(1, q);
      for (long a = 1; a <= q; ++a) {
        long double s = 0;
        for (long c = 1; c <= q; ++c)
          s += static_cast<long double>(C(a, c)) *
               xty[static_cast<size_t>(cols[static_cast<size_t>(c - 1)] - 1)];
        fit.coef(a) = Finite(static_cast<double>(s));
      }
    } catch (const Error&) {
      failure = std::current_exception();
      break;
    }
    fits.push_back(std::move(fit));
    inverses.push_back(std::move(C));
  }
  if (fits.empty()) return out;
  const double center = Div(GetColSum(M_Y), static_cast<double>(n));
  const double* y = n >= 1 ? &M_Y(1, 1) : nullptr;
  for (RegColumnFit& fit : fits) {
    fit.y = y;
    fit.center = center;
  }
  RegSquaresTogether(M_X, n, fits);
  for (size_t k = 0; k < fits.size(); ++k) {
    const RegColumnFit& fit = fits[k];
    Array<double> se, t, pv, main;
    try {
      RegSummary(
          static_cast<long>(fit.cols.size()), n, true, inverses[k], fit.coef, Finite(fit.sse),
          Finite(fit.ssr), fit.YY(n), [&] { return Finite(fit.sst); }, se, t, pv, main);
    } catch (const Error&) {
      failure = std::current_exception();
      break;
    }
    out.push_back(main(regmain::kSSR));
  }
  return out;
}

}  // namespace kovex
