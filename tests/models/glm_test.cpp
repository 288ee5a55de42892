// General linear model. Expected numbers: glm_ref.R (R's lm, anova and
// car::Anova(type = 3) with sum-to-zero contrasts and the levels in sorted
// order; the nested variance components as ANOVA estimates, which lme4's REML
// fit reproduces on these balanced data).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/term_sums.h"
#include "foundation/yRegression.h"
#include "models/yGLM.h"
#include "models/yGLM_terms.h"
#include "server/json_bridge.h"
#include "tests/foundation/regression_fixture.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

constexpr double kMiss = MissingValue;
using Texts = std::vector<std::string>;

Array<std::string> S(Texts v) {
  return Array<std::string>::From(std::move(v));
}
// Columns side by side as an n x k array.
template <class T>
Array<T> Columns(const std::vector<std::vector<T>>& cols) {
  const long n = cols.empty() ? 0 : static_cast<long>(cols[0].size());
  Array<T> a(1, n, 1, static_cast<long>(cols.size()));
  for (size_t j = 0; j < cols.size(); ++j)
    for (long i = 0; i < n; ++i)
      a(i + 1, static_cast<long>(j) + 1) = cols[j][static_cast<size_t>(i)];
  return a;
}
Texts Numbers(const std::vector<double>& v) {
  Texts t;
  for (double x : v)
    t.push_back(std::to_string(static_cast<long>(x)));
  return t;
}
Texts Letters(const std::string& s) {
  Texts t;
  for (char c : s)
    t.push_back(std::string(1, c));
  return t;
}

// One call of GLMOutput. Every result starts as a mark, so that a test can
// tell what the call wrote.
struct Call {
  Array<double> dy;
  Array<std::string> df, dfn;
  Array<double> dc;
  Array<std::string> dCn, model;
  Array<double> ANOVAtable = Array<double>::Of({-7});
  Array<std::string> ANOVAlabel = S({"mark"});
  Array<double> regtable = Array<double>::Of({-7});
  Array<std::string> Reglabel = S({"mark"});
  double DS = -7, r2 = -7, R2a = -7;
  Array<double> FittedV = Array<double>::Of({-7}), Residual = Array<double>::Of({-7});
  Array<std::string> mterm = S({"mark"}), model2 = S({"mark"});
  Array<double> varcomp = Array<double>::Of({-7});
  bool FNANOVA = false;
  std::string ErrorCode = "as passed";
  bool ResidualPlot = false;

  Call& Run() {
    yGLM g;
    g.GLMOutput(dy, "y", df, dfn, dc, dCn, model, ANOVAtable, ANOVAlabel, regtable, Reglabel, DS,
                r2, R2a, FittedV, Residual, mterm, model2, varcomp, FNANOVA, ErrorCode,
                ResidualPlot);
    return *this;
  }
  bool TablesAsPassed() const {
    return ANOVAtable == Array<double>::Of({-7}) && ANOVAlabel == S({"mark"}) &&
           regtable == Array<double>::Of({-7}) && Reglabel == S({"mark"}) && DS == -7 && r2 == -7 &&
           R2a == -7 && varcomp == Array<double>::Of({-7});
  }
};

Texts Values(const Array<std::string>& a) {
  return a.IsDimmed() ? a.values() : Texts{"<not dimensioned>"};
}

// ------------------------------------------------------------------ mtcars

const std::vector<double> kMpg = {21,   21,   22.8, 21.4, 18.7, 18.1, 14.3, 24.4, 22.8, 19.2, 17.8,
                                  16.4, 17.3, 15.2, 10.4, 10.4, 14.7, 32.4, 30.4, 33.9, 21.5, 15.5,
                                  15.2, 13.3, 19.2, 27.3, 26,   30.4, 15.8, 19.7, 15,   21.4};
const std::vector<double> kCyl = {6, 6, 4, 6, 8, 6, 8, 4, 4, 6, 6, 8, 8, 8, 8, 8,
                                  8, 4, 4, 4, 4, 8, 8, 8, 8, 4, 4, 4, 8, 6, 8, 4};
const std::vector<double> kAm = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
const std::vector<double> kWt = {2.62,  2.875, 2.32,  3.215, 3.44,  3.46, 3.57,  3.19,
                                 3.15,  3.44,  3.44,  4.07,  3.73,  3.78, 5.25,  5.424,
                                 5.345, 2.2,   1.615, 1.835, 2.465, 3.52, 3.435, 3.84,
                                 3.845, 1.935, 2.14,  1.513, 3.17,  2.77, 3.57,  2.78};

Call Mtcars(Texts model) {
  Call c;
  c.dy = Columns<double>({kMpg});
  c.df = Columns<std::string>({Numbers(kCyl), Numbers(kAm)});
  c.dfn = S({"cyl", "am"});
  c.model = S(std::move(model));
  return c;
}

void ExpectRow(const Array<double>& t, long r, const std::vector<double>& want, double tol = 1e-9) {
  for (size_t k = 0; k < want.size(); ++k) {
    const double w = want[k];
    if (w == kMiss)
      EXPECT_EQ(t(r, static_cast<long>(k) + 1), kMiss) << "row " << r << " col " << k + 1;
    else
      EXPECT_NEAR(t(r, static_cast<long>(k) + 1), w, tol * std::max(1.0, std::fabs(w)))
          << "row " << r << " col " << k + 1;
  }
}

