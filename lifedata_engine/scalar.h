// Scalar routines of the minimiser and the library's value of pi.
#pragma once

#include <cmath>

namespace kovex {

// a when a > b, otherwise b (b on a tie).
inline double RealMax(double a, double b) {
  return a > b ? a : b;
}
// a when a < b, otherwise b (b on a tie).
inline double RealMin(double a, double b) {
  return a < b ? a : b;
}
// a raised to the power b (guarded: a failing power raises its error).
double RealPower(double a, double b);
inline double RealSquare(double x) {
  return x * x;
}
// The library's pi: 3.14159265358979, not the full-precision constant.
inline double PiValue() {
  return 3.14159265358979;
}

// The standard normal distribution function Phi(z) and its upper tail
// 1 - Phi(z), in double, from the complementary error function. Each keeps its
// relative accuracy deep into its own tail (to about |z| = 37, within about
// z^2 rounding errors), where forming 1 - Phi(z) from Phi loses every digit
// beyond z = 8. The normal-family likelihoods call these for their censored
// rows instead of the host's NormDist, whose evaluation in extended precision
// costs several times more for digits the sums do not keep.
inline double NormalLower(double z) {
  return 0.5 * std::erfc(-z / 1.4142135623730950488);
}
inline double NormalUpper(double z) {
  return 0.5 * std::erfc(z / 1.4142135623730950488);
}

}  // namespace kovex
