// Whether the rows of a maximum-likelihood fit have an estimate at all,
// asked of Para_ML's own arguments before it fits: a model name, the rows
// and what the third slot carries for that name (likelihood.h), and hold.
#pragma once

#include <string>

#include "foundation/array.h"

namespace kovex {

// Fails with 5, and a hint saying why no estimate exists, where the rows of
// the plain, accelerated-life or regression model `dist` have no
// maximum-likelihood estimate (ml_existence.h): a supremum at a coefficient
// without bound, at a scale of 0 or at an infinite scale. Such rows have no
// maximum from any start, so the answer does not depend on where a fit would
// begin. Returns where an estimate exists, where the test leaves the
// question to the fit (a row it cannot read, a negative weight, no row of
// positive weight, the interval masses), and for any other name.
void RequireEstimateExists(const Array<double>& SA, const Array<double>& EA,
                           const Array<double>& FA, const std::string& dist,
                           const Array<double>& hold);

// An analysis that has run the existence test on its rows itself, with the
// model it fits (LDROutput, ALTOutput), fits them with one of these in scope:
// RequireEstimateExists on those very arrays then returns at once, so the
// test runs once per analysis, not once more per attempt. Scopes nest; each
// restores the one before it.
class RowsJudged {
 public:
  RowsJudged(const Array<double>& SA, const Array<double>& EA, const Array<double>& FA);
  ~RowsJudged();
  RowsJudged(const RowsJudged&) = delete;
  RowsJudged& operator=(const RowsJudged&) = delete;

 private:
  const Array<double>* before_[3];
};

}  // namespace kovex
