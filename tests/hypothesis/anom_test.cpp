// Analysis of means. Expected numbers: anova_ref.R (pooled standard
// deviations, MS error, means and t / normal quantiles from R).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hypothesis/yANOM.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

// D and S wrap plain vectors into the Array types that the yANOM methods take; these are 1-based,
// since the tests read the first element as (1).
Array<double> D(std::vector<double> v) {
  return Array<double>::From(std::move(v));
}
Array<std::string> S(std::vector<std::string> v) {
  return Array<std::string>::From(std::move(v));
}

// Holds one chart panel: the sorted labels x, the plotted points y, and per-point lower and upper
// decision limits ldl and udl. diffx, diffy and cdl hold three entries per point for the needle
// polyline and the centre line.
struct Chart {
  Array<std::string> x;
  Array<double> y, ldl, udl, diffx, diffy, cdl;
};

// The shared layout: needles from the centre to each point and back.
void ExpectLayout(const Chart& c, double centre) {
  // Point i owns entries 3i-2 to 3i, so k points need exactly 3k entries. All three share the x of
  // the middle of the i-th of k equal slots. For example, with k = 3 the entries 4 to 6 sit at (2
  // - 0.5) / 3 = 0.5.
  const long k = c.y.UBound();
  ASSERT_EQ(c.diffx.UBound(), 3 * k);
  for (long i = 1; i <= k; ++i) {
    for (long p = 3 * i - 2; p <= 3 * i; ++p) {
      EXPECT_DOUBLE_EQ(c.diffx(p), (i - 0.5) / k);
      EXPECT_DOUBLE_EQ(c.cdl(p), centre);
    }
    EXPECT_DOUBLE_EQ(c.diffy(3 * i - 2), centre);
    // Only the middle entry of each triple leaves the centre, so a polyline through diffx and
    // diffy drops one vertical needle per point.
    EXPECT_NEAR(c.diffy(3 * i - 1), c.y(i), 1e-12);
    EXPECT_DOUBLE_EQ(c.diffy(3 * i), centre);
  }
}

// GetANOMCritical returns an optional: empty when alpha lies outside the tabled surfaces,
// otherwise a value interpolated linearly in alpha between the tabled levels.
TEST(GetANOMCritical, SurfacesAndInterpolation) {
  // Published two-sided ANOM critical value h(0.05; k = 3, df = 12) = 2.67.
  EXPECT_NEAR(*yANOM::GetANOMCritical(0.05, 3, 12), 2.67, 0.005);
  double h05 = *yANOM::GetANOMCritical(0.05, 4, 20);
  double h01 = *yANOM::GetANOMCritical(0.01, 4, 20);
  double h03 = *yANOM::GetANOMCritical(0.03, 4, 20);
  EXPECT_GT(h01, h05);
  // 0.03 is halfway between 0.05 and 0.01, since (0.03 - 0.05) / (0.01 - 0.05) = 0.5, so h03 must
  // be the exact midpoint of h05 and h01.
  EXPECT_NEAR(h03, h05 + (h01 - h05) * (0.03 - 0.05) / (0.01 - 0.05), 1e-12);
  EXPECT_FALSE(yANOM::GetANOMCritical(0.2, 4, 20).has_value());
  EXPECT_FALSE(yANOM::GetANOMCritical(0.0005, 4, 20).has_value());
}

// Four per level, labels b, a, c (anova_ref.R).
const std::vector<std::string> kLabels = {"b", "a", "c", "b", "a", "c",
                                          "b", "a", "c", "b", "a", "c"};
// Level means are a 36.8 / 4 = 9.2, b 41.4 / 4 = 10.35 and c 46.3 / 4 = 11.575; the grand mean is
// 124.5 / 12 = kYbar. kS is the pooled standard deviation.
const std::vector<double> kY = {10.2, 9.1, 11.4, 10.8, 9.6, 12.0, 9.9, 8.7, 11.1, 10.5, 9.4, 11.8};
constexpr double kS = 0.39405301391789627, kYbar = 10.375;

