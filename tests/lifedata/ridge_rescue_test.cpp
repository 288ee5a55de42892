// An extreme-value regression whose minimiser stops short of its maximum goes
// on by Newton steps in closed form only where their quadratic fall certifies
// a maximum (the ridge starts are in case_plateau_test.cpp). Rows separated by
// their predictor have none: exact failures at x = 0, every unit at x = 1
// running at 5, so the likelihood rises without end as the slope grows. The
// steps from a fit stopped there fall by about e^-1/2 each (geometric, not
// quadratic) and the failure must stand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;

// 60 exact failures at the Weibull (eta 10, shape 2) quantiles at x = 0, 30
// units running at 5 at x = 1; on ln t for the smallest extreme value.
void SeparatedRows(bool log_times, Array<double>& SA, Array<double>& EA, Array<double>& XA) {
  constexpr long kExact = 60, kRunning = 30, n = kExact + kRunning;
  SA = Array<double>(1, n);
  EA = Array<double>(1, n);
  XA = Array<double>(1, n, 1, 3);
  for (long i = 1; i <= n; ++i) {
    const bool exact = i <= kExact;
    const double p = (static_cast<double>(i) - 0.5) / kExact;
    const double t = exact ? 10 * std::sqrt(-std::log1p(-p)) : 5;
    SA(i) = log_times ? std::log(t) : t;
    EA(i) = exact ? SA(i) : MV;
    XA(i, 1) = XA(i, 2) = 1;
    XA(i, 3) = exact ? 0 : 1;
  }
}

TEST(RidgeRescue, SeparatedRowsStillFail) {
  struct Start {
    std::string dist;
    double scale, slope;
  };
  for (const Start& s : {Start{"LDRWeibull", 2, 3}, Start{"LDRWeibull", 2, 10},
                         Start{"LDRSmallest Extreme Value", 0.5, 30}}) {
    SCOPED_TRACE(s.dist + " from slope " + std::to_string(s.slope));
    Array<double> SA, EA, XA;
    SeparatedRows(s.dist != "LDRWeibull", SA, EA, XA);
    Array<double> P(1, 3), MLO, FM, hold(1, 3);
    hold.Fill(MV);
    P(1) = s.scale;
    P(2) = 2.3;
    P(3) = s.slope;
    yReliability rel;
    EXPECT_EQ(testing::ErrorOf([&] { rel.Para_ML(SA, EA, XA, s.dist, P, MLO, FM, hold); }), 5)
        << "P " << P(1) << " " << P(2) << " " << P(3);
  }
}

}  // namespace
}  // namespace kovex