TEST(GLMOutput, FactorsAndInteractionMatchR) {
  Call c = Mtcars({"cyl", "am", "cyl*am"}).Run();
  EXPECT_EQ(c.ErrorCode, "as passed");
  ASSERT_EQ(c.ANOVAtable.UBound(1), 5);
  ASSERT_EQ(c.ANOVAtable.UBound(2), 5);
  ExpectRow(c.ANOVAtable, 1, {2, 824.784590097, 410.463892196, 22.3209620988, 2.2742633820e-06});
  ExpectRow(c.ANOVAtable, 2, {1, 36.766919493, 29.867350427, 3.2483636664, 8.3100525459e-02});
  ExpectRow(c.ANOVAtable, 3, {2, 25.436511243, 25.436511243, 1.3832334931, 2.6861402263e-01});
  ExpectRow(c.ANOVAtable, 4, {26, 239.059166667, 239.059166667, kMiss, kMiss});
  ExpectRow(c.ANOVAtable, 5, {31, 1126.0471875, kMiss, kMiss, kMiss});
  EXPECT_EQ(Values(c.ANOVAlabel), (Texts{"cyl", "am", "cyl*am", "Error", "Total"}));
  EXPECT_EQ(Values(c.Reglabel), (Texts{"Constant", "4", "6", "0", "4*0", "6*0"}));
  const double coef[] = {20.18611111111, 5.30138888889,  -0.34027777778,
                         -1.16111111111, -1.42638888889, 0.44027777778};
  for (long j = 1; j <= 6; ++j)
    EXPECT_NEAR(c.regtable(j, 1), coef[j - 1], 1e-9) << j;
  EXPECT_NEAR(c.regtable(1, 2), 0.64423076259, 1e-9);
  EXPECT_NEAR(c.DS, 3.0322571351, 1e-9);
  EXPECT_NEAR(c.r2, 0.78770057834, 1e-9);
  EXPECT_NEAR(c.R2a, 0.74687376648, 1e-9);
  EXPECT_EQ(Values(c.mterm), (Texts{"0", "1", "1", "2", "3", "3"}));
  EXPECT_EQ(Values(c.model2), (Texts{"cyl", "am", "cyl*am"}));
  EXPECT_EQ(c.varcomp, Array<double>::Of({-7}));
  // Without ResidualPlot the fitted values and residuals are n zeros.
  ASSERT_EQ(c.FittedV.UBound(), 32);
  ASSERT_EQ(c.Residual.UBound(), 32);
  for (long i = 1; i <= 32; ++i)
    EXPECT_TRUE(c.FittedV(i) == 0 && c.Residual(i) == 0) << i;
}

TEST(GLMOutput, SequentialSumsFollowTheTermOrderAdjustedOnesDoNot) {
  Call c = Mtcars({"am", "cyl", "cyl*am"}).Run();
  ExpectRow(c.ANOVAtable, 1, {1, 405.150588310, 29.867350427, 3.2483636664});
  ExpectRow(c.ANOVAtable, 2, {2, 456.400921280, 410.463892196, 22.3209620988});
  ExpectRow(c.ANOVAtable, 3, {2, 25.436511243, 25.436511243, 1.3832334931});
  // The last term's sequential and adjusted sums come from the same fits.
  EXPECT_EQ(c.ANOVAtable(3, 2), c.ANOVAtable(3, 3));
  EXPECT_EQ(Values(c.Reglabel), (Texts{"Constant", "0", "4", "6", "4*0", "6*0"}));

  // One term: Seq SS = Adj SS = SSR, F = MSR / MSE.
  Call one = Mtcars({"cyl"}).Run();
  ASSERT_EQ(one.ANOVAtable.UBound(1), 3);
  ExpectRow(one.ANOVAtable, 1, {2, 824.7845901, 824.7845901, 39.697515256, 4.9789191744e-09});
  ExpectRow(one.ANOVAtable, 2, {29, 301.2625974, 301.2625974, kMiss, kMiss});
}

TEST(GLMOutput, CovariateColumnsAreNamedByTheirName) {
  // The terms are written in other letter cases than the names.
  Call c = Mtcars({"CYL", "Wt", "cyl*WT"});
  c.dc = Columns<double>({kWt});
  c.dCn = S({"wt"});
  c.Run();
  EXPECT_EQ(c.ErrorCode, "as passed");
  EXPECT_EQ(Values(c.Reglabel), (Texts{"Constant", "4", "6", "wt", "4*wt", "6*wt"}));
  EXPECT_EQ(Values(c.ANOVAlabel), (Texts{"CYL", "Wt", "cyl*WT", "Error", "Total"}));
  ExpectRow(c.ANOVAtable, 1, {2, 824.784590097, 64.476322429, 5.3768595926, 0.011110579651});
  ExpectRow(c.ANOVAtable, 2, {1, 118.203949734, 64.289982695, 10.7226404095, 0.002993019690});
  ExpectRow(c.ANOVAtable, 3, {2, 27.169847312, 27.169847312, 2.2657690241, 0.123857026052});
  ExpectRow(c.ANOVAtable, 4, {26, 155.888800356, 155.888800356, kMiss, kMiss});
  EXPECT_NEAR(c.regtable(4, 1), -3.53985637562, 1e-9);
  EXPECT_NEAR(c.regtable(4, 2), 1.0810225928, 1e-9);
}

