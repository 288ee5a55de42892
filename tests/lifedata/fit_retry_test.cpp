// The retry rule of the regression-type fits: which start each attempt gets,
// how held entries come back, and how giving up is reported.
#include <gtest/gtest.h>

#include <cmath>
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

// A caller that knows every later pass fails the same way (an input of a
// table) settles the outcome after the first pass that fails: one message,
// no refits.
TEST(FitRetry, SettledFailureGivesUpAfterThatPass) {
  ClearMessages();
  Array<double> P = Array<double>::Of({1, 1});
  int calls = 0;
  bool fitted = false;
  bool ok = FitRetry(
      P, Array<double>(),
      [&](Array<double>&) {
        ++calls;
        fitted = calls >= 3;  // the first two fits fail on their own
        Raise(err::kDivisionByZero);
      },
      [&] { return fitted; });
  EXPECT_FALSE(ok);
  EXPECT_EQ(calls, 3);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Cannot Find solution");
  ClearMessages();
}

TEST(FitRetry, InformationPositiveDefinite) {
  struct Matrix {
    const char* name;
    std::vector<std::vector<double>> fm;
    std::vector<bool> free;
    bool pd;
  };
  const std::vector<Matrix> cases = {
      {"diagonal", {{4, 0}, {0, 9}}, {true, true}, true},
      {"correlated", {{4, 5.9}, {5.9, 9}}, {true, true}, true},
      {"indefinite", {{4, 6.1}, {6.1, 9}}, {true, true}, false},
      {"negative diagonal", {{-4, 0}, {0, 9}}, {true, true}, false},
      {"a free zero diagonal kept as 1E-8", {{1E-8, 0}, {0, 9}}, {true, true}, false},
      {"a held parameter's 1E-8", {{1E-8, 0}, {0, 9}}, {false, true}, true},
      {"not finite", {{INFINITY, 0}, {0, 9}}, {true, true}, false},
  };
  for (const Matrix& c : cases) {
    Array<double> FM = Array<double>::FromRows(c.fm);
    EXPECT_EQ(InformationPositiveDefinite(FM, [&](long k) { return c.free[k - 1]; }), c.pd)
        << c.name;
  }
}

}  // namespace
}  // namespace kovex
