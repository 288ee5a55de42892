// The plain exponential on current-status rows: the maximum found on its
// score (exponential_maximum.h), where Para_ML starts such a fit, in any unit;
// and the one-sided judge, which keeps the maximum of the last rows it judged,
// never hands it to other rows of the same size. Expected numbers from
// exponential_maximum_ref.R (the score's root and survreg agree to 17 digits).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/constants.h"
#include "lifedata_engine/exponential_maximum.h"
#include "lifedata_engine/one_sided_end.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;
constexpr double kMean = 3.0660312702790953;

// Each unit inspected once at t, found failed (left-censored) or running.
struct Rows {
  Array<double> SA, EA, FA;
};
Rows Inspected(const std::vector<double>& t, const std::vector<int>& failed,
               const std::vector<double>& w, double unit) {
  Rows r;
  const long n = static_cast<long>(t.size());
  r.SA.ReDim(1, n);
  r.EA.ReDim(1, n);
  r.FA.ReDim(1, n);
  for (long i = 1; i <= n; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    r.SA(i) = failed[k] ? MV : t[k] * unit;
    r.EA(i) = failed[k] ? t[k] * unit : MV;
    r.FA(i) = w[k];
  }
  return r;
}

Rows Reference(double unit) {
  return Inspected({0.5, 1.2, 2.0, 3.1, 4.4, 0.8, 1.9, 2.7, 3.6, 5.2, 6.0, 0.3},
                   {0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0}, {1, 2, 1, 1, 3, 1, 1, 2, 1, 1, 1, 4},
                   unit);
}

TEST(ExponentialMaximum, CurrentStatusRootInAnyUnitAndFromAnyStart) {
  for (double unit : {1e-6, 1.0, 1e6}) {
    SCOPED_TRACE(unit);
    Rows r = Reference(unit);
    EXPECT_NEAR(ExponentialMaximum(r.SA, r.EA, r.FA), kMean * unit, 1e-13 * kMean * unit);
    EXPECT_EQ(OneSidedExponentialStart(r.SA, r.EA, r.FA), ExponentialMaximum(r.SA, r.EA, r.FA));
    // The fit from starts far from it ends there (its standard error is
    // about a third of the mean).
    for (double start : {1e-3, 1.0, 1e4}) {
      yReliability rel;
      Array<double> P = Array<double>::Of({start * unit}), MLO, FM, hold = Array<double>::Of({MV});
      rel.Para_ML(r.SA, r.EA, r.FA, "Exponential", P, MLO, FM, hold);
      EXPECT_NEAR(P(1), kMean * unit, 1e-9 * kMean * unit);
      EXPECT_GT(FM(1, 1), 0);
    }
  }
  // An exact failure among them: no longer a start of one-sided rows, while
  // the maximum is still found.
  Rows mixed = Reference(1);
  mixed.SA(1) = mixed.EA(1) = 0.5;
  EXPECT_EQ(OneSidedExponentialStart(mixed.SA, mixed.EA, mixed.FA), 0);
  EXPECT_GT(ExponentialMaximum(mixed.SA, mixed.EA, mixed.FA), 0);
  // Only running units: no maximum.
  Rows running = Inspected({1, 2, 3}, {0, 0, 0}, {1, 1, 1}, 1);
  EXPECT_EQ(ExponentialMaximum(running.SA, running.EA, running.FA), 0);
}

// Weibull current-status rows whose failed fraction rises with the time.
Rows WeibullRows(double shift) {
  std::vector<double> t;
  std::vector<int> failed;
  std::vector<double> w;
  for (int k = 0; k < 40; ++k) {
    t.push_back(0.5 + 0.1 * k + shift);
    failed.push_back((k * 7) % 10 < 2 + k / 5 ? 1 : 0);
    w.push_back(1);
  }
  return Inspected(t, failed, w, 1);
}

TEST(OneSidedJudge, LastRowsKeptOnlyForTheSameRows) {
  Rows a = WeibullRows(0), b = WeibullRows(0.05);
  Array<double> hold = Array<double>::Of({MV, MV});
  auto judged = [&](Rows& r) {
    Array<double> P = Array<double>::Of({3.0, 1.0});
    EXPECT_EQ(JudgeOneSidedEnd("Weibull", r.SA, r.EA, r.FA, hold, P, true), OneSidedEnd::Moved);
    return P;
  };
  const Array<double> b_alone = judged(b);
  const Array<double> a_alone = judged(a);
  // b after a (the same bounds, other values) is b's own maximum, and a
  // point at a's maximum is kept there, with the maximum's information.
  const Array<double> b_after = judged(b);
  EXPECT_EQ(b_after(1), b_alone(1));
  EXPECT_EQ(b_after(2), b_alone(2));
  EXPECT_NE(a_alone(1), b_alone(1));
  judged(a);
  Array<double> Q = a_alone;
  OneSidedMaximum at;
  EXPECT_EQ(JudgeOneSidedEnd("Weibull", a.SA, a.EA, a.FA, hold, Q, false, &at),
            OneSidedEnd::AtMaximum);
  EXPECT_EQ(Q(1), a_alone(1));
  const Array<double> information = at.Information(at.jacobian);
  EXPECT_GT(information(1, 1), 0);
  EXPECT_GT(information(2, 2), 0);
  // The same rows changed in place in one value: judged afresh.
  a.EA(3) = a.EA(3) == MV ? MV : a.EA(3) * 1.5;
  a.SA(3) = a.SA(3) == MV ? MV : a.SA(3) * 1.5;
  Array<double> R = a_alone;
  EXPECT_EQ(JudgeOneSidedEnd("Weibull", a.SA, a.EA, a.FA, hold, R, true), OneSidedEnd::Moved);
  EXPECT_NE(R(1), a_alone(1));
}

}  // namespace
}  // namespace kovex
