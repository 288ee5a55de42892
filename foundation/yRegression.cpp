#include "foundation/yRegression.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/design_layout.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/least_squares.h"
#include "foundation/matrix.h"
#include "foundation/naming_cause.h"
#include "foundation/statistics.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// The terms of the fitted values for coefficients coef (1 to q) on rows of
// M_X: every position read is checked once here, rows 1..n of the columns
// read (column 1 not read with an intercept) and coef(1..q).
class FitTerms {
 public:
  // The design is M_X itself, or the columns cols of M_X when cols is not
  // empty (coef(j) goes with column cols[j - 1]).
  FitTerms(const Array<double>& M_X, const Array<double>& coef, bool FitIntercept, long n,
           const std::vector<long>& cols = {}) {
    long q = coef.UBound(1);
    if (n < 1 || q < 1) return;
    if (coef.LBound(1) > 1) Raise(err::kSubscript);
    long first = FitIntercept ? 2 : 1;
    auto column = [&](long j) { return cols.empty() ? j : cols[static_cast<size_t>(j - 1)]; };
    if (q >= first) {
      if (M_X.LBound(1) > 1 || M_X.UBound(1) < n) Raise(err::kSubscript);
      for (long j = first; j <= q; ++j)
        if (column(j) < M_X.LBound(2) || column(j) > M_X.UBound(2)) Raise(err::kSubscript);
    }
    if (FitIntercept) constant_ = coef(1);
    has_constant_ = FitIntercept;
    for (long j = first; j <= q; ++j) {
      cols_.push_back(&M_X(1, column(j)));
      coefs_.push_back(coef(j));
    }
  }

  // out[i] = fitted value of row k0 + i + 1, i < nb: from 0, the constant,
  // then the terms in the order of j. Eight rows at a time, their sums kept in
  // registers through all the terms (each row's order is unchanged).
  void Rows(long k0, long nb, double* out) const {
    const size_t t = cols_.size();
    long i = 0;
    for (; i + 8 <= nb; i += 8) {
      // Eight named sums, so that they stay in registers.
      double a0 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0, a4 = 0.0, a5 = 0.0, a6 = 0.0, a7 = 0.0;
      if (has_constant_) {
        const double c0 = constant_;
        a0 = c0 + a0;
        a1 = c0 + a1;
        a2 = c0 + a2;
        a3 = c0 + a3;
        a4 = c0 + a4;
        a5 = c0 + a5;
        a6 = c0 + a6;
        a7 = c0 + a7;
      }
      for (size_t c = 0; c < t; ++c) {
        const double* x = cols_[c] + k0 + i;
        const double cc = coefs_[c];
        a0 = a0 + x[0] * cc;
        a1 = a1 + x[1] * cc;
        a2 = a2 + x[2] * cc;
        a3 = a3 + x[3] * cc;
        a4 = a4 + x[4] * cc;
        a5 = a5 + x[5] * cc;
        a6 = a6 + x[6] * cc;
        a7 = a7 + x[7] * cc;
      }
      out[i] = a0;
      out[i + 1] = a1;
      out[i + 2] = a2;
      out[i + 3] = a3;
      out[i + 4] = a4;
      out[i + 5] = a5;
      out[i + 6] = a6;
      out[i + 7] = a7;
    }
    for (; i < nb; ++i) {
      double acc = 0.0;
      if (has_constant_) acc = constant_ + acc;
      for (size_t c = 0; c < t; ++c)
        acc = acc + cols_[c][k0 + i] * coefs_[c];
      out[i] = acc;
    }
  }

 private:
  bool has_constant_ = false;
  double constant_ = 0;
  std::vector<const double*> cols_;
  std::vector<double> coefs_;
};

// An overflow anywhere leaves an infinity or a NaN in its sum.
void CheckFinite(const double* f, long n) {
  for (long i = 0; i < n; ++i)
    if (!std::isfinite(f[i])) Raise(err::kOverflow);
}

// Column 1 of M_Y at rows 1..n (error 9 when one of them is missing).
const double* ResponseColumn(const Array<double>& M_Y, long n) {
  if (n < 1) return nullptr;
  if (M_Y.LBound(1) > 1 || M_Y.UBound(1) < n || M_Y.LBound(2) > 1 || M_Y.UBound(2) < 1)
    Raise(err::kSubscript);
  return &M_Y(1, 1);
}

}  // namespace

