// Attribute gage study by the analytic method: parts of known reference
// value presented to a pass/fail gage several times each; the normal gage
// performance curve fitted to the adjusted probabilities of acceptance, the
// bias at the tolerance limit, the repeatability and a t-test of the bias.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yGageAtt : public HostAttached {
 public:
  // Rows 1..UBound(dy) of dpart, dstd (reference value), dy (acceptances)
  // and dtrial (trials); the distinct reference values are counted over all
  // of dstd, and a longer dstd fails with 9 once the counts have passed (its
  // last rows have no probability of acceptance). Tolerance_Type "Upper limit" selects the falling
  // curve, any other non-blank text the rising one; Method "AIAG method" or
  // "Regression method" selects the t-test of the bias (any other text
  // leaves cells 7 to 9 at 0).
  // AttributeValue (1 to 9): bias, |X(0.995) - X(0.005)|, repeatability,
  // intercept, slope, R-sq, t, its degrees of freedom, its two-sided
  // p-value. Refarray, Zarray, Fittedarray, Probarray (1 to n): reference
  // value, normal score, fitted score and fitted probability of each fitted
  // row, in order of acceptances. A failing check writes its message into
  // ErrorCode only; ErrorCode is never cleared.
  void GageAttributeOutput(Array<std::string>& dpart, Array<double>& dstd, Array<double>& dy,
                           Array<double>& dtrial, std::string Tolerance_Type, double Tolerance,
                           std::string Method, Array<double>& AttributeValue,
                           Array<double>& Refarray, Array<double>& Zarray,
                           Array<double>& Fittedarray, Array<double>& Probarray,
                           std::string& ErrorCode);
};

}  // namespace kovex