TEST(GLMOutput, ResidualPlotReturnsTheFitOnly) {
  Call c = Mtcars({"cyl", "am", "cyl*am"});
  c.ResidualPlot = true;
  c.Run();
  EXPECT_EQ(c.ErrorCode, "as passed");
  EXPECT_TRUE(c.TablesAsPassed());
  EXPECT_EQ(Values(c.mterm), (Texts{"0", "1", "1", "2", "3", "3"}));
  EXPECT_EQ(Values(c.model2), (Texts{"cyl", "am", "cyl*am"}));
  // The full model's fitted values are the cell means: Mazda RX4 is a
  // manual six-cylinder (20.5667), Hornet 4 Drive an automatic one (19.125).
  ASSERT_EQ(c.FittedV.UBound(), 32);
  EXPECT_NEAR(c.FittedV(1), 61.7 / 3, 1e-9);
  EXPECT_NEAR(c.FittedV(4), 19.125, 1e-9);
  EXPECT_NEAR(c.Residual(4), 21.4 - 19.125, 1e-7);
}

TEST(GLMOutput, RowsAsManyAsColumnsLeaveNoErrorDegreeOfFreedom) {
  Call c;
  c.dy = Columns<double>({{3.1, 4.7, 8.2}});
  c.df = Columns<std::string>({{"a", "b", "a"}});
  c.dfn = S({"A"});
  c.dc = Columns<double>({{1, 2, 4}});
  c.dCn = S({"X"});
  c.model = S({"A", "X"});
  c.Run();
  EXPECT_EQ(c.ErrorCode, "as passed");
  ExpectRow(c.ANOVAtable, 3, {0, 0, 0, kMiss, kMiss});
  for (long r = 1; r <= 4; ++r) {
    EXPECT_EQ(c.ANOVAtable(r, 4), kMiss) << r;
    EXPECT_EQ(c.ANOVAtable(r, 5), kMiss) << r;
  }
}

// The terms' sums of squares from one pass over the design equal the gains
// and losses of separate fits of their columns.
TEST(GLMTermSums, AgreeWithSeparateFits) {
  // Correlated columns and a response far from 0 relative to its scatter.
  testing::Cols cols(5, std::vector<double>(200));
  std::vector<double> y(200);
  unsigned long s = 12345;
  auto draw = [&] {
    s = (s * 1103515245 + 12345) % 2147483648UL;
    return static_cast<double>(s) / 2147483648.0;
  };
  for (size_t i = 0; i < 200; ++i) {
    cols[0][i] = draw();
    cols[1][i] = cols[0][i] + 0.3 * draw();
    cols[2][i] = draw() < 0.5 ? 1 : -1;
    cols[3][i] = cols[2][i] * cols[0][i];
    cols[4][i] = 10 * draw();
    y[i] = 1000 + cols[0][i] + 2 * cols[1][i] - cols[3][i] + draw();
  }
  struct {
    Array<double> Y, X;
  } fx{testing::Column(y), testing::Design(cols, true)};
  const TermSums sums(fx.Y, fx.X);
  yRegression reg;
  auto ssr = [&](const std::vector<long>& set) {
    Array<double> D = RegSubDesign(fx.X, set);
    Array<double> coef, se, t, pv, fit, res, main;
    reg.RegOutput(fx.Y, D, coef, se, t, pv, fit, res, main, true);
    return main(regmain::kSSR);
  };
  const double full = ssr({1, 2, 3, 4, 5, 6});
  const std::vector<double> seq = sums.Sequential({{2}, {3, 4}, {5, 6}});
  const double want[] = {ssr({1, 2}), ssr({1, 2, 3, 4}) - ssr({1, 2}), full - ssr({1, 2, 3, 4})};
  for (size_t k = 0; k < 3; ++k)
    EXPECT_NEAR(seq[k], want[k], 1e-9 * want[k]) << k;
  EXPECT_NEAR(sums.Adjusted({3, 4}), full - ssr({1, 2, 5, 6}), 1e-9 * full);
  EXPECT_NEAR(sums.Adjusted({6}), full - ssr({1, 2, 3, 4, 5}), 1e-9 * full);
  // A column that repeats an earlier one within its rounding, or a constant
  // column, is no column of its own.
  Array<double> X = fx.X;
  X(7, 3) = X(7, 2) + 0x1p-52 * X(7, 2);
  for (long i = 1; i <= 200; ++i)
    if (i != 7) X(i, 3) = X(i, 2);
  EXPECT_EQ(testing::ErrorOf([&] { TermSums(fx.Y, X).Sequential({{2}, {3}}); }), err::kMatSingular);
  for (long i = 1; i <= 200; ++i)
    X(i, 3) = 2.5;
  EXPECT_EQ(testing::ErrorOf([&] { TermSums(fx.Y, X); }), err::kMatSingular);
}

