// The capability analysis's unbiasing constants as its page states them: the
// kept request of 1,000 values answers as before (the constants stay), and
// each figure the page gives for how far a constant lies from the exact one
// is that of the constants the analysis uses. Before, the page said c4 moved
// the SDs in the sixth or seventh significant digit (4.3e-5 at 1,000 values)
// and held d2 at 4.498 beyond 50 values (it is the exact mean range there),
// and d4 at the cubic's value at 50 (the exact median range there now).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "spc/constants.h"
#include "tests/case_requests.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

// sqrt(2 / (n - 1)) Gamma(n / 2) / Gamma((n - 1) / 2), to about 1e-11 here.
double ExactC4(double n) {
  return std::sqrt(2 / (n - 1)) * std::exp(std::lgamma(n / 2) - std::lgamma((n - 1) / 2));
}

std::string Page() {
  int status = -1;
  std::string page = testing::RunKovex("help kovex.yCapability", status);
  EXPECT_EQ(status, 0);
  // The page wraps its lines: one line to search.
  std::replace(page.begin(), page.end(), '\n', ' ');
  std::string one;
  for (char c : page)
    if (c != ' ' || one.empty() || one.back() != ' ') one += c;
  return one;
}

TEST(CapabilityConstants, ThousandValuesAnswerAsBeforeAndThePageSaysHowFarEachConstantIs) {
  const testing::CaseAnswer a = testing::RunCase("kovex.yCapability", "slips",
                                                 "capability-1000-values.CapabilityOutput.json");
  ASSERT_EQ(a.status, 0) << a.answer.dump().substr(0, 300);
  const double overall = a.answer["args"]["Capability"][6].get<double>();
  EXPECT_NEAR(overall, 0.4912628779, 1e-9 * overall);
  // With the exact c4 the overall SD would be 4.3e-5 larger.
  EXPECT_NEAR(overall * GetC4(1000) / ExactC4(1000), 0.4912841081, 1e-9 * overall);

  const std::string page = Page();
  EXPECT_EQ(page.find("sixth or seventh"), std::string::npos);
  EXPECT_EQ(page.find("4.498 from"), std::string::npos);
  // c4 by 1.00005 - 0.257014 / n, each figure to its two digits.
  const struct {
    double n, above;
    const char* said;
  } c4[] = {{101, 2.1e-6, "2.1e-6 at 101 values"},
            {125, 8.0e-6, "8.0e-6 at 125"},
            {1000, 4.3e-5, "4.3e-5 at 1,000"},
            {5140, 4.9e-5, "4.9e-5 at 5,140"}};
  for (const auto& c : c4) {
    EXPECT_NE(page.find(c.said), std::string::npos) << c.said;
    EXPECT_NEAR(GetC4(c.n) / ExactC4(c.n) - 1, c.above, 0.05 * c.above) << c.n;
  }
  EXPECT_NEAR(GetC4(5141), ExactC4(5141), 1e-10) << "beyond 5,140 the exact c4";
  double table = 0;
  for (int n = 2; n <= 100; ++n)
    table = std::max(table, std::fabs(GetC4(n) / ExactC4(n) - 1));
  EXPECT_NEAR(table, 5.5e-7, 0.1e-7);
  EXPECT_NE(page.find("within 5.6e-7"), std::string::npos);
  // d2: the table within 3.4e-4 of the exact mean range, which it is beyond.
  double d2 = 0;
  for (int n = 2; n <= 50; ++n)
    d2 = std::max(d2, std::fabs(GetD2(n) / RangeMeanOfNormals(n) - 1));
  EXPECT_NEAR(d2, 3.36e-4, 0.05e-4);
  EXPECT_NE(page.find("within 3.4e-4 of the exact d2"), std::string::npos);
  EXPECT_EQ(GetD2(60), RangeMeanOfNormals(60));
  // d4: the table and the cubic within the figures the page gives of the
  // exact median range, which it is beyond 50 (before, the cubic's value at
  // 50, 4.4556, below it by 2.9% at 60 values, 10% at 100 and 31% at 1,000).
  double table_d4 = 0, cubic_d4 = 0;
  for (int n = 2; n <= 50; ++n) {
    double& worst = n <= 25 ? table_d4 : cubic_d4;
    worst = std::max(worst, std::fabs(GetD4(n).ToDouble() / RangeMedianOfNormals(n) - 1));
  }
  EXPECT_LE(table_d4, 3.6e-4);
  EXPECT_LE(cubic_d4, 1.5e-3);
  EXPECT_NE(page.find("within 3.6e-4 of the exact median range"), std::string::npos);
  EXPECT_NE(page.find("(within 1.5e-3, the third significant digit)"), std::string::npos);
  EXPECT_EQ(page.find("the cubic's value at 50"), std::string::npos);
  EXPECT_NE(page.find("and beyond 50 the exact median range"), std::string::npos);
  for (double n : {51.0, 60.0, 1000.0})
    EXPECT_EQ(GetD4(n).ToDouble(), RangeMedianOfNormals(n)) << n;
}

// A median moving range beyond 50 values is divided by the exact median
// range of the span (README of the kept requests: the median range of 3,000
// values' moving ranges over d4(60) 4.59101238573 and d4(1000)
// 6.43760564035). Held at the cubic's value at 50, 4.4556, the within SD was
// 3.0% and 44.5% too large, and Cp 1.307 and 0.926 for 1.347 and 1.337.
TEST(CapabilityConstants, MedianMovingRangeBeyondFiftyValues) {
  const struct {
    const char* file;
    double within, cp;
  } cases[] = {
      {"d4-median-moving-range-span-60.CapabilityOutput.json", 0.990021289014, 1.34677238573},
      {"d4-median-moving-range-span-1000.CapabilityOutput.json", 0.996938979886, 1.33742722497},
  };
  for (const auto& c : cases) {
    const testing::CaseAnswer a = testing::RunCase("kovex.yCapability", "exact", c.file);
    ASSERT_EQ(a.status, 0) << c.file << ": " << a.answer.dump().substr(0, 300);
    const auto& cells = a.answer["args"]["Capability"];
    EXPECT_NEAR(cells[5].get<double>(), c.within, 1e-9 * c.within) << c.file;
    EXPECT_NEAR(cells[7].get<double>(), c.cp, 1e-9 * c.cp) << c.file;
  }
}

}  // namespace
}  // namespace kovex
