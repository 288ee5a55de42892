/*
 * Pins the foundation value types to their rules: the exact MissingValue, Array bounds, ranks and
 * resizing, Variant conversion and copying, guarded arithmetic, rounding and integer conversion,
 * the numeric-text rule, number formatting and ResumeAssign. Each failure is checked by the error
 * number ErrorOf reports.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>

#include "foundation/arith.h"
#include "foundation/array.h"
#include "foundation/constants.h"
#include "foundation/resume.h"
#include "foundation/text.h"
#include "foundation/variant.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using kovex::testing::ErrorOf;

TEST(MissingValue, IsTheExactBitPattern) {
  uint64_t bits;
  std::memcpy(&bits, &MissingValue, sizeof bits);
  // Both the bit pattern and the equality with 1E+99 must hold.
  EXPECT_EQ(bits, 0x547D42AEA2879F2EULL);
  EXPECT_EQ(MissingValue, 1E+99);
}

TEST(Array, BoundsDimensionsAndErrors) {
  Array<double> none;
  EXPECT_FALSE(none.IsDimmed());
  EXPECT_EQ(ErrorOf([&] { none(1); }), 9);
  EXPECT_EQ(ErrorOf([&] { none.LBound(); }), 9);

  // Bounds 0..99 are inclusive, giving 100 elements; -1 and 100 lie just outside. A two-index
  // access to a rank-1 array fails with 9 like a bad index.
  Array<double> a(0, 99);
  EXPECT_EQ(a.LBound(), 0);
  EXPECT_EQ(a.UBound(), 99);
  EXPECT_EQ(a.size(), 100);
  EXPECT_EQ(ErrorOf([&] { a(100); }), 9);
  EXPECT_EQ(ErrorOf([&] { a(-1); }), 9);
  EXPECT_EQ(ErrorOf([&] { a(1, 1); }), 9);  // wrong rank

  // An upper bound one below the lower gives a dimensioned array with no element; two below fails.
  Array<double> empty(1, 0);
  EXPECT_TRUE(empty.IsDimmed());
  EXPECT_EQ(empty.size(), 0);
  EXPECT_EQ(ErrorOf([&] { empty(1); }), 9);
  EXPECT_EQ(ErrorOf([] { Array<double>(1, -1); }), 9);

  Array<double> m(1, 2, 0, 2);
  m(2, 0) = 5;
  EXPECT_EQ(m.Rank(), 2);
  EXPECT_EQ(m.LBound(2), 0);
  EXPECT_EQ(m(2, 0), 5);
  EXPECT_EQ(ErrorOf([&] { m(3, 0); }), 9);
  EXPECT_EQ(ErrorOf([&] { m(1, 3); }), 9);
  // ReDimPreserve takes the new upper bound of the last dimension only: 0..2 becomes 0..4. Old
  // cells keep their values and new ones start at 0.
  m.ReDimPreserve(4);  // the last dimension grows, contents stay
  EXPECT_EQ(m.UBound(2), 4);
  EXPECT_EQ(m(2, 0), 5);
  EXPECT_EQ(m(2, 4), 0);
}

TEST(Array, HugeDimensionFailsWithOutOfMemory) {
  Array<double> a = Array<double>::Of({1, 2});
  // 2^30 by 2^20 elements is 2^50 doubles, refused with 7; the array still holds its two elements
  // afterwards.
  EXPECT_EQ(ErrorOf([&] { a.ReDim(1, 1L << 30, 1, 1L << 20); }), 7);
  // Extents whose product does not fit a size (2^64, 2^96 elements).
  const long lo = Array<double>::kMinBound, hi = Array<double>::kMaxBound;
  EXPECT_EQ(ErrorOf([&] { a.ReDim(lo, hi, lo, hi); }), 7);
  EXPECT_EQ(ErrorOf([&] { a.ReDim(lo, hi, lo, hi, lo, hi); }), 7);
  EXPECT_EQ(a.size(), 2);  // unchanged after the failure
}

TEST(Array, RankThree) {
  // Extents of 2, 3 and 2 give 12 elements.
  Array<double> c(1, 2, 0, 2, -1, 0);
  EXPECT_EQ(c.Rank(), 3);
  EXPECT_EQ(c.size(), 12);
  EXPECT_EQ(c.LBound(3), -1);
  EXPECT_EQ(c.UBound(3), 0);
  c(2, 1, 0) = 7;
  // Element (2, 1, 0) is offset 1, 1 and 1 from the lower bounds 1, 0 and -1. With the first index
  // fastest, its place is 1 + 2 * (1 + 3 * 1) = 9.
  EXPECT_EQ(c.data()[(1 * 3 + 1) * 2 + 1], 7);  // first index fastest, then second, then third
  const std::array<long, 3> outside[] = {{3, 0, 0}, {1, 3, 0}, {1, 0, 1}, {0, 0, -1}};
  for (const auto& bad : outside)
    EXPECT_EQ(ErrorOf([&] { c(bad[0], bad[1], bad[2]); }), 9);
  EXPECT_EQ(ErrorOf([&] { c(1, 1); }), 9);
  EXPECT_EQ(ErrorOf([&] { c.LBound(4); }), 9);
  // The third dimension -1..0 grows to -1..2; (2, 2, 2) is a new cell, so it holds 0.
  c.ReDimPreserve(2);  // the third dimension grows, contents stay
  EXPECT_EQ(c(2, 1, 0), 7);
  EXPECT_EQ(c(2, 2, 2), 0);
  // Rebasing every lower bound to 1 moves the indices, not the data. The old (2, 1, 0) becomes (2,
  // 2, 2), with the second index up by 1 and the third by 2, and the third dimension now runs
  // 1..4.
  c.SetLBounds(1, 1, 1);
  EXPECT_EQ(c(2, 2, 2), 7);
  // The variant array keeps the rank and the bounds, and ReDimLike copies those bounds into an
  // undimensioned array.
  VArray v = Variant(c).ToVariantArray();
  EXPECT_EQ(v.Rank(), 3);
  EXPECT_EQ(v(2, 2, 2).ToDouble(), 7);
  Array<double> like;
  like.ReDimLike(v);
  EXPECT_EQ(like.UBound(3), 4);
  c.Erase();
  EXPECT_FALSE(c.IsDimmed());
}

TEST(Variant, ConversionsFollowTheRuntimeRules) {
  EXPECT_EQ(Variant().ToDouble(), 0);
  // Text is trimmed before conversion and true converts to -1. Text with trailing characters and
  // an error value both fail with 13, and 40000 does not fit a 16-bit integer, so it fails with 6.
  EXPECT_EQ(Variant(" 12 ").ToDouble(), 12);
  EXPECT_EQ(Variant(true).ToDouble(), -1);
  EXPECT_EQ(Variant(2.5).ToString(), "2.5");
  EXPECT_EQ(ErrorOf([] { Variant("12x").ToDouble(); }), 13);
  EXPECT_EQ(ErrorOf([] { Variant(ErrorValue{kErrNum}).ToDouble(); }), 13);
  EXPECT_EQ(ErrorOf([] { Variant(40000.0).ToInt16(); }), 6);
  // A copy of an array variant is a separate value.
  Variant v(Array<double>::Of({1, 2}));
  Variant w = v;
  EXPECT_TRUE(v == w);
  VArray va = Variant(Array<std::string>::Of({"a", "b"})).ToVariantArray();
  EXPECT_EQ(va(2).ToString(), "b");
}

TEST(Arith, GuardedOperationsRaiseTheRuntimeErrors) {
  // A nonzero over zero and 0 / 0 fail with different numbers, 11 and 6.
  EXPECT_EQ(ErrorOf([] { Div(1, 0); }), 11);
  EXPECT_EQ(ErrorOf([] { Div(0, 0); }), 6);
  EXPECT_EQ(ErrorOf([] { Exp(800); }), 6);
  // Exp(800) fails while the argument is evaluated, before Div runs, so the result is 6.
  EXPECT_EQ(ErrorOf([] { Div(1, 1 + Exp(800)); }), 6);
  EXPECT_EQ(ErrorOf([] { Sqrt(-1); }), 5);
  EXPECT_EQ(ErrorOf([] { Log(0); }), 5);
  // A negative base with the non-integer exponent 1/3 fails with 5; the integer exponent 3 below
  // gives -8.
  EXPECT_EQ(ErrorOf([] { Pow(-8, 1.0 / 3); }), 5);
  EXPECT_EQ(ErrorOf([] { Mul(1e200, 1e200); }), 6);
  EXPECT_EQ(ErrorOf([] { Finite(std::numeric_limits<double>::quiet_NaN()); }), 6);
  // 32767 + 1 leaves the 16-bit range, and 65536 * 65536 = 2^32 leaves the 32-bit one.
  EXPECT_EQ(ErrorOf([] { Add16(32767, 1); }), 6);
  EXPECT_EQ(ErrorOf([] { Mul32(65536, 65536); }), 6);
  EXPECT_EQ(Div(1, 4), 0.25);
  EXPECT_EQ(Pow(-2, 3), -8);
}

TEST(Text, RoundingAndIntegerConversion) {
  // Halves go to the even neighbour, negatives too: -2.5 gives -2.
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(1.23456789, 4), 1.2346);
  EXPECT_EQ(CInt(32767.4), 32767);
  // 32767.5 rounds half-even to 32768, beyond the 16-bit range, while -32768.5 rounds to -32768
  // and fits. Below, 2147483648 is 2^31, one past the 32-bit maximum.
  EXPECT_EQ(ErrorOf([] { CInt(32767.5); }), 6);
  EXPECT_EQ(CInt(-32768.5), -32768);
  EXPECT_EQ(CLng(2.5), 2);
  EXPECT_EQ(ErrorOf([] { CLng(2147483648.0); }), 6);
}

TEST(Text, NumericTextRule) {
  struct {
    const char* text;
    bool numeric;
    double value;
  } cases[] = {{" 12 ", true, 12}, {"1e3", true, 1000}, {"-0.5", true, -0.5}, {".5", true, 0.5},
               {"+3", true, 3},    {"", false, 0},      {"  ", false, 0},     {"12x", false, 0},
               {"1e", false, 0},   {"abc", false, 0},   {"1,5", false, 0},    {"-", false, 0}};
  // A sign, a decimal point, an exponent and surrounding spaces are accepted. A comma, a bare
  // sign, a dangling exponent or blank text is not, and converting any of those fails with 13.
  for (const auto& c : cases) {
    EXPECT_EQ(IsNumericText(c.text), c.numeric) << c.text;
    if (c.numeric)
      EXPECT_EQ(TextToNumber(c.text), c.value) << c.text;
    else
      EXPECT_EQ(ErrorOf([&] { TextToNumber(c.text); }), 13) << c.text;
  }
}

TEST(Text, NumberToText) {
  struct {
    double x;
    const char* text;
  } cases[] = {{0, "0"},           {1E+99, "1E+99"},
               {-2.5, "-2.5"},     {100, "100"},
               {0.1, "0.1"},       {1.0 / 3, "0.333333333333333"},
               {1e15, "1E+15"},    {123456789012345, "123456789012345"},
               {0.0001, "0.0001"}, {1.5e-7, "1.5E-07"}};
  // 1/3 keeps 15 significant digits. 1e15 goes to exponent form while the 15-digit 123456789012345
  // stays plain, and a negative exponent is written with two digits, as in 1.5E-07.
  for (const auto& c : cases)
    EXPECT_EQ(NumToText(c.x), c.text) << c.x;
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(UCase("abC1"), "ABC1");
}

TEST(Resume, FailedStepLeavesTheTargetUnchanged) {
  double cell = MissingValue;
  // A failing step returns false and leaves the target untouched; a later successful step assigns
  // its value.
  EXPECT_FALSE(ResumeAssign(cell, [] { return Div(1, 0); }));
  EXPECT_EQ(cell, MissingValue);
  EXPECT_TRUE(ResumeAssign(cell, [] { return Div(1, 2); }));
  EXPECT_EQ(cell, 0.5);
}

}  // namespace
}  // namespace kovex
