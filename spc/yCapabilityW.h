// Capability of a characteristic whose measurements follow a two-parameter
// Weibull distribution: a maximum-likelihood Weibull fit (least-squares start,
// shape optionally held at a historical value), percentile-based indices, Z
// values and the observed and expected fractions out of specification; and
// the coordinates of the Weibull capability chart.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yCapabilityW : public HostAttached {
 public:
  // Capability (1 to 17): USL, Target, LSL, the mean of the fitted Weibull,
  // N, shape, scale; Pp, PPU, PPL ("Pp") or Z.Bench, Z.USL, Z.LSL
  // ("Z & Sigma") in cells 8 to 10 (0 for any other DisplayC); Ppk; the
  // observed and expected fractions below LSL, above USL and in total, in
  // parts per million ("Parts per million") or percent. Tolerance is the
  // number of normal standard deviations spanned by the reference
  // percentiles ("" = 6). The measurements are fitted as complete life data;
  // fewer than two distinct values fail with error 5.
  void CapabilityWeibullOutput(Array<double>& dy, std::string USL, std::string LSL,
                               std::string Target, std::string Tolerance, std::string HistShape,
                               std::string DisplayC, std::string DisplayP,
                               Array<double>& Capability);

  // The histogram of dy over classes that show the central 99.73 % of the
  // Weibull(dshape, dscale) and the given LSL and USL; the expected number of
  // measurements between consecutive midpoints; the marker lines of LSL, USL
  // and Target. A specification text counts as given unless it is exactly
  // empty. All seven results are written together at the end.
  void CapWChartOutput(Array<double>& dy, double dshape, double dscale, std::string LSL,
                       std::string USL, std::string Target, Array<double>& PlotX,
                       Array<double>& PlotY, Array<double>& PlotWeibull, Array<double>& PlotLimitY,
                       Array<double>& PlotLSLX, Array<double>& PlotUSLX,
                       Array<double>& PlotTargetX);
};

// The Weibull distribution function 1 - exp(-(x/scale)^shape), 0 for x <= 0
// (a Weibull variable has no mass there). Guarded arithmetic.
double WeibullCdf(double x, double shape, double scale);

}  // namespace kovex
