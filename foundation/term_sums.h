// Sums of squares of groups of design columns (the terms of a linear model)
// for models that all hold the constant: the sequential gain of each group
// over the groups before it and the adjusted loss of a group left out of the
// full model. Both come from the effects of one orthogonalisation of the
// design's columns, centred on their means and scaled to unit length, so a
// term's sum of squares carries the rounding of the data, not that of the
// total or regression sums of squares it is the difference of, and no unit
// or offset of the response or of a column changes it beyond that rounding.
#pragma once

#include <vector>

#include "foundation/array.h"

namespace kovex {

class TermSums {
 public:
  // y: the response (n x 1); X: the design (n x p), column 1 the constant.
  // Fails with 5012 where a column other than the constant is constant, and
  // 5009 where y and X differ in rows.
  TermSums(const Array<double>& y, const Array<double>& X);

  // Sequential sums of squares: the groups (lists of design columns 2..p) in
  // order, each credited with its gain over the groups before it. Fails with
  // 5012 where a column depends on those before it (within the rounding of
  // its own length).
  std::vector<double> Sequential(const std::vector<std::vector<long>>& groups) const;
  // Adjusted sum of squares of a group: the loss of regression sum of squares
  // when its columns alone leave the model of all columns (5012 as above).
  double Adjusted(const std::vector<long>& group) const;

  // A sum of squares of df degrees of freedom within the rounding of the
  // response's deviations is 0 (what an effect of exactly 0 comes out as).
  double Rounding(double df) const { return df * effect_rounding_ * effect_rounding_; }

 private:
  // Effects of the columns in the order given (0-based among columns 2..p).
  std::vector<double> Effects(const std::vector<long>& order) const;

  long q_ = 0;              // columns other than the constant
  std::vector<double> g_;   // q x q cross products of the scaled columns
  std::vector<double> gy_;  // q: their cross products with the centred response
  double effect_rounding_ = 0;
};

}  // namespace kovex