// A covariate 3e-8 of its length apart from another (x1 + z 2^-20): the
// fit's rank test keeps it, as RegOutput does, and its sums of squares are
// those of exact arithmetic (glm_accuracy_exact.py). Judged by the squared
// lengths at 2^-40, it was taken for a copy ("Error: Collinearity").
TEST(GLMTermSums, ColumnNearACopyKeepsItsSums) {
  const long n = 50;
  testing::Cols cols(2, std::vector<double>(n));
  std::vector<double> y(n);
  for (long i = 0; i < n; ++i) {
    const double z = (i * 7) % 3 == 0 ? 1 : -1;
    cols[0][static_cast<size_t>(i)] = static_cast<double>((i * 37) % n + 1);
    cols[1][static_cast<size_t>(i)] = cols[0][static_cast<size_t>(i)] + z * 0x1p-20;
    y[static_cast<size_t>(i)] = 3.0 + 0.5 * cols[0][static_cast<size_t>(i)] + 0x1p-18 * z +
                                static_cast<double>((i * 7919 + 13) % 101 - 50) / 1000;
  }
  const Array<double> Y = testing::Column(y), X = testing::Design(cols, true);
  const TermSums sums(Y, X);
  const std::vector<double> seq = sums.Sequential({{2}, {3}});
  EXPECT_NEAR(seq[0], 2602.43788894521, 1e-9 * 2602.4);
  EXPECT_NEAR(seq[1], 0.000331825957809254, 1e-6 * 3.3e-4);
  EXPECT_NEAR(sums.Adjusted({3}), 0.000331825957809254, 1e-6 * 3.3e-4);
  EXPECT_NEAR(sums.Adjusted({2}), 0.000331942124026814, 1e-6 * 3.3e-4);
  // The same two covariates in the general linear model.
  Call c;
  c.dy = Columns<double>({y});
  c.dc = Columns<double>({cols[0], cols[1]});
  c.dCn = S({"x1", "x2"});
  c.model = S({"x1", "x2"});
  c.Run();
  EXPECT_EQ(c.ErrorCode, "as passed");
  ASSERT_EQ(c.ANOVAtable.UBound(1), 4);
  EXPECT_NEAR(c.ANOVAtable(1, 2), 2602.43788894521, 1e-9 * 2602.4);
  EXPECT_NEAR(c.ANOVAtable(2, 2), 0.000331825957809254, 1e-6 * 3.3e-4);
  EXPECT_NEAR(c.ANOVAtable(1, 3), 0.000331942124026814, 1e-6 * 3.3e-4);
}

// ------------------------------------------------------------ fully nested

const std::vector<double> kStrength = {
    62.8, 62.6, 60.1, 62.3, 62.7, 63.1, 60,   61.4, 57.5, 56.9, 61.1, 58.9, 58.7, 57.5, 63.9,
    63.1, 65.4, 63.7, 57.1, 56.4, 56.9, 58.6, 64.7, 64.5, 55.1, 55.1, 54.7, 54.2, 58.8, 57.5,
    63.4, 64.9, 59.3, 58.1, 60.5, 60,   62.5, 62.6, 61,   58.7, 56.9, 57.7, 59.2, 59.4, 65.2,
    66,   64.8, 64.1, 54.8, 54.8, 64,   64,   57.7, 56.8, 58.3, 59.3, 59.2, 59.2, 58.9, 56.6};

Call Pastes() {
  Call c;
  c.dy = Columns<double>({kStrength});
  c.df = Columns<std::string>(
      {Letters("AAAAAABBBBBBCCCCCCDDDDDDEEEEEEFFFFFFGGGGGGHHHHHHIIIIIIJJJJJJ"),
       Letters("aabbccaabbccaabbccaabbccaabbccaabbccaabbccaabbccaabbccaabbcc")});
  c.dfn = S({"batch", "cask"});
  c.model = S({"batch", "cask(batch)"});
  c.FNANOVA = true;
  return c;
}

TEST(GLMFullyNested, PastesMatchesTheAnovaEstimates) {
  Call c = Pastes().Run();
  EXPECT_EQ(c.ErrorCode, "as passed");
  EXPECT_EQ(Values(c.model2), (Texts{"batch", "(batch) cask"}));
  EXPECT_EQ(c.Reglabel.UBound(), 30);
  EXPECT_EQ(c.Reglabel(11), "A|a");
  ExpectRow(c.ANOVAtable, 1, {9, 247.40266667, 247.40266667, 1.5667519484, 0.19255478846});
  ExpectRow(c.ANOVAtable, 2, {20, 350.90666667, 350.90666667, 25.878072763, 9.7914483963e-14});
  ExpectRow(c.ANOVAtable, 3, {30, 20.34, 20.34, kMiss, kMiss});
  ASSERT_EQ(c.varcomp.UBound(1), 4);
  ASSERT_EQ(c.varcomp.UBound(2), 3);
  ExpectRow(c.varcomp, 1, {1.6573086420, 0.15389659596, 1.28736499951});
  ExpectRow(c.varcomp, 2, {8.4336666667, 0.78314476772, 2.90407759309});
  ExpectRow(c.varcomp, 3, {0.678, 0.06295863632, 0.82340755401});
  ExpectRow(c.varcomp, 4, {10.768975309, kMiss, 3.2816116938});
}

