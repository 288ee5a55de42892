// A yReliability that counts the regression's fit attempts (LDROutput's
// retries, and whether a later phase refits) and the likelihood evaluations
// they spend.
#pragma once

#include <string>

#include "foundation/array.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

class CountedFits : public yReliability {
 public:
  int regression_fits = 0;
  long long regression_evaluations = 0;

 protected:
  void FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& dist,
                  Array<double>& P, Array<double>& MLO, Array<double>& FM,
                  Array<double>& hold) override {
    const bool regression = dist.rfind("LDR", 0) == 0;
    if (regression) ++regression_fits;
    const long long before = LikelihoodEvaluations();
    yReliability::FitAttempt(SA, EA, FA, dist, P, MLO, FM, hold);
    if (regression) regression_evaluations += LikelihoodEvaluations() - before;
  }
};

}  // namespace kovex
