// yRegression: ordinary least squares (Householder QR on centred, scaled
// columns, foundation/least_squares.h), with the
// coefficient table, fitted values, residuals and the 13-cell summary RegMain,
// and the services built on a fit (diagnostics, sums of squares by refits,
// predictions, design checks).
//
// The methods are spread over files by family:
//   yRegression.cpp         RegOutput
//   yRegression_diag.cpp    RegResiOutput, GetVIF, GetDurbinWatson, GetPRESS, GetPreRsq
//   yRegression_ss.cpp      GetSSSeq, GetSSAdj
//   yRegression_predict.cpp GetPredictNew, RegSOutput
//   yRegression_design.cpp  RegressionCheck, GetNonLinear
// The declarations below follow the interface's slot order.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/class_frame.h"
#include "foundation/least_squares.h"

namespace kovex {

struct ConstantWords;  // foundation/design_layout.h

// Cells of RegMain (1-based).
namespace regmain {
inline constexpr long kDFR = 1, kDFE = 2, kDFT = 3, kSSR = 4, kSSE = 5, kSST = 6, kMSR = 7,
                      kMSE = 8, kF = 9, kP = 10, kS = 11, kRSq = 12, kRSqAdj = 13;
}  // namespace regmain

class yRegression : public HostAttached {
 public:
  // Fit of the n x 1 response M_Y on the n x p design M_X. With FitIntercept
  // column 1 of M_X is the constant column (supplied by the caller). Results
  // (coef, SECoef, tStat, PV: 1 to p; FittedV, Residual: 1 to n, zeros unless
  // CalculateResidual; RegMain: 1 to 13) are stored together at the end, so a
  // failing fit leaves the caller's arrays as they were.
  void RegOutput(Array<double>& M_Y, Array<double>& M_X, Array<double>& coef, Array<double>& SECoef,
                 Array<double>& tStat, Array<double>& PV, Array<double>& FittedV,
                 Array<double>& Residual, Array<double>& RegMain, bool FitIntercept,
                 bool& CalculateResidual);
  // RegOutput for a caller that goes on with the fit's decomposition (the
  // sums of squares of terms, leverages): the least-squares fit of M_Y on
  // M_X, as RegLeastSquares gives it, is handed over in fit with the results.
  void RegOutputWithFit(Array<double>& M_Y, Array<double>& M_X, Array<double>& coef,
                        Array<double>& SECoef, Array<double>& tStat, Array<double>& PV,
                        Array<double>& FittedV, Array<double>& Residual, Array<double>& RegMain,
                        bool FitIntercept, bool CalculateResidual, LeastSquaresFit& fit);
  // The same with CalculateResidual omitted (false).
  void RegOutput(Array<double>& M_Y, Array<double>& M_X, Array<double>& coef, Array<double>& SECoef,
                 Array<double>& tStat, Array<double>& PV, Array<double>& FittedV,
                 Array<double>& Residual, Array<double>& RegMain, bool FitIntercept);

  void RegResiOutput(Array<double>& M_Y, Array<double>& M_X, bool FitIntercept, Array<double>& coef,
                     Array<double>& FittedV, Array<double>& Residual, Array<double>& order);
  void GetSSSeq(Array<double>& M_Y, Array<double>& M_X, bool FitIntercept, Array<double>& SSSeq);
  void GetSSAdj(Array<double>& M_Y, Array<double>& M_X, bool FitIntercept, Array<double>& SSAdj);
  void GetVIF(Array<double>& M_X, bool FitIntercept, Array<double>& VIF);
  double GetDurbinWatson(Array<double>& Residual);
  double GetPRESS(Array<double>& Residual, Array<double>& M_X, bool FitIntercept);
  double GetPreRsq(double& PRESS, double& SST);
  void GetPredictNew(Array<double>& M_X, Array<double>& M_X_new, Array<double>& coef, double dDoFR,
                     double dDoFT, double dMSE, bool FitIntercept, double CLevel,
                     Array<double>& NewFit, Array<double>& NewSEFit, Array<double>& NewLCL,
                     Array<double>& NewUCL, Array<double>& NewLPL, Array<double>& NewUPL);
  void RegressionCheck(Array<double>& M_X, Array<std::string>& M_Xname, bool FitIntercept);
  void RegSOutput(Array<double>& M_Y, Array<double>& M_X, double CLevel, Array<double>& FV,
                  Array<double>& Resi, Array<double>& order, Array<double>& LCL, Array<double>& UCL,
                  Array<double>& LPL, Array<double>& UPL);
  void GetNonLinear(Array<double>& dataarrayX, std::string XName, std::string modeltype,
                    Array<double>& dx, Array<std::string>& dxN);

