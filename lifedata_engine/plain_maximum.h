// The end point of a plain location-scale fit, checked on the rows measured
// from the estimate in units of its scale.
//
// The minimiser works on the caller's parameters, whose location may be
// millions of scales from 0 (rows close together far from the origin, or in
// a large unit): its steps, its finite differences and the check that ends
// it are then lost in the rounding of the location, and it can stop well
// short of the maximum. So the end point of a fit whose location lies more
// than a thousand scales from 0 is checked once more on the rows
// rewritten as z = (y - m) / c, y the time scale (ln t for Weibull,
// Lognormal and Loglogistic), m and c the location and scale of the end
// point: there the surface has curvatures near 1 whatever the unit. A Newton
// step (location in units of c, scale relative to c) below 1E-6, one that
// gains no more than the rounding of the sum, or one that moves the
// caller's location by no more than two of its last digits, leaves the fit
// exactly as it was. Otherwise the fit goes on by damped Newton steps, the
// rows measured afresh from every new point, until that test holds; a fit
// that cannot get there fails (error 5), so that no analysis reports a point
// short of the maximum.
#pragma once

#include <cstdint>

#include "foundation/array.h"
#include "lifedata_engine/likelihood.h"

namespace kovex {

enum class PlainEndPoint : uint8_t {
  AtMaximum,  // P and FM as they were
  Moved,      // P moved to the maximum, FM formed there
  Unchecked,  // a model or rows the check does not cover: as they were
};

// Checks, and where needed continues, the fit P (the caller's parameters of
// the plain model, held entries as the caller gave them) with information
// matrix FM; `iterations` counts the Newton steps taken. Fails with 5 where
// the maximum is not reached.
PlainEndPoint ReachPlainMaximum(LikelihoodModel model, const Array<double>& SA,
                                const Array<double>& EA, const Array<double>& FA,
                                const Array<double>& hold, Array<double>& P, Array<double>& FM,
                                int32_t& iterations);

}  // namespace kovex