// Each run uses a fresh yANOM and an empty Chart, so no state carries between calls.
Chart RunOne(std::vector<double> y, std::vector<std::string> labels, double alpha) {
  yANOM a;
  Array<double> dy = D(y);
  Array<std::string> dx = S(labels);
  Chart c;
  a.ANOM1Output(dy, dx, alpha, c.x, c.y, c.ldl, c.udl, c.diffx, c.diffy, c.cdl);
  return c;
}

// Labels come out sorted, not in the order they first appear. With equal sizes every level shares
// one limit width. The error df is 12 - 3 = 9, and sqrt(2 / 12) is sqrt((N - n) / (N n)) at N =
// 12, n = 4.
TEST(ANOM1Output, BalancedLevelsSortedWithEqualLimits) {
  Chart c = RunOne(kY, kLabels, 0.05);
  EXPECT_EQ(c.x, S({"a", "b", "c"}));
  EXPECT_NEAR(c.y(1), 9.2, 1e-12);
  EXPECT_NEAR(c.y(3), 11.575, 1e-12);
  const double w = *yANOM::GetANOMCritical(0.05, 3, 9) * kS * std::sqrt(2.0 / 12);
  for (long i = 1; i <= 3; ++i) {
    EXPECT_NEAR(c.udl(i), kYbar + w, 1e-12);
    EXPECT_NEAR(c.ldl(i), kYbar - w, 1e-12);
  }
  ExpectLayout(c, kYbar);

  // alpha outside the surfaces: the per-group t quantile, TInv(1 - 0.8^(1/3), 9).
  Chart t = RunOne(kY, kLabels, 0.2);
  // sqrt(8 / 48) is the same factor as sqrt(2 / 12) above, written as (N - n) / (N n).
  const double wt = 2.040714595029117 * kS * std::sqrt(8.0 / (12 * 4));
  EXPECT_NEAR(t.udl(2), kYbar + wt, 1e-12);
}

TEST(ANOM1Output, UnbalancedLevelsGetTheirOwnLimits) {
  std::vector<double> y = kY;
  std::vector<std::string> labels = kLabels;
  y.push_back(11.6);
  labels.push_back("c");  // sizes 4, 4, 5
  Chart c = RunOne(y, labels, 0.05);
  const double S = 0.37389838191679853, ybar = 10.469230769230769, h = 2.8601538758708629;
  const double n[3] = {4, 4, 5};
  for (long i = 1; i <= 3; ++i) {
    double w = h * S * std::sqrt((13 - n[i - 1]) / (13 * n[i - 1]));
    EXPECT_NEAR(c.udl(i), ybar + w, 1e-12);
    EXPECT_NEAR(c.ldl(i), ybar - w, 1e-12);
  }
  EXPECT_LT(c.udl(3) - c.ldl(3), c.udl(1) - c.ldl(1));
}

// Both levels have variance 1, so S = 1 with df 6 - 2 = 4. The means are 2 and 5 about a grand
// mean of 3.5, and sqrt(3 / 18) = 1 / sqrt(6).
TEST(ANOM1Output, TwoLevels) {
  Chart c = RunOne({1, 2, 3, 4, 6, 5}, {"a", "a", "a", "b", "b", "b"}, 0.05);
  // |TInv(0.05, 4)| S / N^0.5 with S = 1.
  const double w = 2.7764451051977934 / std::sqrt(6.0);
  EXPECT_NEAR(c.udl(1), 3.5 + w, 1e-12);
  EXPECT_NEAR(c.ldl(2), 3.5 - w, 1e-12);

  // Sizes 3 and 4: no chart, nothing written.
  yANOM a;
  Array<double> dy = D({1, 2, 3, 4, 5, 6, 7});
  Array<std::string> dx = S({"a", "a", "a", "b", "b", "b", "b"});
  Chart keep;
  keep.x = S({"keep"});
  keep.y = D({7});
  a.ANOM1Output(dy, dx, 0.05, keep.x, keep.y, keep.ldl, keep.udl, keep.diffx, keep.diffy, keep.cdl);
  EXPECT_EQ(keep.x, S({"keep"}));
  EXPECT_EQ(keep.y, D({7}));
  EXPECT_FALSE(keep.ldl.IsDimmed());
}

