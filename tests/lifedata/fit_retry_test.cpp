// The retry rule of the regression-type fits: which start each attempt gets,
// how held entries come back, and how giving up is reported.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata/fit_retry.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
constexpr double MV = MissingValue;

struct Case {
  const char* name;
  int failures;  // attempts that fail before one succeeds (10+: all fail)
  bool moves_p;  // a failing attempt leaves P(2) += 1 behind
  std::vector<double> held;
  // Expected
  bool fitted;
  std::vector<std::vector<double>> starts;  // P at the start of each attempt
};

TEST(FitRetry, StartsOfEachAttemptAndTheGivingUp) {
  const std::vector<Case> cases = {
      {"first attempt", 0, false, {}, true, {{2, 10}}},
      {"second attempt from 0.9 x start", 1, true, {}, true, {{2, 10}, {1.8, 9}}},
      {"third from 0.9 x what the second left",
       2,
       true,
       {},
       true,
       {{2, 10}, {1.8, 9}, {1.62, 9.0}}},
      {"held entry put back every time", 2, false, {MV, 7}, true, {{2, 7}, {1.8, 7}, {1.62, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessages();
    Array<double> P = Array<double>::Of({2, 10});
    Array<double> held = c.held.empty() ? Array<double>() : Array<double>::From(c.held);
    std::vector<std::vector<double>> starts;
    bool ok = FitRetry(P, held, [&](Array<double>& Q) {
      starts.push_back({Q(1), Q(2)});
      if (static_cast<int>(starts.size()) <= c.failures) {
        if (c.moves_p) Q(2) = Q(2) + 1;
        Raise(err::kInvalidArgument);
      }
      Q(1) = 100;  // the fit's result
    });
    EXPECT_EQ(ok, c.fitted);
    ASSERT_EQ(starts.size(), c.starts.size());
    for (size_t a = 0; a < starts.size(); ++a)
      for (size_t k = 0; k < 2; ++k)
        EXPECT_NEAR(starts[a][k], c.starts[a][k], 1e-12) << "attempt " << a + 1;
    EXPECT_EQ(P(1), 100);
    EXPECT_TRUE(Messages().empty());
  }
}

TEST(FitRetry, TenFailuresShowTheMessageOnceAndReturn) {
  ClearMessages();
  Array<double> P = Array<double>::Of({1, 1});
  int calls = 0;
  bool ok = FitRetry(P, Array<double>(), [&](Array<double>&) {
    ++calls;
    Raise(err::kDivisionByZero);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(calls, 10);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Cannot Find solution");
  ClearMessages();
}

TEST(FitRetry, OutOfMemoryIsNotRetried) {
  ClearMessages();
  Array<double> P = Array<double>::Of({1});
  int calls = 0;
  EXPECT_EQ(ErrorOf([&] {
              FitRetry(P, Array<double>(), [&](Array<double>&) {
                ++calls;
                Raise(err::kOutOfMemory);
              });
            }),
            err::kOutOfMemory);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace kovex
