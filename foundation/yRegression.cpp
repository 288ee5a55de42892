#include "foundation/yRegression.h"

#include <cmath>
#include <utility>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/matrix.h"
#include "foundation/statistics.h"
#include "foundation/text.h"

namespace kovex {

Array<double> RegFittedValues(const Array<double>& M_X, const Array<double>& coef,
                              bool FitIntercept, long n) {
  Array<double> fit(1, n);
  long q = coef.UBound(1);
  if (n < 1 || q < 1) return fit;
  // Every position read must exist: rows 1..n of columns 1..q (column 1 not
  // read with an intercept) and coef(1..q).
  long first = FitIntercept ? 2 : 1;
  if (coef.LBound(1) > 1) Raise(err::kSubscript);
  if (q >= first &&
      (M_X.LBound(1) > 1 || M_X.UBound(1) < n || M_X.LBound(2) > first || M_X.UBound(2) < q))
    Raise(err::kSubscript);
  double* f = fit.data();
  if (FitIntercept) {
    double c1 = coef(1);
    for (long i = 0; i < n; ++i)
      f[i] = c1 + f[i];
  }
  // Column by column: each fitted value still adds its terms in the order of j.
  for (long j = first; j <= q; ++j) {
    double cj = coef(j);
    const double* xj = &M_X(1, j);
    for (long i = 0; i < n; ++i)
      f[i] = f[i] + xj[i] * cj;
  }
  // An overflow anywhere leaves an infinity or a NaN in its sum.
  for (long i = 0; i < n; ++i)
    if (!std::isfinite(f[i])) Raise(err::kOverflow);
  return fit;
}

Array<double> RegResiduals(const Array<double>& M_Y, const Array<double>& fitted) {
  long n = fitted.UBound(1);
  Array<double> res(1, n);
  for (long i = 1; i <= n; ++i)
    res(i) = RoundHalfEven(Finite(M_Y(i, 1) - fitted(i)), 7);
  return res;
}

void yRegression::RegOutput(Array<double>& M_Y, Array<double>& M_X, Array<double>& coef,
                            Array<double>& SECoef, Array<double>& tStat, Array<double>& PV,
                            Array<double>& FittedV, Array<double>& Residual, Array<double>& RegMain,
                            bool FitIntercept) {
  bool calculate = false;
  RegOutput(M_Y, M_X, coef, SECoef, tStat, PV, FittedV, Residual, RegMain, FitIntercept, calculate);
}

void yRegression::RegOutput(Array<double>& M_Y, Array<double>& M_X, Array<double>& coef,
                            Array<double>& SECoef, Array<double>& tStat, Array<double>& PV,
                            Array<double>& FittedV, Array<double>& Residual, Array<double>& RegMain,
                            bool FitIntercept, bool& CalculateResidual) {
  using namespace regmain;
  // Normal equations: C = (X'X)^-1 and b = (C X') Y, each formed without the
  // transpose or the p x n product (same sums in the same order).
  Array<double> C = MatInverse(MatTransposeMultiply(M_X, M_X));
  Array<double> b = MatMultiplyByTransposeThen(C, M_X, M_Y);  // 5009 for unequal row counts

  long p = M_X.UBound(2);
  long rows = M_X.UBound(1);
  long n = M_Y.UBound(1);
  Array<double> lcoef(1, p), lse(1, p), lt(1, p), lpv(1, p);
  Array<double> lfit(1, rows), lres(1, rows), lmain(1, 13);

  double dfr, dfe, dft;
  if (FitIntercept) {
    dfr = static_cast<double>(p - 1);
    dfe = static_cast<double>(n - (p - 1) - 1);
    dft = static_cast<double>(n - 1);
  } else {
    dfr = static_cast<double>(p);
    dfe = static_cast<double>(n - p);
    dft = static_cast<double>(n);
  }
  for (long i = 1; i <= p; ++i)
    lcoef(i) = b(i, 1);

  // Sums of squares from the residuals and fitted values themselves: the
  // difference y'y - b'X'y cancels catastrophically when the response is far
  // from 0 relative to its scatter.
  Array<double> fit = RegFittedValues(M_X, lcoef, FitIntercept, n);
  double center = FitIntercept ? Div(GetColSum(M_Y), static_cast<double>(n)) : 0.0;
  double sse = 0, ssr = 0;
  {
    const double* f = fit.data();
    for (long i = 1; i <= n; ++i) {
      double e = M_Y(i, 1) - f[i - 1];
      double d = f[i - 1] - center;
      sse += e * e;
      ssr += d * d;
    }
    Finite(sse);
    Finite(ssr);
  }

  double sst, msr, mse, F, P, S, rsq, rsqadj;
  if (sse < 1E-8) {  // perfect fit
    msr = Div(ssr, dfr);
    sst = ssr;
    sse = 0;
    mse = F = P = S = rsq = rsqadj = MissingValue;
    lse.Fill(MissingValue);
    lt.Fill(MissingValue);
    lpv.Fill(MissingValue);
  } else {
    sst = Add(sse, ssr);
    msr = Div(ssr, dfr);
    mse = Div(sse, dfe);
    F = Div(msr, mse);
    if (F <= 0 || dfr < 1 || dfr > 1E+10 || dfe < 1 || dfe > 1E+10)
      P = MissingValue;
    else
      P = ExcelApp->FDist(F, dfr, dfe);
    S = Sqrt(mse);
    if (FitIntercept) {
      double sstc = GetColSS(M_Y);
      rsq = 1 - Div(sse, sstc);
      rsqadj = 1 - Div(Div(sse, dfe), Div(sstc, dft));
    } else {
      rsq = rsqadj = MissingValue;
    }
    for (long i = 1; i <= p; ++i) {
      double cii = C(i, i);
      lse(i) = cii <= 0 ? MissingValue : Sqrt(Mul(mse, cii));
    }
    for (long i = 1; i <= p; ++i) {
      if (lse(i) == MissingValue) {
        lt(i) = lpv(i) = MissingValue;
        continue;
      }
      lt(i) = Div(lcoef(i), lse(i));
      lpv(i) = dfe <= 0 ? MissingValue : ExcelApp->TDist(std::fabs(lt(i)), dfe, 2);
    }
  }

  if (CalculateResidual) {
    lres = RegResiduals(M_Y, fit);
    lfit = std::move(fit);
  }

  auto clamp = [](double v) {
    if (v == MissingValue) return v;
    return v < 0 ? 0.0 : (v > 1 ? 1.0 : v);
  };
  const double cells[13] = {dfr, dfe, dft, ssr, sse,        sst,          msr,
                            mse, F,   P,   S,   clamp(rsq), clamp(rsqadj)};
  for (long k = kDFR; k <= kRSqAdj; ++k)
    lmain(k) = cells[k - 1];

  coef = std::move(lcoef);
  SECoef = std::move(lse);
  tStat = std::move(lt);
  PV = std::move(lpv);
  FittedV = std::move(lfit);
  Residual = std::move(lres);
  RegMain = std::move(lmain);
}

}  // namespace kovex
