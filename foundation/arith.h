// Guarded arithmetic: every operation that could produce a NaN or an infinity
// raises the matching run-time error at the operation instead. Analysis code
// uses these wherever a fault can happen; plain +, -, * are fine where the
// operands are known to be small, and Finite() closes a sum or product that
// could overflow.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/error.h"

namespace kovex {

// x itself when finite; overflow (6) for an infinity or a NaN.
inline double Finite(double x) {
  if (!std::isfinite(x)) Raise(err::kOverflow);
  return x;
}

// a / b: x/0 is division by zero (11), 0/0 and an overflowing quotient are overflow (6).
inline double Div(double a, double b) {
  if (b == 0.0) {
    if (a == 0.0 || std::isnan(a)) Raise(err::kOverflow);
    Raise(err::kDivisionByZero);
  }
  return Finite(a / b);
}

// Checked product and sum for values that could overflow.
inline double Mul(double a, double b) {
  return Finite(a * b);
}
inline double Add(double a, double b) {
  return Finite(a + b);
}

inline double Exp(double x) {
  return Finite(std::exp(x));
}

// Natural logarithm: a non-positive argument is an invalid argument (5).
inline double Log(double x) {
  if (!(x > 0.0)) Raise(err::kInvalidArgument);
  return Finite(std::log(x));
}

inline double Sqrt(double x) {
  if (!(x >= 0.0)) Raise(err::kInvalidArgument);
  return std::sqrt(x);
}

// A spread (standard deviation, sigma) given by the caller: below 0 is an
// invalid argument (5).
inline double CheckSpread(double x) {
  if (!(x >= 0.0)) Raise(err::kInvalidArgument);
  return x;
}

// a ^ b: a negative base with a fractional exponent is an invalid argument (5),
// zero to a negative power is a division by zero (11), overflow is 6.
inline double Pow(double a, double b) {
  if (a < 0.0 && b != std::trunc(b)) Raise(err::kInvalidArgument);
  if (a == 0.0 && b < 0.0) Raise(err::kDivisionByZero);
  return Finite(std::pow(a, b));
}

// Checked integer arithmetic for 16- and 32-bit counters.
template <class I>
inline I CheckedInt(long long v) {
  if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max()) Raise(err::kOverflow);
  return static_cast<I>(v);
}
inline int16_t Add16(int16_t a, int16_t b) {
  return CheckedInt<int16_t>(static_cast<long long>(a) + b);
}
inline int32_t Add32(int32_t a, int32_t b) {
  return CheckedInt<int32_t>(static_cast<long long>(a) + b);
}
inline int16_t Mul16(int16_t a, int16_t b) {
  return CheckedInt<int16_t>(static_cast<long long>(a) * b);
}
inline int32_t Mul32(int32_t a, int32_t b) {
  return CheckedInt<int32_t>(static_cast<long long>(a) * b);
}

}  // namespace kovex
