// Scatter-plot matrix coordinates: every pair of variables in two mirrored
// panels (or one, on request) of the unit square, with tick labels, variable
// names and the panel dividers.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yMatrix : public Unattached {
 public:
  // dy(1..n, 1..k) holds k variables named dyn(1..k). The caller's result
  // arrays are replaced only once every result is built.
  void MatrixOutput(Array<double>& dy, Array<std::string>& dyn, Array<double>& DataY,
                    Array<double>& DataX, Array<double>& AxisY, Array<double>& AxisX,
                    Array<std::string>& AxisL, Array<double>& GridY, Array<double>& GridX,
                    bool Partial = false);
};

}  // namespace kovex
