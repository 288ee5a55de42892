/*
 * Binds the generic finite-difference templates to the likelihood: each wrapper builds a
 * LikelihoodObjective from the rows, distribution and held values, then forwards x to the
 * template.
 */
#include "lifedata_engine/fdiff.h"

#include "lifedata_engine/likelihood.h"

namespace kovex {

void EvalFuncGrad(Array<double>& x, double& f, Array<double>& g, Array<double>& SA,
                  Array<double>& EA, Array<double>& FA, std::string dist, Array<double>& hold) {
  // The objective is a temporary for this call only; x, f and g come back as the template leaves
  // them.
  EvalFuncGrad(LikelihoodObjective(SA, EA, FA, dist, hold), x, f, g);
}

void EvalHessian(Array<double>& x, Array<double>& H, Array<double>& SA, Array<double>& EA,
                 Array<double>& FA, std::string dist, Array<double>& hold) {
  EvalHessian(LikelihoodObjective(SA, EA, FA, dist, hold), x, H);
}

}  // namespace kovex
