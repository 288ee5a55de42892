// The life-data regression fit under its retry rule, with a fit double: which
// failures are retried, what the state holds afterwards, and the message.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "life_regression/ldr.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

// An information matrix diag(d) with one off-diagonal pair (1, 2).
Array<double> Information(std::vector<double> d, double off = 0) {
  long m = static_cast<long>(d.size());
  Array<double> FM(1, m, 1, m);
  for (long k = 1; k <= m; ++k)
    FM(k, k) = d[static_cast<size_t>(k - 1)];
  FM(1, 2) = FM(2, 1) = off;
  return FM;
}

struct Case {
  const char* name;
  std::string dist;
  int failures;           // fits that raise before one returns
  Array<double> good_fm;  // what the successful fit returns
  bool fitted;
  std::vector<double> se;  // expected standard errors when fitted
};

TEST(LdrFit, RetriesFitCovarianceAndStandardErrors) {
  const std::vector<Case> cases = {
      {"first fit", "Weibull", 0, Information({4, 25, 100}), true, {0.5, 0.2, 0.1}},
      {"a fit that fails once", "Weibull", 1, Information({4, 25, 100}), true, {0.5, 0.2, 0.1}},
      {"exponential: no error for the fixed shape",
       "Exponential",
       0,
       Information({1E-8, 25, 100}),
       true,
       {0, 0.2, 0.1}},
      {"singular information every time", "Weibull", 0, Information({0, 25, 100}), false, {}},
      {"negative variance every time", "Weibull", 0, Information({1, 1}, 2), false, {}},
      // A coefficient the likelihood does not move: the fit's placeholder
      // 1E-8 on its diagonal is no information.
      {"a free zero diagonal every time", "Weibull", 0, Information({4, 1E-8, 100}), false, {}},
      {"indefinite every time", "Weibull", 0, Information({4, 25, 100}, 11), false, {}},
      {"ten failing fits", "Weibull", 10, Information({4, 25, 100}), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessages();
    LdrFitState s;
    s.Distribution = c.dist;
    s.model = "LDR" + c.dist;
    s.m = c.good_fm.UBound(1);
    Array<double> start(1, s.m);
    for (long k = 1; k <= s.m; ++k)
      start(k) = 10 * k;
    std::vector<double> first_of_each;
    bool ok = LdrFit(s, start, [&](Array<double>& P, Array<double>& FM) {
      first_of_each.push_back(P(1));
      if (static_cast<int>(first_of_each.size()) <= c.failures) Raise(err::kOverflow);
      for (long k = 1; k <= P.UBound(1); ++k)
        P(k) = k + 0.5;
      FM = c.good_fm;
    });
    EXPECT_EQ(ok, c.fitted);
    if (c.fitted) {
      EXPECT_TRUE(Messages().empty());
      EXPECT_EQ(first_of_each.size(), static_cast<size_t>(c.failures + 1));
      if (c.failures == 1) {
        EXPECT_NEAR(first_of_each[1], 9, 1e-12);  // 0.9 x the start
      }
      for (long k = 1; k <= s.m; ++k) {
        EXPECT_EQ(s.P(k), k + 0.5);
        EXPECT_NEAR(s.SE(k), c.se[static_cast<size_t>(k - 1)], 1e-12);
      }
      EXPECT_NEAR(s.V(2, 2), 0.04, 1e-15);
    } else {
      EXPECT_EQ(first_of_each.size(), 10u);
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_EQ(Messages()[0], "Cannot Find solution");
      EXPECT_FALSE(s.P.IsDimmed());
    }
  }
  ClearMessages();
}

TEST(LdrFit, StartScaleFromThePooledEstimate) {
  const std::vector<std::pair<double, double>> cases = {{0.125, 0.12},    {0.375, 0.38},
                                                        {1.735327, 1.74}, {0.0049, 0.0049},
                                                        {0.005, 0.005},   {0.0051, 0.01}};
  for (auto [pooled, start] : cases)
    EXPECT_DOUBLE_EQ(LdrStartScale(pooled), start) << pooled;
}

}  // namespace
}  // namespace kovex
