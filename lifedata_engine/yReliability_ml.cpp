// yReliability: the maximum-likelihood fit.
#include <cmath>

#include "foundation/arith.h"
#include "lifedata_engine/fdiff.h"
#include "lifedata_engine/lbfgs.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/yReliability.h"

namespace kovex {

namespace {

// The largest parameter vector whose information matrix is formed.
constexpr long kMaxParameters = 4096;

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// The likelihood reads scale and shape parameters through their absolute
// values; the estimates are returned with that sign.
void PositiveScales(const std::string& dist, Array<double>& P) {
  if (dist == "Weibull") {
    P(1) = std::fabs(P(1));
    P(2) = std::fabs(P(2));
  } else if (dist == "Smallest Extreme Value" || dist == "Normal" || dist == "Lognormal" ||
             dist == "Logistic" || dist == "Loglogistic") {
    P(2) = std::fabs(P(2));
  } else if (dist == "Exponential") {
    P(1) = std::fabs(P(1));
  } else {
    for (const char* prefix : {"Weibull|", "Smallest Extreme Value|", "Exponential|",
                               "Loglogistic|", "Logistic|", "Lognormal|", "Normal|"}) {
      if (StartsWith(dist, prefix)) {
        P(1) = std::fabs(P(1));
        break;
      }
    }
  }
}

}  // namespace

void yReliability::Para_ML(Array<double>& SA, Array<double>& EA, Array<double>& FA,
                           std::string dist, Array<double>& P, Array<double>& MLO,
                           Array<double>& FM, Array<double>& hold) {
  MLO = Array<double>(1, 2);
  long n = P.UBound(1);
  if (n > kMaxParameters) Raise(err::kOutOfMemory);
  FM = Array<double>(1, n, 1, n);
  LikelihoodObjective objective(SA, EA, FA, dist, hold);
  int32_t info = 0, iter = 0;
  int32_t n32 = static_cast<int32_t>(n);
  // The termination code is not examined: a fit stopped by the iteration
  // limit or by the line search is returned like a converged one.
  LBFGSMinimize(objective, n32, n32, P, FitGradientTolerance(), FitDecreaseTolerance(),
                FitGradientTolerance(), 100, info, iter);
  EvalHessian(objective, P, FM);
  MLO(1) = -objective(P);
  MLO(2) = iter;
  PositiveScales(dist, P);
  for (long i = FM.LBound(1); i <= FM.UBound(1); ++i)
    if (FM(i, i) == 0) FM(i, i) = 1E-8;
}

}  // namespace kovex
