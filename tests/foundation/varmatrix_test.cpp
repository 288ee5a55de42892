/*
 * Exercises the variant matrix routines on 1-based variant arrays built by VM: inverse,
 * determinant, product and transpose. It checks the element types of their results and the error
 * number each bad input raises, and it checks that a failed call leaves its input equal to a saved
 * copy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/varmatrix.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

// A variant matrix (1-based) of the given elements, by rows.
Variant VM(const std::vector<std::vector<Variant>>& rows) {
  // rows must hold at least one row, because the width is read from rows[0]; every row is read as
  // that wide.
  long r = static_cast<long>(rows.size()), c = static_cast<long>(rows[0].size());
  VArray a(1, r, 1, c);
  for (long i = 1; i <= r; ++i)
    for (long j = 1; j <= c; ++j)
      a(i, j) = rows[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 1)];
  return Variant(a);
}

// A 16-bit integer makes the variant hold an integer element rather than a double.
int16_t I(int v) {
  return static_cast<int16_t>(v);
}

TEST(VariantMatrixAlgebra, ResultsAndElementTypes) {
  // Integer elements in, doubles out.
  Variant inv = VarMatInverse(VM({{I(2), I(0)}, {I(0), I(4)}}));
  VArray r = inv.ToVariantArray();
  ASSERT_EQ(r.UBound(1), 2);
  ASSERT_EQ(r.UBound(2), 2);
  // diag(2, 4) inverts to diag(0.5, 0.25); even the off-diagonal 0 comes back as a Double.
  EXPECT_EQ(r(1, 1), Variant(0.5));
  EXPECT_EQ(r(2, 2), Variant(0.25));
  EXPECT_EQ(r(1, 2).type(), VType::Double);
  EXPECT_EQ(r(1, 2).ToDouble(), 0);

  EXPECT_EQ(VarMatDeterminant(VM({{I(0), I(1)}, {I(1), I(0)}})), Variant(-1.0));
  // A singular matrix gives an Integer 0, not a Double: 1*4 - 2*2 = 0, and a zero row gives the
  // same.
  EXPECT_EQ(VarMatDeterminant(VM({{1.0, 2.0}, {2.0, 4.0}})), Variant(I(0)));
  EXPECT_EQ(VarMatDeterminant(VM({{0.0, 0.0}, {1.0, 1.0}})), Variant(I(0)));

  Variant a = VM({{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}});
  VArray p = VarMatMultiply(a, VM({{1.0}, {I(0)}, {-1.0}})).ToVariantArray();
  ASSERT_EQ(p.UBound(1), 2);
  ASSERT_EQ(p.UBound(2), 1);
  // Each row is dotted with (1, 0, -1): 1 - 3 = -2 and 4 - 6 = -2.
  EXPECT_EQ(p(1, 1), Variant(-2.0));
  EXPECT_EQ(p(2, 1), Variant(-2.0));

  // The transpose copies elements as they are; its result feeds a product.
  VArray t = VarMatTranspose(VM({{"a", "b", "c"}, {"d", "e", "f"}})).ToVariantArray();
  ASSERT_EQ(t.UBound(1), 3);
  EXPECT_EQ(t(3, 2), Variant("f"));
  EXPECT_EQ(t(1, 2), Variant("d"));
  Variant ata = VarMatMultiply(VarMatTranspose(a), a);
  VArray m = ata.ToVariantArray();
  // In A transposed times A, (1, 1) = 1*1 + 4*4 = 17 and (3, 2) = 3*2 + 6*5 = 36.
  EXPECT_EQ(m(1, 1), Variant(17.0));
  EXPECT_EQ(m(3, 2), Variant(36.0));
  // A matrix of doubles held directly works the same.
  EXPECT_EQ(VarMatDeterminant(Variant(Array<double>::FromRows({{0, 1}, {1, 0}}))), Variant(-1.0));
}

TEST(VariantMatrixAlgebra, Failures) {
  Variant a23 = VM({{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}});
  const Variant keep = a23;
  Variant text = VM({{"x", 1.0}, {1.0, 1.0}});
  struct Case {
    const char* what;
    std::function<void()> call;
    int number;
  };
  const Case cases[] = {
      {"product 2x3 by 2x3", [&] { VarMatMultiply(a23, a23); }, 5009},
      {"inverse singular",
       [] {
         VarMatInverse(VM({{1.0, 2.0}, {2.0, 4.0}}));
       },
       5012},
      {"inverse 2x3", [&] { VarMatInverse(a23); }, 5014},
      {"determinant 2x3", [&] { VarMatDeterminant(a23); }, 5011},
      {"determinant of text", [&] { VarMatDeterminant(text); }, 5022},
      {"determinant of a scalar", [] { VarMatDeterminant(Variant(3.0)); }, 5022},
      {"inverse of text", [&] { VarMatInverse(text); }, 5022},
      {"product of a scalar", [&] { VarMatMultiply(Variant(2.0), a23); }, 13},
      {"transpose of empty", [] { VarMatTranspose(Variant()); }, 13},
  };
  // Each case must raise exactly its own number. The 2x3 by 2x3 product fails because the inner
  // sizes, 3 and 2, differ.
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf(c.call), c.number) << c.what;
  EXPECT_EQ(a23, keep);
}

}  // namespace
}  // namespace kovex
