/*
 * Defines RealPower by handing its arguments to Pow from foundation/arith.h.
 */
#include "lifedata_engine/scalar.h"

#include "foundation/arith.h"

namespace kovex {

double RealPower(double a, double b) {
  return Pow(a, b);
}

}  // namespace kovex
