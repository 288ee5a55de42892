// The probability plot of one column of measurements: the column is taken as
// a complete life-test sample, one of the seven life distributions is fitted
// by maximum likelihood (one or both parameters may be given as text), and
// the Anderson-Darling statistic with its p-value text, the plotted points
// and the fitted line with its band come back.
//
// The object attaches to the host at creation and owns one yReliability,
// created with it and released with it; every fit of ProbPlotOutput goes to
// that object.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

class yProbability : public HostAttached {
 public:
  // dataarrayY (1 to n) the sample; Distribution a life-distribution name.
  // HistPara1 and HistPara2 are the given parameters in the caller's order
  // (for "Weibull" shape then scale, and HistPara2 comes back holding the
  // shape text); the empty text means estimated. A text that is not a number
  // fails with 13. Results: pp (1 to 4) the two parameters in the caller's
  // order, n and the Anderson-Darling statistic A2 (MissingValue when one of
  // its terms cannot be formed, Pvalue then the text of the worst p-value);
  // Pvalue the p-value text; PlotX, PlotY the points of the least-squares
  // plot; PlotHVLU (1 to 15, 1 to 5) the fitted line and band at CLevel.
  // From the statistic on, each step that fails leaves its target as it was.
  void ProbPlotOutput(Array<double>& dataarrayY, std::string Distribution, std::string HistPara1,
                      std::string& HistPara2, double CLevel, Array<double>& pp, std::string& Pvalue,
                      Array<double>& PlotX, Array<double>& PlotY, Array<double>& PlotHVLU);

 private:
  friend struct yProbabilityProbe;  // the tests reach the p-value text through it

  // The p-value text of the Anderson-Darling statistic A2 of a sample of n
  // with the first (known1) and second (known2) parameter given rather than
  // estimated (yProbability_adp.cpp). Raises when it cannot be formed (a
  // sample size that divides by zero).
  static std::string CalADPValue(std::string Distribution, double A2, double n, bool known1,
                                 bool known2);
  // The text CalADPValue gives beyond the top of its rule: the worst p-value
  // ("0" under the formula rule, "None" for a name without a rule).
  static std::string ADPValueAbove(const std::string& Distribution, bool known1, bool known2);

  yReliability reliability_;
};

}  // namespace kovex
