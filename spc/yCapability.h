// Capability of a characteristic whose measurements are taken as normally
// distributed: within-subgroup (potential) and overall standard deviations,
// the capability indices or Z values, Cpm, and the observed and expected
// fractions out of specification; and the coordinates of the capability
// chart (histogram, within and overall curves, marker lines).
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yCapability : public HostAttached {
 public:
  // The histogram of dy over classes that show dMean +- 3 standard deviations
  // (each of dSD1, dSD2 that is not MissingValue) and every given
  // specification value; the within (dSD1) and overall (dSD2) normal curves
  // at the class midpoints, scaled to add up to the number of values and cut
  // off (MissingValue) where they round to 0 at 5 decimals; the marker lines
  // of LSL, USL and Target. dx is not read. All eight results are written
  // together at the end.
  void CapabilityChartoutput(Array<double>& dy, Array<std::string>& dx, std::string USL,
                             std::string LSL, std::string Target, double dMean, double dSD1,
                             double dSD2, Array<double>& PlotX, Array<double>& PlotY,
                             Array<double>& PlotWithin, Array<double>& PlotOverall,
                             Array<double>& PlotLimitY, Array<double>& PlotLSLX,
                             Array<double>& PlotUSLX, Array<double>& PlotTargetX);

  // Capability (1 to 27): USL, Target, LSL, mean, N, the standard deviations,
  // the indices ("Cp & Pp") or Z values ("Z & Sigma") in cells 8 to 16, the
  // observed and expected fractions out of specification in parts per million
  // or percent in cells 17 to 25; with BW the between/within standard
  // deviation in cell 26 and the overall one in cell 27. Where the
  // within-subgroup estimate is MissingValue (too few values for its
  // estimator), every cell computed from it is MissingValue.
  void CapabilityOutput(Array<double>& dy, Array<std::string>& dx, std::string estimate1,
                        std::string estimate2, std::string MRLength, std::string USL,
                        std::string LSL, std::string Target, std::string Tolerance,
                        std::string HistMean, std::string HistSD, std::string HistSDB,
                        std::string HistSDW, std::string DisplayC, std::string DisplayP,
                        Array<double>& Capability, bool& BW);
  // The same without the between/within analysis.
  void CapabilityOutput(Array<double>& dy, Array<std::string>& dx, std::string estimate1,
                        std::string estimate2, std::string MRLength, std::string USL,
                        std::string LSL, std::string Target, std::string Tolerance,
                        std::string HistMean, std::string HistSD, std::string HistSDB,
                        std::string HistSDW, std::string DisplayC, std::string DisplayP,
                        Array<double>& Capability) {
    bool bw = false;
    CapabilityOutput(dy, dx, estimate1, estimate2, MRLength, USL, LSL, Target, Tolerance, HistMean,
                     HistSD, HistSDB, HistSDW, DisplayC, DisplayP, Capability, bw);
  }
};

}  // namespace kovex
