// The interval-mass block of the likelihood ("ArbTurnbull").
#include "lifedata_engine/likelihood.h"

namespace kovex {

// Not built yet: adds nothing, so the likelihood of this name is 0.
double TurnbullLogLikelihood(Array<double>&, Array<double>&) {
  return 0;
}

}  // namespace kovex