Array<double> RegFittedValues(const Array<double>& M_X, const Array<double>& coef,
                              bool FitIntercept, long n) {
  Array<double> fit(1, n);
  if (n < 1) return fit;
  FitTerms(M_X, coef, FitIntercept, n).Rows(0, n, fit.data());
  CheckFinite(fit.data(), n);
  return fit;
}

int RegResidualDecimals(const double* y, long n) {
  if (n < 1) return 7;
  long double sum = 0;
  for (long i = 0; i < n; ++i)
    sum += y[i];
  const double mean = static_cast<double>(sum / static_cast<long double>(n));
  double spread = 0;
  for (long i = 0; i < n; ++i)
    spread = std::max(spread, std::fabs(y[i] - mean));
  if (spread == 0 || !std::isfinite(spread)) return 7;
  // The decade of the spread, 10^e <= spread < 10^(e + 1), mended where
  // log10 rounds across a power of 10.
  int e = static_cast<int>(std::floor(std::log10(spread)));
  if (std::pow(10.0, e) > spread) --e;
  if (std::pow(10.0, e + 1) <= spread) ++e;
  return std::max(7, 8 - e);
}

double RegPerfectFitFloor(double yy) {
  // A sum that overflowed sets no floor: only an exact 0 is then 0.
  if (!std::isfinite(yy)) return 0;
  return std::ldexp(std::fabs(yy), -64);
}

double RegLeastSquaresFloor(double yy) {
  if (!std::isfinite(yy)) return 0;
  return std::ldexp(std::fabs(yy), -88);
}

double RegDifferenceFloor(double ssr, double yy, long n) {
  const double g = std::sqrt(std::fabs(ssr)) * std::sqrt(std::fabs(yy));
  if (!std::isfinite(g)) return 0;
  return 2 * static_cast<double>(std::max(n, 1L)) * 16 * std::numeric_limits<double>::epsilon() * g;
}

double RegSumOfSquares(const Array<double>& M_Y) {
  long n = M_Y.UBound(1);
  const double* y = ResponseColumn(M_Y, n);
  double yy = 0;
  for (long i = 0; i < n; ++i)
    yy += y[i] * y[i];
  return yy;
}

Array<double> RegResiduals(const Array<double>& M_Y, const Array<double>& fitted) {
  long n = fitted.UBound(1);
  Array<double> res(1, n);
  const double* y = ResponseColumn(M_Y, n);
  for (long i = 1; i <= n; ++i)
    res(i) = Finite(y[i - 1] - fitted(i));
  return RegRoundedResiduals(y, res);
}

namespace {

// The values rounded half to even at the decimals of y's residuals, in place:
// RoundHalfEven's steps with its power of 10 formed once.
void RoundResiduals(const double* y, Array<double>& res) {
  const long n = res.UBound(1);
  const int decimals = n >= 1 ? RegResidualDecimals(y, n) : 7;
  double* r = res.data();
  if (decimals == 0) {
    for (long i = 0; i < n; ++i)
      r[i] = RoundHalfEven(r[i], 0);
    return;
  }
  const double scale = std::pow(10.0, decimals);
  for (long i = 0; i < n; ++i) {
    const double x = r[i];
    if (!std::isfinite(x)) Raise(err::kOverflow);
    const double v = x * scale;
    if (std::isfinite(v)) r[i] = std::nearbyint(v) / scale;  // else already more precise
  }
}

}  // namespace

Array<double> RegRoundedResiduals(const double* y, const Array<double>& raw) {
  const long n = raw.UBound(1);
  Array<double> res(1, n);
  for (long i = 1; i <= n; ++i)
    res(i) = raw(i);
  RoundResiduals(y, res);
  return res;
}

