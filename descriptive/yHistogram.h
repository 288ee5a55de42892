// Histogram bars with a fitted normal curve.
#pragma once

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yHistogram : public HostAttached {
 public:
  // Counts dy(1..N) into the classes whose midpoints are GI (chosen with
  // GetHistBins and written to GI when GI has no bounds). Class boundaries
  // lie halfway between neighbouring midpoints; the first and last classes
  // are open, and a value on a boundary belongs to the upper class.
  // Interval = GI, Frequency = the counts, Normal = the normal density with
  // the sample mean and standard deviation at each midpoint, scaled so that
  // the curve adds up to N (MissingValue throughout when the standard
  // deviation is 0 or there is one class). Midpoints that are not strictly
  // increasing raise error 5.
  void HistogramOutput(Array<double>& dy, Array<double>& GI, Array<double>& Interval,
                       Array<double>& Frequency, Array<double>& Normal);
};

}  // namespace kovex
