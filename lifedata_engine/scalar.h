// Scalar routines of the minimiser and the library's value of pi.
#pragma once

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

}  // namespace kovex
