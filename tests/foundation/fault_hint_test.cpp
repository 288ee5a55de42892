#include "foundation/fault_hint.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "foundation/error.h"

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

}  // namespace
}  // namespace kovex
