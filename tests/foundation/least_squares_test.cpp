// The least-squares solver: certified and R's results (least_squares_ref.R),
// predictors far from 0, near copies of a column, sequential sums of squares
// from the effects.
#include "foundation/least_squares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/foundation/regression_fixture.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
using testing::kDist;
using testing::kSpeed;
using testing::ReadCsvRows;

LeastSquaresFit Fit(const std::vector<std::vector<double>>& cols, const std::vector<double>& y,
                    bool intercept = true) {
  std::vector<const double*> p;
  for (const auto& c : cols)
    p.push_back(c.data());
  LeastSquaresOptions o;
  o.intercept = intercept;
  return LeastSquares(p, static_cast<long>(y.size()), y.data(), o);
}

TEST(LeastSquares, LongleyToItsCertifiedDigits) {
  auto rows = ReadCsvRows("longley.csv");
  std::vector<std::vector<double>> cols(7, std::vector<double>(rows.size(), 1.0));
  std::vector<double> y;
  for (size_t i = 0; i < rows.size(); ++i) {
    y.push_back(rows[i][0]);
    for (size_t j = 1; j <= 6; ++j)
      cols[j][i] = rows[i][j];
  }
  LeastSquaresFit f = Fit(cols, y);
  const double certified[] = {-3482258.63459582, 15.0618722713733,  -0.0358191792925910,
                              -2.02022980381683, -1.03322686717359, -0.0511041056535807,
                              1829.15146461355};
  ASSERT_EQ(f.rank, 7);
  for (int j = 0; j < 7; ++j)
    EXPECT_NEAR(f.coef[j], certified[j], 1e-9 * std::fabs(certified[j])) << j;
  EXPECT_NEAR(std::sqrt(f.sse / 9), 304.854073561965, 1e-10 * 304.85);
}

TEST(LeastSquares, QuadraticCarsCovarianceEffectsAndResiduals) {
  std::vector<double> sq;
  for (double s : kSpeed)
    sq.push_back(s * s);
  LeastSquaresFit f = Fit({std::vector<double>(50, 1.0), kSpeed, sq}, kDist);
  const double coef[] = {2.4701377850662980, 0.9132876142425850, 0.0999593020698439};
  const double cov[3][3] = {{0.95326043666859683, -0.12570848853328104, 3.78987861635898e-03},
                            {-0.12570848853328101, 0.01796707494507341, -5.70700278276571e-04},
                            {0.00378987861635898, -0.00057070027827657, 1.88951680870132e-05}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(f.coef[i], coef[i], 1e-12 * std::fabs(coef[i]));
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(f.Cov(i, j), cov[i][j], 1e-11 * std::fabs(cov[i][j]));
  }
  EXPECT_NEAR(f.sse, 10824.715907670, 1e-8);
  EXPECT_NEAR(f.EffectSquares({1}), 21185.458948905, 1e-8);
  EXPECT_NEAR(f.EffectSquares({2}), 528.805143425, 1e-8);
  double mean = 0;
  for (double d : kDist)
    mean += d / 50;
  EXPECT_NEAR(f.EffectSquares({0}), 50 * mean * mean, 1e-9 * 50 * mean * mean);
  double tail = 0, sse = 0;
  for (size_t i = 3; i < 50; ++i)
    tail += f.effects[i] * f.effects[i];
  for (size_t i = 0; i < 50; ++i) {
    sse += f.residuals[i] * f.residuals[i];
    EXPECT_DOUBLE_EQ(f.fitted[i] + f.residuals[i], kDist[i]);
  }
  EXPECT_NEAR(tail, f.sse, 1e-9 * f.sse);
  EXPECT_DOUBLE_EQ(sse, f.sse);
}

// Speed + 10^k, k up to 12: the slope, its variance and SSE are those at k = 0,
// the intercept moves by exactly slope x 10^k.
TEST(LeastSquares, PredictorFarFromZero) {
  LeastSquaresFit f0 = Fit({std::vector<double>(50, 1.0), kSpeed}, kDist);
  EXPECT_NEAR(f0.coef[1], 3.932408759124088, 1e-13);
  for (int k : {4, 8, 9, 10, 12}) {
    std::vector<double> x = kSpeed;
    for (double& v : x)
      v += std::pow(10.0, k);
    LeastSquaresFit f = Fit({std::vector<double>(50, 1.0), x}, kDist);
    ASSERT_EQ(f.rank, 2) << k;
    EXPECT_NEAR(f.coef[1], f0.coef[1], 1e-12 * f0.coef[1]) << k;
    EXPECT_NEAR(f.coef[0], f0.coef[0] - f0.coef[1] * std::pow(10.0, k),
                1e-12 * f0.coef[1] * std::pow(10.0, k))
        << k;
    EXPECT_NEAR(f.Cov(1, 1), f0.Cov(1, 1), 1e-12 * f0.Cov(1, 1)) << k;
    EXPECT_NEAR(f.sse, f0.sse, 1e-12 * f0.sse) << k;
    for (size_t i = 0; i < 50; ++i)
      EXPECT_NEAR(f.residuals[i], f0.residuals[i], 1e-9) << k;
  }
}

