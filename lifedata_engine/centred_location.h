// The location of a fitted regression or accelerated-life model at a given
// setting, in its centred form.
//
// The caller's intercept of predictors far from 0 (a stress near 1e9 beside
// a spread of 1) is the location at the centre of the rows less slope x
// centre, a number far larger than the location itself: b0 + b1 x at a
// setting near the rows then cancels to far below its terms, and keeps only
// the digits that the rounding of b0 left (a few in a million at 1e9). The
// fit itself runs on centred rows (fit_coordinates.h), where the location at
// the centre is a parameter of its own; here the location at a setting is
// that value plus the slopes times the setting less the centre, every term
// of the result's own size.
#pragma once

#include <memory>
#include <vector>

#include "lifedata_engine/fit_coordinates.h"

namespace kovex {

class CentredLocation {
 public:
  // From the fit's information kept at its estimates (with its internal
  // point): nullptr where the fit has no constant column to centre on, held
  // a location parameter, or returned one without its sign; the caller's sum
  // is then the location.
  static std::shared_ptr<const CentredLocation> Of(const InternalInformation& info);

  // sum over j = 2 to n of P(j) x(j), x by index (entries 0 and 1 not read)
  // holding a setting of the design's columns; the constant column's entry
  // is the factor of its coefficient (1 where the intercept enters as it is).
  double At(const std::vector<double>& x) const;

 private:
  double centre_ = 0;          // the location at the centre of the rows
  long k_ = 0;                 // the constant column's index
  double v_ = 1;               // its value on the rows
  std::vector<long> free_;     // the other columns' indices
  std::vector<double> mean_;   // their means over the rows (the centre)
  std::vector<double> slope_;  // their coefficients
};

}  // namespace kovex
