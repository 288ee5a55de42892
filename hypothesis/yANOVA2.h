// Two-way analysis of variance: one numeric response by two crossed text
// factors in a balanced design, with or without the interaction term.
#pragma once

#include <string>

#include "foundation/array.h"
#include "foundation/class_frame.h"

namespace kovex {

class yANOVA2 : public HostAttached {
 public:
  // The 22-cell table TANVValue (DF factor 1, factor 2, interaction, error,
  // total; SS of the same five; MS factor 1, factor 2, interaction, error; F
  // and P of factor 1, factor 2, interaction; R-Sq; R-Sq(adj)), the level
  // means with bounds at dCLevel (TANVValue_I1, TANVValue_I2: level by mean,
  // lower, upper) and the level names UniX1, UniX2 in order of first
  // appearance. Additive fits the model without interaction; an interaction
  // that the responses as stored hold no more of than their own rounding can
  // make of a 0 (an additive table of decimals, in any unit and offset)
  // switches to it, its sum of squares then 0. Labels are compared exactly;
  // two that differ only in surrounding blanks are named in a warning. The
  // body runs step by step:
  // a step that fails leaves its working value at 0, except that a failed F
  // or P, and every F and P when MS error is not positive, is MissingValue.
  // An unbalanced design ("Unbalanced design") or a factor with one level
  // ("Factors must have more than 1 distinct value") writes ErrorCode only;
  // ErrorCode is never cleared.
  void TwoANOVAOutput(Array<double>& dy, Array<std::string>& dx1, Array<std::string>& dx2,
                      bool Additive, double dCLevel, Array<double>& TANVValue,
                      Array<double>& TANVValue_I1, Array<double>& TANVValue_I2,
                      Array<std::string>& UniX1, Array<std::string>& UniX2, std::string& ErrorCode);
  // Fitted values and residuals (1 to GetCount(dy)) of the additive model, or
  // of the model with interaction (cell means) when Additive is False and the
  // interaction is not 0 within the rounding of the stored responses (as
  // TwoANOVAOutput decides it), with TwoANOVAOutput's warning on labels.
  // Cells of different sizes (empty ones
  // included) are no failure: the fit is then the least-squares fit of the
  // additive model, or the cell means. A response column that is not one
  // value for each row of both label columns fails with 9.
  void TwoANOVAResOutput(Array<double>& dy, Array<std::string>& dx1, Array<std::string>& dx2,
                         bool Additive, Array<double>& Residual, Array<double>& FittedV);
};

}  // namespace kovex
