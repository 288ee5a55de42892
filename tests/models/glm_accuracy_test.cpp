// The general linear model on large data and on a covariate next to a copy of
// itself. Expected numbers: glm_accuracy_ref.R (R's lm, anova and drop1) and
// glm_accuracy_exact.py (rational arithmetic).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "models/yGLM.h"
#include "models/yGLM_terms.h"
#include "server/json_bridge.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

struct Result {
  Array<double> anova, reg;
  double S = 0;
  std::string message;
};

Result Fit(Array<double> dy, Array<std::string> df, Array<std::string> dfn, Array<double> dc,
           Array<std::string> dCn, Array<std::string> model) {
  yGLM g;
  Result r;
  Array<std::string> alabel, rlabel, mterm, model2;
  Array<double> fitted, resid, varcomp;
  double r2 = 0, r2a = 0;
  g.GLMOutput(dy, "y", df, dfn, dc, dCn, model, r.anova, alabel, r.reg, rlabel, r.S, r2, r2a,
              fitted, resid, mterm, model2, varcomp, false, r.message);
  return r;
}

// A balanced 2 x 2 of n rows about 1e4: A moves y by +-1000, B by +-0.02, and
// a deterministic scatter of about 0.58 (as glm_accuracy_ref.R builds it).
Result Large(long n) {
  Array<double> y(1, n, 1, 1);
  Array<std::string> f(1, n, 1, 2);
  for (long i = 0; i < n; ++i) {
    const double a = i % 2 == 0 ? -1 : 1, b = i / 2 % 2 == 0 ? -1 : 1;
    const double e = static_cast<double>((i * 7919 + 13) % 1999 - 999) / 577;
    y(i + 1, 1) = 10000 + 1000 * a + 0.02 * b + e;
    f(i + 1, 1) = a < 0 ? "-1" : "1";
    f(i + 1, 2) = b < 0 ? "-1" : "1";
  }
  return Fit(y, f, Array<std::string>::From({"A", "B"}), Array<double>(), Array<std::string>(),
             Array<std::string>::From({"A", "B"}));
}

// A small effect beside a large one in 2e4 rows: B's sums of squares, F and
// p as R gives them. They were 0, 0, 0 and missing: the sums came as the
// difference of two regression sums of squares of about 2e10, and a floor of
// 28.6 grown with n^2 erased the gain of 7.95.
TEST(GLMAccuracy, SmallEffectOfLargeDataKeepsItsSumOfSquares) {
  const Result r = Large(20000);
  ASSERT_EQ(r.message, "");
  // B's sum of squares in exact arithmetic (glm_accuracy_exact.py):
  // 7.94670949396397; R gives 7.94670949237125.
  const double ss[] = {20000005594.4601, 7.94670949396397};
  const double tol[] = {1e-9, 1e-11};
  for (long u = 1; u <= 2; ++u) {
    EXPECT_NEAR(r.anova(u, 2), ss[u - 1], tol[u - 1] * ss[u - 1]) << u;
    EXPECT_NEAR(r.anova(u, 3), ss[u - 1], tol[u - 1] * ss[u - 1]) << u;
  }
  EXPECT_NEAR(r.anova(2, 4), 7.94197963675955, 1e-9 * 7.94);
  EXPECT_NEAR(r.anova(2, 5), 0.00483483728852305, 1e-9 * 0.0048);
  EXPECT_NEAR(r.anova(3, 2), 20008.9092376106, 1e-9 * 20008.9);
  EXPECT_NEAR(r.S, 1.00029773128465, 1e-10);
}

// warpbreaks with a covariate that copies wool's design column, exactly or
// with one row a bit off (what a conversion and back gives): both fail as a
// collinear model. The copy a bit off gave wool an adjusted SS of -91090.7
// and F -495.4.
TEST(GLMAccuracy, CovariateOneBitFromACopyIsCollinearAsTheCopy) {
  const nlohmann::ordered_json w = testing::LoadExample("yGLM.GLMOutput.warpbreaks.json");
  const long n = static_cast<long>(w["dy"].size());
  for (double bit : {0.0, 0x1p-52}) {
    Array<double> y(1, n, 1, 1), x(1, n, 1, 1);
    Array<std::string> f(1, n, 1, 2);
    for (long i = 0; i < n; ++i) {
      y(i + 1, 1) = w["dy"][i][0].get<double>();
      f(i + 1, 1) = w["df"][i][0].get<std::string>();
      f(i + 1, 2) = w["df"][i][1].get<std::string>();
      x(i + 1, 1) = f(i + 1, 1) == "A" ? 1 : -1;
    }
    x(1, 1) += bit;
    const Result r =
        Fit(y, f, Array<std::string>::From({"wool", "tension"}), x, Array<std::string>::From({"x"}),
            Array<std::string>::From({"wool", "tension", "x"}));
    EXPECT_EQ(r.message, glm::kCollinearity) << bit;
    EXPECT_FALSE(r.anova.IsDimmed()) << bit;
  }
}

}  // namespace
}  // namespace kovex
