// Residuals and diagnostics of a fit: RegResiOutput, GetVIF, GetDurbinWatson,
// GetPRESS, GetPreRsq.
#include <exception>
#include <utility>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/matrix.h"
#include "foundation/memory.h"
#include "foundation/yRegression.h"

namespace kovex {

Array<double> RegLeverages(const Array<double>& X, const Array<double>& M_X) {
  return MatSandwichDiagonal(X, MatInverse(MatTransposeMultiply(M_X, M_X)));
}

Array<double> RegOrder(long n) {
  Array<double> ord(1, n);
  double* o = ord.data();
  for (long i = 0; i < n; ++i)
    o[i] = static_cast<double>(i + 1);
  return ord;
}

void yRegression::RegResiOutput(Array<double>& M_Y, Array<double>& M_X, bool FitIntercept,
                                Array<double>& coef, Array<double>& FittedV,
                                Array<double>& Residual, Array<double>& order) {
  long n = M_Y.UBound(1);
  Array<double> fit = RegFittedValues(M_X, coef, FitIntercept, n);
  Array<double> res = RegResiduals(M_Y, fit);
  Array<double> ord = RegOrder(n);
  FittedV = std::move(fit);
  Residual = std::move(res);
  order = std::move(ord);
}

namespace {

// The auxiliary fit of column j on the columns cols of M_X from full = M_X'M_X:
// C = (X'X)^-1 and b = C (X'y), the cross-products taken as entries of full.
void AuxiliarySolution(const Array<double>& full, const std::vector<long>& cols, long j,
                       Array<double>& C, Array<double>& b) {
  const long q = static_cast<long>(cols.size());
  Array<double> xtx(1, q, 1, q), xty(1, q);
  for (long a = 1; a <= q; ++a) {
    xty(a) = full(cols[static_cast<size_t>(a - 1)], j);
    for (long c = 1; c <= q; ++c)
      xtx(a, c) = full(cols[static_cast<size_t>(a - 1)], cols[static_cast<size_t>(c - 1)]);
  }
  C = MatInverse(xtx);
  b.ReDim(1, q, 1, 1);
  for (long a = 1; a <= q; ++a) {
    long double s = 0;
    for (long c = 1; c <= q; ++c)
      s += static_cast<long double>(C(a, c)) * xty(c);
    b(a, 1) = Finite(static_cast<double>(s));
  }
}

// The auxiliary fits of the columns start..p of M_X (rows 1..rows, lower
// bounds 1), each giving what RegOutput with an intercept gives it, with their
// passes over the data shared: one for the responses' sums, one for every
// fit's sums of squares. The fits are taken in order as before: the first
// that fails (solution, mean, sums of squares or summary) ends the
// computation with its error, the entries before it filled.
}  // namespace

void yRegression::VIFsTogether(const Array<double>& M_X, const Array<double>& full, long start,
                               long rows, Array<double>& V) {
  using namespace regmain;
  const long p = M_X.UBound(2);
  std::vector<RegColumnFit> fits;
  std::vector<Array<double>> inverses;
  std::exception_ptr stop;
  for (long j = start; j <= p; ++j) {
    RegColumnFit fit;
    fit.cols.push_back(1);
    for (long k = start; k <= p; ++k)
      if (k != j) fit.cols.push_back(k);
    fit.response = j;
    Array<double> C, b;
    try {
      AuxiliarySolution(full, fit.cols, j, C, b);
    } catch (const Error&) {
      stop = std::current_exception();
      break;
    }
    fit.coef.ReDim(1, static_cast<long>(fit.cols.size()));
    for (long a = 1; a <= fit.coef.UBound(1); ++a)
      fit.coef(a) = b(a, 1);
    fits.push_back(std::move(fit));
    inverses.push_back(std::move(C));
  }
  std::vector<long> responses;
  for (const RegColumnFit& fit : fits)
    responses.push_back(fit.response);
  std::vector<double> sums = RegColumnSums(M_X, rows, responses);
  for (size_t k = 0; k < fits.size(); ++k) {
    try {
      fits[k].center = Div(Finite(sums[k]), static_cast<double>(rows));
    } catch (const Error&) {
      stop = std::current_exception();
      fits.resize(k);
      break;
    }
  }
  RegSquaresTogether(M_X, rows, fits);
  for (size_t k = 0; k < fits.size(); ++k) {
    const RegColumnFit& fit = fits[k];
    Array<double> se, t, pv, main;
    RegSummary(
        static_cast<long>(fit.cols.size()), rows, true, inverses[k], fit.coef, Finite(fit.sse),
        Finite(fit.ssr), fit.YY(rows), [&] { return Finite(fit.sst); }, se, t, pv, main);
    double r = main(kRSq);
    // R-sq exactly 1 (a fit within rounding of perfect) has no finite factor.
    if (r != MissingValue && r != 1) V(fit.response - start + 1) = Div(1, 1 - r);
  }
  if (stop) std::rethrow_exception(stop);
}

void yRegression::GetVIF(Array<double>& M_X, bool FitIntercept, Array<double>& VIF) {
  using namespace regmain;
  Array<double> V;  // stays without dimensions when M_X has none
  try {
    long p = M_X.UBound(2);
    long start = FitIntercept ? 2 : 1;
    long predictors = p - start + 1;
    // One entry per predictor, whatever fails below; the constant column
    // alone keeps its single missing entry.
    V.ReDim(1, predictors > 0 ? predictors : p);
    V.Fill(MissingValue);
    // Each auxiliary fit forms a p x p cross-product.
    GuardMemory(static_cast<size_t>(p) * static_cast<size_t>(p), sizeof(double));
    if (predictors == 1) {
      V(1) = 1;
    } else if (FitIntercept) {
      // Without an intercept no auxiliary fit has an R-sq: every entry stays
      // missing, so those fits are not run.
      //
      // Every auxiliary design is M_X without one column, so its cross-
      // products, and those with its response, are entries of M_X'M_X (each
      // entry sums the same products in the same order). The full product is
      // formed once; should it overflow, each fit forms its own as RegOutput
      // does, so the fits fail where they failed before.
      Array<double> full;
      try {
        full = MatTransposeMultiply(M_X, M_X);
      } catch (const Error& e) {
        if (e.number() != err::kOverflow) throw;
      }
      const long rows = M_X.UBound(1);
      if (full.IsDimmed() && M_X.LBound(1) == 1 && M_X.LBound(2) == 1 && rows >= 1)
        VIFsTogether(M_X, full, start, rows, V);
      else
        for (long j = start; j <= p; ++j) {
          std::vector<long> cols{1};
          for (long k = start; k <= p; ++k)
            if (k != j) cols.push_back(k);
          Array<double> response = RegSubDesign(M_X, {j});
          Array<double> aux = full.IsDimmed() ? Array<double>() : RegSubDesign(M_X, cols);
          Array<double> coef, se, t, pv, fit, res, main;
          if (full.IsDimmed()) {
            Array<double> C, b;
            AuxiliarySolution(full, cols, j, C, b);
            RegFromSolution(response, M_X, cols, C, b, coef, se, t, pv, fit, res, main,
                            FitIntercept, false);
          } else {
            RegOutput(response, aux, coef, se, t, pv, fit, res, main, FitIntercept);
          }
          double r = main(kRSq);
          // R-sq exactly 1 (a fit within rounding of perfect) has no finite factor.
          if (r != MissingValue && r != 1) V(j - start + 1) = Div(1, 1 - r);
        }
    }
  } catch (const Error& e) {
    // The entries not reached keep MissingValue; memory that cannot be had
    // ends the call.
    if (e.number() == err::kOutOfMemory) throw;
  }
  VIF = std::move(V);
}

double yRegression::GetDurbinWatson(Array<double>& Residual) {
  long lb = Residual.LBound(1), ub = Residual.UBound(1);
  if (Residual.Rank() != 1) Raise(err::kSubscript);
  const double* r = Residual.data();
  double s2 = 0, d2 = 0;
  for (long k = 0; k <= ub - lb; ++k) {
    s2 = s2 + r[k] * r[k];
    if (k > 0) {
      double d = r[k] - r[k - 1];
      d2 = d2 + d * d;
    }
  }
  Finite(s2);
  Finite(d2);
  // Residuals all 0 (those of a perfect fit are, once rounded) have no
  // statistic; any other residuals have one, in whatever unit.
  if (s2 == 0) return MissingValue;
  return Div(d2, s2);
}

double yRegression::GetPRESS(Array<double>& Residual, Array<double>& M_X, bool /*FitIntercept*/) {
  return RegPRESS(Residual, RegLeverages(M_X, M_X));
}

double RegPRESS(const Array<double>& Residual, const Array<double>& h) {
  long ub = Residual.UBound(1);
  if (ub >= 1 && (Residual.Rank() != 1 || Residual.LBound(1) > 1 || ub > h.UBound(1)))
    Raise(err::kSubscript);
  const double* r = ub >= 1 ? &Residual(1) : nullptr;
  const double* hd = h.data();
  double sum = 0;
  for (long i = 0; i < ub; ++i) {
    double d = 1 - hd[i];
    if (d > 1E-8) {  // leverage 1 within 1E-8: left out
      double q = r[i] / d;
      sum = sum + q * q;
    }
  }
  Finite(sum);
  return sum == 0 ? MissingValue : sum;
}

double yRegression::GetPreRsq(double& PRESS, double& SST) {
  // A response without variation has SST exactly 0 (RegOutput keeps it so);
  // any positive SST, in whatever unit, gives the ratio.
  if (SST > 0 && PRESS != MissingValue) {
    double r = 1 - Div(PRESS, SST);
    return r < 0 ? 0.0 : (r > 1 ? 1.0 : r);
  }
  return MissingValue;
}

}  // namespace kovex
