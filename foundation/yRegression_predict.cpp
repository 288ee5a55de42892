// Predictions with confidence and prediction limits: GetPredictNew at new
// design points, RegSOutput at the observations of a fit (fitted-line bands).
#include <string>
#include <utility>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/design_layout.h"
#include "foundation/error.h"
#include "foundation/fault_hint.h"
#include "foundation/host.h"
#include "foundation/naming_cause.h"
#include "foundation/yRegression.h"

namespace kovex {

namespace {

void PredictNew(Host& host, Array<double>& M_X, Array<double>& M_X_new, Array<double>& coef,
                double dDoFR, double dDoFT, double dMSE, bool FitIntercept, double CLevel,
                Array<double>& NewFit, Array<double>& NewSEFit, Array<double>& NewLCL,
                Array<double>& NewUCL, Array<double>& NewLPL, Array<double>& NewUPL) {
  long m = M_X_new.UBound(1);
  Array<double> fit = RegFittedValues(M_X_new, coef, FitIntercept, m);
  Array<double> se(1, m), lcl(1, m), ucl(1, m), lpl(1, m), upl(1, m);
  double t = host.TInv(1 - CLevel, dDoFT - dDoFR);
  // x0' (X'X)^-1 x0 for each new point x0.
  Array<double> b = RegLeverages(M_X_new, M_X);
  const bool perfect = dMSE == MissingValue;
  for (long i = 1; i <= m; ++i)
    se(i) = perfect ? 0.0 : Sqrt(Mul(dMSE, b(i)));
  for (long i = 1; i <= m; ++i)
    lcl(i) = Finite(fit(i) - t * se(i));
  for (long i = 1; i <= m; ++i)
    ucl(i) = Finite(t * se(i) + fit(i));
  for (long i = 1; i <= m; ++i) {
    double sep = perfect ? 0.0 : Sqrt(Mul(b(i) + 1, dMSE));
    lpl(i) = Finite(fit(i) - t * sep);
    upl(i) = Finite(t * sep + fit(i));
  }
  NewFit = std::move(fit);
  NewSEFit = std::move(se);
  NewLCL = std::move(lcl);
  NewUCL = std::move(ucl);
  NewLPL = std::move(lpl);
  NewUPL = std::move(upl);
}

// GetPredictNew's words for a column 1 that is not the column of ones: in
// M_X (RegOutput's coef(1) of that design is not the intercept), else in
// M_X_new (the prediction does not read it, its standard error does).
void WarnPredictionConstant(const Array<double>& M_X, const Array<double>& M_X_new) {
  if (WarnConstantNotGiven(
          M_X, RegCoefOneAloneWords("the predictions and their limits", "M_X_new's is not read",
                                    ", while the standard errors read column 1 of M_X and "
                                    "M_X_new as given")))
    return;
  const std::string words =
      "the predictions take coef(1) alone for it (it is not read), while their standard errors "
      "and limits read it as given, so they are not those of the fit's constant (give a first "
      "column of ones)";
  WarnConstantNotGiven(M_X_new,
                       ConstantWordsOf("M_X_new", "with FitIntercept true ", words, words));
}

// RegSOutput's words for a column 1 that is not the column of ones.
void WarnBandConstant(const Array<double>& M_X) {
  WarnConstantNotGiven(
      M_X, ConstantWordsOf("M_X", "",
                           "the model is fitted as given, column 1 in the constant's place, so it "
                           "has no intercept (a fit through 0) and the limits are that fit's "
                           "(give a first column of ones)",
                           "the model is fitted as given, so its fitted values, residuals and "
                           "limits are those with an intercept, as with a column of ones (give a "
                           "first column of ones)"));
}

}  // namespace

void yRegression::GetPredictNew(Array<double>& M_X, Array<double>& M_X_new, Array<double>& coef,
                                double dDoFR, double dDoFT, double dMSE, bool FitIntercept,
                                double CLevel, Array<double>& NewFit, Array<double>& NewSEFit,
                                Array<double>& NewLCL, Array<double>& NewUCL, Array<double>& NewLPL,
                                Array<double>& NewUPL) {
  if (FitIntercept) WarnPredictionConstant(M_X, M_X_new);
  // New points with fewer columns than the design are read past their end;
  // with more they do not fit the design's factor.
  NamingCause(
      {err::kSubscript, err::kMatDimension},
      [&] { return ColumnsUnlikeDesign(M_X_new, M_X, FitIntercept); },
      [&] {
        PredictNew(*ExcelApp, M_X, M_X_new, coef, dDoFR, dDoFT, dMSE, FitIntercept, CLevel, NewFit,
                   NewSEFit, NewLCL, NewUCL, NewLPL, NewUPL);
      });
  // The limits are formed from the design as passed, whatever fit dDoFT
  // speaks of: a design of other rows gives other standard errors. A column
  // 1 that varies leaves a fit without a constant, whose dDoFT is n.
  const std::string rows = RowsUnlikeTotalDF(M_X, dDoFT, FitIntercept && !FirstColumnVaries(M_X));
  if (!rows.empty()) Warn(rows);
}

void yRegression::RegSOutput(Array<double>& M_Y, Array<double>& M_X, double CLevel,
                             Array<double>& FV, Array<double>& Resi, Array<double>& order,
                             Array<double>& LCL, Array<double>& UCL, Array<double>& LPL,
                             Array<double>& UPL) {
  using namespace regmain;
  Array<double> coef, se, ts, pv, F, E, R;
  WarnBandConstant(M_X);
  LeastSquaresFit fit = RegLeastSquares(M_Y, M_X, {}, true, true);
  RegFromFit(M_Y, M_X, {}, fit, coef, se, ts, pv, F, E, R, true, true);
  long n = M_X.UBound(1);
  Array<double> lcl(1, n), ucl(1, n), lpl(1, n), upl(1, n);
  // From here on a failure ends the bands: the limits keep what they reached.
  try {
    double t = ExcelApp->TInv(1 - CLevel, R(kDFE));
    Array<double> h = RegLeverages(M_X, fit);
    double mse = R(kMSE);
    const double* f = F.data();
    const double* hd = h.data();
    if (mse == MissingValue) {
      lcl.Fill(MissingValue);
      ucl.Fill(MissingValue);
      lpl.Fill(MissingValue);
      upl.Fill(MissingValue);
    } else {
      double* lc = lcl.data();
      double* uc = ucl.data();
      for (long i = 0; i < n; ++i) {
        double sef = Sqrt(hd[i] * mse);
        lc[i] = Finite(f[i] - t * sef);
        uc[i] = Finite(t * sef + f[i]);
      }
      double* lp = lpl.data();
      double* up = upl.data();
      for (long i = 0; i < n; ++i) {
        double sep = Sqrt((hd[i] + 1) * mse);
        lp[i] = Finite(f[i] - t * sep);
        up[i] = Finite(t * sep + f[i]);
      }
    }
  } catch (const Error&) {
  }
  order = RegOrder(n);
  FV = std::move(F);
  Resi = std::move(E);
  LCL = std::move(lcl);
  UCL = std::move(ucl);
  LPL = std::move(lpl);
  UPL = std::move(upl);
}

}  // namespace kovex
