// ExpArray far below the range of a double: 0 exactly where e^z rounds to 0,
// and the routine's own value at and above the smallest subnormal, wherever
// the value sits in the array (in a block of eight with ordinary values, in
// a pair, or the odd last value).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lifedata_engine/vexp.h"

namespace kovex {
namespace {

TEST(ExpArray, UnderflowIsZeroAndTheRestUnchanged) {
  const std::vector<double> z = {-1E300, -6E4, -746.5, -746, -745.2, -745.0, -744.4, -720,
                                 -708.5, -1,     0,      1.5,  -INFINITY, 700};
  for (double v : z) {
    // v alone among ordinary values, at every place of two blocks and a tail.
    for (size_t n : {size_t{1}, size_t{2}, size_t{19}}) {
      for (size_t at = 0; at < n; ++at) {
        SCOPED_TRACE(testing::Message() << v << " at " << at << " of " << n);
        std::vector<double> in(n, 2.0), out(n);
        in[at] = v;
        ExpArray(in.data(), out.data(), n);
        const double want = std::exp(v);
        if (v < -746) {
          EXPECT_EQ(out[at], 0.0);
          EXPECT_FALSE(std::signbit(out[at]));
        } else {
          // Subnormal results as the scalar routine gives them; the others to
          // a few units in the last place.
          EXPECT_NEAR(out[at], want, want < 1E-300 ? 0.0 : 4e-16 * want);
        }
        for (size_t k = 0; k < n; ++k) {
          if (k != at) {
            EXPECT_DOUBLE_EQ(out[k], std::exp(2.0)) << k;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace kovex
