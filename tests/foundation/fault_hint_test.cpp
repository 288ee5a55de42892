#include "foundation/fault_hint.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/matrix.h"
#include "foundation/naming_cause.h"

namespace kovex {
namespace {

// The hint belongs to the error raised with it: a later error of the same
// number raised without one does not take it over.
TEST(FaultHint, BelongsToItsOwnError) {
  std::string first, second;
  try {
    RaiseWithHint(err::kInvalidArgument, "dy row 8 is 0");
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), err::kInvalidArgument);
    EXPECT_EQ(e.description(), ErrorText(err::kInvalidArgument));
    first = FaultHint(e);
  }
  try {
    Raise(err::kInvalidArgument);
  } catch (const Error& e) {
    second = FaultHint(e);
  }
  EXPECT_EQ(first, "dy row 8 is 0");
  EXPECT_EQ(second, "");
  // Let go of, the hint is no longer given.
  try {
    RaiseWithHint(err::kOverflow, "kept");
  } catch (const Error& e) {
    ClearFaultHint();
    EXPECT_EQ(FaultHint(e), "");
  }
}

// Each thread keeps its own hint (let go of when the thread ends): one
// raised on another thread leaves this thread's as it was.
TEST(FaultHint, KeptPerThread) {
  try {
    RaiseWithHint(err::kSubscript, "here");
  } catch (const Error& e) {
    std::string there;
    std::thread([&] {
      try {
        RaiseWithHint(err::kSubscript, "there");
      } catch (const Error& other) {
        there = FaultHint(other);
      }
    }).join();
    EXPECT_EQ(there, "there");
    EXPECT_EQ(FaultHint(e), "here");
  }
  ClearFaultHint();
}

// A hint named after the fact keeps the error as it was raised: its number
// and its own words (the matrix routines' texts, a host function's), for
// every numbered error of the library and the run-time ones.
TEST(FaultHint, NamingCauseKeepsTheErrorsOwnText) {
  const Array<double> wide(1, 2, 1, 3), tall(1, 3, 1, 1), none;
  Array<double> singular(1, 2, 1, 2);
  singular(1, 1) = 1;
  singular(1, 2) = 2;
  singular(2, 1) = 2;
  singular(2, 2) = 4;
  const struct {
    int number;
    std::string text;
    std::function<void()> fail;
  } cases[] = {
      {err::kMatDimension, kMatTextDimension, [&] { MatMultiply(wide, wide); }},
      {err::kMatNotSquareDet, kMatTextNotSquare, [&] { MatDeterminant(wide); }},
      {err::kMatSingular, kMatTextSingular, [&] { MatInverse(singular); }},
      {err::kMatNotSquareInv, kMatTextNotSquare, [&] { MatInverse(tall); }},
      {err::kMatNotDimensioned, kMatTextNotDimensioned, [&] { MatDeterminant(none); }},
      {err::kHostFunction, "NormSInv: the probability lies in (0, 1)",
       [] { Raise(err::kHostFunction, "NormSInv: the probability lies in (0, 1)"); }},
      {err::kDivisionByZero, ErrorText(err::kDivisionByZero), [] { Raise(err::kDivisionByZero); }},
  };
  for (const auto& c : cases) {
    int number = 0;
    std::string text, hint;
    try {
      NamingCause(
          {c.number}, [] { return std::string("M_X is at fault"); }, c.fail);
    } catch (const Error& e) {
      number = e.number();
      text = e.description();
      hint = FaultHint(e);
    }
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(text, c.text) << c.number;
    EXPECT_EQ(hint, "M_X is at fault") << c.number;
  }
  // A hint raised again keeps its words too.
  try {
    try {
      MatMultiply(wide, wide);
    } catch (const Error& e) {
      RaiseWithHint(e, "kept");
    }
  } catch (const Error& e) {
    EXPECT_EQ(e.description(), kMatTextDimension);
    EXPECT_EQ(FaultHint(e), "kept");
  }
  ClearFaultHint();
}

}  // namespace
}  // namespace kovex
