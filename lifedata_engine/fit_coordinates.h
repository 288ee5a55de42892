// The internal coordinates of an accelerated-life or regression fit.
//
// The caller's parameters of these models can be badly conditioned: times in
// large or small units make the location coefficients huge or tiny beside
// the scale, predictors far from 0 tie the intercept to the slopes, and
// correlated predictors tie the slopes together. So the fit runs on rows
// rewritten once and on parameters phi that are an affine image of the
// caller's P:
//
//   - the time scale y (t, or ln t for the log families) becomes
//     (y - y0) / u, y0 the mean of the ends the rows use (where the model has
//     an intercept) and u their standard deviation (location families; the
//     log families keep u = 1, their scale has no unit); where a censored
//     end lies far from the rows with two finite ends, the mean and standard
//     deviation of those rows' ends, so that the rounding of y - y0 keeps
//     their scatter;
//   - the predictors other than the intercept are centred (where the model
//     has one), and the centred columns are orthogonalised: X_c = Z R with
//     R upper triangular and Z of unit mean square and orthogonal columns;
//   - the row-level parameters theta (scale, intercept, coefficients of Z)
//     are measured from the start in units of the start's scale:
//     phi = offset + (theta - theta_start) / scale, for the location
//     coefficients, so that none comes near 0 (where a step relative to its
//     own magnitude would be lost in the rounding of the sum); the end-point
//     check and the final matrix difference them with steps of the natural
//     scale (StepMagnitudes).
//
// The start is the best of the caller's, the data's own (DataStart) and
// either of them with the scale of the rows' spread about its location
// (SpreadStarts); where a row weight is negative (a likelihood that rises
// without bound beside its local maxima), the caller's.
// Where the scale on the rows is far from 1 (a millionth of the times'
// spread, a Weibull shape of a million), it is measured in units of the
// start's scale as well (the shape times the start's scale), so that every
// coordinate is of order 1 and the minimiser's absolute step and gradient
// tests mean the same in any unit of time; where a fit moves the scale far
// from the one the coordinates are measured in, they are measured afresh
// from the point reached (Remeasure). The map is exact
// and linear up to a constant (phi = J P + a), so the estimates and the
// information matrix go back by P = J^-1 (phi - a) and FM = J' FM_phi J.
// A design whose columns are (nearly) linearly dependent, or rows that
// cannot be read, leave the coordinates inactive: the fit then runs as the
// caller gave it and meets its own error.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "lifedata_engine/likelihood.h"

namespace kovex {

struct ScaledRows;

struct FitCoordinates {
  long n = 0;             // the number of parameters; 0: inactive
  std::vector<double> J;  // n x n, row-major, 0-based
  std::vector<double> a;  // phi = J P + a
  // The row-level parameters: theta(i) = s(i) (phi(i) - off(i)).
  std::vector<double> s, off;
  // The inverse of the row-level map, P = A^-1 (theta - b), by its parts.
  long k = 0;                // the intercept's index (0: none)
  double v = 1;              // the intercept column's value
  double y0 = 0, u = 1;      // the time scale's origin and unit
  double uscale = 1;         // the unit of P(1) (u for the location families)
  std::vector<long> free;    // the coefficients of the orthogonalised columns
  std::vector<double> mean;  // their columns' means, by position in `free`
  std::vector<double> R;     // p x p upper triangular, row-major
  std::vector<long> held;    // held parameters (returned as the caller gave them)
  // The log-likelihood on the rows less that on the caller's (the exact
  // rows' densities take ln u more in the location families).
  double loglik_shift = 0;
  // The row-level map theta = A P + b (n x n, row-major), the start's scale
  // and the location coefficients measured in it.
  std::vector<double> A, b;
  double sigma = 1;
  std::vector<long> location;
  int scale_kind = 0;  // P(1): 0 the scale, 1 the shape 1/scale, 2 no parameter