TEST(GLMFullyNested, UnbalancedCellsLeaveTheComponentsAsPassed) {
  const Texts batch = Letters("AAAAAABBBBBBCCCCCCDDDDDDEEEEEEFFFFFFGGGGGGHHHHHHIIIIIIJJJJJJ");
  const Texts cask = Letters("aabbccaabbccaabbccaabbccaabbccaabbccaabbccaabbccaabbccaabbcc");
  // Without the first row the first cell has one row; a factor column that
  // no term uses can split a cell as well.
  Call dropped = Pastes();
  dropped.dy = Columns<double>({std::vector<double>(kStrength.begin() + 1, kStrength.end())});
  dropped.df = Columns<std::string>(
      {Texts(batch.begin() + 1, batch.end()), Texts(cask.begin() + 1, cask.end())});
  Call unused = Pastes();
  Texts split(60, "u");
  split[0] = "v";
  unused.df = Columns<std::string>({batch, cask, split});
  unused.dfn = S({"batch", "cask", "split"});
  for (Call* c : {&dropped, &unused}) {
    c->Run();
    EXPECT_EQ(c->ErrorCode, "as passed");
    EXPECT_EQ(c->varcomp, Array<double>::Of({-7}));
    ASSERT_EQ(c->ANOVAtable.UBound(1), 4);
    for (long r = 1; r <= 4; ++r) {
      EXPECT_EQ(c->ANOVAtable(r, 4), kMiss) << r;
      EXPECT_EQ(c->ANOVAtable(r, 5), kMiss) << r;
    }
    EXPECT_EQ(c->ANOVAtable(1, 1), 9);
    EXPECT_GT(c->ANOVAtable(2, 3), 0);
  }
  EXPECT_EQ(dropped.ANOVAtable(3, 1), 29);
  ExpectRow(unused.ANOVAtable, 2, {20, 350.90666667, 350.90666667});
}

// A (2 levels), B in A (3 per A), C in B (2 per B), 2 rows per cell: the
// multipliers are 12, 4 and 2; B(A) has a mean square below C(B)'s.
TEST(GLMFullyNested, ThreeLevelsUseTheMultipliersOfTheLowerLevels) {
  Call c;
  c.dy =
      Columns<double>({{10.1, 11.3, 9.8,  10.6, 12.4, 12.0, 11.1, 10.2, 9.5,  9.9,  10.8, 11.7,
                        13.2, 12.6, 14.1, 13.5, 12.2, 12.9, 13.8, 14.4, 12.5, 11.9, 13.0, 13.6}});
  Texts a, b, cc;
  for (int i = 0; i < 24; ++i) {
    a.push_back(std::to_string(i / 12 + 1));
    b.push_back(std::to_string(i / 4 % 3 + 1));
    cc.push_back(std::to_string(i / 2 % 2 + 1));
  }
  c.df = Columns<std::string>({a, b, cc});
  c.dfn = S({"A", "B", "C"});
  c.model = S({"A", "B(A)", "C(B)"});
  c.FNANOVA = true;
  c.Run();
  EXPECT_EQ(c.ErrorCode, "as passed");
  EXPECT_EQ(Values(c.model2), (Texts{"A", "(A) B", "(A B) C"}));
  EXPECT_EQ(c.Reglabel(1 + 1 + 4 + 1), "1|1|1");
  EXPECT_EQ(c.Reglabel(1 + 1 + 4 + 2), "1|2|1");
  EXPECT_EQ(c.Reglabel.UBound(), 12);
  ExpectRow(c.ANOVAtable, 1, {1, 33.370416667, 33.370416667, 39.336444008});
  ExpectRow(c.ANOVAtable, 2, {4, 3.393333333, 3.393333333, 0.53706146136});
  ExpectRow(c.ANOVAtable, 3, {6, 9.4775, 9.4775, 6.0079239303});
  const double total = 2.71017361111 + 0.65833333333 + 0.26291666667;
  ExpectRow(c.varcomp, 1, {2.71017361111, 2.71017361111 / total, std::sqrt(2.71017361111)});
  ExpectRow(c.varcomp, 2, {-0.1828125, 0, 0});
  ExpectRow(c.varcomp, 3, {0.65833333333, 0.65833333333 / total, std::sqrt(0.65833333333)});
  ExpectRow(c.varcomp, 4, {0.26291666667, 0.26291666667 / total, std::sqrt(0.26291666667)});
  ExpectRow(c.varcomp, 5, {total, kMiss, std::sqrt(total)});
}

// ------------------------------------------------------------ design columns

// The design of a model, built as the second pass builds it.
struct DesignCase {
  Array<std::string> df, dfn, dCn, model;
  Array<double> dc = {};
  Array<std::string> model2 = {};
  glm::Design Build() {
    const long kf = dfn.IsDimmed() ? dfn.UBound() : 0, kc = dCn.IsDimmed() ? dCn.UBound() : 0;
    glm::FactorColumns factors(df, dfn);
    glm::TermList terms = glm::FirstPass(model, dfn, kf);
    model2 = model;
    glm::DesignBuilder b(dfn, dc, dCn, kf, kc, terms, factors);
    for (long i = 1; i <= model.UBound(); ++i)
      b.AddTerm(i, model2);
    b.Fill();
    return b.design();
  }
};

