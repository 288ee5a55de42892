// Analysis of means: group statistics against the overall centre line with
// decision limits at the significance level alpha.
//
// Chart layout shared by the four operations (k groups): DataX (1 to k) the
// group labels, DataY (1 to k) the plotted statistics, LDL and UDL (1 to k)
// the decision limits, and the needles DiffX, DiffY with the centre line CDL
// (1 to 3k): group i has three points at x = (i - 0.5) / k, positions
// 3i - 2, 3i - 1, 3i, with y = centre, the statistic, centre.
#pragma once

#include <optional>
#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yANOM : public HostAttached {
 public:
  // One factor: level means of dy by the levels of dx1 (sorted in text key
  // order) around the grand mean. Limits from the two-level t quantile, the
  // balanced-layout critical value (k > 2, 0.001 <= alpha <= 0.1) or the
  // per-group t quantile (unbalanced or other alpha). Two levels of unequal
  // size, or one level, give no chart and leave the arrays as they were. A
  // level with more than 32767 rows fails with overflow (6).
  void ANOM1Output(Array<double>& dy, Array<std::string>& dx1, double alpha,
                   Array<std::string>& DataX, Array<double>& DataY, Array<double>& LDL,
                   Array<double>& UDL, Array<double>& DiffX, Array<double>& DiffY,
                   Array<double>& CDL);
  // Two crossed factors of a balanced design with replicates: panel 1 the
  // level means of factor 1, panel 2 those of factor 2 (centre the grand
  // mean), panel 3 the interaction effects of the cells "level1 | level2"
  // (centre 0), with the MS error of the model with interaction. A design
  // that the two-way analysis of variance refuses leaves all 21 arrays as
  // they were.
  void ANOM2Output(Array<double>& dy, Array<std::string>& dx1, Array<std::string>& dx2,
                   double alpha, Array<std::string>& DataX1, Array<double>& DataY1,
                   Array<std::string>& DataX2, Array<double>& DataY2, Array<std::string>& DataX3,
                   Array<double>& DataY3, Array<double>& LDL1, Array<double>& UDL1,
                   Array<double>& LDL2, Array<double>& UDL2, Array<double>& LDL3,
                   Array<double>& UDL3, Array<double>& DiffX1, Array<double>& DiffY1,
                   Array<double>& DiffX2, Array<double>& DiffY2, Array<double>& DiffX3,
                   Array<double>& DiffY3, Array<double>& CDL1, Array<double>& CDL2,
                   Array<double>& CDL3);
  // Proportions dy(i) / SSize of k samples of the common size SSize
  // (binomial standard error, limits clamped to [0, 1]).
  void ANOMBOutput(Array<double>& dy, double SSize, double alpha, Array<std::string>& DataX,
                   Array<double>& DataY, Array<double>& LDL, Array<double>& UDL,
                   Array<double>& DiffX, Array<double>& DiffY, Array<double>& CDL);
  // Counts dy(i) of k samples (Poisson standard error, lower limits clamped at 0).
  void ANOMPOutput(Array<double>& dy, double alpha, Array<std::string>& DataX, Array<double>& DataY,
                   Array<double>& LDL, Array<double>& UDL, Array<double>& DiffX,
                   Array<double>& DiffY, Array<double>& CDL);

  // Not on the interface: the critical value h of the analysis of means of k
  // balanced groups with df error degrees of freedom, from the fitted
  // surfaces at alpha = 0.1, 0.05, 0.01 and 0.001, interpolated linearly in
  // alpha between them; no value outside [0.001, 0.1]. Needs k > 2.
  static std::optional<double> GetANOMCritical(double alpha, double k, double df);
};

}  // namespace kovex