  bool Active() const { return n > 0; }
  // P to phi and back (in place); FromInternal restores the held entries
  // from `caller`.
  void ToInternal(Array<double>& P) const;
  void FromInternal(Array<double>& P, const Array<double>& caller) const;
  // phi to the row-level parameters theta (a new array over the same
  // bounds) and theta(1) back into phi(1) (an evaluation may write it).
  Array<double> RowParameters(const Array<double>& phi) const;
  double FirstFromRow(double theta1) const { return theta1 / s[0] + off[0]; }
  // The information matrix in phi to that in P: J' FM J.
  void InformationFromInternal(Array<double>& FM) const;
  // The gradient g (by index 1 to n, entry 0 unused) of a function of P
  // carried to phi, J^-T g, formed by the parts of the map: the intercept's
  // share leaves each coefficient's entry as g(j) - mean(j) g(k) / v, so
  // that a predictor far from 0 (a setting near its mean) loses nothing.
  std::vector<double> GradientToInternal(const std::vector<double>& g) const;
  // The magnitudes the final matrix is differenced relative to, by index:
  // the natural scale for the location coefficients (the scale at phi in
  // units of the start's), |phi(i)| for the rest.
  std::vector<double> StepMagnitudes(const Array<double>& phi) const;
  // The largest change that the step `d` (by index) at phi makes in the
  // caller's parameters, each relative to its natural scale there (P(1)'s
  // own magnitude, the scale for the location coefficients).
  double CallerShare(const Array<double>& phi, const std::vector<double>& d) const;
  // phi measured from the row-level start theta (J and a formed); nullptr:
  // phi = theta.
  void SetOrigin(const Array<double>* theta);
  // The scale on the row level at phi (the location coefficients' natural
  // unit); 0 where the model has none of its own or it cannot be formed.
  double RowScale(const Array<double>& phi) const;
  // Where the scale at phi lies more than `factor` from the unit the
  // location coefficients are measured in, measures them in that scale from
  // phi (SetOrigin) and rewrites phi for the new origin; whether it did.
  bool Remeasure(Array<double>& phi, double factor);
  // The data's own start on the row level: the location coefficients 0
  // (the intercept at the centre of the times, no slopes; held ones kept),
  // whether that differs from theta.
  bool DataStart(Array<double>& theta) const;
  // Each start with the scale the rows' spread about its location gives on
  // the row level (the root mean square of their distances from it), where
  // the scale is free, that spread can be formed and the start's scale is
  // not already of its size; which starts it changed. A scale far too small
  // for the line (level scales from rows that lie off it by more than their
  // own scatter) overflows every term.
  std::vector<char> SpreadStarts(const ScaledRows& rows,
                                 const std::vector<Array<double>*>& thetas) const;
};

// A fit's information matrix as it was formed, on its internal coordinates
// at the estimates, with the map to the caller's parameters (Para_ML keeps
// it: yReliability::LastInternalInformation).
struct InternalInformation {
  FitCoordinates coords;
  Array<double> FM;          // (1 to n, 1 to n) in phi
  Array<double> P;           // the caller's estimates as returned
  std::vector<double> sign;  // by index: -1 where P(i) was returned without its sign
  // The estimates on the internal coordinates as the fit reached them: the
  // location at the centre of the rows is read from them (centred_location.h),
  // where the caller's intercept of predictors far from 0 has lost its digits.
  Array<double> phi;
  // Whether the matrix is that of the estimates Q (the same values at the
  // same indices as P).
  bool At(const Array<double>& Q) const;
};

// The covariance of a fit's estimates kept on its internal coordinates (the
// Cholesky factor of the information there), for the variance of a function
// of the caller's parameters by the delta method. The caller's matrix J' FM J
// of predictors far from 0, or of times in a far unit, is inverted and
// multiplied out in sums that cancel to far below the terms (a percentile's
// variance of 1E-4 from terms of 1E+5), and the result then depends on the
// unit; here every sum is of terms of the result's own size.
class InternalCovariance {
 public:
  // From the information with the parameters k of free(k) taking part (not
  // held, not a fixed shape); nullptr where that part of the matrix is not
  // positive definite.
  template <class Free>
  static std::shared_ptr<const InternalCovariance> Of(const InternalInformation& info,
                                                      Free&& free) {
    std::vector<char> take(static_cast<size_t>(info.coords.n) + 1, 0);
    for (long k = 1; k <= info.coords.n; ++k)
      take[static_cast<size_t>(k)] = free(k) ? 1 : 0;
    return Factor(info, take);
  }
  // The variance of g'P, g (by index 1 to n, entry 0 unused) the gradient of
  // a function of the caller's parameters; the entries of parameters that
  // take no part are not read.
  double Variance(const std::vector<double>& g) const;

 private:
  static std::shared_ptr<const InternalCovariance> Factor(const InternalInformation& info,
                                                          const std::vector<char>& take);
  FitCoordinates coords_;
  std::vector<double> sign_;
  std::vector<long> idx_;  // the parameters that take part
  std::vector<double> L_;  // Cholesky factor over idx_, row-major
};

// The offset of the internal location coefficients.
constexpr double kFitOffset = 16;

// The rows rewritten for the internal coordinates of `model` at the start P
// and the coordinates themselves; nullptr (and `fc` inactive, `rows` as it
// was) where they do not apply. The rows are rewritten in place where `rows`
// holds the only reference to them (it is then reset), else copied. `hold_rows` receives the held
// values on the row level (accelerated-life models; a held intercept or slope leaves the predictor
// uncentred, so that the map keeps each held parameter apart).
std::shared_ptr<const ScaledRows> InternalRows(std::shared_ptr<const ScaledRows>& rows,
                                               LikelihoodModel model, const std::string& dist,
                                               const Array<double>& P, const Array<double>& hold,
                                               FitCoordinates& fc, Array<double>& hold_rows);

}  // namespace kovex
