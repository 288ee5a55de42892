#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "foundation/matrix.h"
#include "tests/test_support.h"

// Expected numbers: tests/foundation/matrix_ref.R.

namespace kovex {
namespace {

using testing::ErrorOf;
using Rows = std::vector<std::vector<double>>;

Array<double> M(const Rows& rows) {
  return Array<double>::FromRows(rows);
}

Array<double> Random(long r, long c, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-3, 3);
  Array<double> m(1, r, 1, c);
  for (double& v : m)
    v = u(gen);
  return m;
}

// Number and text of the error f raises.
template <class F>
std::pair<int, std::string> Failure(F&& f) {
  try {
    f();
  } catch (const Error& e) {
    return {e.number(), e.what()};
  }
  return {0, ""};
}

TEST(MatrixAlgebra, NumberedErrorsWithTheirTextsAndArgumentsUnchanged) {
  const Array<double> a23 = M({{1, 2, 3}, {4, 5, 6}});
  const Array<double> singular = M({{1, 2}, {2, 4}});
  const Array<double> none;
  Array<double> a = a23, s = singular, u = none;
  struct Case {
    const char* what;
    std::function<void()> call;
    int number;
    const char* text;
  };
  const Case cases[] = {
      {"MatMultiply 2x3 by 2x3", [&] { MatMultiply(a, a); }, 5009,
       "Dimensions of the two matrices not suitable for multiplication !"},
      {"MatInverse 2x3", [&] { MatInverse(a); }, 5014, "Matrix should be a square matrix !"},
      {"MatDeterminant 2x3", [&] { MatDeterminant(a); }, 5011,
       "Matrix should be a square matrix !"},
      {"MatInverse singular", [&] { MatInverse(s); }, 5012,
       "Determinent equals zero, inverse can't be found !"},
      {"MatDeterminant without dimensions", [&] { MatDeterminant(u); }, 5022,
       "In order to do this operation values must be assigned to the matrix !!"},
      {"MatDeterminant of a vector",
       [&] {
         MatDeterminant(Array<double>::Of({1, 2}));
       },
       5022, "In order to do this operation values must be assigned to the matrix !!"},
  };
  for (const Case& c : cases) {
    auto [number, text] = Failure(c.call);
    EXPECT_EQ(number, c.number) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
  }
  // Without dimensions the product and the transpose fail on reading bounds.
  EXPECT_EQ(ErrorOf([&] { MatMultiply(u, a); }), 9);
  EXPECT_EQ(ErrorOf([&] { MatTranspose(u); }), 9);
  EXPECT_EQ(ErrorOf([&] { MatInverse(u); }), 9);
  EXPECT_EQ(a, a23);
  EXPECT_EQ(s, singular);
  EXPECT_EQ(u, none);
}

TEST(MatrixAlgebra, ProductAndTranspose) {
  Array<double> a = M({{1, 2, 3}, {4, 5, 6}});
  Array<double> p = MatMultiply(a, M({{1}, {0}, {-1}}));
  EXPECT_EQ(p, M({{-2}, {-2}}));
  EXPECT_EQ(MatTranspose(a), M({{1, 4}, {2, 5}, {3, 6}}));
  // Lower bounds are not read: positions start at (1, 1), an element at row 0
  // is ignored, and a matrix starting at row 2 has no position (1, 1).
  Array<double> z(0, 2, 1, 2);
  z(0, 1) = 99;
  z(1, 1) = 1;
  z(2, 2) = 2;
  EXPECT_EQ(MatMultiply(z, M({{1, 0}, {0, 1}})), M({{1, 0}, {0, 2}}));
  EXPECT_EQ(ErrorOf([] { MatTranspose(Array<double>(2, 3, 1, 2)); }), 9);
  // An overflowing sum is the overflow error, never an infinity.
  EXPECT_EQ(ErrorOf([] { MatMultiply(M({{1e200, 1e200}}), M({{1e200}, {1}})); }), 6);
}

TEST(MatrixAlgebra, InverseAndDeterminant) {
  EXPECT_EQ(MatInverse(M({{0, 1}, {1, 0}})), M({{0, 1}, {1, 0}}));  // pivot repaired
  EXPECT_EQ(MatDeterminant(M({{0, 1}, {1, 0}})), -1);               // one exchange
  EXPECT_EQ(MatDeterminant(M({{0, 0}, {1, 1}})), 0);
  EXPECT_EQ(MatDeterminant(M({{1e60, 0, 0}, {0, 1e60, 0}, {0, 0, 5}})), 1e60 * 1e60);
  EXPECT_EQ(MatInverse(M({{4}})), M({{0.25}}));
  EXPECT_EQ(MatInverse(M({{1e-12}}))(1, 1), 1e12);  // a tiny 1 x 1 still inverts

  // First pivot 0: repaired in the inverse, exchanged in the determinant (R: solve, det).
  Array<double> m = M({{0, 2, 1, 3}, {1, 1, 0, 2}, {4, 0, 3, 1}, {2, 5, 1, 0}});
  EXPECT_NEAR(MatDeterminant(m), 86, 1e-12);
  const Rows inv = {
      {-0.360465116279069797, 0.488372093023255682, 0.104651162790697694, 0.046511627906976757},
      {0.058139534883720936, -0.046511627906976737, -0.081395348837209308, 0.186046511627906974},
      {0.430232558139534926, -0.744186046511627786, 0.197674418604651153, -0.023255813953488396},
      {0.151162790697674410, 0.279069767441860406, -0.011627906976744177, -0.116279069767441859}};
  Array<double> mi = MatInverse(m);
  for (long i = 1; i <= 4; ++i)
    for (long j = 1; j <= 4; ++j)
      EXPECT_NEAR(mi(i, j), inv[i - 1][j - 1], 1e-15) << i << "," << j;

  // A determinant of exactly 0 is 5012; a non-zero one whose pivot stays
  // exactly 0 (no later entry above 1E-10 in its row) divides by zero.
  EXPECT_EQ(ErrorOf([] { MatInverse(M({{0, 0}, {1, 1}})); }), 5012);
  EXPECT_EQ(ErrorOf([] { MatInverse(M({{0, 1e-11}, {1, 0}})); }), 11);
}

// The balanced inverse scales rows and columns by powers of two: the same
// bits as MatInverse where no pivot needs the repair, and the inverse of a
// matrix whose units differ by 1e12 where the repair mixed the columns.
TEST(MatrixAlgebra, BalancedInverse) {
  Array<double> a = M({{10, 2, 1}, {2, 20, 3}, {1, 3, 0.3}});
  EXPECT_EQ(MatInverseBalanced(a), MatInverse(a));
  // D C D with C the correlations 0.99995 (1-2), 0.5 (1-3), 0.49 (2-3) and
  // D = (1e-7, 1e5, 1): the inverse is D^-1 C^-1 D^-1.
  const double d[3] = {1e-7, 1e5, 1};
  const double c[3][3] = {{1, 0.99995, 0.5}, {0.99995, 1, 0.49}, {0.5, 0.49, 1}};
  Array<double> f(1, 3, 1, 3);
  for (long i = 1; i <= 3; ++i)
    for (long j = 1; j <= 3; ++j)
      f(i, j) = d[i - 1] * c[i - 1][j - 1] * d[j - 1];
  // C^-1 by cofactors (long double).
  long double ci[3][3];
  const long double det = 1.0L * c[0][0] * (1.0L * c[1][1] * c[2][2] - 1.0L * c[1][2] * c[2][1]) -
                          1.0L * c[0][1] * (1.0L * c[1][0] * c[2][2] - 1.0L * c[1][2] * c[2][0]) +
                          1.0L * c[0][2] * (1.0L * c[1][0] * c[2][1] - 1.0L * c[1][1] * c[2][0]);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      ci[i][j] = (1.0L * c[r0][c0] * c[r1][c1] - 1.0L * c[r0][c1] * c[r1][c0]) / det;
    }
  Array<double> v = MatInverseBalanced(f);
  for (long i = 1; i <= 3; ++i)
    for (long j = 1; j <= 3; ++j) {
      double want = static_cast<double>(ci[i - 1][j - 1] / d[i - 1] / d[j - 1]);
      EXPECT_NEAR(v(i, j), want, 1e-9 * std::fabs(want)) << i << "," << j;
    }
  EXPECT_EQ(ErrorOf([] { MatInverseBalanced(M({{0, 0}, {1, 1}})); }), 5012);
  EXPECT_EQ(ErrorOf([] { MatInverseBalanced(M({{1, 2, 3}})); }), 5014);
}

