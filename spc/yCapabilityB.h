// Capability of a characteristic judged by counting defective items: sample
// i inspects dxN(i) items and finds dy(i) defective ones.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yCapabilityB : public HostAttached {
 public:
  // Capability (1 to 13): the proportion defective with its exact 95%
  // bounds (Clopper-Pearson) as a fraction, in percent and in PPM; the Z
  // value of the proportion with the Z values of the two bounds; the target.
  // HistP replaces the proportion, and the bounds are then those of
  // HistP x (total items) defectives. A Z value whose proportion is 0 or 1
  // is MissingValue.
  void CapabilityBOutput(Array<double>& dy, Array<double>& dxN, std::string Target,
                         std::string HistP, Array<double>& Capability);

  // Cumulative percent defective by sample with the mean and its bounds;
  // percent defective per sample; then, when the sample sizes differ, the
  // rate chart (sizes in sample order, and sorted with the exact 95% limits
  // of each size), or, when they are all equal, the binomial plot of the
  // distinct counts against the expected counts at their plotting positions.
  // Every result is written together at the end.
  void CapabilityBPlotOutput(Array<double>& dy, Array<double>& dxN, std::string Target,
                             std::string HistP, Array<double>& CumPDefX, Array<double>& CumPDefY,
                             Array<double>& CumPDefAve, Array<double>& CumPDefLSL,
                             Array<double>& CumPDefUSL, Array<double>& PDef, Array<double>& RateX1,
                             Array<double>& RateX2, Array<double>& RateYLSL,
                             Array<double>& RateYUSL, Array<double>& BPlotX,
                             Array<double>& BPlotObs, Array<double>& BPlotExp,
                             Array<std::string>& BPlotLabel);

 private:
  // The distinct counts of dy in ascending order (observed) and, for each,
  // the count of a binomial(dxN(1), p) sample at its plotting position
  // (expected); p = HistP, or the mean of the sample proportions. A position
  // whose search fails gets MissingValue.
  void BuildBinomialPlot(Array<double>& dy, Array<double>& dxN, std::string HistP,
                         Array<double>& observed, Array<double>& expected);
  // The smallest whole x in 0..n with BinomDist(x, n, p, True) >= q.
  double FindBinomialQuantile(double n, double p, double q);
};

}  // namespace kovex
