// One-way analysis of variance: one numeric response by one text factor.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yANOVA1 : public HostAttached {
 public:
  // The analysis-of-variance table (OANVValue, 1 to 13: DF factor, error,
  // total; SS factor, error, total; MS factor, error; F; P; S; R-Sq;
  // R-Sq(adj)), one row per level (OANVValue_I, 1 to k by 1 to 5: count, mean,
  // standard deviation, lower and upper bound of the mean at CLevel, with the
  // pooled S and the error degrees of freedom) and the level names
  // (OANVlabel, 1 to k) in order of first appearance. Cells that cannot be
  // computed hold MissingValue; with no error degrees of freedom the bounds
  // of the level means are MissingValue. The results are replaced together
  // at the end of a successful call.
  void OneANOVAOutput(Array<double>& dy, Array<std::string>& dx, double CLevel,
                      Array<double>& OANVValue, Array<double>& OANVValue_I,
                      Array<std::string>& OANVlabel);
  // Fitted values (the mean of the observation's level) and residuals, 1 to
  // UBound(dy).
  void OneANOVAResOutput(Array<double>& dy, Array<std::string>& dx, Array<double>& Residual,
                         Array<double>& FittedV);
};

}  // namespace kovex
