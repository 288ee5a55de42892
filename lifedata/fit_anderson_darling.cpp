#include "lifedata/fit_anderson_darling.h"

#include <cmath>
#include <limits>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/resume.h"
#include "lifedata_engine/tails.h"

namespace kovex {

namespace {

constexpr double kNoLog = -std::numeric_limits<double>::infinity();

// The fitted cumulative probability at t where it can be formed, without
// raising: false where a term lies beyond the range of a double; the normal
// families ask the host.
bool QuietFittedCdf(Host& host, LifeDist d, double t, double para1, double para2, double& out) {
  auto finite = [](double v, double& to) {
    to = v;
    return std::isfinite(v);
  };
  double z = 0, e = 0;
  switch (d) {
    case LifeDist::Weibull: {
      double q = 0;
      if (para1 == 0 || !finite(t / para1, q)) return false;
      if ((q < 0 && para2 != std::trunc(para2)) || (q == 0 && para2 < 0)) return false;
      if (!finite(std::pow(q, para2), z) || !finite(std::exp(-z), e)) return false;
      out = 1 - e;
      return true;
    }
    case LifeDist::SmallestExtremeValue:
      if (para2 == 0 || !finite((t - para1) / para2, z) || !finite(std::exp(z), z) ||
          !finite(std::exp(-z), e))
        return false;
      out = 1 - e;
      return true;
    case LifeDist::Exponential:
      if (para1 == 0 || !finite(-t / para1, z) || !finite(std::exp(z), e)) return false;
      out = 1 - e;
      return true;
    case LifeDist::Logistic:
    case LifeDist::Loglogistic: {
      double y = t;
      if (d == LifeDist::Loglogistic && (!(t > 0) || !finite(std::log(t), y))) return false;
      if (para2 == 0 || !finite((y - para1) / para2, z) || !finite(std::exp(-z), e) ||
          !finite(1 / (1 + e), out))
        return false;
      return true;
    }
    case LifeDist::Normal:
      return ResumeAssign(out, [&] { return host.NormDist(t, para1, para2, true); });
    case LifeDist::Lognormal:
      return ResumeAssign(out, [&] { return host.LogNormDist(t, para1, para2); });
    case LifeDist::None:
      break;
  }
  return false;
}

// ln x for x > 0; false otherwise.
bool LogOf(double x, double& out) {
  if (!(x > 0)) return false;
  out = std::log(x);
  return true;
}

// Integral from a to b of (c - u)^2 / (u (1 - u)) du from a and b as they
// stand, as three groups; a group with a logarithm of a number that is not
// positive adds nothing, and the third group of the first segment (c = 0) is
// always left out.
double SegmentIntegral(double a, double b, double c, bool first) {
  double sum = 0, l1b, l1a, lb, la;
  if (!(LogOf(1 - b, l1b) && LogOf(1 - a, l1a))) return 0;
  sum += -b + a - l1b + l1a;
  sum += 2 * c * l1b - 2 * c * l1a;
  if (!first && LogOf(b, lb) && LogOf(a, la))
    sum += c * c * lb - c * c * l1b - c * c * la + c * c * l1a;
  return sum;
}

// A point of the fitted probability scale by its tails: F, ln F and
// ln(1 - F). A point at no place on the scale (t not above 0 in a family on
// ln t) stands at F = 0, as the closed form leaves it.
struct TailPoint {
  double F = 0, lnF = kNoLog, lnS = 0;
};

// Whether the parameters give the family a scale above 0 (the tails exist).
bool TailsDefined(LifeDist d, double para1, double para2) {
  switch (d) {
    case LifeDist::Weibull:
      return para1 > 0 && para2 > 0;
    case LifeDist::Exponential:
      return para1 > 0;
    case LifeDist::None:
      return false;
    default:
      return para2 > 0;
  }
}

TailPoint TailsAt(LifeDist d, double t, double para1, double para2) {
  TailPoint q;
  double u = 0;
  if (!TailsDefined(d, para1, para2)) return q;
  switch (d) {
    case LifeDist::Weibull:
    case LifeDist::Exponential:
    case LifeDist::Lognormal:
    case LifeDist::Loglogistic:
      if (!(t > 0)) return q;
      u = d == LifeDist::Weibull       ? para2 * (std::log(t) - std::log(para1))
          : d == LifeDist::Exponential ? std::log(t) - std::log(para1)
                                       : (std::log(t) - para1) / para2;
      break;
    default:
      u = (t - para1) / para2;
      break;
  }
  if (std::isnan(u)) return q;
  switch (d) {
    case LifeDist::Normal:
    case LifeDist::Lognormal:
      q.lnF = LogNormalLower(u);
      q.lnS = LogNormalUpper(u);
      break;
    case LifeDist::Logistic:
    case LifeDist::Loglogistic:
      q.lnF = LogLogisticLower(u);
      q.lnS = LogLogisticUpper(u);
      break;
    default:
      q.lnF = LogExtremeLower(u);
      q.lnS = LogExtremeUpper(u);
      break;
  }
  q.F = std::exp(q.lnF);
  return q;
}

// The segment from a to b at height c from the points' tails:
// (a - b) + c^2 (ln b - ln a) - (1 - c)^2 (ln(1 - b) - ln(1 - a)), the three
// groups gathered by their logarithms. Where ln a or ln b is not defined the
// third group is left out, as the closed form leaves it, and the second pair
// of logarithms carries 1 - 2c. A coefficient 0 adds nothing, whatever the
// logarithm it would multiply.
double TailSegment(const TailPoint& a, const TailPoint& b, double c) {
  const double dS = b.lnS - a.lnS;
  double s = a.F - b.F;
  const bool third = a.lnF != kNoLog && b.lnF != kNoLog;
  const double k = third ? (1 - c) * (1 - c) : 1 - 2 * c;
  if (k != 0) s -= k * dS;
  if (third && c != 0) s += c * c * (b.lnF - a.lnF);
  return s;
}

// Whether the closed form on F as it stands loses the point at t: its F
// reaches the end of the scale, or could not be formed or rounds to 0 while
// its lower tail is still a double.
bool OutsideTheScale(LifeDist d, bool formed, double F, double t, double para1, double para2) {
  if (!TailsDefined(d, para1, para2)) return false;
  if (formed && F >= kAndersonDarlingEnd) return true;
  if (formed && F != 0) return false;
  return TailsAt(d, t, para1, para2).lnF != kNoLog;
}

}  // namespace

void FitAndersonDarling(Host& host, LifeDist d, const Array<double>& t, const Array<double>& F,
                        double para1, double para2, double& statistic) {
  if (d == LifeDist::None) return;
  const long points = F.IsDimmed() ? F.size() : 0;
  long m = 0;
  for (long k = 1; k <= points; ++k)
    if (t(k) != MissingValue) ++m;
  if (m == 0) return;
  double sum = 0, a = 0, c = 0;
  bool first = true, outside = false;
  for (long k = 1; k <= points + 1 && !outside; ++k) {
    double b = kAndersonDarlingEnd;
    if (k <= points) {
      if (t(k) == MissingValue) continue;
      b = 0;
      const bool formed = QuietFittedCdf(host, d, t(k), para1, para2, b);
      if (!formed) b = 0;
      outside = OutsideTheScale(d, formed, b, t(k), para1, para2);
      if (outside) break;
    }
    sum += SegmentIntegral(a, b, c, first);
    first = false;
    a = b;
    if (k <= points) c = F(k);
  }
  if (outside) {
    // The same integral from the tails of every point.
    TailPoint from;
    TailPoint end;
    end.F = kAndersonDarlingEnd;
    end.lnF = std::log(kAndersonDarlingEnd);
    end.lnS = std::log(1 - kAndersonDarlingEnd);
    sum = 0;
    c = 0;
    for (long k = 1; k <= points + 1; ++k) {
      if (k <= points && t(k) == MissingValue) continue;
      const TailPoint to = k <= points ? TailsAt(d, t(k), para1, para2) : end;
      sum += TailSegment(from, to, c);
      from = to;
      if (k <= points) c = F(k);
    }
  }
  ResumeAssign(statistic, [&] { return Mul(static_cast<double>(m), sum); });
}

}  // namespace kovex
