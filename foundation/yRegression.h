// yRegression: ordinary least squares by the normal equations, with the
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

namespace kovex {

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
  // RegOutput with M_X'M_X already formed (XtX, as MatTransposeMultiply(M_X,
  // M_X) gives it), so that a caller that needs the product too forms it once.
  void RegOutputFromCrossProduct(Array<double>& M_Y, Array<double>& M_X, const Array<double>& XtX,
                                 Array<double>& coef, Array<double>& SECoef, Array<double>& tStat,
                                 Array<double>& PV, Array<double>& FittedV, Array<double>& Residual,
                                 Array<double>& RegMain, bool FitIntercept, bool CalculateResidual);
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
  // it, from XtX = M_X'M_X shared by the fits and one pass over the rows for
  // all of them. The fits are taken in order: the result holds those
  // before the first that fails, whose error is left in failure (empty when
  // every fit succeeds). M_X has lower bounds 1 and M_Y's rows; a fit of M_Y
  // on all of M_X is known to succeed.
  std::vector<double> SubModelSSRs(Array<double>& M_Y, const Array<double>& M_X,
                                   const Array<double>& XtX,
                                   const std::vector<std::vector<long>>& models,
                                   std::exception_ptr& failure);

 private:
  // RegOutput once its normal equations are solved: C = (X'X)^-1 and b =
  // C (X'Y) (p x 1) of the design X made of the columns cols of M_X, in that
  // order (all of M_X when cols is empty). The fitted values are read from
  // those columns of M_X in place.
  void RegFromSolution(Array<double>& M_Y, const Array<double>& M_X, const std::vector<long>& cols,
                       const Array<double>& C, const Array<double>& b, Array<double>& coef,
                       Array<double>& SECoef, Array<double>& tStat, Array<double>& PV,
                       Array<double>& FittedV, Array<double>& Residual, Array<double>& RegMain,
                       bool FitIntercept, bool CalculateResidual);
  // The coefficient table and RegMain of a fit of p coefficients on n rows from
  // C = (X'X)^-1, the coefficients lcoef (1 to p), the finite error and
  // regression sums of squares and yy, the response's sum of squares about 0
  // (which sets the floor of the perfect-fit test, RegPerfectFitFloor).
  // centredSS gives the response's sum of squares about its mean; it is asked
  // for only with an intercept and an imperfect fit.
  void RegSummary(long p, long n, bool FitIntercept, const Array<double>& C,
                  const Array<double>& lcoef, double sse, double ssr, double yy,
                  const std::function<double()>& centredSS, Array<double>& lse, Array<double>& lt,
                  Array<double>& lpv, Array<double>& lmain);
  // GetVIF's auxiliary fits of the columns start..p of M_X from full =
  // M_X'M_X, with their passes over the data shared (lower bounds 1, rows >= 1).
  void VIFsTogether(const Array<double>& M_X, const Array<double>& full, long start, long rows,
                    Array<double>& V);
};

// Steps shared by the methods of yRegression.

// Fitted values for the coefficients coef (1 to q) at rows 1..n of M_X: the
// sum over j = 1..q, in this order, of M_X(i, j) x coef(j), where the term of
// j = 1 is coef(1) alone when FitIntercept is true (column 1 is then not read).
Array<double> RegFittedValues(const Array<double>& M_X, const Array<double>& coef,
                              bool FitIntercept, long n);
// A fit with an intercept whose response and design are columns of M_X.
struct RegColumnFit {
  std::vector<long> cols;     // the design's columns, column 1 of M_X (the constant) first
  Array<double> coef;         // 1 to cols.size()
  long response = 0;          // the response's column
  const double* y = nullptr;  // the response itself (rows 1..n), in place of a column
  double center = 0;          // the response's mean
  // Filled by RegSquaresTogether: the error and regression sums of squares
  // (regression about center) and the response's sum of squares about center.
  double sse = 0, ssr = 0, sst = 0;
  // The response's sum of squares about 0 (n = the rows summed), for the
  // floor of the perfect-fit test; infinite where it overflows.
  double YY(long n) const { return sst + static_cast<double>(n) * center * center; }
};
// The sums of squares of the fits over rows 1..n of M_X (lower bounds 1), in
// one pass: each sum takes the same terms in the same order as RegOutput
// (sse, ssr) and GetColSS (sst) take them. Nothing is checked: a sum that
// overflowed, or met a fitted value that did, is not finite.
void RegSquaresTogether(const Array<double>& M_X, long n, std::vector<RegColumnFit>& fits);
// The sums of the columns cols of M_X over rows 1..n (lower bounds 1), each
// added in the order of rows as GetColSum adds it; not finite where it overflowed.
std::vector<double> RegColumnSums(const Array<double>& M_X, long n, const std::vector<long>& cols);
// Residuals M_Y(i, 1) - fitted(i), rounded (halves to even) to the decimals
// RegResidualDecimals gives for the response's rows 1..n.
Array<double> RegResiduals(const Array<double>& M_Y, const Array<double>& fitted);
// The decimals to which residuals of the response y (n values) are rounded:
// 10 significant digits of the response's largest magnitude, so 7 decimals for
// a response whose largest value lies between 100 and 1000, 9 for one between
// 1 and 10, 16 for the same data in units a million times smaller. A response
// of zeros keeps 9.
int RegResidualDecimals(const double* y, long n);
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
// A difference of regression sums of squares of n rows (the larger ssr) is 0
// at or below RegDifferenceFloor: 2 x n x 16 units in the last place of
// sqrt(ssr x yy), the first-order rounding of SSR from fitted values that
// are each rounded relative to the response.
double RegDifferenceFloor(double ssr, double yy, long n);
// The response's sum of squares about 0 (M_Y n x 1, rows 1..n).
double RegSumOfSquares(const Array<double>& M_Y);
// GetPRESS from the leverages h of the fit (1 to at least the residuals' count).
double RegPRESS(const Array<double>& Residual, const Array<double>& h);
// The observation order 1, 2, ..., n (1 to n).
Array<double> RegOrder(long n);
// The diagonal of X (M_X' M_X)^-1 X' (1 to rows of X), without the rows x rows
// product: each entry sums the same products in the same order as that
// product would. With X = M_X these are the leverages of the fit.
Array<double> RegLeverages(const Array<double>& X, const Array<double>& M_X);
// The design made of the columns cols of M_X, in that order, over rows 1 to
// the upper bound of M_X's rows (error 9 for a column outside M_X).
Array<double> RegSubDesign(const Array<double>& M_X, const std::vector<long>& cols);

}  // namespace kovex
