// The end point of a plain location-scale fit, checked on the rows measured
// from the estimate in units of its scale.
//
// The minimiser works on the caller's parameters (divided by powers of two
// of the rows' own scale), whose location may be millions of scales from 0
// (rows close together far from the origin, or a maximum whose scale is
// tiny beside the spread of the rows): its steps, its finite differences and
// the check that ends it are then lost in the rounding of the location, and
// it can stop well short of the maximum. So the end point of a fit whose own
// test did not pass, or whose location is too fine for its own differences
// (PlainLocationUnresolved), is checked once more on the rows rewritten as
// z = (y - m) / c, y the time scale (ln t for Weibull, Lognormal and
// Loglogistic), m and c the location and scale of the end point: there the
// surface has curvatures near 1 whatever the unit. A Newton step (location
// in units of c, scale relative to c) below 1E-6, one that gains no more than
// the rounding of the sum, or one that moves the caller's location by no
// more than two of its last digits, leaves the fit exactly as it was.
// Otherwise the fit goes on by damped Newton steps, the rows measured afresh
// from every new point, until that test holds; a fit that cannot get there
// fails (error 5), so that no analysis reports a point short of the maximum.
// A fit whose own test passed with a location its differences resolve is
// not checked here: no copy of the rows and no second objective.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/array.h"
#include "lifedata_engine/likelihood.h"

namespace kovex {

enum class PlainEndPoint : uint8_t {
  AtMaximum,  // P and FM as they were
  Moved,      // P moved to the maximum, FM formed there
  Unchecked,  // a model or rows the check does not cover: as they were
};

// The powers of two the minimiser of a plain fit divides the parameters by,
// by index from 1 (entry 0 unused): taken from the rows' own ends, so that
// the same rows in another unit give the same scaled parameters.
// Weibull and Exponential: the scale (mean) by the geometric mean of the
// ends; Smallest Extreme Value, Normal, Logistic: location and scale by the
// ends' median absolute deviation (their median's magnitude where most of
// them coincide); Lognormal, Loglogistic (parameters on ln t, whose unit only
// shifts the location): 1. Ends at 1E+99 and those a log scale cannot take
// are left out; 1 where no end remains, and all 1 where every one lies
// within a factor 2^20 of 1 (rows in an ordinary unit keep the caller's own
// parameters).
std::vector<double> PlainRowScales(LikelihoodModel model, const Array<double>& SA,
                                   const Array<double>& EA, long parameters);

// Whether the end point P of a plain fit, whose own test passed, still needs
// the check on rows measured from it: where the difference step of the
// location (on its natural scale, the scale parameter) spans so few units in
// the last place of the location that the fit's own derivatives are rounded
// away.
bool PlainLocationUnresolved(LikelihoodModel model, const Array<double>& P,
                             const Array<double>& hold);

// Checks, and where needed continues, the fit P (the caller's parameters of
// the plain model, held entries as the caller gave them) with information
// matrix FM; `iterations` counts the Newton steps taken. Fails with 5 where
// the maximum is not reached, and at once where every row is left-censored
// or running and their ends lie within 2^-20 of the end point's scale of one
// another (the flat limit of an infinite scale, which the steps cannot leave).
PlainEndPoint ReachPlainMaximum(LikelihoodModel model, const Array<double>& SA,
                                const Array<double>& EA, const Array<double>& FA,
                                const Array<double>& hold, Array<double>& P, Array<double>& FM,
                                int32_t& iterations);

}  // namespace kovex
