// Gage linearity and bias: parts of known reference value measured
// repeatedly; the straight line of bias on reference value, and t-tests of
// the average bias at each reference value and over all measurements.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yGageLB : public HostAttached {
 public:
  // Linearity (1 to 10): intercept, slope, their standard errors and
  // p-values, S, R-sq of the fit of bias on reference value, then the
  // linearity |slope| x PVar and its fraction of PVar (MissingValue when
  // PVar is blank). Bias (1 to r + 1, 1 to 4): row 1 over all measurements,
  // row k + 1 for the k-th reference value ascending: reference (0 in row
  // 1), average bias, |average bias / PVar|, p-value of the pooled t-test
  // over the parts of that reference (MissingValue without replicates or
  // when every part of the group repeats one value). Fewer than 3 parts, or
  // a part whose rows carry different reference values, writes ErrorCode
  // only (never cleared).
  void GageLBOutput(Array<double>& dy, Array<std::string>& dpart, Array<double>& dstd,
                    std::string PVar, Array<double>& Linearity, Array<double>& Bias,
                    std::string& ErrorCode);
  // The bias of each row and the average bias of its reference value, in
  // input order; the checks of GageLBOutput make it return without results.
  void GageLBPlotOutput(Array<double>& dy, Array<std::string>& dpart, Array<double>& dstd,
                        Array<double>& BiasArray, Array<double>& AverageBias);
};

}  // namespace kovex
