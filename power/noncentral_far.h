// The noncentral t and F distributions at noncentralities too large for the
// Poisson series (whose start index, the largest term, must fit a 32-bit
// integer): each is written as an average over its normal part and
// integrated numerically, which is exact for any noncentrality.
#pragma once

namespace kovex {

// The Poisson series serve noncentralities (lambda for t, lambda / 2 for F)
// up to this; the integrals take over above it.
inline constexpr double kSeriesReach = 2147483647.0;

// P(T >= t) of the noncentral t with df > 0 degrees of freedom and
// noncentrality delta, for t > 0 and |delta| >= 40 (the normal part then
// keeps the sign of delta).
double NonCentralTUpperFar(double t, double df, double delta);

// P(F <= f) of the noncentral F with df1 >= 1 and df2 > 0 degrees of
// freedom and noncentrality lambda >= 0, for f > 0.
double NonCentralFLowerFar(double f, double df1, double df2, double lambda);

}  // namespace kovex
