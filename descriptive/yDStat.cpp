#include "descriptive/yDStat.h"

#include <optional>

#include "foundation/arith.h"
#include "foundation/confidence.h"
#include "foundation/constants.h"
#include "foundation/resume.h"
#include "foundation/statistics.h"

namespace kovex {

void yDStat::DesStatOutput(Array<double>& dy, Array<double>& DSO) {
  Array<double> s(1, 17);
  s.Fill(MissingValue);
  // Every step runs on its own: a failing routine leaves its cell MissingValue,
  // and so do the cells derived from it.
  ResumeAssign(s(1), [&] { return GetMean(dy); });
  const bool sd = ResumeAssign(s(2), [&] { return GetStdDev(dy); });
  if (sd) ResumeAssign(s(3), [&] { return Mul(s(2), s(2)); });
  ResumeAssign(s(4), [&] { return static_cast<double>(GetCount(dy)); });
  ResumeAssign(s(5), [&] { return GetSum(dy); });
  const bool min = ResumeAssign(s(6), [&] { return GetMin(dy); });
  // One scratch copy serves every order statistic (quartiles and the median's
  // interval). Built on first use; a column it cannot be built from fails each
  // of those cells on its own, as before.
  std::optional<OrderStatistics> order;
  auto sorted = [&]() -> OrderStatistics& {
    if (!order) {
      (void)GetCount(dy);
      order.emplace(dy);
    }
    return *order;
  };
  ResumeAssign(s(7), [&] { return GetQ1(sorted()); });
  ResumeAssign(s(8), [&] { return GetMedian(sorted()); });
  ResumeAssign(s(9), [&] { return GetQ3(sorted()); });
  const bool max = ResumeAssign(s(10), [&] { return GetMax(dy); });
  if (min && max) ResumeAssign(s(11), [&] { return Add(s(10), -s(6)); });
  ResumeAssign(s(12), [&] { return GetMeanCILower(dy, 95); });
  ResumeAssign(s(13), [&] { return GetMeanCIUpper(dy, 95); });
  ResumeAssign(s(14), [&] { return GetSDCILower(dy, 95); });
  ResumeAssign(s(15), [&] { return GetSDCIUpper(dy, 95); });
  Resume([&] {
    if (!order) order.emplace(dy);
    GetMedianCI(*order, 95, s(16), s(17));
  });

  // A column without elements (or without bounds) has no spread, extremes or
  // range: the routines answer 0 there, which would read as real values.
  if (s(4) == 0 || s(4) == MissingValue) {
    for (long i = 1; i <= 17; ++i)
      if (i != 4 && i != 5) s(i) = MissingValue;
  }
  DSO = s;
}

}  // namespace kovex