std::vector<double> Column(const glm::Design& d, long j) {
  std::vector<double> v;
  for (long i = 1; i <= d.n; ++i)
    v.push_back(d.X(i, j));
  return v;
}

TEST(GLMDesign, FactorLevelsSortAsNumbersOrWithoutCase) {
  DesignCase numeric{Columns<std::string>({{"10", "9", "2", "9", "10"}}), S({"F"}), {}, S({"F"})};
  glm::Design d = numeric.Build();
  EXPECT_EQ(d.names, (Texts{"Constant", "2", "9"}));
  EXPECT_EQ(Column(d, 2), (std::vector<double>{-1, 0, 1, 0, -1}));
  EXPECT_EQ(Column(d, 3), (std::vector<double>{-1, 1, 0, 1, -1}));

  DesignCase text{Columns<std::string>({{"b", "A", "c"}}), S({"F"}), {}, S({"f"})};
  EXPECT_EQ(text.Build().names, (Texts{"Constant", "A", "b"}));
}

TEST(GLMDesign, InteractionsWithCovariatesAndNamesInBothLists) {
  // Z is both a factor and a covariate: the factor as a single term, the
  // covariate inside an interaction.
  DesignCase c{Columns<std::string>({{"1", "2", "3", "1"}, {"u", "v", "u", "v"}}), S({"A", "Z"}),
               S({"X", "Z"}), S({"A", "X", "A*X", "Z", "A*Z"}),
               Columns<double>({{0.5, 1.5, 2.5, 3.5}, {7, 8, 9, 10}})};
  glm::Design d = c.Build();
  EXPECT_EQ(d.names, (Texts{"Constant", "1", "2", "X", "1*X", "2*X", "u", "1*Z", "2*Z"}));
  EXPECT_EQ(d.owner, (std::vector<long>{0, 1, 1, 2, 3, 3, 4, 5, 5}));
  EXPECT_EQ(Column(d, 5), (std::vector<double>{0.5, 0, -2.5, 3.5}));
  EXPECT_EQ(Column(d, 9), (std::vector<double>{0, 8, -9, 0}));
}

