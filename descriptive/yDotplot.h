// Dot plot with one horizontal band per group of a label column.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yDotplot : public Unattached {
 public:
  // Divides the range of dy into 101 bins centred on min, min + s, ...,
  // min + 100 s (s = range / 100, or 1 for constant data; a value halfway
  // between two centres goes to the upper bin), counts each group's values
  // per bin, thins the stacks to about 50 dots when they grow taller, and
  // returns one dot per remaining count: DotX the bin centre, DotY its height
  // in the group's band ((L - 1)/k to L/k for group L of k). DotName holds
  // the labels in order of first appearance.
  void DotplotOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& DotX,
                     Array<double>& DotY, Array<std::string>& DotName);
};

}  // namespace kovex
