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

}  // namespace

void yRegression::GetPredictNew(Array<double>& M_X, Array<double>& M_X_new, Array<double>& coef,
                                double dDoFR, double dDoFT, double dMSE, bool FitIntercept,
                                double CLevel, Array<double>& NewFit, Array<double>& NewSEFit,
                                Array<double>& NewLCL, Array<double>& NewUCL, Array<double>& NewLPL,
                                Array<double>& NewUPL) {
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
  // speaks of: a design of other rows gives other standard errors.
  const std::string rows = RowsUnlikeTotalDF(M_X, dDoFT, FitIntercept);
  if (!rows.empty()) Warn(rows);
}

void yRegression::RegSOutput(Array<double>& M_Y, Array<double>& M_X, double CLevel,
                             Array<double>& FV, Array<double>& Resi, Array<double>& order,
                             Array<double>& LCL, Array<double>& UCL, Array<double>& LPL,
                             Array<double>& UPL) {
  using namespace regmain;
  Array<double> coef, se, ts, pv, F, E, R;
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
