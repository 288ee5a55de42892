// The information of a plain Weibull fit on ln eta, kept beside the one
// reported in eta. At a scale eta far from 1 (a current-status maximum at a
// shape near 0) the information in eta is that in ln eta divided by eta^2,
// and the variance of eta that of ln eta times eta^2: they lie beyond a
// double while those in ln eta do not. Para_ML keeps the matrix in (ln eta,
// shape) of its last such fit on this thread, so that an analysis forms its
// variances from it (lifedata/yReliability_analysis.cpp).
#pragma once

#include "foundation/array.h"

namespace kovex {

// Whether v, the value formed for a nonzero `exact` (or for a 0), is a
// double of its own: finite, and not rounded into or below the subnormal
// range.
bool WithinDoubleRange(double v, double exact);

// The information in (ln eta, shape) (1 to 2, 1 to 2) of the last Para_ML
// call on this thread, where it was a plain Weibull fit on one-sided rows
// reported at their maximum; not dimmed after any other call.
const Array<double>& LastLogScaleInformation();
void KeepLogScaleInformation(const Array<double>& information);

// While one is alive on this thread, Para_ML writes FM's cells beyond a
// double (1E+99) without its warning: the analysis that fits says what its
// own results hold. Scopes nest.
class QuietInformationWords {
 public:
  QuietInformationWords();
  ~QuietInformationWords();
  QuietInformationWords(const QuietInformationWords&) = delete;
  QuietInformationWords& operator=(const QuietInformationWords&) = delete;
};

// Whether a QuietInformationWords is alive on this thread.
bool InformationWordsQuiet();

}  // namespace kovex
