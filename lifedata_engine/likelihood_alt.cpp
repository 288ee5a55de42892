// Accelerated-life blocks of the likelihood ("<distribution>|<relationship>"):
// the location is linear in the transformed stress FA(i) of each row.
#include "lifedata_engine/likelihood.h"

namespace kovex {

// Not built yet: adds nothing, so the likelihood of these names is 0.
double AcceleratedLogLikelihood(LikelihoodModel, Array<double>&, Array<double>&, Array<double>&,
                                Array<double>&, const std::string&, Array<double>&, Host&) {
  return 0;
}

}  // namespace kovex
