// Capability of a characteristic judged by counting defects: sample i
// inspects dxN(i) units and finds dy(i) defects, any number per unit.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yCapabilityP : public HostAttached {
 public:
  // Capability (1 to 6): defects per unit (DPU) with its 95% chi-square
  // bounds from the observed defects, the smallest and largest DPU of a
  // sample, the target. HistMu replaces the DPU but not its bounds.
  void CapabilityPOutput(Array<double>& dy, Array<double>& dxN, std::string Target,
                         std::string HistMu, Array<double>& Capability);

  // Cumulative DPU by sample with the mean and its bounds; DPU per sample;
  // then, when the sample sizes differ, the defect-rate chart (DPU against
  // size), or, when they are all equal, the Poisson plot of the distinct
  // counts against the expected counts at their plotting positions. Every
  // result is written together at the end.
  void CapabilityPPlotOutput(Array<double>& dy, Array<double>& dxN, std::string Target,
                             std::string HistMu, Array<double>& CumDPUX, Array<double>& CumDPUY,
                             Array<double>& CumDPUAve, Array<double>& CumDPULSL,
                             Array<double>& CumDPUUSL, Array<double>& DPU, Array<double>& DRateX,
                             Array<double>& DRateY, Array<double>& DRateAve,
                             Array<double>& PPlotObs, Array<double>& PPlotExp,
                             Array<std::string>& PPlotLabel);

 private:
  // The distinct counts of dy in ascending order (observed) and, for each,
  // the count of a Poisson sample at its plotting position (expected); the
  // mean is HistMu times the common sample size, or the mean count.
  void BuildPoissonPlot(Array<double>& dy, Array<double>& dxN, std::string HistMu,
                        Array<double>& observed, Array<double>& expected);
  // The smallest whole x >= 0 with Poisson(x, mean, True) >= q; top (the
  // largest count) is where the search for an upper end starts.
  double FindPoissonQuantile(double top, double mean, double q);
};

}  // namespace kovex
