// Life-data regression blocks of the likelihood ("LDR<distribution>"): FA is
// the matrix of row weights and covariates.
#include "lifedata_engine/likelihood.h"

namespace kovex {

// Not built yet: adds nothing, so the likelihood of these names is 0.
double RegressionLogLikelihood(LikelihoodModel, Array<double>&, Array<double>&, Array<double>&,
                               Array<double>&, const std::string&, Host&) {
  return 0;
}

}  // namespace kovex