// A response about 1e10 and predictors in units 1e-6 and 1e6.
TEST(LeastSquares, ResponseFarFromZeroAndMixedUnits) {
  std::vector<double> sq, y, a, b;
  for (size_t i = 0; i < 50; ++i) {
    sq.push_back(kSpeed[i] * kSpeed[i]);
    a.push_back(kSpeed[i] * 1e-6);
    b.push_back(sq[i] * 1e6);
    y.push_back(kDist[i] + 1e10);
  }
  LeastSquaresFit f0 = Fit({std::vector<double>(50, 1.0), kSpeed, sq}, kDist);
  LeastSquaresFit f = Fit({std::vector<double>(50, 1.0), a, b}, y);
  EXPECT_NEAR(f.coef[1] * 1e-6, f0.coef[1], 1e-10 * f0.coef[1]);
  EXPECT_NEAR(f.coef[2] * 1e6, f0.coef[2], 1e-10 * f0.coef[2]);
  EXPECT_NEAR(f.coef[0] - 1e10, f0.coef[0], 1e-4);  // 1e10's own rounding is 2e-6
  EXPECT_NEAR(f.Cov(1, 1) * 1e-12, f0.Cov(1, 1), 1e-10 * f0.Cov(1, 1));
  EXPECT_NEAR(f.Cov(1, 2), f0.Cov(1, 2), 1e-10 * std::fabs(f0.Cov(1, 2)));
  EXPECT_NEAR(f.sse, f0.sse, 1e-9 * f0.sse);
  EXPECT_NEAR(f.EffectSquares({1, 2}), f0.EffectSquares({1, 2}), 1e-9 * f0.EffectSquares({1, 2}));
}

// A column that is a copy of another, exactly or one unit in the last place
// off in some rows (a conversion to feet and back), is aliased; so is a
// column of zeros and a sum of two columns. The fit is that without it.
TEST(LeastSquares, CopiesAndCombinationsAreAliased) {
  std::vector<double> feet, sum, zero(50, 0.0), sq;
  for (double s : kSpeed) {
    feet.push_back(s * 0.3048 / 0.3048);
    sq.push_back(s * s);
    sum.push_back(s + s * s);
  }
  LeastSquaresFit f0 = Fit({std::vector<double>(50, 1.0), kSpeed}, kDist);
  for (const auto& extra : {kSpeed, feet, zero}) {
    LeastSquaresFit f = Fit({std::vector<double>(50, 1.0), kSpeed, extra}, kDist);
    EXPECT_EQ(f.rank, 2);
    EXPECT_TRUE(f.aliased[2]);
    EXPECT_EQ(f.coef[2], 0);
    EXPECT_NEAR(f.coef[1], f0.coef[1], 1e-12 * f0.coef[1]);
    EXPECT_NEAR(f.sse, f0.sse, 1e-12 * f0.sse);
    EXPECT_EQ(f.Cov(2, 2), 0);
    EXPECT_EQ(f.order[2], 2);
  }
  LeastSquaresFit f = Fit({std::vector<double>(50, 1.0), kSpeed, sum, sq}, kDist);
  EXPECT_EQ(f.rank, 3);
  EXPECT_TRUE(f.aliased[3]);
  EXPECT_EQ((std::vector<long>{0, 1, 2, 3}), f.order);
}

// Leverages and the fit on a subset of the columns from the decomposition,
// at unit offset and with speed + 1e9.
TEST(LeastSquares, LeveragesAndSubsets) {
  for (double offset : {0.0, 1e9}) {
    std::vector<double> s = kSpeed, sq;
    for (size_t i = 0; i < 50; ++i) {
      sq.push_back(kSpeed[i] * kSpeed[i]);
      s[i] += offset;
    }
    const std::vector<double> ones(50, 1.0);
    LeastSquaresFit f = Fit({ones, s, sq}, kDist);
    std::vector<double> h = LeastSquaresLeverages(f, {ones.data(), s.data(), sq.data()}, 50);
    EXPECT_NEAR(h[0], 0.2881293706578846, 1e-12) << offset;
    EXPECT_NEAR(h[24], 0.0343840267114145, 1e-12) << offset;
    EXPECT_NEAR(h[49], 0.1811474589708443, 1e-12) << offset;
    const double one = 1, x = 30 + offset, x2 = 900;
    EXPECT_NEAR(LeastSquaresLeverages(f, {&one, &x, &x2}, 1)[0], 0.890171208229835, 1e-11);
    LeastSquaresSubsetSquares sub = LeastSquaresSubset(f, {0, 2});
    EXPECT_FALSE(sub.deficient);
    EXPECT_NEAR(sub.ssr, 21667.84060554, 1e-7) << offset;
    EXPECT_NEAR(sub.sse, 10871.13939446, 1e-7) << offset;
    sub = LeastSquaresSubset(f, {0, 1, 2});
    EXPECT_NEAR(sub.sse, f.sse, 1e-9 * f.sse);
  }
  const std::vector<double> ones(50, 1.0);
  LeastSquaresFit dup = Fit({ones, kSpeed, kSpeed}, kDist);
  EXPECT_TRUE(LeastSquaresSubset(dup, {0, 2}).deficient);
  EXPECT_EQ(ErrorOf([&] { LeastSquaresSubset(dup, {1}); }), 5);
}

