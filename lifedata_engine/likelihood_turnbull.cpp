// The interval-mass block of the likelihood ("ArbTurnbull"): minus the sum of
// the logarithms of the masses P(1..m) passed in; every call then resets the
// masses to the relative frequencies FA(i)/N, N the total of FA. The
// frequencies do not weight the terms.
#include "foundation/arith.h"
#include "lifedata_engine/likelihood.h"

namespace kovex {

double TurnbullLogLikelihood(Array<double>& P, Array<double>& FA) {
  double N = FA(1);
  for (long i = 2; i <= FA.UBound(1); ++i)
    N = Finite(N + FA(i));
  double L = 0;
  long m = P.UBound(1);
  for (long i = 1; i <= m; ++i) {
    L = Finite(L + Log(P(i)));
    P(i) = Div(FA(i), N);
  }
  return L;
}

}  // namespace kovex
