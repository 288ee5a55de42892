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

double ScalarExp(double x) {
  return x < kExpZeroBelow ? 0.0 : std::exp(x);
}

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

// The same pairs as Apply, eight values to a check: their least decides
// whether any pair needs the lanes put through as 0 (a NaN may hide a value
// below; that pair then takes the slow path, with the same result).
void ExpVector(const double* z, double* out, size_t n) {
  const __m128d low = _mm_set1_pd(kExpZeroBelow);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128d a = _mm_loadu_pd(z + i), b = _mm_loadu_pd(z + i + 2),
                  c = _mm_loadu_pd(z + i + 4), d = _mm_loadu_pd(z + i + 6);
    const __m128d least = _mm_min_pd(_mm_min_pd(a, b), _mm_min_pd(c, d));
    if (_mm_movemask_pd(_mm_cmplt_pd(least, low)) == 0) {
      _mm_storeu_pd(out + i, _ZGVbN2v_exp(a));
      _mm_storeu_pd(out + i + 2, _ZGVbN2v_exp(b));
      _mm_storeu_pd(out + i + 4, _ZGVbN2v_exp(c));
      _mm_storeu_pd(out + i + 6, _ZGVbN2v_exp(d));
    } else {
      _mm_storeu_pd(out + i, ExpPair(a));
      _mm_storeu_pd(out + i + 2, ExpPair(b));
      _mm_storeu_pd(out + i + 4, ExpPair(c));
      _mm_storeu_pd(out + i + 6, ExpPair(d));
    }
  }
  Apply<ExpPair, ScalarExp>(z + i, out + i, n - i);
}
#else
template <double (*F)(double)>
void ApplyScalar(const double* z, double* out, size_t n) {
  for (size_t i = 0; i < n; ++i)
    out[i] = F(z[i]);
}
#define KOVEX_VECTOR(name, scalar) ApplyScalar<scalar>
#endif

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
  ExpVector(z, out, n);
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
