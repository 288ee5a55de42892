// Para_ML called directly on the near-separated rows (near_separated_ref.R,
// 10^4 rows: a tenth exact on a plane in eight predictors and gathered near
// its centre, one running row just above it), started short of the maximum:
// at the table LDROutput once wrote there (37.8 below it) and at the maximum
// with every slope 10 % or 1 % too large, 10 % or 0.1 % too small (far along
// the flat ridge a point promises a tiny gain, though it lies standard errors
// away). The slopes that tilt the plane towards that row
// barely change the likelihood, and on rows of this kind a direct fit once
// returned 0.05 below the maximum as if converged, its own relative Newton
// test failing there. It must carry on to the maximum (the reference's
// log-likelihood on ln t) or fail; it may not return short of it.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "foundation/matrix.h"
#include "lifedata_engine/yReliability.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

double Frac(double v) {
  return v - std::floor(v);
}

// near_separated_ref.R's rows(n, n / 10, 0.01, 1, 0.01, 0.02, 2).
void Rows(long n, Array<double>& SA, Array<double>& EA, Array<double>& XA) {
  const long ne = n / 10;
  const double b[8] = {0.3, -0.2, 0.1, 0.25, -0.15, 0.05, 0.2, -0.1};
  const double p[8] = {2, 3, 5, 7, 11, 13, 17, 19};
  SA = Array<double>(1, n);
  EA = Array<double>(1, n);
  XA = Array<double>(1, n, 1, 10);
  for (long i = 1; i <= n; ++i) {
    const double di = static_cast<double>(i);
    XA(i, 1) = XA(i, 2) = 1;
    double lp = 5;
    for (int j = 0; j < 8; ++j) {
      const double x = (2 * Frac(di * std::sqrt(p[j])) - 1) * (i <= ne ? 0.01 : 1);
      XA(i, j + 3) = x;
      lp += b[j] * x;
    }
    const double below = i == n ? -0.01 : 0.02 + 2 * Frac(di * std::sqrt(23.0));
    SA(i) = i <= ne ? std::exp(lp) : std::exp(lp - below);
    EA(i) = i <= ne ? SA(i) : MV;
  }
}

// near_separated_ref.R, fit(10000, 1000, 0.01, 1, 0.01, 0.02, 2).
constexpr double kLoglik = 8776.0379026041;
const double kMaximum[10] = {29420.2567353,  5.0000174964,    0.297330689034,  -0.199628086695,
                             0.101698860416, 0.249795451412,  -0.151709348868, 0.0501047215166,
                             0.196640619459, -0.0963853660997};
const double kSE[10] = {671.379,     1.13921e-06, 0.000177951, 0.000187926, 0.000193853,
                        0.000183319, 0.000186608, 0.000185895, 0.000168667, 0.000165823};

// What LDROutput wrote on these rows before the fits were carried to the
// top (37.8 below the maximum, no message).
const double kShortStart[10] = {23809.7785004616,     5.000014310678344,   0.2973386572152077,
                                -0.19965023099840679, 0.10168541917895732, 0.24982193306334133,
                                -0.15173756296724933, 0.05013384132594355, 0.19665003536369408,
                                -0.09637991767310354};

TEST(NearSeparated, ParaMLFromAStartShortOfTheTopReachesItOrFails) {
  Array<double> SA, EA, XA;
  Rows(10000, SA, EA, XA);
  // The earlier table, and the maximum with every slope scaled.
  for (double tilt : {0.0, 1.1, 0.9, 1.01, 0.999}) {
    SCOPED_TRACE(tilt);
    Array<double> P(1, 10), MLO, FM, hold(1, 10);
    hold.Fill(MV);
    for (long k = 1; k <= 10; ++k)
      P(k) = tilt == 0 ? kShortStart[k - 1] : kMaximum[k - 1] * (k >= 3 ? tilt : 1);
    yReliability rel;
    const int error =
        testing::ErrorOf([&] { rel.Para_ML(SA, EA, XA, "LDRWeibull", P, MLO, FM, hold); });
    if (error != 0) {
      EXPECT_EQ(error, 5);
      continue;
    }
    EXPECT_NEAR(MLO(1), kLoglik, 1E-6);
    // The standard errors as well (the differenced matrix gave them up to
    // 0.3 % off; now the information in closed form).
    const Array<double> V = MatInverseBalanced(FM);
    for (long k = 1; k <= 10; ++k) {
      EXPECT_NEAR(P(k), kMaximum[k - 1], 1E-2 * kSE[k - 1]) << k;
      EXPECT_NEAR(std::sqrt(V(k, k)), kSE[k - 1], 1E-4 * kSE[k - 1]) << k;
    }
  }
}

}  // namespace
}  // namespace kovex
