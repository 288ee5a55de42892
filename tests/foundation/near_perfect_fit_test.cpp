// Fits near perfect and leverages near 1, against exact least squares on the
// stored doubles (rational arithmetic, near_perfect_fit_ref.py): a row far
// out must not make the scatter of the other rows a perfect fit, while a line
// exact up to the rounding of its values stays one; PRESS divides by 1 - h
// formed to its own precision, leaving out only rows of leverage 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/yRegression.h"
#include "tests/case_requests.h"
#include "tests/foundation/regression_fixture.h"

namespace kovex {
namespace {

using testing::Column;
using testing::Design;
using namespace regmain;

const char kFolder[] = "least-squares";

void ExpectRelative(double got, double want, double tol, const std::string& what) {
  EXPECT_NEAR(got, want, tol * std::fabs(want)) << what;
}

// The value v as a text of the given significant digits, read back.
double Digits(double v, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", digits, v);
  return std::strtod(text, nullptr);
}

struct Fit {
  Array<double> coef, se, t, pv, fitted, resid, main;
};

Fit FitOf(const testing::Cols& cols, const std::vector<double>& y) {
  Array<double> X = Design(cols, true), Y = Column(y);
  Fit f;
  yRegression r;
  bool residuals = true;
  r.RegOutput(Y, X, f.coef, f.se, f.t, f.pv, f.fitted, f.resid, f.main, true, residuals);
  return f;
}

// 300 rows about the line y = 1 + x (x of 1/16 steps in -3.1 to 3.1), the
// scatter s, each y kept to 12 significant digits.
double RowX(int i) {
  return ((i * 37) % 101 - 50) / 16.0;
}
double RowScatter(int i, double s) {
  return (((i * 7919) % 2001) - 1000) / 1000.0 * s;
}

// The request as a user sends it: SSE 0 and every SE missing before.
TEST(NearPerfectFit, FarRowCaseIsNoPerfectFit) {
  const testing::CaseAnswer a =
      testing::RunCase("kovex.yRegression", kFolder, "perfect-fit-far-row.RegOutput.json");
  ASSERT_EQ(a.status, 0) << a.answer;
  const auto& args = a.answer["args"];
  ExpectRelative(args["RegMain"][kSSE - 1].get<double>(), 2.706666297185e-04, 1e-6, "SSE");
  ExpectRelative(args["SECoef"][0].get<double>(), 5.4931459240e-05, 1e-6, "intercept SE");
  ExpectRelative(args["SECoef"][1].get<double>(), 9.5302519877e-16, 1e-6, "slope SE");
}

// Far rows at 1e6 to 1e12 (x = y there, off the line by 1) with scatter 1e-2
// to 1e-6: SSE and the intercept's SE those of exact least squares, never a
// perfect fit. Before, the fits beside 1e11 and 1e12 were perfect from a
// scatter of 1e-4 down. At 1e12 with 1e-6 the far row's residual keeps the
// rounding of the extended precision (5e-8 at 1e12), 4e-5 of SSE.
TEST(NearPerfectFit, ScatterBesideAFarRow) {
  const struct {
    double far, s, sse, se0, tol;
  } cases[] = {
      {1e+06, 0.01, 9.819973729638e-03, 3.3087118496e-04, 1e-6},
      {1e+06, 0.0001, 9.822476610009e-07, 3.3091334792e-06, 1e-6},
      {1e+06, 1e-06, 1.084106910576e-09, 1.0993597697e-07, 1e-6},
      {1e+08, 0.01, 9.820047049459e-03, 3.3087241614e-04, 1e-6},
      {1e+08, 0.0001, 9.819973740057e-07, 3.3087118111e-06, 1e-6},
      {1e+08, 1e-06, 9.822476592342e-11, 3.3091334359e-08, 1e-6},
      {1e+10, 0.01, 9.820047792494e-03, 3.3087242862e-04, 1e-6},
      {1e+10, 0.0001, 9.820047049566e-07, 3.3087241610e-06, 1e-6},
      {1e+10, 1e-06, 9.819973740269e-11, 3.3087118107e-08, 1e-6},
      {1e+11, 0.01, 9.820047799249e-03, 3.3087242873e-04, 1e-6},
      {1e+11, 0.0001, 9.820047724948e-07, 3.3087242748e-06, 1e-6},
      {1e+11, 1e-06, 9.820040304717e-11, 3.3087230247e-08, 1e-6},
      {1e+12, 0.01, 9.820047799925e-03, 3.3087242874e-04, 1e-6},
      {1e+12, 0.0001, 9.820047792495e-07, 3.3087242862e-06, 1e-6},
      {1e+12, 1e-06, 9.820047049675e-11, 3.3087241610e-08, 2e-4},
  };
  for (const auto& c : cases) {
    std::vector<double> x, y;
    for (int i = 1; i <= 300; ++i) {
      x.push_back(RowX(i));
      y.push_back(Digits(1.0 + x.back() + RowScatter(i, c.s), 12));
    }
    x.push_back(c.far);
    y.push_back(c.far);
    const std::string what = "far " + std::to_string(c.far) + " scatter " + std::to_string(c.s);
    const Fit f = FitOf({x}, y);
    ASSERT_NE(f.main(kMSE), MissingValue) << what;
    ExpectRelative(f.main(kSSE), c.sse, c.tol, what + " SSE");
    ExpectRelative(f.se(1), c.se0, c.tol, what + " intercept SE");
  }
}

// Lines exact up to the rounding of their values as stored stay perfect fits
// beside the same far rows: y = 1 + x (exact in binary), y = 0.1 + 0.3 x
// (each value the double next to its decimal), and a plane in two
// predictors with its far row in both.
TEST(NearPerfectFit, ExactLinesStayPerfect) {
  for (double far : {1e6, 1e8, 1e10, 1e11, 1e12}) {
    std::vector<double> x, x2, binary, decimal, plane;
    for (int i = 1; i <= 300; ++i) {
      x.push_back(RowX(i));
      x2.push_back(Digits(0.01 * ((i * 13) % 29), 15));
      binary.push_back(1 + x.back());
      decimal.push_back(Digits(0.1 + 0.3 * x.back(), 15));
      plane.push_back(Digits(2.5 - 0.7 * x.back() + 1.3 * x2.back(), 15));
    }
    x.push_back(far);
    x2.push_back(far / 4);
    binary.push_back(1 + far);
    decimal.push_back(Digits(0.1 + 0.3 * far, 15));
    plane.push_back(Digits(2.5 - 0.7 * far + 1.3 * (far / 4), 15));
    const std::string what = "far " + std::to_string(far);
    for (const Fit& f : {FitOf({x}, binary), FitOf({x}, decimal), FitOf({x, x2}, plane)}) {
      EXPECT_EQ(f.main(kSSE), 0) << what;
      EXPECT_EQ(f.se(1), MissingValue) << what;
    }
  }
}

// x = 1..9 and 1e5, the residuals of the fit to 16 digits: 1 - h of the
// far row is 6.0e-9, and it was left out as leverage 1 (PRESS 2.6835).
TEST(NearPerfectFit, PressCaseCountsTheFarRow) {
  const testing::CaseAnswer a =
      testing::RunCase("kovex.yRegression", kFolder, "press-leverage-near-one.GetPRESS.json");
  ASSERT_EQ(a.status, 0) << a.answer;
  ExpectRelative(a.answer["return"].get<double>(), 5.998694445767e+07, 1e-9, "PRESS");
}

// PRESS with 1 - h of the far row from 6.6e-3 to 6.0e-13; a column non-zero
// in one row only gives that row leverage 1, and it alone is left out.
TEST(NearPerfectFit, PressForLeveragesNearOne) {
  const struct {
    double far, press;
  } cases[] = {
      {1e2, 6.338566082039e-01}, {1e3, 6.330876644223e-01}, {1e4, 3.154143130836e+00},
      {1e5, 2.525932249603e+04}, {1e6, 2.526323651152e+08}, {1e7, 2.526369118851e+12},
  };
  yRegression reg;
  for (const auto& c : cases) {
    std::vector<double> x, r;
    for (int i = 1; i <= 9; ++i) {
      x.push_back(i);
      r.push_back(((i * 5) % 7 - 3) / 8.0);
    }
    x.push_back(c.far);
    r.push_back(std::ldexp(1.0, -20));
    Array<double> X = Design({x}, true), res = Array<double>::From(r);
    ExpectRelative(reg.GetPRESS(res, X, true), c.press, 1e-6, "far " + std::to_string(c.far));
  }
  // Row 4 alone holds the indicator column: left out; the others as without it.
  std::vector<double> x, ind(8, 0.0);
  for (int i = 1; i <= 8; ++i)
    x.push_back(i * i);
  ind[3] = 1;
  Array<double> X = Design({x, ind}, true), res(1, 8);
  for (long i = 1; i <= 8; ++i)
    res(i) = i == 4 ? 1e6 : 0.25;
  Array<double> Xrest = Design({std::vector<double>{1, 4, 9, 25, 36, 49, 64}}, true), rest(1, 7);
  rest.Fill(0.25);
  EXPECT_NEAR(reg.GetPRESS(res, X, true), reg.GetPRESS(rest, Xrest, true),
              1e-12 * reg.GetPRESS(rest, Xrest, true));
}

}  // namespace
}  // namespace kovex
