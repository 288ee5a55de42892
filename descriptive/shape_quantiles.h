// Quantiles of the beta and F distributions for random draws at any shapes.
// The host's inverse searches the incomplete beta function, which at large
// shapes takes longer and longer (seconds a draw from 2^65 on, and without
// end for a shape of 1E+6 beside one of 1E+300) and loses its accuracy.
// There the distributions are replaced by their limits, which are exact in
// double precision:
// - both shapes above 2^28: the Cornish-Fisher expansion of the beta
//   distribution about the normal, to the terms in 1/shape (its error, of
//   the order of shape^-2 relative to the quantile, lies below the double's
//   rounding);
// - one shape 2^30 times the other (and the other at most 2^28): the beta
//   variable times the larger shape is a gamma variable of the smaller, with
//   the larger shape taken as b + (a - 1) / 2 (error (a / b)^2);
// - everywhere else the host's inverse, which answers in about a millisecond
//   or less there.
// Every draw finishes in bounded time, at any finite shapes.
#pragma once

#include "foundation/host.h"

namespace kovex {

// BetaInv(p, a, b) of the host on the unit interval, with the limits above.
// Shapes the host rejects (0 or below, not finite) go to the host.
double BetaDrawQuantile(Host& host, double p, double a, double b);
// FInv(p, df1, df2) of the host (upper-tail probability p, whole degrees of
// freedom), with the limits above for the beta shapes df1 / 2 and df2 / 2.
double FDrawQuantile(Host& host, double p, double df1, double df2);

}  // namespace kovex