TEST(ANOM1Output, Failures) {
  yANOM a;
  Chart c;
  auto call = [&](std::vector<double> y, std::vector<std::string> labels, double alpha) {
    Array<double> dy = D(y);
    Array<std::string> dx = S(labels);
    return ErrorOf(
        [&] { a.ANOM1Output(dy, dx, alpha, c.x, c.y, c.ldl, c.udl, c.diffx, c.diffy, c.cdl); });
  };
  EXPECT_EQ(call({1, 2, 3}, {"a", "b", "c"}, 0.05), 6);  // pooled variance 0 / 0
  EXPECT_EQ(call({1, 2, 3, 4}, {"a", "a", "b", "b"}, 0), 1004);
  // 32768 copies of "a" plus two of "b" gives 32770 observations.
  std::vector<double> big(32768 + 2, 1.0);
  std::vector<std::string> bigLabels(32768, "a");
  bigLabels.push_back("b");
  bigLabels.push_back("b");
  EXPECT_EQ(call(big, bigLabels, 0.05), 6);  // a level count above 32767
  EXPECT_FALSE(c.x.IsDimmed());
}

// 2 x 3 with three per cell; factor 1 labels b, a (anova_ref.R).
struct Two {
  // The three panels are factor 1 means, factor 2 means and interaction cell effects, in that
  // order.
  Chart p[3];
};
// The outputs are passed grouped by kind, x and y for each panel first, then the limits, then the
// needles, then the centre lines.
Two RunTwo(std::vector<double> y, std::vector<std::string> f1, std::vector<std::string> f2,
           double alpha) {
  yANOM a;
  Array<double> dy = D(y);
  Array<std::string> dx1 = S(f1), dx2 = S(f2);
  Two t;
  Chart *p1 = &t.p[0], *p2 = &t.p[1], *p3 = &t.p[2];
  a.ANOM2Output(dy, dx1, dx2, alpha, p1->x, p1->y, p2->x, p2->y, p3->x, p3->y, p1->ldl, p1->udl,
                p2->ldl, p2->udl, p3->ldl, p3->udl, p1->diffx, p1->diffy, p2->diffx, p2->diffy,
                p3->diffx, p3->diffy, p1->cdl, p2->cdl, p3->cdl);
  return t;
}

// Repeats each element `each` times in a row, then repeats the whole run `times` times. For
// example, Rep({"x","y","z"}, 3, 2) gives x x x y y y z z z x x x y y y z z z.
std::vector<std::string> Rep(std::vector<std::string> v, int each, int times) {
  std::vector<std::string> out;
  for (int t = 0; t < times; ++t)
    for (const std::string& s : v)
      for (int e = 0; e < each; ++e)
        out.push_back(s);
  return out;
}

