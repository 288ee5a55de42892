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

// Below this e^z rounds to +0 (ln of the smallest subnormal's half is
// -745.13). Such values are answered 0 without the exponential: both glibc
// routines take a slow path for a result that underflows (the vector one
// hands the pair to the scalar one, which sets errno), and a fit whose rows
// lie thousands of scales below the location (a near-separated regression,
// a tiny scale) would spend most of its time there.
constexpr double kExpZeroBelow = -746;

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

// e^z of a pair: lanes below kExpZeroBelow go through as 0 and come back 0.
__m128d ExpPair(__m128d v) {
  const __m128d zero = _mm_cmplt_pd(v, _mm_set1_pd(kExpZeroBelow));
  if (_mm_movemask_pd(zero) == 0) return _ZGVbN2v_exp(v);
  return _mm_andnot_pd(zero, _ZGVbN2v_exp(_mm_andnot_pd(zero, v)));
}
#else
template <double (*F)(double)>
void ApplyScalar(const double* z, double* out, size_t n) {
  for (size_t i = 0; i < n; ++i)
    out[i] = F(z[i]);
}
#define KOVEX_VECTOR(name, scalar) ApplyScalar<scalar>
#endif

double ScalarExp(double x) {
  return x < kExpZeroBelow ? 0.0 : std::exp(x);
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
#if defined(KOVEX_HAVE_MVEC) && defined(__x86_64__)
  Apply<ExpPair, ScalarExp>(z, out, n);
#else
  ApplyScalar<ScalarExp>(z, out, n);
#endif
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
