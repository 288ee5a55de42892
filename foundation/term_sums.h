// Sums of squares of groups of design columns (the terms of a linear model)
// for models that all hold the constant: the sequential gain of each group
// over the groups before it and the adjusted loss of a group left out of the
// full model. Both are sums of squared effects, taken from the triangular
// factor of the least-squares fit of the full model (LeastSquares: columns
// centred on the constant and scaled) re-triangularised by orthogonal
// reflections in the order a sum needs, without another pass over the rows.
// A term's sum of squares therefore carries the rounding of the data, not
// that of the total or regression sums of squares it is the difference of,
// and no unit or offset of the response or of a column changes it beyond that
// rounding. A column depends on those before it by the fit's own rank test
// (within the rounding of its own values), so a near-copy of a column is
// judged as the copy is.
#pragma once

#include <vector>

#include "foundation/array.h"
#include "foundation/least_squares.h"

namespace kovex {

class TermSums {
 public:
  // From the fit of the response on the design (column 0 the constant), as
  // LeastSquares gives it (with its decomposition). Fails with 5012 where the
  // fit set a column aside.
  explicit TermSums(const LeastSquaresFit& fit);
  // y: the response (n x 1); X: the design (n x p), column 1 the constant;
  // fits y on X first. Fails with 5012 where a column other than the
  // constant is constant or within the rounding of the columns before it, and
  // 5009 where y and X differ in rows.
  TermSums(const Array<double>& y, const Array<double>& X);

  // Sequential sums of squares: the groups (lists of design columns 2..p) in
  // order, each credited with its gain over the groups before it. Fails with
  // 5012 where a column depends on those before it.
  std::vector<double> Sequential(const std::vector<std::vector<long>>& groups) const;
  // Adjusted sum of squares of a group: the loss of regression sum of squares
  // when its columns alone leave the model of all columns (5012 as above).
  double Adjusted(const std::vector<long>& group) const;

  // A sum of squares of df degrees of freedom within the rounding of its
  // effects is 0 (what an effect of exactly 0 comes out as): a few hundred
  // units in the last place of the length of the response's deviations,
  // whatever the number of rows.
  double Rounding(double df) const { return df * effect_rounding_ * effect_rounding_; }

 private:
  // Effects of the columns in the order given (0-based among columns 2..p).
  std::vector<double> Effects(const std::vector<long>& order) const;

  long q_ = 0;                     // columns other than the constant
  std::vector<double> r_;          // (q + 1) x (q + 1), column-major: the fit's R
  std::vector<double> qty_;        // q + 1: the fit's effects of the centred response
  std::vector<double> tolerance_;  // q + 1: each column's rank bound, R's unit
  double effect_rounding_ = 0;
};

}  // namespace kovex
