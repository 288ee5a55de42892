// e^z, erfc(z), ln z and ln(1 + z) of many values at once, for the passes of the
// likelihoods over their rows. On x86-64 with glibc every value goes through
// glibc's two-lane vector routines (libmvec, accurate to a few units in the
// last place), whatever the machine's vector width, so a value does not depend
// on where it sits in the array or on how the rows are shared out; elsewhere
// through std::exp, std::erfc, std::log and std::log1p. The last bits do
// depend on the machine: glibc binds an SSE4.1 kernel or, without SSE4.1, the
// scalar routines lane by lane, and those scalar routines (which the kernels
// also call for special values) have variants by processor feature.
#pragma once

#include <cstddef>

namespace kovex {

// out[i] = e^z[i], erfc(z[i]), ln z[i], ln(1 + z[i]) for i < n (out may be z).
void ExpArray(const double* z, double* out, size_t n);
void ErfcArray(const double* z, double* out, size_t n);
void LogArray(const double* z, double* out, size_t n);
void Log1pArray(const double* z, double* out, size_t n);

}  // namespace kovex
