#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/matrix.h"
#include "foundation/yRegression.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "tests/foundation/regression_fixture.h"
#include "tests/test_support.h"

// Expected numbers: tests/foundation/regression_services_ref.R (R's lm,
// anova, predict, hatvalues and car::vif).

namespace kovex {
namespace {

using testing::Cols;
using testing::Column;
using testing::Design;
using testing::ErrorOf;
using Vec = std::vector<double>;

void ExpectNearAll(const Array<double>& a, const Vec& expected, double tol, const char* what) {
  ASSERT_EQ(a.LBound(), 1) << what;
  ASSERT_EQ(a.UBound(), static_cast<long>(expected.size())) << what;
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(a(static_cast<long>(i) + 1), expected[i],
                tol * std::max(1.0, std::fabs(expected[i])))
        << what << " entry " << i + 1;
}

// The design of three correlated predictors of the R script.
const Vec kX1 = {2.1, 3.4, 1.9, 5.6, 4.2, 3.3, 6.1, 2.8, 4.9, 5.0, 3.7, 4.4};
const Vec kX2 = {1.0, 2.2, 1.5, 3.1, 2.9, 1.7, 3.8, 1.2, 2.5, 3.3, 2.4, 2.0};
const Vec kX3 = {7.2, 5.1, 6.3, 2.2, 4.0, 6.8, 1.5, 5.9, 3.1, 2.6, 4.4, 3.9};
const Vec kY = {10.2, 12.9, 9.1, 17.8, 15.1, 12.0, 19.6, 11.4, 16.2, 16.9, 13.3, 14.8};

const Vec kY4 = {1, 2, 3, 5};
const Vec kX4 = {1, 2, 3, 4};

// ---------------------------------------------------------------- residuals

TEST(RegResiOutput, ResidualsOfGivenCoefficientsAndTheirOrder) {
  yRegression r;
  Array<double> y = Column(kY4), x = Design({kX4}, true);
  for (long i = 1; i <= 4; ++i)
    x(i, 1) = 99;  // with an intercept column 1 is not read
  Array<double> coef = Array<double>::Of({-0.5, 1.3}), fit, res, order;
  r.RegResiOutput(y, x, true, coef, fit, res, order);
  ExpectNearAll(fit, {0.8, 2.1, 3.4, 4.7}, 1e-14, "fitted");
  EXPECT_EQ(res, Array<double>::Of({0.2, -0.1, -0.4, 0.3}));  // rounded to 7 decimals
  EXPECT_EQ(order, Array<double>::Of({1, 2, 3, 4}));

  // More coefficients than design columns, or a response longer than the design.
  Array<double> three = Array<double>::Of({1, 2, 3});
  EXPECT_EQ(ErrorOf([&] { r.RegResiOutput(y, x, true, three, fit, res, order); }), 9);
  Array<double> y5 = Column({1, 2, 3, 5, 6});
  EXPECT_EQ(ErrorOf([&] { r.RegResiOutput(y5, x, true, coef, fit, res, order); }), 9);
  EXPECT_EQ(order, Array<double>::Of({1, 2, 3, 4}));  // unchanged by the failures
}

// ---------------------------------------------------------------- Durbin-Watson and predicted R-sq

TEST(Diagnostics, DurbinWatsonAndPredictedRsq) {
  yRegression r;
  struct DW {
    Array<double> res;
    double expected;
  };
  const DW dw[] = {
      {Array<double>::Of({1, -1, 1, -1}), 3},          {Array<double>::Of({1, 1, 1, 1}), 0},
      {Array<double>::Of({0, 0, 0}), MissingValue},    {Array<double>::Of({0.5}), 0},
      {Array<double>::From({2, 0, 1}, -3), 5.0 / 5.0},  // any lower bound: (4 + 1) / 5
  };
  for (const DW& c : dw) {
    Array<double> res = c.res;
    EXPECT_EQ(r.GetDurbinWatson(res), c.expected);
  }
  Array<double> none;
  EXPECT_EQ(ErrorOf([&] { r.GetDurbinWatson(none); }), 9);

  struct Pre {
    double press, sst, expected;
  };
  const Pre pre[] = {
      {15, 10, 0}, {2, 10, 0.8}, {5, 0, MissingValue}, {MissingValue, 10, MissingValue}};
  for (Pre c : pre)
    EXPECT_EQ(r.GetPreRsq(c.press, c.sst), c.expected) << c.press << " " << c.sst;
}

// ---------------------------------------------------------------- VIF

TEST(GetVIF, AgreesWithCarVif) {
  yRegression r;
  Array<double> x = Design({kX1, kX2, kX3}, true), vif;
  r.GetVIF(x, true, vif);
  ExpectNearAll(vif, {11.79480398859113, 7.49032561725429, 14.45420173911137}, 1e-9, "VIF");

  // Two orthogonal centred predictors.
  Array<double> o = Design({{-1, 1, -1, 1}, {-1, -1, 1, 1}}, true);
  r.GetVIF(o, true, vif);
  ExpectNearAll(vif, {1, 1}, 1e-14, "orthogonal");
}

// Each factor is 1 / (1 - R-sq) of the regression of its column on the
// others, as RegOutput gives it on that auxiliary design.
TEST(GetVIF, EqualsTheAuxiliaryRegressions) {
  const long n = 200, p = 6;
  Array<double> x(1, n, 1, p);
  for (long i = 1; i <= n; ++i) {
    x(i, 1) = 1;
    for (long j = 2; j <= p; ++j)
      x(i, j) = static_cast<double>((i * (7919 + 104 * j)) % 1009) / 10 + (j == 4 ? x(i, 2) : 0);
  }
  yRegression r;
  Array<double> vif;
  r.GetVIF(x, true, vif);
  ASSERT_EQ(vif.UBound(), p - 1);
  for (long j = 2; j <= p; ++j) {
    std::vector<long> cols{1};
    for (long k = 2; k <= p; ++k)
      if (k != j) cols.push_back(k);
    Array<double> y = RegSubDesign(x, {j}), aux = RegSubDesign(x, cols);
    Array<double> coef, se, t, pv, fit, res, main;
    r.RegOutput(y, aux, coef, se, t, pv, fit, res, main, true);
    const double expected = 1 / (1 - main(regmain::kRSq));
    EXPECT_NEAR(vif(j - 1), expected, 1e-13 * expected) << j;
  }
}

// The refits from one shared cross-product give each sub-model's RegOutput
// regression sum of squares exactly, in order; a singular sub-model stops the
// list there with RegOutput's error and keeps the fits before it.
TEST(SubModelSSRs, EqualTheRefitsAndStopAtTheFirstFailure) {
  const long n = 150, p = 6;
  Array<double> x(1, n, 1, p), y(1, n, 1, 1);
  for (long i = 1; i <= n; ++i) {
    x(i, 1) = 1;
    for (long j = 2; j <= p; ++j)
      x(i, j) = static_cast<double>((i * (7919 + 104 * j)) % 1009) / 10 + (j == 5 ? x(i, 2) : 0);
    x(i, p) = x(i, 3);  // column 6 repeats column 3
    y(i, 1) = 1000 + x(i, 2) - 0.5 * x(i, 4) + static_cast<double>((i * 37) % 11);
  }
  const std::vector<std::vector<long>> models = {{1, 2},       {1, 2, 3, 4}, {1, 3, 4, 5},
                                                 {1, 2, 4, 5}, {1, 3, 6},    {1, 2}};
  yRegression r;
  const Array<double> xtx = MatTransposeMultiply(x, x);
  std::exception_ptr failure;
  const std::vector<double> ssr = r.SubModelSSRs(y, x, xtx, models, failure);
  ASSERT_EQ(ssr.size(), 4u);
  for (size_t m = 0; m < ssr.size(); ++m) {
    Array<double> d = RegSubDesign(x, models[m]);
    Array<double> coef, se, t, pv, fit, res, main;
    r.RegOutput(y, d, coef, se, t, pv, fit, res, main, true);
    EXPECT_EQ(ssr[m], main(regmain::kSSR)) << m;
  }
  ASSERT_TRUE(failure);
  Array<double> d = RegSubDesign(x, models[4]);
  const int refit = ErrorOf([&] {
    Array<double> coef, se, t, pv, fit, res, main;
    r.RegOutput(y, d, coef, se, t, pv, fit, res, main, true);
  });
  EXPECT_EQ(ErrorOf([&] { std::rethrow_exception(failure); }), refit);
  EXPECT_NE(refit, 0);
}

TEST(GetVIF, OneEntryPerPredictorWhateverFails) {
  const Vec a = {1, 2, 3, 4, 5}, twice = {2, 4, 6, 8, 10}, c = {1, 0, 1, 0, 2};
  struct Case {
    const char* what;
    Array<double> x;
    bool intercept;
    Vec expected;
  };
  const double M = MissingValue;
  const Case cases[] = {
      {"one predictor", Design({a}, true), true, {1}},
      {"one column, no intercept", Design({a}, false), false, {1}},
      {"constant column alone: its one missing cell", Design({{1, 1, 1, 1, 1}}, false), true, {M}},
      {"no intercept: no R-sq", Design({a, c}, false), false, {M, M}},
      // The first auxiliary design (1, x2, x3) is singular.
      {"first auxiliary fit fails", Design({a, c, c}, true), true, {M, M, M}},
      // x1 and x2 are perfect fits of each other; the design of x3, (1, x1,
      // x2), is singular: still three entries.
      {"third auxiliary fit fails", Design({a, twice, c}, true), true, {M, M, M}},
      // The cross-products of the full design would overflow; the fits, on
      // scaled columns, do not: the first auxiliary fit gives its factor (R:
      // 1.96078431372549, as for x2 = 1, 2, 3, 1, 5), the second, of the large
      // column, overflows its sum of squares and ends it (was {M, M, M}).
      {"cross-products overflow",
       Design({a, {1e200, 2e200, 3e200, 1e200, 5e200}, c}, true),
       true,
       {1.96078431372549, M, M}},
  };
  yRegression r;
  for (const Case& k : cases) {
    Array<double> x = k.x, vif = Array<double>::Of({7});
    r.GetVIF(x, k.intercept, vif);
    ASSERT_EQ(vif.UBound(), static_cast<long>(k.expected.size())) << k.what;
    for (size_t i = 0; i < k.expected.size(); ++i)
      EXPECT_NEAR(vif(static_cast<long>(i) + 1), k.expected[i], 1e-12 * k.expected[i]) << k.what;
  }
  Array<double> none, vif;
  r.GetVIF(none, true, vif);
  EXPECT_FALSE(vif.IsDimmed());
}

// ---------------------------------------------------------------- PRESS

TEST(GetPRESS, AgreesWithRAndWithTheHatMatrix) {
  yRegression r;
  Array<double> x = Design({kX1, kX2, kX3}, true);
  Array<double> res = Array<double>::Of(
      {0.6102340704144325, 0.0179095760538448, -0.3468215139310638, -0.1833726179663737,
       0.2240626932261482, -0.3351562737798938, 0.2745546213147695, 0.1823252301212348,
       -0.0492212574452560, 0.1098977005694071, -0.3346163608088957, -0.1697958677683532});
  double press = r.GetPRESS(res, x, true);
  EXPECT_NEAR(press, 5.53001655122234, 1e-9);
  double sst = 111.669166666667;
  EXPECT_NEAR(r.GetPreRsq(press, sst), 1 - 5.53001655122234 / 111.669166666667, 1e-9);

  // The leverages are the diagonal of X (X'X)^-1 X', now from the QR factor:
  // PRESS is the same number to rounding (was to the last bit).
  Array<double> H =
      MatMultiply(MatMultiply(x, MatInverse(MatMultiply(MatTranspose(x), x))), MatTranspose(x));
  double sum = 0;
  for (long i = 1; i <= 12; ++i)
    sum = sum + std::pow(res(i) / (1 - H(i, i)), 2);
  EXPECT_NEAR(press, sum, 1e-12 * sum);  // was EXPECT_EQ

  Array<double> zeros(1, 12);
  EXPECT_EQ(r.GetPRESS(zeros, x, true), MissingValue);

  // Row 6 has leverage 1 (the last column is non-zero there only) and is left out.
  Array<double> x6 = Design({{1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 1}}, true);
  Array<double> res6 = Array<double>::Of({0.1, -0.18, 0.14, -0.14, 0.08, 0.5});
  EXPECT_NEAR(r.GetPRESS(res6, x6, true), 0.239247448979592, 1e-12);

  Array<double> singular = Design({kX4, kX4}, true), res4 = Array<double>::Of({1, 2, 3, 4});
  EXPECT_EQ(ErrorOf([&] { r.GetPRESS(res4, singular, true); }), 5012);
  Array<double> res5 = Array<double>::Of({1, 2, 3, 4, 5}), x4 = Design({kX4}, true);
  EXPECT_EQ(ErrorOf([&] { r.GetPRESS(res5, x4, true); }), 9);  // more residuals than rows
}

// ---------------------------------------------------------------- sums of squares by refits

TEST(SumsOfSquares, SequentialAndLeaveOneOutAgreeWithAnova) {
  yRegression r;
  struct Case {
    const char* what;
    Vec y;
    Cols x;
    bool intercept;
    Vec seq, adj;
  };
  const Case cases[] = {
      {"y = (1,2,3,5) on x1, x2", kY4, {kX4, {1, 0, 0, 1}}, true, {8.45, 0.25}, {0.25, 8.45}},
      {"x2 first", kY4, {{1, 0, 0, 1}, kX4}, true, {0.25, 8.45}, {8.45, 0.25}},
      {"three predictors",
       kY,
       {kX1, kX2, kX3},
       true,
       {110.4263888888887379, 0.2655109921844141, 0.0241942020581434},
       {103.851465215384, 110.571791960445, 110.691899881073}},
      // One predictor: its leave-one-out model is the constant (or nothing).
      {"one predictor", kY4, {kX4}, true, {8.45}, {0}},
      {"one column, no intercept", kY4, {kX4}, false, {38.5333333333333}, {0}},
  };
  for (const Case& c : cases) {
    Array<double> y = Column(c.y), x = Design(c.x, c.intercept), seq, adj;
    r.GetSSSeq(y, x, c.intercept, seq);
    r.GetSSAdj(y, x, c.intercept, adj);
    ExpectNearAll(seq, c.seq, 1e-10, c.what);
    ExpectNearAll(adj, c.adj, 1e-10, c.what);
  }
}

TEST(SumsOfSquares, FailuresAndTheConstantAlone) {
  yRegression r;
  Array<double> y = Column(kY4), ones = Design({{1, 1, 1, 1}}, false);
  Array<double> mark = Array<double>::Of({7}), seq = mark, adj = mark;
  EXPECT_EQ(ErrorOf([&] { r.GetSSSeq(y, ones, true, seq); }), 9);  // nothing fitted
  EXPECT_EQ(seq, mark);
  r.GetSSAdj(y, ones, true, adj);
  EXPECT_FALSE(adj.IsDimmed());

  // A singular sub-design fails the call; the result keeps what it held.
  Array<double> dup = Design({kX4, kX4, {1, 0, 0, 1}}, true);
  adj = mark;
  EXPECT_EQ(ErrorOf([&] { r.GetSSSeq(y, dup, true, seq); }), 5012);
  EXPECT_EQ(ErrorOf([&] { r.GetSSAdj(y, dup, true, adj); }), 5012);
  EXPECT_EQ(seq, mark);
  EXPECT_EQ(adj, mark);
  // One predictor with a response of another length.
  Array<double> y3 = Column({1, 2, 3}), x = Design({kX4}, true);
  EXPECT_EQ(ErrorOf([&] { r.GetSSAdj(y3, x, true, adj); }), 5009);
}

// ---------------------------------------------------------------- predictions and bands

struct Bands {
  Array<double> fv, resi, order, lcl, ucl, lpl, upl;
  void Run(yRegression& r, Array<double> y, Array<double> x, double level) {
    r.RegSOutput(y, x, level, fv, resi, order, lcl, ucl, lpl, upl);
  }
};

TEST(RegSOutput, BandsAgreeWithRPredict) {
  yRegression r;
  Bands b;
  b.Run(r, Column(kY4), Design({kX4}, true), 0.95);
  ExpectNearAll(b.fv, {0.8, 2.1, 3.4, 4.7}, 1e-13, "FV");
  EXPECT_EQ(b.resi, Array<double>::Of({0.2, -0.1, -0.4, 0.3}));
  EXPECT_EQ(b.order, Array<double>::Of({1, 2, 3, 4}));
  // At x = 1 (leverage 0.7): 0.8 -/+ t(0.975, 2) x (0.7 x 0.15)^0.5 and (1.7 x 0.15)^0.5.
  ExpectNearAll(b.lcl,
                {-0.594218832840151, 1.187269523311004, 2.487269523311004, 3.305781167159850}, 1e-9,
                "LCL");
  ExpectNearAll(b.ucl, {2.19421883284015, 3.01273047668900, 4.31273047668900, 6.09421883284015},
                1e-9, "UCL");
  ExpectNearAll(b.lpl, {-1.372733124608088, 0.2, 1.5, 2.527266875391912}, 1e-9, "LPL");
  ExpectNearAll(b.upl, {2.97273312460809, 4, 5.3, 6.87273312460809}, 1e-9, "UPL");
}

TEST(RegSOutput, PerfectFitNoErrorDegreesAndFailingFit) {
  yRegression r;
  const double M = MissingValue;
  Bands b;
  b.Run(r, Column({5, 8, 11, 14}), Design({kX4}, true), 0.95);  // an exact line
  ExpectNearAll(b.fv, {5, 8, 11, 14}, 1e-12, "FV");
  EXPECT_EQ(b.resi, Array<double>::Of({0, 0, 0, 0}));
  for (const auto* a : {&b.lcl, &b.ucl, &b.lpl, &b.upl})
    EXPECT_EQ(*a, Array<double>::Of({M, M, M, M}));

  // n = p: TInv on 0 degrees of freedom fails; the bands stay 0, the fit is returned.
  b.Run(r, Column({1, 2, 4}), Design({{1, 2, 3}, {1, 0, 0}}, true), 0.95);
  ExpectNearAll(b.fv, {1, 2, 4}, 1e-12, "FV");
  EXPECT_EQ(b.order, Array<double>::Of({1, 2, 3}));
  for (const auto* a : {&b.lcl, &b.ucl, &b.lpl, &b.upl})
    EXPECT_EQ(*a, Array<double>::Of({0, 0, 0}));

  // A failing fit leaves every array as it was.
  Bands c;
  Array<double> mark = Array<double>::Of({7});
  c.fv = c.resi = c.order = c.lcl = c.ucl = c.lpl = c.upl = mark;
  EXPECT_EQ(ErrorOf([&] { c.Run(r, Column(kY4), Design({kX4, kX4}, true), 0.95); }), 5012);
  for (const auto* a : {&c.fv, &c.resi, &c.order, &c.lcl, &c.ucl, &c.lpl, &c.upl})
    EXPECT_EQ(*a, mark);
}

struct NewPoints {
  Array<double> fit, se, lcl, ucl, lpl, upl;
  void Run(yRegression& r, Array<double> x, Array<double> xnew, Array<double> coef,
           const Array<double>& main, bool intercept, double level) {
    using namespace regmain;
    r.GetPredictNew(x, xnew, coef, main(kDFR), main(kDFT), main(kMSE), intercept, level, fit, se,
                    lcl, ucl, lpl, upl);
  }
};

TEST(GetPredictNew, AgreesWithRPredict) {
  yRegression r;
  struct Case {
    const char* what;
    Vec y;
    Cols x, xnew;
    bool intercept;
    double level;
    Vec fit, se, lcl, ucl, lpl, upl;
  };
  const Case cases[] = {
      {"three predictors at 0.90",
       kY,
       {kX1, kX2, kX3},
       {{3, 5.5, 8}, {2, 3, 1}, {5, 2.5, 9}},
       true,
       0.90,
       {12.0012168150417, 17.7141509847318, 21.4871329413540},
       {0.180474051833607, 0.169962573358500, 1.909211728420119},
       {11.6656166461292, 17.3980974149893, 17.9368620185394},
       {12.3368169839541, 18.0302045544743, 25.0374038641686},
       {11.2769354910407, 16.9987169752875, 17.8793109407135},
       {12.7254981390427, 18.4295849941762, 25.0949549419945}},
      {"no intercept at 0.95",
       kY4,
       {kX4},
       {{2.5, 6}},
       false,
       0.95,
       {2.83333333333333, 6.8},
       {0.180020574955774, 0.432049379893857},
       {2.26042751969028, 5.42502604725668},
       {3.40623914697638, 8.17497395274332},
       {1.45359342538878, 4.93827646708985},
       {4.21307324127789, 8.66172353291014}},
  };
  for (const Case& c : cases) {
    Array<double> y = Column(c.y), x = Design(c.x, c.intercept), coef, se, t, pv, f, e, main;
    r.RegOutput(y, x, coef, se, t, pv, f, e, main, c.intercept);
    NewPoints p;
    p.Run(r, x, Design(c.xnew, c.intercept), coef, main, c.intercept, c.level);
    ExpectNearAll(p.fit, c.fit, 1e-10, c.what);
    ExpectNearAll(p.se, c.se, 1e-10, c.what);
    ExpectNearAll(p.lcl, c.lcl, 1e-9, c.what);
    ExpectNearAll(p.ucl, c.ucl, 1e-9, c.what);
    ExpectNearAll(p.lpl, c.lpl, 1e-9, c.what);
    ExpectNearAll(p.upl, c.upl, 1e-9, c.what);
  }
}

TEST(GetPredictNew, AtTheObservationsItIsRegSOutput) {
  yRegression r;
  Array<double> y = Column(kY), x = Design({kX1, kX2, kX3}, true), coef, se, t, pv, f, e, main;
  r.RegOutput(y, x, coef, se, t, pv, f, e, main, true);
  NewPoints p;
  p.Run(r, x, x, coef, main, true, 0.95);
  Bands b;
  b.Run(r, y, x, 0.95);
  // The same to rounding (was bit for bit: RegSOutput's fitted values are now
  // formed on the centred data, GetPredictNew's from the coefficients).
  for (auto [got, want] : {std::pair{&p.fit, &b.fv},
                           {&p.lcl, &b.lcl},
                           {&p.ucl, &b.ucl},
                           {&p.lpl, &b.lpl},
                           {&p.upl, &b.upl}}) {
    ASSERT_EQ(got->UBound(1), want->UBound(1));
    for (long i = 1; i <= got->UBound(1); ++i)
      EXPECT_NEAR((*got)(i), (*want)(i), 1e-12 * std::max(1.0, std::fabs((*want)(i))));
  }

  // A perfect fit (MSE missing): standard errors 0 and limits at the fit.
  main(regmain::kMSE) = MissingValue;
  p.Run(r, x, x, coef, main, true, 0.95);
  EXPECT_EQ(p.se, Array<double>(1, 12));
  EXPECT_EQ(p.lcl, p.fit);
  EXPECT_EQ(p.upl, p.fit);

  // New points with another number of columns; no error degrees of freedom.
  Array<double> mark = Array<double>::Of({7});
  p.fit = p.se = p.lcl = p.ucl = p.lpl = p.upl = mark;
  EXPECT_EQ(ErrorOf([&] {
              p.Run(r, x, Design({kX1, kX2, kX3, kX1}, true), coef, main, true, 0.95);
            }),
            5009);
  EXPECT_EQ(ErrorOf([&] {
              Array<double> m2 = main;
              m2(regmain::kDFR) = m2(regmain::kDFT);
              p.Run(r, x, x, coef, m2, true, 0.95);
            }),
            1004);
  for (const auto* a : {&p.fit, &p.se, &p.lcl, &p.ucl, &p.lpl, &p.upl})
    EXPECT_EQ(*a, mark);
}

// ---------------------------------------------------------------- design check

TEST(RegressionCheck, DropsConstantAndCollinearColumns) {
  struct Case {
    const char* what;
    Cols x;  // all columns, the constant one included when it is there
    bool intercept;
    std::vector<long> kept;
  };
  const Vec one4 = {1, 1, 1, 1};
  const Vec x1 = {1, 0, 0, 1}, x2 = {0, 1, 0, 1}, sum12 = {1, 1, 0, 2};
  const Vec one8(8, 1.0), y1 = {1, 0, 0, 1, 1, 0, 1, 0}, y2 = {0, 1, 0, 1, 0, 1, 1, 0};
  const Vec y12 = {1, 1, 0, 2, 1, 1, 2, 0};
  const Vec seven = {1, 2, 3, 4, 5, 6, 7}, one7(7, 1.0), other7 = {2, 1, 1, 3, 0, 2, 5};
  const Case cases[] = {
      {"constant column", {one4, {2, 2, 2, 2}, kX4}, true, {1, 3}},
      {"pairwise multiple", {one4, {1, -1, 1, 1}, {2, -2, 2, 2}}, true, {1, 2}},
      // A negative sum: the threshold takes its magnitude.
      {"negative sum", {one4, {-1, 1, -1, -1}, {-2, 2, -2, -2}}, true, {1, 2}},
      {"x3 = x1 + x2", {one4, x1, x2, sum12}, true, {1, 2, 3}},
      // The dependency lies before an independent column: the design of the
      // last column is singular, which does not stop the check.
      {"x3 = x1 + x2, then x4", {one8, y1, y2, y12, {3, 1, 4, 1, 5, 9, 2, 6}}, true, {1, 2, 3, 5}},
      // y'y - b'D'y leaves about 3E-14 for this duplicate; its residuals do not.
      {"duplicate of 1..7", {one7, seven, seven, other7}, true, {1, 2, 4}},
      {"zero column, no intercept", {{0, 0, 0, 0}, kX4, x1}, false, {2, 3}},
      {"single column, no intercept", {kX4}, false, {1}},
      {"multiple, no intercept", {kX4, {2, 4, 6, 8}}, false, {1}},
  };
  yRegression r;
  for (const Case& c : cases) {
    Array<double> x = Design(c.x, false);
    Array<std::string> names(1, static_cast<long>(c.x.size()));
    for (long j = 1; j <= names.UBound(); ++j)
      names(j) = "c" + std::to_string(j);
    r.RegressionCheck(x, names, c.intercept);
    ASSERT_EQ(names.UBound(), static_cast<long>(c.kept.size())) << c.what;
    ASSERT_EQ(x.UBound(2), static_cast<long>(c.kept.size())) << c.what;
    ASSERT_EQ(x.UBound(1), static_cast<long>(c.x[0].size())) << c.what;
    for (size_t k = 0; k < c.kept.size(); ++k) {
      EXPECT_EQ(names(static_cast<long>(k) + 1), "c" + std::to_string(c.kept[k])) << c.what;
      for (long i = 1; i <= x.UBound(1); ++i)
        EXPECT_EQ(x(i, static_cast<long>(k) + 1),
                  c.x[static_cast<size_t>(c.kept[k] - 1)][static_cast<size_t>(i - 1)])
            << c.what;
    }
  }
}

TEST(RegressionCheck, NamesAndTheCheckedDesignFits) {
  yRegression r;
  Array<double> x = Design({{1, 1, 1, 1}, {2, 2, 2, 2}, kX4}, false);
  Array<std::string> names = Array<std::string>::Of({"Constant", "A", "B"});
  r.RegressionCheck(x, names, true);
  EXPECT_EQ(names, (Array<std::string>::Of({"Constant", "B"})));
  EXPECT_EQ(x, Design({kX4}, true));

  // The duplicate with a negative sum is gone, so the design fits.
  Array<double> d = Design({{-1, 1, -1, -1}, {-2, 2, -2, -2}}, true);
  Array<std::string> dn = Array<std::string>::Of({"Constant", "P", "Q"});
  r.RegressionCheck(d, dn, true);
  EXPECT_EQ(dn, (Array<std::string>::Of({"Constant", "P"})));
  Array<double> y = Column({1, 2, 3, 5}), coef, se, t, pv, f, e, main;
  r.RegOutput(y, d, coef, se, t, pv, f, e, main, true);
  EXPECT_NEAR(coef(2), -0.5, 1e-12);

  // Every column dropped: both come back without dimensions.
  Array<double> zeros(1, 3, 1, 2);
  Array<std::string> zn = Array<std::string>::Of({"a", "b"});
  r.RegressionCheck(zeros, zn, false);
  EXPECT_FALSE(zeros.IsDimmed());
  EXPECT_FALSE(zn.IsDimmed());

  // Too few names for the kept columns: error 9, nothing replaced.
  Array<double> x2 = Design({kX4, {1, 0, 0, 1}}, true);
  Array<std::string> short_names = Array<std::string>::Of({"Constant", "A"});
  EXPECT_EQ(ErrorOf([&] { r.RegressionCheck(x2, short_names, true); }), 9);
  EXPECT_EQ(x2.UBound(2), 3);
  EXPECT_EQ(short_names.UBound(), 2);
}

// ---------------------------------------------------------------- polynomial terms

TEST(GetNonLinear, PolynomialDesignAndNames) {
  yRegression r;
  struct Case {
    std::string model;
    long columns;
  };
  const Case cases[] = {{"Cubic", 4}, {"Quadratic", 3}, {"cubic", 2}, {"", 2}};
  const Vec cols[4] = {{1, 1, 1}, {1, 2, 3}, {1, 4, 9}, {1, 8, 27}};
  const std::string names[4] = {"Constant", "Temp", "Temp^2", "Temp^3"};
  for (const Case& c : cases) {
    Array<double> x = Column({1, 2, 3}), dx;
    Array<std::string> dxN;
    r.GetNonLinear(x, "Temp", c.model, dx, dxN);
    ASSERT_EQ(dx.UBound(2), c.columns) << c.model;
    ASSERT_EQ(dxN.UBound(), c.columns) << c.model;
    for (long j = 1; j <= c.columns; ++j) {
      EXPECT_EQ(dxN(j), names[j - 1]);
      for (long i = 1; i <= 3; ++i)
        EXPECT_EQ(dx(i, j), cols[j - 1][static_cast<size_t>(i - 1)]);
    }
  }
  Array<double> none, dx;
  Array<std::string> dxN;
  EXPECT_EQ(ErrorOf([&] { r.GetNonLinear(none, "T", "Cubic", dx, dxN); }), 9);
}

// ---------------------------------------------------------------- the interface

TEST(RegressionServices, SlotsAndCommand) {
  const ClassInfo* c = TypeLibrary::Get().FindClass("yRegression");
  ASSERT_NE(c, nullptr);
  const char* slots[12] = {"RegOutput",     "RegResiOutput",   "GetSSSeq",   "GetSSAdj",
                           "GetVIF",        "GetDurbinWatson", "GetPRESS",   "GetPreRsq",
                           "GetPredictNew", "RegressionCheck", "RegSOutput", "GetNonLinear"};
  ASSERT_EQ(c->methods.size(), 12u);
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(c->methods[static_cast<size_t>(k)].name, slots[k]);
    EXPECT_EQ(c->methods[static_cast<size_t>(k)].dispid, 0x60030002 + k);
  }

  CallOutcome out = CallJson("kovex.yRegression", "GetDurbinWatson",
                             nlohmann::ordered_json::parse(R"({"Residual": [1, -1, 1, -1]})"));
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_EQ(out.response["return"], 3.0);

  out = CallJson("kovex.yRegression", "RegressionCheck",
                 nlohmann::ordered_json::parse(
                     R"({"M_X": [[1, 2, 1], [1, 2, 2], [1, 2, 3], [1, 2, 4]],)"
                     R"( "M_Xname": ["Constant", "A", "B"], "FitIntercept": true})"));
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_EQ(out.response["args"]["M_Xname"], nlohmann::ordered_json::parse(R"(["Constant", "B"])"));
  EXPECT_EQ(out.response["args"]["M_X"][3], nlohmann::ordered_json::parse("[1, 4]"));
}

}  // namespace
}  // namespace kovex
