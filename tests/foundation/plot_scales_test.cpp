#include "foundation/plot_scales.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/host.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using testing::ErrorOf;

DArray Col(std::vector<double> v) {
  return DArray::From(std::move(v));
}

void ExpectValues(const DArray& got, const std::vector<double>& want, const char* name) {
  ASSERT_TRUE(got.IsDimmed()) << name;
  EXPECT_EQ(got.LBound(), 1) << name;
  ASSERT_EQ(got.UBound(), static_cast<long>(want.size())) << name;
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got(static_cast<long>(i) + 1), want[i], 1e-12) << name << " at " << i + 1;
}

TEST(GetHistBins, ChoosesTidyClassMidpoints) {
  std::vector<double> zeros_and_ones(200);
  for (size_t i = 0; i < 200; ++i)
    zeros_and_ones[i] = static_cast<double>(i % 2);
  struct Case {
    const char* name;
    std::vector<double> data;
    std::vector<double> mids;
  } cases[] = {
      // Width 2: 2.5 lies nearer but whole data take whole widths only.
      {"one to ten", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {2, 4, 6, 8, 10}},
      // Ceiling(0.12, 0.5) = 0.5 is moved down to the midpoint 0.
      {"fractions", {0.12, 0.5, 0.77, 0.9, 1.3, 1.31, 1.7, 2.05}, {0, 0.5, 1, 1.5, 2}},
      // No whole candidate fits, so the largest one (0.1) is taken.
      {"zeros and ones", zeros_and_ones, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}},
      // The class -1..1 holds the minimum -0.5: the first midpoint is 0, not -2.
      {"negative minimum", {-0.5, 1, 2, 3, 4, 5, 6, 7.5}, {0, 2, 4, 6, 8}},
      {"constant", {3, 3, 3}, {3}},
  };
  for (const Case& c : cases)
    ExpectValues(GetHistBins(Col(c.data)), c.mids, c.name);
}

TEST(GetHistBins, ConstantOrEmptyColumnsNeedNoHost) {
  HostWithdrawn no_host;
  ExpectValues(GetHistBins(Col({3, 3, 3})), {3}, "constant");
  // No element: both extremes are 0, so the one midpoint is 0.
  ExpectValues(GetHistBins(DArray(1, 0)), {0}, "no element");
  // The element at index 0 is not read.
  DArray zero_based = DArray::From({-50, 7, 7}, 0);
  ExpectValues(GetHistBins(zero_based), {7}, "index 0 ignored");
  EXPECT_EQ(ErrorOf([] { GetHistBins(Col({1, 2})); }), err::kCannotCreateObject);
}

TEST(GetHistBins, RejectsAColumnWithoutBounds) {
  EXPECT_EQ(ErrorOf([] { GetHistBins(DArray()); }), err::kSubscript);
  EXPECT_EQ(ErrorOf([] { GetHistBins(DArray::From({1, 2}, 2)); }), err::kSubscript);
}

TEST(GetHistBins, FirstMidpointIsTheExactMultiple) {
  // The host's Ceiling reads 0.30000000000000004 / 0.1 as 3, so the first
  // class is centred on 0.3 itself rather than on 0.4 - 0.1.
  DArray bins = GetHistBins(Col({0.1 + 0.2, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}));
  EXPECT_EQ(bins(1), 0.3);
  EXPECT_EQ(bins.UBound(), 7);
}

TEST(GetAxisScale, CoversTheDataWithTidyTicks) {
  struct Case {
    const char* name;
    std::vector<double> data;
    int16_t intervals;
    std::vector<double> ticks;
  } cases[] = {
      {"positive", {3, 7.2, 12}, 3, {0, 5, 10, 15}},
      {"negative minimum", {-1.3, 0.4, 2.2}, 3, {-2, 0, 2, 4}},
      {"small", {0.012, 0.05, 0.081}, 3, {0, 0.05, 0.1, 0.15}},
      {"constant", {5, 5}, 3, {5, 6, 7, 8}},
      {"one interval", {2, 9}, 1, {0, 10}},
  };
  for (const Case& c : cases) {
    int16_t n = c.intervals;
    ExpectValues(GetAxisScale(Col(c.data), n), c.ticks, c.name);
    EXPECT_EQ(n, c.intervals);
  }
  // The first tick is the multiple 0.3 itself, below the minimum 0.30000000000000004.
  EXPECT_EQ(GetAxisScale(Col({0.1 + 0.2, 0.5}), 2)(1), 0.3);
}

TEST(GetAxisScale, ConstantOrMissingDataNeedNoHostAndBadCountsFail) {
  {
    HostWithdrawn no_host;
    ExpectValues(GetAxisScale(DArray(), 3), {0, 1, 2, 3}, "no bounds");
    ExpectValues(GetAxisScale(Col({5, 5}), 3), {5, 6, 7, 8}, "constant");
    EXPECT_EQ(ErrorOf([] { GetAxisScale(Col({1, 2}), 3); }), err::kCannotCreateObject);
  }
  EXPECT_EQ(ErrorOf([] { GetAxisScale(Col({1, 2}), 0); }), err::kDivisionByZero);
  EXPECT_EQ(ErrorOf([] { GetAxisScale(Col({1, 2}), -2); }), err::kInvalidArgument);
}

}  // namespace
}  // namespace kovex
