#include "descriptive/yDStat.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"

namespace kovex {
namespace {

constexpr double M = MissingValue;

Array<double> Summary(Array<double> dy) {
  yDStat d;
  Array<double> out(0, 99);  // the caller's bounds are discarded
  d.DesStatOutput(dy, out);
  EXPECT_EQ(out.LBound(), 1);
  EXPECT_EQ(out.UBound(), 17);
  return out;
}

void ExpectCells(const Array<double>& got, const std::vector<double>& want) {
  for (long i = 1; i <= 17; ++i) {
    double w = want[i - 1];
    if (w == M)
      EXPECT_EQ(got(i), M) << "cell " << i;
    else
      EXPECT_NEAR(got(i), w, 1e-9) << "cell " << i;
  }
}

TEST(DesStatOutput, SummaryAgreesWithR) {
  // confidence_ref.R
  Array<double> s = Summary(Array<double>::Of({2, 4, 4, 4, 5, 5, 7, 9}));
  ExpectCells(s, {5, 2.1380899352993952, 4.5714285714285712, 8, 40, 2, 4, 4.5, 6.5, 9, 7,
                  3.2125120817637907, 6.7874879182362102, 1.4136497930964342, 4.3515947728928337,
                  3.8712871287128716, 7.1287128712871279});
  EXPECT_EQ(s(3), s(2) * s(2));
}

TEST(DesStatOutput, DegenerateColumns) {
  // One value: no mean or SD interval, no median interval.
  ExpectCells(Summary(Array<double>::Of({3.5})),
              {3.5, 0, 0, 1, 3.5, 3.5, 3.5, 3.5, 3.5, 3.5, 0, M, M, M, M, M, M});
  // Constant column: no spread, every interval collapses onto the value.
  ExpectCells(Summary(Array<double>::Of({2, 2, 2, 2})),
              {2, 0, 0, 4, 8, 2, 2, 2, 2, 2, 0, 2, 2, 0, 0, 2, 2});
  // No element: only N and the sum are known.
  ExpectCells(Summary(Array<double>(1, 0)), {M, M, M, 0, 0, M, M, M, M, M, M, M, M, M, M, M, M});
  // Not dimensioned: nothing is known, and the call still succeeds.
  ExpectCells(Summary(Array<double>()), std::vector<double>(17, M));
}

// Values whose spread the float range holds but whose variance it does not:
// the standard deviation is found, the variance cell stays missing (never 0).
TEST(DesStatOutput, VarianceBeyondTheFloatRange) {
  Array<double> s = Summary(Array<double>::Of({1e160, -1e160, 1e160, -1e160}));
  EXPECT_NEAR(s(2), 1.1547005383792515e160, 1e145);
  EXPECT_EQ(s(3), M);
  EXPECT_EQ(s(1), 0);
}

TEST(DesStatOutput, WithoutHostTheBoundsStayMissing) {
  HostWithdrawn no_host;
  Array<double> s = Summary(Array<double>::Of({2, 4, 4, 4, 5, 5, 7, 9}));
  for (long i = 1; i <= 11; ++i)
    EXPECT_NE(s(i), M) << i;
  for (long i = 12; i <= 17; ++i)
    EXPECT_EQ(s(i), M) << i;
  EXPECT_EQ(s(11), 7);
}

}  // namespace
}  // namespace kovex
