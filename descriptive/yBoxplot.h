// Side-by-side box plots, one per group of a label column.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yBoxplot : public Unattached {
 public:
  // Groups dy by the labels dx (order of first appearance) and returns, per
  // group i of k: a 13-point polyline (BoxX, BoxY, positions 13(i-1)+1 to
  // 13i) drawing the box from Q1 to Q3, the median line and the whiskers to
  // the 1.5 IQR fences (held within min and max); the values beyond the
  // fences (BoxOX, BoxOY, without bounds when there is none); the centre
  // 4i - 1 (BoxNX), the median and the mean rounded to 4 decimals, more
  // where the data's spread is below 0.1 (BoxNY, BoxMY; at least 4
  // significant digits of the spread), the label (BoxLX) and the median (BoxLY). x runs from 0 to 1
  // across the chart in BoxX and BoxOX.
  void BoxplotOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& BoxX,
                     Array<double>& BoxY, Array<double>& BoxOX, Array<double>& BoxOY,
                     Array<double>& BoxNX, Array<double>& BoxNY, Array<double>& BoxMY,
                     Array<std::string>& BoxLX, Array<double>& BoxLY);
};

}  // namespace kovex
