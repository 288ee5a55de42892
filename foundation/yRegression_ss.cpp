// Sums of squares by refits of sub-models: GetSSSeq, GetSSAdj.
#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/arith.h"
#include "foundation/error.h"
#include "foundation/matrix.h"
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

}  // namespace kovex