// The running product is tested on its magnitude: a large negative product
// is returned like a large positive one instead of overflowing into 5022.
TEST(MatrixAlgebra, LargeNegativeDeterminantStillInverts) {
  Array<double> d = M({{-1e200, 0, 0}, {0, 1e200, 0}, {0, 0, 2}});
  EXPECT_EQ(MatDeterminant(d), -1e200);
  Array<double> inv = MatInverse(d);
  EXPECT_EQ(inv, M({{-1e-200, 0, 0}, {0, 1e-200, 0}, {0, 0, 0.5}}));
  // A product that overflows while still below the bound is 5022.
  EXPECT_EQ(ErrorOf([] { MatDeterminant(M({{1e98, 0}, {0, 1e300}})); }), 5022);
}

// The fused forms equal the compositions they replace, bit for bit.
TEST(MatrixAlgebra, FusedFormsEqualTheirCompositions) {
  Array<double> x = Random(37, 5, 1), y = Random(37, 2, 2), c = Random(5, 5, 3);
  EXPECT_EQ(MatTransposeMultiply(x, x), MatMultiply(MatTranspose(x), x));
  EXPECT_EQ(MatTransposeMultiply(x, y), MatMultiply(MatTranspose(x), y));
  EXPECT_EQ(MatMultiplyByTransposeThen(c, x, y), MatMultiply(MatMultiply(c, MatTranspose(x)), y));
  Array<double> h = MatMultiply(MatMultiply(x, c), MatTranspose(x));
  Array<double> d = MatSandwichDiagonal(x, c);
  ASSERT_EQ(d.UBound(), 37);
  for (long i = 1; i <= 37; ++i)
    EXPECT_EQ(d(i), h(i, i)) << i;

  EXPECT_EQ(ErrorOf([&] { MatTransposeMultiply(x, Random(36, 2, 4)); }), 5009);
  EXPECT_EQ(ErrorOf([&] { MatMultiplyByTransposeThen(c, x, Random(36, 1, 4)); }), 5009);
  EXPECT_EQ(ErrorOf([&] { MatMultiplyByTransposeThen(Random(5, 4, 4), x, y); }), 5009);
  EXPECT_EQ(ErrorOf([&] { MatSandwichDiagonal(x, Random(5, 4, 4)); }), 5009);
}

