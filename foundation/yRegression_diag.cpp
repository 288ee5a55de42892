// Residuals and diagnostics of a fit: RegResiOutput, GetVIF, GetDurbinWatson,
// GetPRESS, GetPreRsq.
#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/design_layout.h"
#include "foundation/error.h"
#include "foundation/least_squares.h"
#include "foundation/matrix.h"
#include "foundation/memory_scratch.h"
#include "foundation/yRegression.h"

namespace kovex {

namespace {

// The factor of M_X alone: no SSE, and where M_X has rows and columns its
// first column stands for the response (no copy).
LeastSquaresFit DesignFactor(const Array<double>& M_X) {
  const long rows = M_X.UBound(1);
  if (rows >= 1 && M_X.UBound(2) >= 1 && M_X.LBound(1) <= 1 && M_X.LBound(2) <= 1)
    return RegLeastSquares(M_X, M_X, {}, true, false, false);
  Array<double> zeros(1, rows, 1, 1);
  return RegLeastSquares(zeros, M_X, {}, true, false, false);
}

}  // namespace

Array<double> RegLeverages(const Array<double>& X, const Array<double>& M_X) {
  return RegLeverages(X, DesignFactor(M_X));
}

Array<double> RegLeverageGaps(const Array<double>& M_X) {
  const LeastSquaresFit fit = DesignFactor(M_X);
  Array<double> gaps = RegLeverages(M_X, fit);
  RegLeverageGaps(M_X, fit, gaps);
  return gaps;
}

void RegLeverageGaps(const Array<double>& X, const LeastSquaresFit& fit, Array<double>& h) {
  const long n = X.UBound(1);
  if (n < 1) return;
  LeastSquaresLeverageGaps(fit, RegDesignColumns(X, {}, n), n, true, h.data());
}

Array<double> RegLeverages(const Array<double>& X, const LeastSquaresFit& fit) {
  const long m = X.UBound(1);
  if (X.UBound(2) != fit.cols) Raise(err::kMatDimension, kMatTextDimension);
  std::vector<const double*> points = RegDesignColumns(X, {}, m);
  Array<double> out(1, m);
  LeastSquaresLeverages(fit, points, m < 1 ? 0 : m, out.data());
  return out;
}

Array<double> RegOrder(long n) {
  Array<double> ord(1, n);
  double* o = ord.data();
  for (long i = 0; i < n; ++i)
    o[i] = static_cast<double>(i + 1);
  return ord;
}

ConstantWords RegCoefOneAloneWords(const std::string& what, const std::string& unread,
                                   const std::string& also) {
  auto words = [=](const std::string& times, const std::string& remedy) {
    return what + " take coef(1) alone for column 1 (" + unread +
           "), as for a column of ones, where RegOutput's fit of this design adds coef(1) x " +
           times + ": with RegOutput's coefficients they are not that fit's" + also + " (" +
           remedy + ")";
  };
  return {"M_X", "with FitIntercept true ",
          words("column 1", "give a first column of ones, or FitIntercept false to read column 1"),
          [=](const std::string& v) { return words(v, "give a first column of ones"); }};
}

void yRegression::RegResiOutput(Array<double>& M_Y, Array<double>& M_X, bool FitIntercept,
                                Array<double>& coef, Array<double>& FittedV,
                                Array<double>& Residual, Array<double>& order) {
  if (FitIntercept)
    WarnConstantNotGiven(
        M_X, RegCoefOneAloneWords("the fitted values and residuals", "it is not read", ""));
  long n = M_Y.UBound(1);
  Array<double> fit = RegFittedValues(M_X, coef, FitIntercept, n);
  Array<double> res = RegResiduals(M_Y, fit);
  Array<double> ord = RegOrder(n);
  FittedV = std::move(fit);
  Residual = std::move(res);
  order = std::move(ord);
}

void yRegression::VIFsOf(Array<double>& M_X, long start, Array<double>& V) {
  using namespace regmain;
  const long p = M_X.UBound(2), rows = M_X.UBound(1);
  // Where the design has full rank, the error sum of squares of column j on
  // the others is 1 / [(X'X)^-1]_jj, read from the decomposition of the
  // whole design: no auxiliary fit passes over the rows. Its R-sq is then
  // formed as RegOutput forms it.
  LeastSquaresFit whole;
  bool full = false;
  if (rows >= 1 && p >= 1) {
    LeastSquaresOptions o;
    o.intercept = true;
    o.residuals = false;
    o.effects = false;
    o.sse = false;  // only the covariance is read; column 1 stands for the response
    std::vector<const double*> cols = RegDesignColumns(M_X, {}, rows);
    whole = LeastSquares(cols, rows, cols[0], o);
    full = whole.rank == p && whole.centred && whole.constant == 1;
  }
  for (long j = start; j <= p; ++j) {
    double r;
    if (full) {
      const double* x = &M_X(1, j);
      const double c = whole.mean[static_cast<size_t>(j - 1)];
      double sst = 0, yy = 0;
      for (long i = 0; i < rows; ++i) {
        const double d = x[i] - c;
        sst += d * d;
        yy += x[i] * x[i];
      }
      const double sse = Div(1, whole.Cov(j - 1, j - 1));
      const long q = p - 1;
      Array<double> C(1, q, 1, q), coef(1, q), se, t, pv, main;
      for (long a = 1; a <= q; ++a)
        C(a, a) = 1;
      RegSummary(
          q, rows, true, C, coef, sse, Finite(std::max(sst - sse, 0.0)), Finite(yy),
          [&] { return Finite(sst); }, se, t, pv, main);
      r = main(kRSq);
    } else {
      std::vector<long> cols{1};
      for (long k = start; k <= p; ++k)
        if (k != j) cols.push_back(k);
      Array<double> response = RegSubDesign(M_X, {j});
      Array<double> coef, se, t, pv, fit, res, main;
      LeastSquaresFit aux = RegLeastSquares(response, M_X, cols, true, false);
      RegFromFit(response, M_X, cols, aux, coef, se, t, pv, fit, res, main, true, false);
      r = main(kRSq);
    }
    // R-sq exactly 1 (a fit within rounding of perfect) has no finite factor.
    if (r != MissingValue && r != 1) V(j - start + 1) = Div(1, 1 - r);
  }
}

namespace {

// GetVIF's words for a column 1 that is not the column of ones, by what the
// call does with predictors predictors.
void WarnVIFConstant(const Array<double>& M_X, long predictors) {
  std::string varying, constant;
  if (predictors < 1) {
    varying = constant =
        "there is no predictor besides it, so VIF holds the one missing cell of the constant "
        "alone";
  } else if (predictors == 1) {
    constant = "the single predictor's factor is 1, as with a column of ones";
    varying = constant + ", though column 1 leaves the model without an intercept";
  } else {
    varying =
        "the auxiliary fits are made as given, column 1 in the constant's place, so they have "
        "no intercept and no R-sq: every factor is missing, as with FitIntercept false";
    constant =
        "the auxiliary fits are made as given, so the factors are those with an intercept, as "
        "with a column of ones";
  }
  const std::string remedy = " (give a first column of ones)";
  // A column of zeros leaves every auxiliary fit singular: no factor is
  // formed, and the call says so (the other services fail there).
  if (predictors > 1 && !FirstColumnVaries(M_X) && M_X.UBound(1) >= M_X.LBound(1) &&
      M_X(M_X.LBound(1), M_X.LBound(2)) == 0) {
    Warn(
        "M_X column 1, the constant, holds 0 in every row: with FitIntercept true M_X holds the "
        "constant 1 in column 1, then the predictors (none is added); the auxiliary fits have no "
        "intercept and no R-sq, so every factor is missing" +
        remedy);
    return;
  }
  WarnConstantNotGiven(
      M_X, ConstantWordsOf("M_X", "with FitIntercept true ", varying + remedy, constant + remedy));
}

}  // namespace

void yRegression::GetVIF(Array<double>& M_X, bool FitIntercept, Array<double>& VIF) {
  using namespace regmain;
  Array<double> V;  // stays without dimensions when M_X has none
  try {
    long p = M_X.UBound(2);
    long start = FitIntercept ? 2 : 1;
    long predictors = p - start + 1;
    // One entry per predictor, whatever fails below; the constant column
    // alone keeps the one missing cell it is dimensioned with (rows without
    // columns have none).
    V.ReDim(1, predictors == 0 && p == 1 ? 1L : std::max(predictors, 0L));
    V.Fill(MissingValue);
    if (FitIntercept) WarnVIFConstant(M_X, predictors);
    // Each auxiliary fit forms a p x p cross-product.
    GuardScratch(static_cast<size_t>(p) * static_cast<size_t>(p), sizeof(double));
    if (predictors == 1) {
      V(1) = 1;
    } else if (FitIntercept && predictors > 1) {
      // Without an intercept no auxiliary fit has an R-sq: every entry stays
      // missing, so those fits are not run; nor are they without predictors
      // (the constant alone, or rows without columns).
      VIFsOf(M_X, start, V);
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

double yRegression::GetPRESS(Array<double>& Residual, Array<double>& M_X, bool FitIntercept) {
  // The leverages do not depend on FitIntercept; where it says column 1 is
  // the constant, the call says what that column gave them.
  if (FitIntercept)
    WarnConstantNotGiven(
        M_X, ConstantWordsOf("M_X", "with FitIntercept true ",
                             "the leverages are those of the design as given, column 1 in the "
                             "constant's place: a model without an intercept, as RegOutput fits "
                             "it (give a first column of ones)",
                             "the leverages are those of the design with an intercept, as with "
                             "a column of ones (give a first column of ones)"));
  return RegPRESS(Residual, RegLeverageGaps(M_X));
}

double RegPRESS(const Array<double>& Residual, const Array<double>& gaps) {
  long ub = Residual.UBound(1);
  if (ub >= 1 && (Residual.Rank() != 1 || Residual.LBound(1) > 1 || ub > gaps.UBound(1)))
    Raise(err::kSubscript);
  const double* r = ub >= 1 ? &Residual(1) : nullptr;
  const double* gd = gaps.data();
  double sum = 0;
  for (long i = 0; i < ub; ++i) {
    const double d = gd[i];
    if (d > 0) {  // leverage 1: left out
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