void yRegression::RegSummary(long p, long n, bool FitIntercept, const Array<double>& C,
                             const Array<double>& lcoef, double sse, double ssr, double yy,
                             const std::function<double()>& centredSS, Array<double>& lse,
                             Array<double>& lt, Array<double>& lpv, Array<double>& lmain) {
  using namespace regmain;
  lse.ReDim(1, p);
  lt.ReDim(1, p);
  lpv.ReDim(1, p);
  lmain.ReDim(1, 13);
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

  double sst, msr, mse, F, P, S, rsq, rsqadj;
  // A perfect fit: SSE is 0 up to the rounding of the residuals, relative to
  // the response (a fixed floor made real scatter in a small unit a perfect
  // fit). A response without variation keeps SSR 0 as well.
  const double floor = RegLeastSquaresFloor(yy);
  if (sse <= floor) {
    if (ssr <= floor) ssr = 0;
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
      double sstc = centredSS();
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

  auto clamp = [](double v) {
    if (v == MissingValue) return v;
    return v < 0 ? 0.0 : (v > 1 ? 1.0 : v);
  };
  const double cells[13] = {dfr, dfe, dft, ssr, sse,        sst,          msr,
                            mse, F,   P,   S,   clamp(rsq), clamp(rsqadj)};
  for (long k = kDFR; k <= kRSqAdj; ++k)
    lmain(k) = cells[k - 1];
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
  LeastSquaresFit fit;
  NamingCause(
      {err::kMatSingular}, [&] { return ZeroColumnsOfDesign(M_X, FitIntercept); },
      [&] {
        RegOutputWithFit(M_Y, M_X, coef, SECoef, tStat, PV, FittedV, Residual, RegMain,
                         FitIntercept, CalculateResidual, fit);
      });
}

void yRegression::RegOutputWithFit(Array<double>& M_Y, Array<double>& M_X, Array<double>& coef,
                                   Array<double>& SECoef, Array<double>& tStat, Array<double>& PV,
                                   Array<double>& FittedV, Array<double>& Residual,
                                   Array<double>& RegMain, bool FitIntercept,
                                   bool CalculateResidual, LeastSquaresFit& fit) {
  if (FitIntercept) WarnConstantNotGiven(M_X);
  RegFit(M_Y, M_X, coef, SECoef, tStat, PV, FittedV, Residual, RegMain, FitIntercept,
         CalculateResidual, fit);
}

void yRegression::RegFit(Array<double>& M_Y, const Array<double>& M_X, Array<double>& coef,
                         Array<double>& SECoef, Array<double>& tStat, Array<double>& PV,
                         Array<double>& FittedV, Array<double>& Residual, Array<double>& RegMain,
                         bool FitIntercept, bool CalculateResidual, LeastSquaresFit& fit) {
  NamingCause(
      {err::kMatDimension}, [&] { return RowsUnlikeResponse(M_X, M_Y); },
      [&] {
        LeastSquaresFit own = RegLeastSquares(M_Y, M_X, {}, FitIntercept, CalculateResidual);
        RegFromFit(M_Y, M_X, {}, own, coef, SECoef, tStat, PV, FittedV, Residual, RegMain,
                   FitIntercept, CalculateResidual);
        fit = std::move(own);
      });
}

std::vector<const double*> RegDesignColumns(const Array<double>& M_X, const std::vector<long>& cols,
                                            long n) {
  const long p = cols.empty() ? M_X.UBound(2) : static_cast<long>(cols.size());
  std::vector<const double*> columns;
  if (n < 1 || p < 1) {
    columns.assign(static_cast<size_t>(std::max(p, 0L)), nullptr);
    return columns;
  }
  if (M_X.LBound(1) > 1 || M_X.UBound(1) < n) Raise(err::kSubscript);
  for (long j = 1; j <= p; ++j) {
    const long c = cols.empty() ? j : cols[static_cast<size_t>(j - 1)];
    columns.push_back(&M_X(1, c));
  }
  return columns;
}

LeastSquaresFit RegLeastSquares(const Array<double>& M_Y, const Array<double>& M_X,
                                const std::vector<long>& cols, bool FitIntercept, bool residuals,
                                bool sse) {
  const long n = M_Y.UBound(1);
  const long rows = M_X.UBound(1);
  const long p = cols.empty() ? M_X.UBound(2) : static_cast<long>(cols.size());
  const double* y = ResponseColumn(M_Y, n);
  if (rows != n) Raise(err::kMatDimension, kMatTextDimension);
  std::vector<const double*> columns = RegDesignColumns(M_X, cols, n);
  LeastSquaresOptions options;
  options.intercept = FitIntercept;
  options.residuals = residuals;
  options.effects = false;  // the sums of squares come from fit.qty
  options.sse = sse;
  static const double kNone = 0;
  if (n < 1) {
    // No rows: every column is aliased.
    for (auto& c : columns)
      c = &kNone;
    y = &kNone;
  }
  LeastSquaresFit fit = LeastSquares(columns, n, y, options);
  // A column within the rounding of the others (an exact or rounded copy, a
  // column of zeros, more columns than rows) has no least-squares solution of
  // its own.
  if (fit.rank < p) Raise(err::kMatSingular, kMatTextSingular);
  return fit;
}

namespace {

// The scale of the perfect-fit floor of a fit on n rows: the response's own
// rounding (y'y = the squared effects, SSE and, where centred, n ybar^2) or
// the size of the terms each residual is formed from (larger where near
// copies cancel), whichever is larger, each taken at a few units in the last
// place.
double RegFloorScale(const LeastSquaresFit& fit, long n) {
  double yy = fit.sse;
  for (long k = fit.centred ? 1 : 0; k < fit.rank; ++k)
    yy += fit.qty[static_cast<size_t>(k)] * fit.qty[static_cast<size_t>(k)];
  if (fit.centred) yy += static_cast<double>(n) * fit.ymean * fit.ymean;
  return std::max(yy, fit.terms * fit.terms);
}

}  // namespace

void yRegression::RegFromFit(Array<double>& M_Y, const Array<double>& M_X,
                             const std::vector<long>& cols, LeastSquaresFit& fit,
                             Array<double>& coef, Array<double>& SECoef, Array<double>& tStat,
                             Array<double>& PV, Array<double>& FittedV, Array<double>& Residual,
                             Array<double>& RegMain, bool FitIntercept, bool CalculateResidual) {
  using namespace regmain;
  const long p = fit.cols;
  const long rows = M_X.UBound(1);
  const long n = M_Y.UBound(1);
  const double* y = ResponseColumn(M_Y, n);
  // The perfect-fit floor (see below) is set by the largest terms; a fit
  // under it is formed again in extended precision and is perfect only where
  // what it leaves is within the rounding of its values as stored (a row far
  // out no longer hides real scatter in the other rows).
  double floorScale = RegFloorScale(fit, n);
  if (n >= 1 && fit.sse <= RegLeastSquaresFloor(floorScale)) {
    const double stored = LeastSquaresRefine(fit, RegDesignColumns(M_X, cols, n), n, y);
    if (stored >= 0) floorScale = std::ldexp(stored, 88);  // whose floor is stored
  }
  Array<double> lcoef(1, p), lse, lt, lpv, lmain;
  Array<double> C(1, p, 1, p);
  for (long i = 1; i <= p; ++i) {
    lcoef(i) = fit.coef[static_cast<size_t>(i - 1)];
    for (long j = 1; j <= p; ++j)
      C(i, j) = fit.Cov(i - 1, j - 1);
  }

  // Fitted values X b, residuals y - X b and SSE are the fit's own, whatever
  // column 1 holds. The regression sum of squares: the squared effects of the
  // columns after the constant where the fit is centred on it (Q'y and
  // Q'(y - ybar) then differ in the constant's effect only), of all columns
  // otherwise. A first column that varies leaves the model without a
  // constant, whatever FitIntercept says: its sums of squares, degrees of
  // freedom and F are those of a fit through 0.
  const bool centred = FitIntercept && fit.centred;
  Array<double> lfit, lres;
  const double sse = fit.sse;
  double ssr = 0;
  for (long k = centred ? 1 : 0; k < fit.rank; ++k)
    ssr += fit.qty[static_cast<size_t>(k)] * fit.qty[static_cast<size_t>(k)];
  if (CalculateResidual) {
    // rows = n (RegLeastSquares checked it): the fit's vectors are taken over.
    lfit = Array<double>::From(std::move(fit.fitted));
    CheckFinite(lfit.data(), n);
    lres = Array<double>::From(std::move(fit.residuals));
    RoundResiduals(y, lres);
  }
  Finite(sse);
  Finite(ssr);
  RegSummary(
      p, n, centred, C, lcoef, sse, ssr, floorScale, [&] { return Finite(ssr + sse); }, lse, lt,
      lpv, lmain);

  // A perfect fit's residuals are 0 (what is left is the rounding of the
  // fitted values, which at a response far from 0 can exceed the last
  // decimal kept).
  if (CalculateResidual && lmain(kSSE) == 0 && lmain(kMSE) == MissingValue) lres.Fill(0);
  // Fitted values and residuals, or zeros when they are not asked for.
  if (!CalculateResidual) {
    lfit.ReDim(1, rows);
    lres.ReDim(1, rows);
  }

  coef = std::move(lcoef);
  SECoef = std::move(lse);
  tStat = std::move(lt);
  PV = std::move(lpv);
  FittedV = std::move(lfit);
  Residual = std::move(lres);
  RegMain = std::move(lmain);
}

}  // namespace kovex
