// The information of a plain Weibull fit on ln eta (log_scale_information.h).
#include "lifedata_engine/log_scale_information.h"

#include <cfloat>
#include <cmath>

namespace kovex {

namespace {

thread_local Array<double> last_log_scale;
thread_local int quiet_words = 0;

}  // namespace

bool WithinDoubleRange(double v, double exact) {
  if (!std::isfinite(v)) return false;
  return v == 0 ? exact == 0 : std::fabs(v) >= DBL_MIN;
}

const Array<double>& LastLogScaleInformation() {
  return last_log_scale;
}

void KeepLogScaleInformation(const Array<double>& information) {
  last_log_scale = information;
}

QuietInformationWords::QuietInformationWords() {
  ++quiet_words;
}

QuietInformationWords::~QuietInformationWords() {
  --quiet_words;
}

bool InformationWordsQuiet() {
  return quiet_words > 0;
}

}  // namespace kovex
