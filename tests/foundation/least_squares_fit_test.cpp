// RegOutput's results from the fit itself, against exact least squares on
// the stored doubles (the normal equations solved in rational arithmetic; R's
// lm(tol = 1e-12) in least_squares_fit_ref.R agrees where its own rounding
// allows): a first column that is not the constant 1, predictors that are
// near copies of each other, one row of leverage near 1 far out.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "foundation/yRegression.h"
#include "server/json_bridge.h"
#include "tests/foundation/regression_fixture.h"

namespace kovex {
namespace {

using testing::Column;
using testing::kDist;
using testing::kSpeed;
using namespace regmain;


struct Fit {
  Array<double> coef, se, t, pv, fitted, resid, main;
};

// RegOutput of y on the columns cols (the first one included as given).
Fit FitOf(const std::vector<std::vector<double>>& cols, const std::vector<double>& y,
          bool intercept = true) {
  const long n = static_cast<long>(y.size()), p = static_cast<long>(cols.size());
  Array<double> X(1, n, 1, p);
  for (long j = 1; j <= p; ++j)
    for (long i = 1; i <= n; ++i)
      X(i, j) = cols[static_cast<size_t>(j - 1)][static_cast<size_t>(i - 1)];
  Array<double> Y = Column(y);
  Fit f;
  yRegression r;
  bool residuals = true;
  r.RegOutput(Y, X, f.coef, f.se, f.t, f.pv, f.fitted, f.resid, f.main, intercept, residuals);
  return f;
}

void ExpectRelative(double got, double want, double tol, const std::string& what) {
  EXPECT_NEAR(got, want, tol * std::fabs(want)) << what;
}

// cars with its constant column holding c instead of 1: the fit of the
// intercept model (exact: SSE 11353.5210510949, R-sq 0.651079380758251, the
// intercept -17.5790948905109 with SE 6.75844016937923 and p 0.0123186),
// coef(1) and its SE those of the intercept divided by c, t and p the same.
// Before, the fitted values took coef(1) as the intercept: with 2, SSE
// 15216.33 and R-sq 0.532; with 0.001, SSE 1.54e10 and R-sq 0; with 1000,
// SSE 26773.86 and R-sq 0.177.
TEST(LeastSquaresFit, AConstantColumnOfAnyValue) {
  const Fit one = FitOf({std::vector<double>(50, 1.0), kSpeed}, kDist);
  EXPECT_NEAR(one.main(kSSE), 11353.5210510949, 1e-12 * 11353.52);
  EXPECT_NEAR(one.se(1), 6.75844016937923, 1e-12 * 6.76);
  for (double c : {2.0, 0.001, 1000.0, -3.0, 0x1p-40, 7e15}) {
    SCOPED_TRACE(c);
    const Fit f = FitOf({std::vector<double>(50, c), kSpeed}, kDist);
    for (long k : {kSSR, kSSE, kSST, kMSE, kF, kP, kS, kRSq, kRSqAdj})
      ExpectRelative(f.main(k), one.main(k), 1e-12, "RegMain " + std::to_string(k));
    ExpectRelative(f.coef(1) * c, one.coef(1), 1e-12, "intercept");
    ExpectRelative(f.se(1) * std::fabs(c), one.se(1), 1e-12, "intercept SE");
    ExpectRelative(f.pv(1), one.pv(1), 1e-10, "intercept p");
    ExpectRelative(f.coef(2), one.coef(2), 1e-12, "slope");
    ExpectRelative(f.se(2), one.se(2), 1e-12, "slope SE");
    for (long i = 1; i <= 50; ++i) {
      EXPECT_NEAR(f.fitted(i), one.fitted(i), 1e-12 * 120) << i;
      EXPECT_NEAR(f.resid(i), one.resid(i), 1e-7) << i;
    }
  }
  // The services on the quadratic design: sequential and adjusted sums of
  // squares and the variance inflation of speed and speed^2 those of the
  // column of ones (with 2, before: SSSeq 25048.27, -3257.73; VIF 2.05, 2.34).
  std::vector<double> sq;
  for (double s : kSpeed)
    sq.push_back(s * s);
  auto services = [&](double c) {
    Array<double> X(1, 50, 1, 3), Y = Column(kDist), seq, adj, vif;
    for (long i = 1; i <= 50; ++i) {
      X(i, 1) = c;
      X(i, 2) = kSpeed[static_cast<size_t>(i - 1)];
      X(i, 3) = sq[static_cast<size_t>(i - 1)];
    }
    yRegression r;
    r.GetSSSeq(Y, X, true, seq);
    r.GetSSAdj(Y, X, true, adj);
    r.GetVIF(X, true, vif);
    return std::vector<Array<double>>{seq, adj, vif};
  };
  const std::vector<Array<double>> ones = services(1);
  EXPECT_NEAR(ones[0](2), 528.805143425, 1e-8);
  EXPECT_NEAR(ones[2](1), 24.6148926747502, 1e-10);
  for (double c : {2.0, 0.001, -3.0}) {
    const std::vector<Array<double>> got = services(c);
    for (size_t k = 0; k < 3; ++k)
      for (long i = 1; i <= 2; ++i)
        ExpectRelative(got[k](i), ones[k](i), 1e-12,
                       "service " + std::to_string(k) + " entry " + std::to_string(i));
  }
}

// A first column that varies (1 on rows 1 to 5, 2 on rows 6 to 10 of cars):
// the fit as given, fitted values X b and residuals y - X b, SSE its minimum
// (exact 528.118, coef (-0.412, 2.11)). The model has no constant, so its
// summary is that of a fit through 0, as FitIntercept false gives it: SST
// the response's sum of squares about 0 (3405), DFR 2, DFT 10, no R-sq.
// Before: SSE 525.98384 (below that minimum), fitted values coef(1) + 2.11 x;
// then SST about the mean (876.9), which left SSR negative where column 1
// carried the level.
TEST(LeastSquaresFit, AFirstColumnThatVaries) {
  std::vector<double> first, x, y;
  for (size_t i = 0; i < 10; ++i) {
    first.push_back(i < 5 ? 1 : 2);
    x.push_back(kSpeed[i]);
    y.push_back(kDist[i]);
  }
  const Fit f = FitOf({first, x}, y);
  const double res[] = {-6.028, 1.972,  -10.358, 7.642,  -0.468,
                        -8.166, -2.276, 5.724,   13.724, -5.386};
  EXPECT_NEAR(f.coef(1), -0.412, 1e-12);
  EXPECT_NEAR(f.coef(2), 2.11, 1e-12);
  EXPECT_NEAR(f.se(1), 9.586059252894279, 1e-10);
  EXPECT_NEAR(f.se(2), 1.8167931913126492, 1e-10);
  EXPECT_NEAR(f.main(kSSE), 528.118, 1e-10);
  EXPECT_NEAR(f.main(kSST), 3405, 1e-10);
  EXPECT_NEAR(f.main(kSSR), 3405 - 528.118, 1e-10);
  EXPECT_EQ(f.main(kDFR), 2);
  EXPECT_EQ(f.main(kDFT), 10);
  EXPECT_NEAR(f.main(kF), (3405 - 528.118) / 2 / (528.118 / 8), 1e-10);
  EXPECT_EQ(f.main(kRSq), MissingValue);
  for (long i = 1; i <= 10; ++i) {
    EXPECT_NEAR(f.resid(i), res[i - 1], 1e-12) << i;
    EXPECT_NEAR(f.fitted(i), first[i - 1] * f.coef(1) + x[i - 1] * f.coef(2), 1e-12) << i;
  }
}

// The warnings: a constant other than 1 says what the fit then is; 0 leaves
// no fit (5012); 1 says nothing.
TEST(LeastSquaresFit, AConstantOtherThanOneIsNamed) {
  EchoMessages(false);
  auto request = [](double c) {
    nlohmann::ordered_json r;
    for (size_t i = 0; i < kSpeed.size(); ++i) {
      r["M_Y"].push_back({kDist[i]});
      r["M_X"].push_back({c, kSpeed[i]});
    }
    r["FitIntercept"] = true;
    return r;
  };
  auto warnings = [](const CallOutcome& o) {
    std::string all;
    if (o.response.contains("warnings"))
      for (const auto& w : o.response["warnings"])
        all += w.get<std::string>() + "\n";
    return all;
  };
  const CallOutcome two = CallJson("kovex.yRegression", "RegOutput", request(2));
  ASSERT_EQ(two.status, 0);
  EXPECT_EQ(warnings(two),
            "M_X column 1, the constant, holds 2 in every row: with FitIntercept true M_X holds "
            "the constant 1 in column 1, then the predictors (none is added); the model is "
            "fitted as given, so its fitted values, residuals, sums of squares, t and p are "
            "those with an intercept, while coef(1) and its standard error are the intercept's "
            "divided by 2 (give a first column of ones)\n");
  EXPECT_EQ(warnings(CallJson("kovex.yRegression", "RegOutput", request(1))), "");
  const CallOutcome zero = CallJson("kovex.yRegression", "RegOutput", request(0));
  EXPECT_EQ(zero.status, 1);
  EXPECT_EQ(zero.response["error"]["number"], 5012);
}

// A second predictor x2 = speed -+ delta (rows 1, 3, ... minus, 2, 4, ...
// plus), delta 1e-5 to 1e-10 (condition numbers 1e6 to 1e11), with speed as
// it is and moved by 1000: every standard error, the intercept's included,
// and SSE to 1e-6 of exact. Before, the intercept's SE at delta 1e-8 was
// 42.996 (p 0.681) for 6.8066142734 (p 0.01209), at 1e-9 485.8, at 1e-7
// 5.797; moved by 1000, 427.05 at 1e-7 and missing (a negative variance) at
// 1e-9 and 1e-10; the slopes' were right.
TEST(LeastSquaresFit, NearCopiesKeepEveryStandardError) {
  struct Case {
    double offset, delta;
    double se[3];
    double sse;
  };
  const Case cases[] = {
      {0, 1e-5, {6.806614276474708, 219074.41025689308, 219074.39106749638}, 11254.783838726344},
      {0, 1e-6, {6.80661427650577, 2190743.929448722, 2190743.910259684}, 11254.783838810383},
      {0, 1e-7, {6.806614276738211, 21907439.062687196, 21907439.043498196}, 11254.783839596112},
      {0, 1e-8, {6.806614273386215, 219074374.8019071, 219074374.78271812}, 11254.7838310245},
      {0, 1e-9, {6.806614276474189, 2190743729.3500543, 2190743729.330865}, 11254.783838726666},
      {0, 1e-10, {6.806614269466063, 21907616165.936974, 21907616165.917786}, 11254.783771779745},
      {1e3, 1e-5, {424.97095552563337, 219074.41080188775, 219074.39161249108}, 11254.783838726666},
      {1e3, 1e-7, {424.97095879119394, 21907445.326546352, 21907445.307357304}, 11254.783894897711},
      {1e3, 1e-8, {424.9709228703336, 219074349.85549057, 219074349.83630204}, 11254.783277016193},
      {1e3, 1e-9, {424.97095552563337, 2190767078.8526263, 2190767078.8334374}, 11254.783838726666},
      {1e3,
       1e-10,
       {424.97095552563337, 21897712756.177044, 21897712756.157856},
       11254.783838726666},
  };
  for (const Case& c : cases) {
    const std::string what =
        "offset " + std::to_string(c.offset) + " delta " + std::to_string(c.delta);
    std::vector<double> x1, x2;
    for (size_t i = 0; i < kSpeed.size(); ++i) {
      x1.push_back(kSpeed[i] + c.offset);
      x2.push_back(x1.back() + (i % 2 == 0 ? -c.delta : c.delta));
    }
    const Fit f = FitOf({std::vector<double>(50, 1.0), x1, x2}, kDist);
    for (long j = 1; j <= 3; ++j)
      ExpectRelative(f.se(j), c.se[j - 1], 1e-6, what + " SE " + std::to_string(j));
    ExpectRelative(f.main(kSSE), c.sse, 1e-6, what + " SSE");
    if (c.offset == 0 && c.delta == 1e-8) {
      EXPECT_NEAR(f.pv(1), 0.012092103722920007, 1e-8);
      EXPECT_NEAR(f.pv(2), 0.5239106772323772, 1e-7);
      // GLMOutput's Constant row: the same fit (before, SE 42.996, p 0.681).
      EchoMessages(false);
      nlohmann::ordered_json r;
      for (size_t i = 0; i < kSpeed.size(); ++i) {
        r["dy"].push_back({kDist[i]});
        r["dc"].push_back({x1[i], x2[i]});
      }
      r["dCn"] = {"speed", "near"};
      r["model"] = {"speed", "near"};
      r["FNANOVA"] = false;
      r["ErrorCode"] = "";
      const CallOutcome glm = CallJson("kovex.yGLM", "GLMOutput", r);
      ASSERT_EQ(glm.status, 0);
      const auto& constant = glm.response["args"]["regtable"][0];
      ExpectRelative(constant[1].get<double>(), c.se[0], 1e-6, "GLM Constant SE");
      EXPECT_NEAR(constant[3].get<double>(), 0.012092103722920007, 1e-8);
    }
  }
}

// 300 rows x = 2 sin(0.7 i), y = 1 + 2x + 0.1 sin(0.37 i^2), and one row at
// x = 10^k on the line (leverage 1 - 1e-2k about): SSE and every SE those of
// exact least squares to 1e-6 (SSE 1.5445166631, intercept SE 0.0041495412
// at every k). Before, at 10^12 the fit was called perfect (SSE 0, S, R-sq,
// every SE and p missing): its floor, relative to y'y, was set by the one
// row. The same rows on the line without scatter stay a perfect fit.
TEST(LeastSquaresFit, OneRowOfLeverageNearOneFarOut) {
  const double sse[] = {1.5445166584357717, 1.5445166625937328, 1.5445166630094154,
                        1.5445166630509823, 1.544516663055139,  1.5445166630555547,
                        1.5445166630555964};
  const double se[][2] = {
      {0.004149541238547609, 7.199184979215025e-08}, {0.004149541174068337, 7.199184869490884e-09},
      {0.004149541167619906, 7.199184858324706e-10}, {0.0041495411669750576, 7.199184857206151e-11},
      {0.004149541166910573, 7.199184857094276e-12}, {0.004149541166904125, 7.199184857083089e-13},
      {0.004149541166903479, 7.19918485708197e-14}};
  for (int k = 6; k <= 12; ++k) {
    const std::string what = "x = 1e" + std::to_string(k);
    std::vector<double> x, y, line;
    for (int i = 1; i <= 300; ++i) {
      x.push_back(2 * std::sin(0.7 * i));
      y.push_back((1 + 2 * x.back()) + 0.1 * std::sin(0.37 * i * i));
      line.push_back(1 + 2 * x.back());
    }
    const double big = std::pow(10.0, k);
    x.push_back(big);
    y.push_back(1 + 2 * big);
    line.push_back(1 + 2 * big);
    const Fit f = FitOf({std::vector<double>(301, 1.0), x}, y);
    ExpectRelative(f.main(kSSE), sse[k - 6], 1e-6, what + " SSE");
    ExpectRelative(f.se(1), se[k - 6][0], 1e-6, what + " intercept SE");
    ExpectRelative(f.se(2), se[k - 6][1], 1e-6, what + " slope SE");
    EXPECT_NE(f.main(kS), MissingValue) << what;
    EXPECT_NE(f.pv(1), MissingValue) << what;
    const Fit exact = FitOf({std::vector<double>(301, 1.0), x}, line);
    EXPECT_EQ(exact.main(kSSE), 0) << what;
    EXPECT_EQ(exact.se(1), MissingValue) << what;
  }
}

}  // namespace
}  // namespace kovex