TEST(GLMDesign, NestedTermsFollowTheirChain) {
  // B(A): A at 1, 2 and B at 1, 2, 3 within each.
  Texts a = {"1", "1", "1", "2", "2", "2"}, b = {"1", "2", "3", "1", "2", "3"};
  DesignCase two{Columns<std::string>({a, b}), S({"A", "B"}), {}, S({"A", "B(A)"})};
  glm::Design d = two.Build();
  EXPECT_EQ(d.names, (Texts{"Constant", "1", "1|1", "1|2", "2|1", "2|2"}));
  EXPECT_EQ(Values(two.model2), (Texts{"A", "(A) B"}));
  EXPECT_EQ(Column(d, 3), (std::vector<double>{1, 0, -1, 0, 0, 0}));
  EXPECT_EQ(Column(d, 6), (std::vector<double>{0, 0, 0, 0, 1, -1}));

  // C(B) with B(A): indicator cells of (A, B), effects of C within each;
  // every combination of the enclosing levels gets its columns.
  Texts c = {"x", "y", "x", "y", "x", "y"};
  DesignCase three{
      Columns<std::string>({a, b, c}), S({"A", "B", "C"}), {}, S({"A", "B(A)", "C(B)"})};
  d = three.Build();
  EXPECT_EQ(Values(three.model2), (Texts{"A", "(A) B", "(A B) C"}));
  ASSERT_EQ(d.p, 1 + 1 + 4 + 6);
  EXPECT_EQ(d.names[6], "1|1|x");
  EXPECT_EQ(d.names[11], "2|3|x");
  EXPECT_EQ(Column(d, 7), (std::vector<double>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Column(d, 12), (std::vector<double>{0, 0, 0, 0, 0, -1}));
}

// ------------------------------------------------------------ messages

struct MessageCase {
  const char* what;
  Texts model;
  std::string message;
  Texts model2;  // what model2 holds after the call
  Texts mterm;   // what mterm holds after the call
};

TEST(GLMOutput, MessagesLeaveTheResultsOfTheStepsBeforeThem) {
  // A (levels 1, 2, 3), B (levels x, y), covariate X, 8 rows.
  const Texts mark = {"mark"};
  const MessageCase cases[] = {
      {"B also a term",
       {"A", "B", "B(A)"},
       glm::kNotHierarchical,
       {"A", "B", "B(A)"},
       {"0", "1", "1", "2"}},
      {"outer factor not a term", {"B(A)"}, glm::kNotHierarchical, {"B(A)"}, mark},
      {"interaction alone", {"A*B"}, glm::kNotHierarchical, {"A*B"}, mark},
      {"main effect missing", {"A", "A*B"}, glm::kNotHierarchical, {"A", "A*B"}, {"0", "1", "1"}},
      {"interaction twice",
       {"A", "B", "A*B", "B*A"},
       glm::kNotHierarchical,
       {"A", "B", "A*B", "B*A"},
       {"0", "1", "1", "2"}},
      {"parts keep their blanks",
       {"A", "B", "A * B"},
       glm::kNotHierarchical,
       {"A", "B", "A * B"},
       {"0", "1", "1", "2"}},
      {"nested and crossed",
       {"A", "B(A)*X", "Q(Z)"},
       glm::kIllegalTerms,
       {"A", "B(A)*X", "Q(Z)"},
       mark},
      {"two names in parentheses", {"A", "B(A X)"}, glm::kNestedNotFactors, {"A", "B(A X)"}, mark},
      {"covariate nested", {"A", "X(A)"}, glm::kNestedNotFactors, {"A", "X(A)"}, mark},
      {"unknown single term", {"A", "Q"}, glm::kIllegalTerms, {"A", "Q"}, {"0", "1", "1"}},
      {"nesting in a cycle",
       {"C(A)", "A(B)", "B(A)"},
       glm::kNotHierarchical,
       {"C(A)", "A(B)", "B(A)"},
       mark},
      {"nested chain after",
       {"A", "B(A)", "X", "C(B)", "C"},
       glm::kNotHierarchical,
       {"A", "(A) B", "X", "C(B)", "C"},
       {"0", "1", "1", "2", "2", "2", "3"}},
      {"too many columns",
       {"A", "B", "C", "A*B", "A*C", "B*C", "A*B*C"},
       glm::kInsufficientData,
       {"A", "B", "C", "A*B", "A*C", "B*C", "A*B*C"},
       {"0", "1", "1", "2", "3", "3", "3", "4", "4", "5", "5", "5",
        "5", "5", "5", "6", "6", "6", "7", "7", "7", "7", "7", "7"}},
  };
  for (const MessageCase& m : cases) {
    Call c;
    c.dy = Columns<double>({{1, 3, 2, 5, 4, 6, 8, 7}});
    c.df = Columns<std::string>({{"1", "2", "3", "1", "2", "3", "1", "2"},
                                 {"x", "x", "y", "y", "x", "y", "x", "y"},
                                 {"p", "q", "r", "s", "p", "q", "r", "s"}});
    c.dfn = S({"A", "B", "C"});
    c.dc = Columns<double>({{0.3, 1.2, 0.8, 2.2, 1.9, 0.1, 2.8, 3.3}});
    c.dCn = S({"X"});
    c.model = S(m.model);
    c.Run();
    EXPECT_EQ(c.ErrorCode, m.message) << m.what;
    EXPECT_EQ(Values(c.model2), m.model2) << m.what;
    EXPECT_EQ(Values(c.mterm), m.mterm) << m.what;
    EXPECT_TRUE(c.TablesAsPassed()) << m.what;
    EXPECT_EQ(c.FittedV, Array<double>::Of({-7})) << m.what;
  }
}

TEST(GLMOutput, MessagesBeforeTheTerms) {
  // One level in a factor column that no term uses: nothing is written.
  Call one = Mtcars({"cyl"});
  one.df = Columns<std::string>({Numbers(kCyl), Texts(32, "same")});
  one.Run();
  EXPECT_EQ(one.ErrorCode, glm::kOneLevel);
  EXPECT_EQ(one.model2, S({"mark"}));
  EXPECT_EQ(one.mterm, S({"mark"}));

  // Without factor names a nested term is refused, a factor's name is no term.
  Call none = Mtcars({"am(cyl)"});
  none.dfn = Array<std::string>();
  none.Run();
  EXPECT_EQ(none.ErrorCode, glm::kNestedNotFactors);
  none.model = S({"cyl"});
  none.Run();
  EXPECT_EQ(none.ErrorCode, glm::kIllegalTerms);
}

TEST(GLMOutput, FailedFitsEndInCollinearity) {
  // B numbered 1 to 6 across the two levels of A: columns of zeros.
  Call c;
  c.dy = Columns<double>({{4.1, 5.2, 6.3, 3.9, 5.5, 6.1, 7.2, 8.1, 6.6, 7.7, 8.4, 9.0}});
  c.df = Columns<std::string>({{"1", "1", "1", "1", "1", "1", "2", "2", "2", "2", "2", "2"},
                               {"1", "1", "2", "2", "3", "3", "4", "4", "5", "5", "6", "6"}});
  c.dfn = S({"A", "B"});
  c.model = S({"A", "B(A)"});
  c.Run();
  EXPECT_EQ(c.ErrorCode, glm::kCollinearity);
  EXPECT_TRUE(c.TablesAsPassed());
  EXPECT_EQ(c.FittedV, Array<double>::Of({-7}));
  EXPECT_EQ(Values(c.model2), (Texts{"A", "(A) B"}));
  EXPECT_EQ(c.mterm.UBound(), 12);

  // A response with fewer rows than the design fails the full fit too.
  Call shortY = Mtcars({"cyl"});
  shortY.dy = Columns<double>({std::vector<double>(kMpg.begin(), kMpg.end() - 1)});
  shortY.Run();
  EXPECT_EQ(shortY.ErrorCode, glm::kCollinearity);
  EXPECT_TRUE(shortY.TablesAsPassed());

  // Fully nested with more terms than the level counts reach: the
  // components written before the failure stay.
  Call nested = Mtcars({"am", "wt", "cyl"});
  nested.df = Columns<std::string>({Numbers(kAm)});
  nested.dfn = S({"am"});
  nested.dc = Columns<double>({kWt, kCyl});
  nested.dCn = S({"wt", "cyl"});
  nested.df = Columns<std::string>(
      {Texts{"0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1",
             "0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1"}});
  nested.FNANOVA = true;
  nested.Run();
  EXPECT_EQ(nested.ErrorCode, glm::kCollinearity);
  ASSERT_EQ(nested.varcomp.UBound(1), 5);
  EXPECT_EQ(nested.varcomp(1, 1), 0);
  EXPECT_NE(nested.varcomp(4, 1), 0);
  EXPECT_EQ(nested.ANOVAtable, Array<double>::Of({-7}));
  EXPECT_EQ(Values(nested.ANOVAlabel), (Texts{"", "", "", "", ""}));
  EXPECT_NE(nested.regtable, Array<double>::Of({-7}));
}

TEST(GLMOutput, SequentialGainWithinRoundingIsZero) {
  // X adds nothing to A in exact arithmetic (the response's scatter within
  // A is orthogonal to X); in floating point its gain comes out about -2e-12,
  // within the rounding of the fits relative to the response, so it is 0 (in
  // another unit it came out above 0): the table is written, X without F.
  // Before, any gain below 0 ended the call with "Rank deficiency due to
  // colinearity" and left the table as passed.
  Call c;
  c.dy = Columns<double>(
      {{520.51685320676711, 527.44935606266654, 521.26210425393026, 526.371686476636,
        512.53877155524128, 517.9161038731437, 518.50310273078389, 515.44202184083122}});
  c.df = Columns<std::string>({{"p", "p", "p", "p", "q", "q", "q", "q"}});
  c.dfn = S({"A"});
  c.dc = Columns<double>({{9.3, 0.3, 6, 9.5, 2.3, 5.5, 9.1, 1.4}});
  c.dCn = S({"X"});
  c.model = S({"A", "X"});
  c.Run();
  EXPECT_EQ(c.ErrorCode, "as passed");  // was glm::kRankDeficiency
  // Was: ANOVAtable and varcomp as passed, ANOVAlabel four empty texts.
  ExpectRow(c.ANOVAtable, 1, {1, 121.68, 114.4809580838297, 9.652734003615327, 0.02664458068655});
  ExpectRow(c.ANOVAtable, 2, {1, 0, 0, 0, kMiss});
  ExpectRow(c.ANOVAtable, 3, {5, 59.299757996517926, 59.299757996517926, kMiss, kMiss});
  EXPECT_EQ(c.varcomp, Array<double>::Of({-7}));
  EXPECT_EQ(Values(c.ANOVAlabel), (Texts{"A", "X", "Error", "Total"}));
  EXPECT_EQ(Values(c.Reglabel), (Texts{"Constant", "p", "X"}));
  EXPECT_EQ(c.regtable.UBound(1), 3);
  EXPECT_EQ(c.FittedV.UBound(), 8);
}

TEST(GLMOutput, FailuresBeforeTheFitFailTheCall) {
  using testing::ErrorOf;
  Call empty = Mtcars({});
  EXPECT_EQ(ErrorOf([&] { empty.Run(); }), err::kSubscript);
  Call reversed = Mtcars({"cyl", "am)cyl("});
  EXPECT_EQ(ErrorOf([&] { reversed.Run(); }), err::kInvalidArgument);
  // A factor with as many levels as rows, crossed with itself, would need
  // a design far beyond memory.
  Call huge;
  Texts ids;
  for (int i = 0; i < 20000; ++i)
    ids.push_back(std::to_string(i));
  huge.dy = Columns<double>({std::vector<double>(ids.size(), 1.0)});
  huge.df = Columns<std::string>({ids, ids});
  huge.dfn = S({"A", "B"});
  huge.model = S({"A", "B", "A*B"});
  EXPECT_EQ(ErrorOf([&] { huge.Run(); }), err::kOutOfMemory);
}

TEST(GLMInterface, CallThroughTheTypeLibrary) {
  nlohmann::ordered_json req = {{"dy", {{1.0}, {2.0}, {4.0}, {3.0}, {6.0}, {5.0}}},
                                {"dyn", "y"},
                                {"df", {{"a"}, {"a"}, {"b"}, {"b"}, {"c"}, {"c"}}},
                                {"dfn", {"F"}},
                                {"model", {"F"}},
                                {"FNANOVA", false},
                                {"ErrorCode", ""}};
  CallOutcome out = CallJson("kovex.yGLM", "GLMOutput", req);
  ASSERT_EQ(out.status, 0) << out.response.dump();
  const auto& args = out.response["args"];
  EXPECT_EQ(args["ANOVAlabel"], nlohmann::ordered_json({"F", "Error", "Total"}));
  // Group means 1.5, 3.5, 5.5 about 3.5.
  EXPECT_NEAR(args["ANOVAtable"][0][1].get<double>(), 16.0, 1e-12);
  EXPECT_EQ(args["mterm"], nlohmann::ordered_json({"0", "1", "1"}));
  EXPECT_EQ(args["FittedV"], nlohmann::ordered_json({0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace kovex
