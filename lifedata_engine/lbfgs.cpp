/*
 * Wraps rows SA, EA and FA, model dist and hold in a LikelihoodObjective and passes it to the
 * template minimiser with its default first step.
 */
#include "lifedata_engine/lbfgs.h"

#include "lifedata_engine/likelihood.h"

namespace kovex {

void LBFGSMinimize(int32_t n, int32_t m, Array<double>& x, double tol1, double tol2, double tol3,
                   int32_t MaxIts, int32_t& Info, int32_t& Iter, Array<double>& SA,
                   Array<double>& EA, Array<double>& FA, std::string dist, Array<double>& hold) {
  LBFGSMinimize(LikelihoodObjective(SA, EA, FA, dist, hold), n, m, x, tol1, tol2, tol3, MaxIts,
                Info, Iter);
}

}  // namespace kovex