// For cell a | x the mean is 6.1, level a has mean 6, level x has mean 33.8 / 6 and the grand mean
// is 5.65. The effect is 6.1 - 6 - 5.6333 + 5.65 = 0.11667, which is effects[0]. The interaction
// panel is centred on 0.
TEST(ANOM2Output, ThreePanels) {
  const std::vector<double> y = {5.1, 5.5, 4.9, 6.2, 6.0, 6.7, 4.4, 4.1, 4.8,
                                 5.9, 6.3, 6.1, 6.1, 6.6, 6.4, 5.8, 5.2, 5.6};
  Two t = RunTwo(y, Rep({"b", "a"}, 9, 1), Rep({"x", "y", "z"}, 3, 2), 0.05);
  const double ybar = 5.6500000000000004;
  EXPECT_EQ(t.p[0].x, S({"a", "b"}));
  EXPECT_EQ(t.p[2].x, S({"a | x", "a | y", "a | z", "b | x", "b | y", "b | z"}));
  EXPECT_NEAR(t.p[0].y(1), 6, 1e-12);
  EXPECT_NEAR(t.p[1].y(2), 6.333333333333333, 1e-12);
  // Factor 1: |TInv(0.05, 12)|; factor 2: GetANOMCritical(0.05, 3, 12);
  // interaction: TInv(1 - 0.95^(1/3), 12).
  EXPECT_NEAR(t.p[0].udl(2) - ybar, 0.1545401114094245, 1e-12);
  const double w2 = *yANOM::GetANOMCritical(0.05, 3, 12) * 0.10030816714037658;
  EXPECT_NEAR(t.p[1].ldl(3), ybar - w2, 1e-12);
  const double effects[6] = {0.11666666666666714,  -0.31666666666666554, 0.19999999999999929,
                             -0.11666666666666625, 0.31666666666666732,  -0.19999999999999929};
  for (long c = 1; c <= 6; ++c) {
    EXPECT_NEAR(t.p[2].y(c), effects[c - 1], 1e-12);
    EXPECT_NEAR(t.p[2].udl(c), 0.27788386106108237, 1e-12);
    EXPECT_EQ(t.p[2].ldl(c), -t.p[2].udl(c));
  }
  ExpectLayout(t.p[0], ybar);
  ExpectLayout(t.p[1], ybar);
  ExpectLayout(t.p[2], 0);
}

// Each cell holds 10 + e ± 0.5, and the rows and columns of e sum to 0, so every cell effect
// equals e. Cells are ordered by factor 1 level, then by factor 2 level, which puts (a | b, c)
// fifth.
TEST(ANOM2Output, CellsAreMatchedByTheirLevelsNotByTheJoinedLabel) {
  // Levels "a", "a | b" and "b | c", "c", "d": cells (a, b | c) and
  // (a | b, c) share the label "a | b | c" but have effects 1 and 0.
  const double e[2][3] = {{1, 0, -1}, {-1, 0, 1}};
  std::vector<double> y;
  std::vector<std::string> f1, f2;
  const char* l1[2] = {"a", "a | b"};
  const char* l2[3] = {"b | c", "c", "d"};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      for (double d : {-0.5, 0.5}) {
        y.push_back(10 + e[i][j] + d);
        f1.push_back(l1[i]);
        f2.push_back(l2[j]);
      }
  Two t = RunTwo(y, f1, f2, 0.05);
  EXPECT_EQ(t.p[2].x(1), "a | b | c");
  EXPECT_EQ(t.p[2].x(5), "a | b | c");
  EXPECT_NEAR(t.p[2].y(1), 1, 1e-12);
  EXPECT_NEAR(t.p[2].y(5), 0, 1e-12);
}

TEST(ANOM2Output, AdditiveDataAndRefusedDesigns) {
  std::vector<double> y;
  for (double a : {0.0, 6.0})
    for (double b : {0.0, 3.0, 6.0})
      for (double d : {-1.0, 0.0, 1.0})
        y.push_back(a + b + d);
  std::vector<std::string> f1 = Rep({"A", "B"}, 9, 1), f2 = Rep({"x", "y", "z"}, 3, 2);
  // The responses are a + b plus a zero-mean scatter, so there is no interaction and all six
  // effects vanish. Alpha 0.2 still yields a chart here.
  Two t = RunTwo(y, f1, f2, 0.2);
  for (long c = 1; c <= 6; ++c)
    EXPECT_NEAR(t.p[2].y(c), 0, 1e-12);

  // Unbalanced, or one observation per cell (no error DF for the quantile).
  y.pop_back();
  f1.pop_back();
  f2.pop_back();
  Two none = RunTwo(y, f1, f2, 0.05);
  EXPECT_FALSE(none.p[0].x.IsDimmed());
  EXPECT_FALSE(none.p[2].cdl.IsDimmed());
  EXPECT_EQ(ErrorOf([&] {
              // Rep(..., 1, 2) puts one row in each of six cells.
              RunTwo({1, 2, 4, 3, 5, 9}, Rep({"A", "B"}, 3, 1), Rep({"x", "y", "z"}, 1, 2), 0.05);
            }),
            1004);
}

