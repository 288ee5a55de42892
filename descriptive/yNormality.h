// Anderson-Darling normality test and normal probability plot.
#pragma once

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yNormality : public HostAttached {
 public:
  // NormTestValue = (mean, standard deviation, n, A^2, p) of the
  // Anderson-Darling test against the normal distribution with the sample
  // mean and standard deviation; p from the D'Agostino-Stephens
  // approximation in A* = A^2 (1 + 0.75/n + 2.25/n^2), 0 above 13. Data whose
  // standard deviation is 0 fail (the host rejects it) and leave
  // NormTestValue as it was.
  void NormTestOutput(Array<double>& dataarray, Array<double>& NormTestValue);

  // The points of a normal probability plot: NTNormPlotX the sorted data,
  // NTNormPlotY the standard normal score of each under the fitted normal,
  // NTRealPlotY the empirical score of each position (Filliben's
  // order-statistic medians). A step that fails is skipped and its cell keeps
  // 0; the three arrays are always handed back.
  void NormTestPlotOutput(Array<double>& dataarray, Array<double>& NTNormPlotX,
                          Array<double>& NTNormPlotY, Array<double>& NTRealPlotY);

 private:
  // ln P(Z > z) for a standard normal Z, also where the probability is too
  // small for a double.
  double LogUpperTail(double z);
};

}  // namespace kovex
