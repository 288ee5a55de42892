// ExpArray far below the range of a double: 0 exactly where e^z rounds to 0,
// and the routine's own value at and above the smallest subnormal, in any
// position of the array (a pair or the odd last value).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lifedata_engine/vexp.h"

namespace kovex {
namespace {

TEST(ExpArray, UnderflowIsZeroAndTheRestUnchanged) {
  const std::vector<double> z = {-1E300, -6E4, -746.5, -746, -745.2, -745.0, -744.4, -720,
                                 -708.5, -1,     0,      1.5,  -INFINITY, 700};
  // Each value beside an ordinary one, first and second in its pair, and last
  // in an odd-length array.
  for (double v : z) {
    SCOPED_TRACE(v);
    for (const std::vector<double>& in :
         {std::vector<double>{v, 2.0}, std::vector<double>{2.0, v}, std::vector<double>{v}}) {
      std::vector<double> out(in.size());
      ExpArray(in.data(), out.data(), in.size());
      const size_t at = in[0] == v ? 0 : 1;
      const double got = out[at];
      const double want = std::exp(v);
      if (v < -746) {
        EXPECT_EQ(got, 0.0);
        EXPECT_FALSE(std::signbit(got));
      } else {
        // Subnormal results as exact as the scalar routine's; the others to a
        // few units in the last place.
        EXPECT_NEAR(got, want, want < 1E-300 ? 0.0 : 4e-16 * want);
      }
      if (in.size() == 2) {
        EXPECT_DOUBLE_EQ(out[1 - at], std::exp(2.0));
      }
    }
  }
}

}  // namespace
}  // namespace kovex