  // Cell SSR of the fits with an intercept of M_Y on the column sets models
  // of M_X (each with column 1, the constant, first), each as RegOutput gives
  // it, from one QR decomposition of M_X (XtX is not read): each sub-model is
  // fitted on the triangular factor, without a pass over the rows (a design
  // whose decomposition sets a column aside fits each sub-model on its own
  // rows). The fits are taken in order: the result holds those
  // before the first that fails, whose error is left in failure (empty when
  // every fit succeeds). M_X has lower bounds 1 and M_Y's rows; a fit of M_Y
  // on all of M_X is known to succeed.
  std::vector<double> SubModelSSRs(Array<double>& M_Y, const Array<double>& M_X,
                                   const Array<double>& XtX,
                                   const std::vector<std::vector<long>>& models,
                                   std::exception_ptr& failure);

 private:
  // RegOutputWithFit without its warning on column 1: the fits a method makes
  // on sub-designs, whose own warning says what the method did.
  void RegFit(Array<double>& M_Y, const Array<double>& M_X, Array<double>& coef,
              Array<double>& SECoef, Array<double>& tStat, Array<double>& PV,
              Array<double>& FittedV, Array<double>& Residual, Array<double>& RegMain,
              bool FitIntercept, bool CalculateResidual, LeastSquaresFit& fit);
  // Cell SSR of the fit of M_Y on the sub-design D, made by RegFit.
  double SubModelSSR(Array<double>& M_Y, const Array<double>& D, bool FitIntercept);
  // RegOutput once its least-squares fit is made: fit is the fit of M_Y on
  // the columns cols of M_X, in that order (all of M_X when cols is empty), as
  // RegLeastSquares gives it.
  void RegFromFit(Array<double>& M_Y, const Array<double>& M_X, const std::vector<long>& cols,
                  LeastSquaresFit& fit, Array<double>& coef, Array<double>& SECoef,
                  Array<double>& tStat, Array<double>& PV, Array<double>& FittedV,
                  Array<double>& Residual, Array<double>& RegMain, bool FitIntercept,
                  bool CalculateResidual);
  // The coefficient table and RegMain of a fit of p coefficients on n rows from
  // C = (X'X)^-1, the coefficients lcoef (1 to p), the finite error and
  // regression sums of squares and yy, the scale that sets the floor of the
  // perfect-fit test (RegLeastSquaresFloor): the response's sum of squares
  // about 0 or a larger size of the residuals' terms, or for a fit formed
  // again (LeastSquaresRefine) the scale whose floor is the rounding of its
  // values as stored. FitIntercept: the model has a constant (sums of squares
  // about the mean). centredSS gives the response's sum of squares about its
  // mean; it is asked for only with an intercept and an imperfect fit.
  void RegSummary(long p, long n, bool FitIntercept, const Array<double>& C,
                  const Array<double>& lcoef, double sse, double ssr, double yy,
                  const std::function<double()>& centredSS, Array<double>& lse, Array<double>& lt,
                  Array<double>& lpv, Array<double>& lmain);
  // Cell SSR of a sub-model of q columns fitted on a decomposition, with the
  // error and regression sums of squares sse and ssr and the response's sum
  // of squares about 0 yy, as RegOutput's summary forms it (its errors too);
  // changed is set where that is not ssr itself (a perfect fit).
  double SubModelSSRFromFit(Array<double>& M_Y, long q, double sse, double ssr, double yy,
                            bool FitIntercept, bool& changed);
  // GetVIF's entries for the predictors start..p of M_X (with an intercept),
  // filled in order into V; the first auxiliary fit that fails ends it with
  // its error.
  void VIFsOf(Array<double>& M_X, long start, Array<double>& V);
};

// Steps shared by the methods of yRegression.

// The warning of a method that adds coef(1) alone for column 1 of M_X (read
// with FitIntercept true as the constant) where RegOutput's fit of a design
// whose column 1 is not the column of ones adds coef(1) x column 1: what
// names the results so formed ("the fitted values and residuals"), unread
// the column 1 not read ("it is not read"), also what else the method does
// with column 1 ("" for nothing).
ConstantWords RegCoefOneAloneWords(const std::string& what, const std::string& unread,
                                   const std::string& also);

// Fitted values for the coefficients coef (1 to q) at rows 1..n of M_X: the
// sum over j = 1..q, in this order, of M_X(i, j) x coef(j), where the term of
// j = 1 is coef(1) alone when FitIntercept is true (column 1 is then not read).
Array<double> RegFittedValues(const Array<double>& M_X, const Array<double>& coef,
                              bool FitIntercept, long n);
// Residuals M_Y(i, 1) - fitted(i), rounded (halves to even) to the decimals
// RegResidualDecimals gives for the response's rows 1..n.
Array<double> RegResiduals(const Array<double>& M_Y, const Array<double>& fitted);
// The residuals raw (1 to n) rounded as RegResiduals rounds them, for the
// response y (n values).
Array<double> RegRoundedResiduals(const double* y, const Array<double>& raw);
// The decimals to which residuals of the response y (n values) are rounded:
// 7, and more where the response's spread (its largest distance from its
// mean) is below 10: 8 - e for a spread in [10^e, 10^(e + 1)), so the
// residuals keep 9 significant digits of the spread in any unit or offset (a
// spread of 0.05 gives 10 decimals, the same data in units a million times
// smaller 16; a response of spread 10 to 100, at any offset, 7). A response
// without spread keeps 7.
int RegResidualDecimals(const double* y, long n);
// The least-squares fit of column 1 of M_Y (rows 1..n) on the columns cols
// of M_X (all when empty), centred on column 1 where FitIntercept is true and
// that column is constant; fitted values and residuals when residuals is true.
// 9 for a response or design that does not hold the rows, 5009 when M_X's
// rows differ from M_Y's, 5012 (the matrix routines' text) when a column is
// within the rounding of the columns before it (an exact or rounded copy, a
// column of zeros, more columns than rows), 6 for a value that is not finite.
// With sse false the fit forms no SSE (what only the factor is read for).
LeastSquaresFit RegLeastSquares(const Array<double>& M_Y, const Array<double>& M_X,
                                const std::vector<long>& cols, bool FitIntercept, bool residuals,
                                bool sse = true);
// Pointers to rows 1..n of the columns cols of M_X (all when empty); null
// pointers when there is no row or no column (9 for a column outside M_X).
std::vector<const double*> RegDesignColumns(const Array<double>& M_X, const std::vector<long>& cols,
                                            long n);
// The floors below which sums of squares of a response are 0 up to their
// rounding, relative to the response's sum of squares about 0, yy: the same
// data in another unit have them scaled by the unit's square, so a fit is
// perfect (or a source without a sum of squares) in every unit or in none.
//
// The error sum of squares of a fit, a sum of squared residuals, is 0 at or
// below RegPerfectFitFloor: residuals whose root mean square is at most 2^-32
// of the response's (2^20 units in the last place: the rounding of the fitted
// values and of the solution, no scatter of the data).
double RegPerfectFitFloor(double yy);
// The same test for a fit by QR on centred columns (RegOutput's): residuals
// whose root mean square is at most 2^-44 of the response's, 2^8 units in the
// last place (the response's own rounding is one, the decomposition's a few
// per column); a fit whose residuals are merely small next to a response far
// from 0 keeps its error term. RegOutput passes the larger of yy and the
// squared size of the terms its residuals are formed from (LeastSquaresFit::
// terms, which near copies that cancel make larger than the response). A row
// of leverage near 1 far out, whose own square dominates yy, sets that floor
// for all rows: a fit under it is formed again (LeastSquaresRefine) and judged
// against the rounding of its values as stored instead, so that the scatter
// of the other rows stays an error term.
double RegLeastSquaresFloor(double yy);
// A difference of regression sums of squares of n rows (the larger ssr) is 0
// at or below RegDifferenceFloor: 2 x n x 16 units in the last place of
// sqrt(ssr x yy), the first-order rounding of SSR from fitted values that
// are each rounded relative to the response.
double RegDifferenceFloor(double ssr, double yy, long n);
// The response's sum of squares about 0 (M_Y n x 1, rows 1..n).
double RegSumOfSquares(const Array<double>& M_Y);
// GetPRESS from 1 - h of the fit's rows (1 to at least the residuals' count,
// RegLeverageGaps): the rows of gap 0 (leverage 1) are left out.
double RegPRESS(const Array<double>& Residual, const Array<double>& gaps);
// The observation order 1, 2, ..., n (1 to n).
Array<double> RegOrder(long n);
// The diagonal of X (M_X' M_X)^-1 X' (1 to rows of X), without the rows x rows
// product, from the QR decomposition of M_X (centred on a constant column 1),
// so points far from 0 keep their digits. With X = M_X these are the
// leverages of the fit. 5012 as RegLeastSquares for a singular M_X, 5009 when
// X and M_X differ in columns.
Array<double> RegLeverages(const Array<double>& X, const Array<double>& M_X);
// The same for the fit fit of the columns of M_X (all of them).
Array<double> RegLeverages(const Array<double>& X, const LeastSquaresFit& fit);
// 1 - h of the rows of M_X in its own fit (1 to rows of M_X), each to its
// own precision: where h is near 1 from the design without the row, 0 where
// the design without it loses rank (LeastSquaresLeverageGaps).
Array<double> RegLeverageGaps(const Array<double>& M_X);
// The same in place for the rows of X, the design of fit, given their
// leverages h (RegLeverages(X, fit)).
void RegLeverageGaps(const Array<double>& X, const LeastSquaresFit& fit, Array<double>& h);
// The design made of the columns cols of M_X, in that order, over rows 1 to
// the upper bound of M_X's rows (error 9 for a column outside M_X).
Array<double> RegSubDesign(const Array<double>& M_X, const std::vector<long>& cols);

}  // namespace kovex
