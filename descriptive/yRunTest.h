// Run tests of a series in its recorded order: runs about the median and runs
// up and down, each against its expectation under randomness by a normal
// approximation.
#pragma once

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yRunTest : public HostAttached {
 public:
  // RunTest(1..13): median, n, observations off the median, runs about the
  // median (observed, expected, longest), p-values for clustering and
  // mixtures, runs up or down (observed, expected, longest), p-values for
  // trends and oscillation. Replaced only when the call succeeds.
  void RunTestOutput(Array<double>& dy, Array<double>& RunTest);
};

}  // namespace kovex
