#include "lifedata_engine/vexp.h"

#include <cmath>

#if defined(KOVEX_HAVE_MVEC) && defined(__x86_64__)
#include <emmintrin.h>
// The two-lane double exponential of glibc's vector math library (the
// x86-64 vector function ABI name of exp for SSE2 registers).
extern "C" __m128d _ZGVbN2v_exp(__m128d);
#endif

namespace kovex {

void ExpArray(const double* z, double* out, size_t n) {
#if defined(KOVEX_HAVE_MVEC) && defined(__x86_64__)
  size_t i = 0;
  for (; i + 2 <= n; i += 2)
    _mm_storeu_pd(out + i, _ZGVbN2v_exp(_mm_loadu_pd(z + i)));
  if (i < n) {
    // The last value in a pair of its own, through the same routine.
    double pair[2] = {z[i], 0.0};
    _mm_storeu_pd(pair, _ZGVbN2v_exp(_mm_loadu_pd(pair)));
    out[i] = pair[0];
  }
#else
  for (size_t i = 0; i < n; ++i)
    out[i] = std::exp(z[i]);
#endif
}

}  // namespace kovex