// C (X'Y) agrees with (C X') Y to rounding, with the same errors; on exact
// small integers it is exact, whatever the association.
TEST(MatrixAlgebra, ProductThroughTheCrossProduct) {
  Array<double> x = Random(37, 5, 1), y = Random(37, 2, 2), c = Random(5, 5, 3);
  Array<double> fused = MatMultiplyByCrossProduct(c, x, y);
  Array<double> direct = MatMultiplyByTransposeThen(c, x, y);
  ASSERT_EQ(fused.UBound(1), 5);
  ASSERT_EQ(fused.UBound(2), 2);
  for (long i = 1; i <= 5; ++i)
    for (long j = 1; j <= 2; ++j)
      EXPECT_NEAR(fused(i, j), direct(i, j), 1e-13 * std::fabs(direct(i, j))) << i << "," << j;
  Array<double> xi = M({{1, 2}, {3, -4}, {5, 6}}), yi = M({{7}, {-8}, {9}}),
                ci = M({{2, -1}, {0, 3}});
  EXPECT_EQ(MatMultiplyByCrossProduct(ci, xi, yi), M({{-44}, {300}}));

  EXPECT_EQ(ErrorOf([&] { MatMultiplyByCrossProduct(c, x, Random(36, 1, 4)); }), 5009);
  EXPECT_EQ(ErrorOf([&] { MatMultiplyByCrossProduct(Random(5, 4, 4), x, y); }), 5009);
  Array<double> big = M({{1e300}, {1e300}});
  EXPECT_EQ(ErrorOf([&] { MatMultiplyByCrossProduct(M({{1e10}}), big, big); }), 6);
}

}  // namespace
}  // namespace kovex
