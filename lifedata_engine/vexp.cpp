#include "lifedata_engine/vexp.h"

#include <cmath>

#if defined(KOVEX_HAVE_MVEC) && defined(__x86_64__)
#include <emmintrin.h>
// The two-lane double routines of glibc's vector math library (the x86-64
// vector function ABI names for SSE2 registers).
extern "C" __m128d _ZGVbN2v_exp(__m128d);
extern "C" __m128d _ZGVbN2v_erfc(__m128d);
extern "C" __m128d _ZGVbN2v_log(__m128d);
extern "C" __m128d _ZGVbN2v_log1p(__m128d);
#endif

namespace kovex {

namespace {

#if defined(KOVEX_HAVE_MVEC) && defined(__x86_64__)
template <__m128d (*F)(__m128d), double (*)(double)>
void Apply(const double* z, double* out, size_t n) {
  size_t i = 0;
  for (; i + 2 <= n; i += 2)
    _mm_storeu_pd(out + i, F(_mm_loadu_pd(z + i)));
  if (i < n) {
    // The last value in a pair of its own, through the same routine.
    double pair[2] = {z[i], z[i]};
    _mm_storeu_pd(pair, F(_mm_loadu_pd(pair)));
    out[i] = pair[0];
  }
}
#define KOVEX_VECTOR(name, scalar) Apply<_ZGVbN2v_##name, scalar>
#else
template <double (*F)(double)>
void ApplyScalar(const double* z, double* out, size_t n) {
  for (size_t i = 0; i < n; ++i)
    out[i] = F(z[i]);
}
#define KOVEX_VECTOR(name, scalar) ApplyScalar<scalar>
#endif

double ScalarExp(double x) {
  return std::exp(x);
}
double ScalarErfc(double x) {
  return std::erfc(x);
}
double ScalarLog(double x) {
  return std::log(x);
}
double ScalarLog1p(double x) {
  return std::log1p(x);
}

}  // namespace

void ExpArray(const double* z, double* out, size_t n) {
  KOVEX_VECTOR(exp, ScalarExp)(z, out, n);
}
void ErfcArray(const double* z, double* out, size_t n) {
  KOVEX_VECTOR(erfc, ScalarErfc)(z, out, n);
}
void LogArray(const double* z, double* out, size_t n) {
  KOVEX_VECTOR(log, ScalarLog)(z, out, n);
}
void Log1pArray(const double* z, double* out, size_t n) {
  KOVEX_VECTOR(log1p, ScalarLog1p)(z, out, n);
}

}  // namespace kovex
