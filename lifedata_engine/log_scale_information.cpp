// Values formed from the information on ln eta (log_scale_information.h).
#include "lifedata_engine/log_scale_information.h"

#include <cfloat>
#include <cmath>

namespace kovex {

bool WithinDoubleRange(double v, double exact) {
  if (!std::isfinite(v)) return false;
  return v == 0 ? exact == 0 : std::fabs(v) >= DBL_MIN;
}

}  // namespace kovex