TEST(LeastSquares, WithoutInterceptAndEmptyDesign) {
  LeastSquaresFit f = Fit({kSpeed}, kDist, false);
  EXPECT_FALSE(f.centred);
  double sxy = 0, sxx = 0;
  for (size_t i = 0; i < 50; ++i) {
    sxy += kSpeed[i] * kDist[i];
    sxx += kSpeed[i] * kSpeed[i];
  }
  EXPECT_NEAR(f.coef[0], sxy / sxx, 1e-14 * sxy / sxx);
  EXPECT_NEAR(f.Cov(0, 0), 1 / sxx, 1e-14 / sxx);
  LeastSquaresFit e = Fit({}, kDist, false);
  EXPECT_EQ(e.rank, 0);
  double yy = 0;
  for (double d : kDist)
    yy += d * d;
  EXPECT_NEAR(e.sse, yy, 1e-12 * yy);
  std::vector<double> bad = kSpeed;
  bad[3] = NAN;
  EXPECT_EQ(ErrorOf([&] { Fit({bad}, kDist); }), 6);
}

// Many blocks of rows: the fit does not depend on the rows' order (the first
// rows set what the columns are centred on and scaled by), SSE from the factor
// (no residuals asked for) is SSE from the residuals, and the ways the first
// rows can mislead (a first column constant only there, a column far larger
// after them) give the fit of those rows in another order.
TEST(LeastSquares, RowOrderAndSseWithoutResiduals) {
  const long n = 5000;
  struct Case {
    const char* name;
    double x1Offset, x2Jump, yOffset;
    bool breakConstant;
  };
  const Case cases[] = {{"time stamps", 1e9, 0, 1e6, false},
                        {"unit 1", 0, 0, 0, false},
                        {"a column 2^300 larger after the first rows", 0, 0x1p300, 0, false},
                        {"a first column constant only in the first rows", 1e3, 0, 50, true}};
  for (const Case& c : cases) {
    std::vector<std::vector<double>> cols(4, std::vector<double>(n, 1.0));
    std::vector<double> y(n);
    unsigned s = 12345;
    auto u = [&] {
      s = s * 1103515245u + 12345u;
      return static_cast<double>((s >> 8) & 0xFFFF) / 65536.0;
    };
    for (long i = 0; i < n; ++i) {
      if (c.breakConstant && i >= 300) cols[0][i] = 1 + 0.25 * u();
      cols[1][i] = c.x1Offset + 0.5 * static_cast<double>(i);  // sorted, as time stamps are
      cols[2][i] = i < n / 2 ? 0.0 : 1.0;                      // sorted levels
      if (c.x2Jump != 0) cols[2][i] = i < 256 ? u() : c.x2Jump * u();
      cols[3][i] = 1e-6 * u();
      y[i] = c.yOffset + 0.001 * (cols[1][i] - c.x1Offset) +
             3 * (c.x2Jump != 0 ? cols[2][i] / c.x2Jump : cols[2][i]) + 2e6 * cols[3][i] + u();
    }
    std::vector<std::vector<double>> rc = cols;
    std::vector<double> ry(y.rbegin(), y.rend());
    for (auto& col : rc)
      std::reverse(col.begin(), col.end());
    const LeastSquaresFit f = Fit(cols, y), r = Fit(rc, ry);
    LeastSquaresOptions o;
    o.intercept = true;
    o.residuals = false;
    const LeastSquaresFit q =
        LeastSquares({cols[0].data(), cols[1].data(), cols[2].data(), cols[3].data()}, n, y.data(), o);
    ASSERT_EQ(f.rank, 4) << c.name;
    EXPECT_EQ(f.centred, !c.breakConstant) << c.name;
    EXPECT_EQ(r.centred, !c.breakConstant) << c.name;
    for (int j = 0; j < 4; ++j) {
      const double scale = std::sqrt(f.Cov(j, j) * f.sse / n);  // the coefficient's SE, about
      EXPECT_NEAR(f.coef[j], r.coef[j], 1e-8 * scale) << c.name << " " << j;
      EXPECT_NEAR(f.coef[j], q.coef[j], 1e-12 * std::fabs(f.coef[j]) + 1e-12 * scale) << c.name;
      EXPECT_NEAR(f.Cov(j, j), r.Cov(j, j), 1e-9 * f.Cov(j, j)) << c.name << " " << j;
    }
    EXPECT_NEAR(f.sse, r.sse, 1e-10 * f.sse) << c.name;
    EXPECT_NEAR(q.sse, f.sse, 1e-9 * f.sse) << c.name;
    EXPECT_TRUE(q.residuals.empty());
  }
}

}  // namespace
}  // namespace kovex