// Only the binomial path uses size; the Poisson path ignores it.
Chart RunAttribute(std::vector<double> y, double size, double alpha, bool binomial) {
  yANOM a;
  Array<double> dy = D(y);
  Chart c;
  if (binomial)
    a.ANOMBOutput(dy, size, alpha, c.x, c.y, c.ldl, c.udl, c.diffx, c.diffy, c.cdl);
  else
    a.ANOMPOutput(dy, alpha, c.x, c.y, c.ldl, c.udl, c.diffx, c.diffy, c.cdl);
  return c;
}

TEST(ANOMBOutput, Proportions) {
  // Each proportion is a count divided by 50. pbar is 10 / 200 = 0.05, and the half-width 0.0667
  // exceeds it, so every lower limit is clipped to 0.
  Chart c = RunAttribute({2, 5, 3, 0}, 50, 0.05, true);
  EXPECT_EQ(c.y, D({0.04, 0.1, 0.06, 0}));
  EXPECT_EQ(c.x, S({"1", "2", "3", "4"}));
  for (long i = 1; i <= 4; ++i) {
    EXPECT_EQ(c.ldl(i), 0);  // 0.05 - w < 0
    EXPECT_NEAR(c.udl(i), 0.05 + 0.066670492002069759, 1e-12);
  }
  ExpectLayout(c, 0.05);

  // Two samples split alpha in two; a large pbar caps the upper limit at 1.
  Chart two = RunAttribute({10, 20}, 100, 0.05, true);
  // Here pbar is 30 / 200 = 0.15, sqrt(0.5) is sqrt((k - 1) / k) for k = 2, and 1.95996 is the
  // normal 0.975 quantile.
  EXPECT_NEAR(two.udl(1), 0.15 + std::sqrt(0.5) * 1.9599639845400536 * std::sqrt(0.15 * 0.85 / 100),
              1e-12);
  // pbar is 142 / 150 ≈ 0.947, so pbar plus the half-width passes 1 and is capped.
  EXPECT_EQ(RunAttribute({45, 48, 49}, 50, 0.05, true).udl(2), 1);
  // All proportions 0: both limits at pbar.
  Chart zero = RunAttribute({0, 0, 0}, 20, 0.05, true);
  EXPECT_EQ(zero.udl(1), 0);
  EXPECT_EQ(zero.ldl(3), 0);

  Chart keep;
  keep.y = D({7});
  yANOM a;
  Array<double> dy = D({2, 5, 3, 0});
  // A size of 0 raises error 11 before any output is written, so keep.y still holds 7.
  EXPECT_EQ(ErrorOf([&] {
              a.ANOMBOutput(dy, 0, 0.05, keep.x, keep.y, keep.ldl, keep.udl, keep.diffx, keep.diffy,
                            keep.cdl);
            }),
            11);
  EXPECT_EQ(keep.y, D({7}));
}

TEST(ANOMPOutput, Counts) {
  Chart c = RunAttribute({4, 9, 5}, 0, 0.05, false);
  EXPECT_EQ(c.y, D({4, 9, 5}));
  // The centre is the mean count, 18 / 3 = 6.
  EXPECT_NEAR(c.udl(1), 6 + 4.7879595996370199, 1e-12);
  EXPECT_NEAR(c.ldl(3), 6 - 4.7879595996370199, 1e-12);
  ExpectLayout(c, 6);
  // Entry 4 is the first of point 2's needle, at (2 - 0.5) / 3 = 0.5.
  EXPECT_DOUBLE_EQ(c.diffx(4), 0.5);

  // All counts 0 give a mean of 0, so both limits sit at 0.
  Chart zero = RunAttribute({0, 0, 0}, 0, 0.05, false);
  for (long i = 1; i <= 3; ++i) {
    EXPECT_EQ(zero.udl(i), 0);
    EXPECT_EQ(zero.ldl(i), 0);
  }
  EXPECT_EQ(ErrorOf([] { RunAttribute({1, 2}, 0, 0, false); }), 1004);
}

}  // namespace
}  // namespace kovex
