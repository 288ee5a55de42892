// The maximum of the plain exponential on its score (exponential_maximum.h).
#include "lifedata_engine/exponential_maximum.h"

#include <cfloat>
#include <cmath>

#include "foundation/constants.h"

namespace kovex {

namespace {

// Passes over the rows after the first, enough to double or halve a rate
// across the whole range of a double.
constexpr int kRootSteps = 2200;

bool Columns(const Array<double>& SA, const Array<double>& EA, const Array<double>& FA) {
  if (!(SA.IsDimmed() && EA.IsDimmed() && FA.IsDimmed() && SA.Rank() == 1 && EA.Rank() == 1 &&
        FA.Rank() == 1))
    return false;
  const long lo = SA.LBound(1), hi = SA.UBound(1);
  return EA.LBound(1) == lo && EA.UBound(1) == hi && FA.LBound(1) == lo && FA.UBound(1) == hi;
}

}  // namespace

double ExponentialMaximum(const Array<double>& SA, const Array<double>& EA,
                          const Array<double>& FA) {
  if (!Columns(SA, EA, FA)) return 0;
  const long lo = SA.LBound(1), hi = SA.UBound(1);
  // The weighted failures and time on test, every censored failure read at
  // the middle of its span for the start.
  double total = 0, failures = 0, spans = 0, censored = 0;
  bool closed = true, negative = false;
  for (long i = lo; i <= hi; ++i) {
    const double s = SA(i), e = EA(i), w = FA(i);
    if (!std::isfinite(w)) return 0;
    if (w == 0) continue;  // adds nothing, wherever it lies
    negative = negative || w < 0;
    if (s == e) {
      if (!(s >= 0)) return 0;
      failures += w;
      total += w * s;
    } else if (e == MissingValue) {
      if (!(s >= 0)) return 0;
      total += w * s;
    } else {
      if (!(e > 0) || (s != MissingValue && !(s >= 0 && s < e))) return 0;
      closed = false;
      censored += w;
      spans += w * (s == MissingValue ? e / 2 : s + (e - s) / 2);
    }
  }
  if (closed) {
    const double theta = total / failures;
    return failures > 0 && total > 0 && std::isfinite(theta) ? theta : 0;
  }
  if (negative) return 0;
  // The score at l, and its slope there.
  auto score = [&](double l, double& slope) {
    double sum = 0;
    slope = 0;
    for (long i = lo; i <= hi; ++i) {
      const double s = SA(i), e = EA(i), w = FA(i);
      if (w == 0) continue;
      if (s == e) {
        sum += w * (1 / l - s);
        slope -= w / (l * l);
      } else if (e == MissingValue) {
        sum -= w * s;
      } else {
        const bool before = s == MissingValue || s == 0;
        const double span = before ? e : e - s, em = std::expm1(l * span), q = span / em;
        sum += w * (before ? q : q - s);
        if (std::isfinite(em)) slope -= w * q * q * (em + 1);
      }
    }
    return sum;
  };
  double l = (failures + censored) / (total + spans);
  if (!(l > 0) || !std::isfinite(l)) l = 1;
  double slope = 0, v = score(l, slope);
  if (!std::isfinite(v)) return 0;
  // A rate where the score is positive: halved from the start until it is.
  double below = 0, above = INFINITY;
  for (int k = 0; v <= 0; ++k) {
    if (v == 0) return 1 / l;
    above = l;
    l *= 0.5;
    v = score(l, slope);
    if (!std::isfinite(v) || !(l > 0) || k == kRootSteps) return 0;
  }
  below = l;
  // score(below) > 0 >= score(above): Newton steps, each one that leaves
  // the bracket replaced by its midpoint on ln l (or by a doubling while no
  // rate above the root is known).
  for (int k = 0; k < kRootSteps; ++k) {
    double next = l - v / slope;
    if (!(next > below && next < above))
      next = std::isfinite(above) ? std::sqrt(below) * std::sqrt(above) : 2 * below;
    if (!(next > below && next < above)) break;  // below and above adjacent
    const bool last = std::fabs(next - l) <= 2 * DBL_EPSILON * l;
    l = next;
    v = score(l, slope);
    if (!std::isfinite(v)) return 0;
    if (v > 0) {
      below = l;
    } else if (v < 0) {
      above = l;
    } else {
      break;
    }
    if (last) break;
  }
  const double theta = 1 / l;
  return std::isfinite(theta) && theta > 0 ? theta : 0;
}

double OneSidedExponentialStart(const Array<double>& SA, const Array<double>& EA,
                                const Array<double>& FA) {
  if (!Columns(SA, EA, FA)) return 0;
  for (long i = SA.LBound(1); i <= SA.UBound(1); ++i) {
    const double s = SA(i), e = EA(i);
    if (FA(i) != 0 && !((s == MissingValue) != (e == MissingValue) || (s == 0 && e != 0))) return 0;
  }
  return ExponentialMaximum(SA, EA, FA);
}

}  // namespace kovex
