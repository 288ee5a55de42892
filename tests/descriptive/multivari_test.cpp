/*
 * Tests yMultiVari's MultivariOutput, which averages y over the levels of up to four factors at
 * nested depths. Depth 1 lists one mean per combination of the level lists of all m factors, with
 * the first factor varying fastest and supplying the labels. Each depth j above that drops factor
 * j - 1 and averages over the factors from j on. A combination without rows gives MissingValue,
 * levels are matched exactly, and a depth beyond m keeps what the caller passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "descriptive/yMultiVari.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;
using S = Array<std::string>;
using D = Array<double>;

struct Chart {
  S x[5];
  D y[5];
  int error = 0;
};

// Result arrays start as ("old") / (-1) so that untouched depths show.
Chart Plot(D y, std::vector<S> f, std::vector<S> u, double m) {
  // Unused factors and level lists get a placeholder so all four slots can be passed.
  f.resize(4, S::Of({"?"}));
  u.resize(4, S::Of({"?"}));
  Chart c;
  for (int j = 1; j <= 4; ++j) {
    c.x[j] = S::Of({"old"});
    c.y[j] = D::Of({-1});
  }
  yMultiVari mv;
  c.error = ErrorOf([&] {
    mv.MultivariOutput(y, f[0], f[1], f[2], f[3], u[0], u[1], u[2], u[3], m, c.x[1], c.y[1], c.x[2],
                       c.y[2], c.x[3], c.y[3], c.x[4], c.y[4]);
  });
  return c;
}

void ExpectMeans(const D& got, const std::vector<double>& want) {
  ASSERT_EQ(got.UBound(), static_cast<long>(want.size()));
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_DOUBLE_EQ(got(static_cast<long>(i) + 1), want[i]) << i + 1;
}

const D kY = D::Of({1, 2, 3, 4, 10});
const S kF1 = S::Of({"a", "b", "a", "b", "a"});
const S kF2 = S::Of({"x", "x", "y", "y", "y"});

TEST(MultiVari, TwoFactors) {
  Chart c = Plot(kY, {kF1, kF2}, {S::Of({"a", "b"}), S::Of({"x", "y"})}, 2);
  ASSERT_EQ(c.error, 0);
  EXPECT_EQ(c.x[1], S::Of({"a", "b", "a", "b"}));
  // Means for (a,x), (b,x), (a,y) and (b,y): 1, 2, (3 + 10) / 2 and 4.
  ExpectMeans(c.y[1], {1, 2, 6.5, 4});
  EXPECT_EQ(c.x[2], S::Of({"x", "y"}));
  // Depth 2 ignores the first factor: x covers the values 1 and 2, and y covers 3, 4 and 10.
  ExpectMeans(c.y[2], {1.5, 17.0 / 3});
  EXPECT_EQ(c.x[3], S::Of({"old"}));
  EXPECT_EQ(c.y[4], D::Of({-1}));

  // A level without rows gives MissingValue points; labels match exactly.
  c = Plot(kY, {kF1, kF2}, {S::Of({"a", "b", "c"}), S::Of({"x", "y"})}, 2);
  EXPECT_EQ(c.x[1], S::Of({"a", "b", "c", "a", "b", "c"}));
  ExpectMeans(c.y[1], {1, 2, MissingValue, 6.5, 4, MissingValue});
  ExpectMeans(c.y[2], {1.5, 17.0 / 3});
  c = Plot(kY, {kF1, kF2}, {S::Of({"A", " a", "b"}), S::Of({"x", "y"})}, 2);
  // "A" and " a" do not match "a", so only the cells of "b" have rows.
  ExpectMeans(c.y[1], {MissingValue, MissingValue, 2, MissingValue, MissingValue, 4});
  ExpectMeans(c.y[2], {1.5, 17.0 / 3});  // rows of "a" still count at depth 2
}

TEST(MultiVari, OneAndThreeFactors) {
  Chart c = Plot(kY, {kF1}, {S::Of({"b", "a"})}, 1);
  // Means follow the order of the level list: b first with (2 + 4) / 2, then a with (1 + 3 + 10) /
  // 3.
  ExpectMeans(c.y[1], {3, 14.0 / 3});
  EXPECT_EQ(c.x[2], S::Of({"old"}));

  // A repeated level shows the same rows twice.
  c = Plot(kY, {kF1}, {S::Of({"a", "a"})}, 1);
  ExpectMeans(c.y[1], {14.0 / 3, 14.0 / 3});

  const D y = D::Of({1, 2, 3, 4, 5, 6, 7, 8});
  const S f1 = S::Of({"a", "b", "a", "b", "a", "b", "a", "b"});
  const S f2 = S::Of({"x", "x", "y", "y", "x", "x", "y", "y"});
  const S f3 = S::Of({"p", "p", "p", "p", "q", "q", "q", "q"});
  c = Plot(y, {f1, f2, f3}, {S::Of({"a", "b"}), S::Of({"x", "y"}), S::Of({"p", "q"})}, 3);
  ASSERT_EQ(c.error, 0);
  ExpectMeans(c.y[1], {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(c.x[1], S::Of({"a", "b", "a", "b", "a", "b", "a", "b"}));
  ExpectMeans(c.y[2], {1.5, 3.5, 5.5, 7.5});
  EXPECT_EQ(c.x[2], S::Of({"x", "y", "x", "y"}));
  ExpectMeans(c.y[3], {2.5, 6.5});
  EXPECT_EQ(c.x[3], S::Of({"p", "q"}));
  EXPECT_EQ(c.y[4], D::Of({-1}));
}

TEST(MultiVari, OtherFactorCountsChangeNothing) {
  // Factor counts of 0, 5, a fraction and a value just above 2 leave every depth untouched and
  // raise no error.
  for (double m : {0.0, 5.0, 2.5, 2.0000000000000004}) {
    Chart c = Plot(kY, {kF1, kF2}, {S::Of({"a", "b"}), S::Of({"x", "y"})}, m);
    EXPECT_EQ(c.error, 0);
    for (int j = 1; j <= 4; ++j) {
      EXPECT_EQ(c.x[j], S::Of({"old"})) << m;
      EXPECT_EQ(c.y[j], D::Of({-1})) << m;
    }
  }
}

TEST(MultiVari, Failures) {
  // A factor column shorter than the data: the arrays are sized, no point is written.
  Chart c = Plot(kY, {S::Of({"a", "b"}), kF2}, {S::Of({"a", "b"}), S::Of({"x", "y"})}, 2);
  EXPECT_EQ(c.error, err::kSubscript);
  // The outputs are sized to 4 and 2 points and filled with empty strings and zeros before the
  // short column fails the call.
  EXPECT_EQ(c.x[1], S::Of({"", "", "", ""}));
  EXPECT_EQ(c.y[2], D::Of({0, 0}));
  // A level list that is not allocated.
  c = Plot(kY, {kF1, kF2}, {S::Of({"a"}), S()}, 2);
  EXPECT_EQ(c.error, err::kSubscript);
  EXPECT_EQ(c.x[1], S::Of({"old"}));
  // The point index is a 16-bit count: the 32,768th point overflows.
  std::vector<std::string> many(32768);
  // One factor with 32768 levels needs 32768 points; points 1 to 32767 are written, with no rows
  // behind them, and the last one fails.
  for (size_t i = 0; i < many.size(); ++i)
    many[i] = "L" + std::to_string(i);
  c = Plot(kY, {kF1}, {S::From(many)}, 1);
  EXPECT_EQ(c.error, err::kOverflow);
  ASSERT_EQ(c.y[1].UBound(), 32768);
  EXPECT_EQ(c.x[1](32767), "L32766");
  EXPECT_EQ(c.y[1](32767), MissingValue);
  EXPECT_EQ(c.x[1](32768), "");
}

}  // namespace
}  // namespace kovex
