// Gage run chart: the measurements of each operator in trial order, part by
// part, on 100 fixed slots (10 parts of 10 trials), with a reference mean.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yGageRun : public Unattached {
 public:
  // RunX (1 to 100): horizontal position of each used slot; RunY (1 to 100,
  // 1 to O): the measurement of each operator in each slot; MeanY (1 to P):
  // HistMean when it is numeric text, else the mean of dy; PartLabel and
  // OpLabel: the sorted labels. Slot 10 (i - 1) + k holds trial k (in trial
  // label order, at most 10) of part i. An unbalanced design, more than 10
  // parts or more than 10 operators writes ErrorCode only (never cleared)
  // and no result.
  void GageRunOutput(Array<double>& dy, Array<std::string>& dpart, Array<std::string>& dop,
                     Array<std::string>& dtrial, std::string HistMean, Array<double>& RunX,
                     Array<double>& RunY, Array<double>& MeanY, Array<std::string>& PartLabel,
                     Array<std::string>& OpLabel, std::string& ErrorCode);
  // The same without ErrorCode: a failing check returns silently.
  void GageRunOutput(Array<double>& dy, Array<std::string>& dpart, Array<std::string>& dop,
                     Array<std::string>& dtrial, std::string HistMean, Array<double>& RunX,
                     Array<double>& RunY, Array<double>& MeanY, Array<std::string>& PartLabel,
                     Array<std::string>& OpLabel) {
    std::string ErrorCode;
    GageRunOutput(dy, dpart, dop, dtrial, HistMean, RunX, RunY, MeanY, PartLabel, OpLabel,
                  ErrorCode);
  }
};

}  // namespace kovex
