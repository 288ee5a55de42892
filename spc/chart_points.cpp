/*
 * Implements the phase-level helpers of the chart builders. PhaseRows sums and averages one
 * phase's values. MovingRangeSigma and WithinSigma map an estimator name to a sigma estimate,
 * giving 0 for unknown names. ChartColumns fills its four point arrays point by point and then
 * hands them over. MovingRangePoints lays moving ranges into a column prefilled with MissingValue.
 */
#include "spc/chart_points.h"

#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/text.h"
#include "spc/sigma_estimators.h"

namespace kovex {

double PhaseRows::Sum() const {
  double sum = 0.0;
  for (long i = 0; i < r; ++i)
    sum += y[i];
  return Finite(sum);
}

double PhaseRows::Mean() const {
  return Div(Sum(), static_cast<double>(r));
}

double MovingRangeSigma(const std::string& estimator, const PhaseRows& data, double w) {
  const std::string name = UCase(estimator);
  if (name == "AVERAGE MOVING RANGE") return GetSigmaAMR(data.y, data.r, w);
  if (name == "MEDIAN MOVING RANGE") return GetSigmaMMR(data.y, data.r, w);
  return 0.0;
}

double WithinSigma(const std::string& estimator, const SubgroupSummary& s, unsigned accepted) {
  const std::string name = UCase(estimator);
  // The accepted bit is tested first, so an accepted set of kSbar | kRbar turns "Pooled Std Dev"
  // into 0, like an unknown name.
  if ((accepted & kPooled) && name == "POOLED STD DEV") return GetSigmaPooled(s);
  if ((accepted & kSbar) && name == "SBAR") return GetSigmaSbar(s);
  if ((accepted & kRbar) && name == "RBAR") return GetSigmaRbar(s);
  return 0.0;
}

void ChartColumns::SetLines(long i, double sigma, double c, double d) {
  // A missing sigma blanks the whole point, and c and d are ignored.
  if (sigma == MissingValue) {
    centre(i) = lower(i) = upper(i) = MissingValue;
    return;
  }
  centre(i) = c;
  lower(i) = Finite(c - d);
  upper(i) = Finite(d + c);
}

void ChartColumns::MoveTo(Array<double>& p, Array<double>& c, Array<double>& l, Array<double>& u) {
  p = std::move(plotted);
  c = std::move(centre);
  l = std::move(lower);
  u = std::move(upper);
}

Array<double> MovingRangePoints(const double* y, long n, double w) {
  Array<double> mr(1, n);
  mr.Fill(MissingValue);
  const double span = RoundHalfEven(w);
  // Rounding happens before the check, so w = 2.5 becomes 2. A span above n, or n below 1, returns
  // the all-missing column.
  if (span > static_cast<double>(n) || n < 1) return mr;
  MovingRanges(y, n, MovingRangeSpan(span), mr.data());
  return mr;
}

}  // namespace kovex
