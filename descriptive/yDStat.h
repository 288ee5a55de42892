// Descriptive summary of one data column.
#pragma once

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yDStat : public Unattached {
 public:
  // DSO is replaced by (1 to 17): 1 mean, 2 standard deviation, 3 variance,
  // 4 N, 5 sum, 6 minimum, 7 first quartile, 8 median, 9 third quartile,
  // 10 maximum, 11 range, 12/13 95% bounds of the mean, 14/15 of the standard
  // deviation, 16/17 of the median. A cell whose routine fails holds
  // MissingValue (the confidence bounds without a running host, the mean
  // bounds of one value); nothing fails the call. A column with no element
  // gives N 0, sum 0 and MissingValue everywhere else.
  void DesStatOutput(Array<double>& dy, Array<double>& DSO);
};

}  // namespace kovex
