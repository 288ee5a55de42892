// Life-data regression: the percentile table and the survival table at new
// predictor settings, with delta-method bounds.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "foundation/distinct.h"
#include "foundation/error.h"
#include "life_regression/ldr.h"
#include "lifedata/life_distribution.h"
#include "lifedata_engine/centred_location.h"

namespace kovex {

namespace {

enum class Family { None, Weibull, Sev, Exponential, Normal, Lognormal, Logistic, Loglogistic };

Family FamilyOf(const std::string& d) {
  if (d == "Weibull") return Family::Weibull;
  if (d == "Smallest Extreme Value") return Family::Sev;
  if (d == "Exponential") return Family::Exponential;
  if (d == "Normal") return Family::Normal;
  if (d == "Lognormal") return Family::Lognormal;
  if (d == "Logistic") return Family::Logistic;
  if (d == "Loglogistic") return Family::Loglogistic;
  return Family::None;
}

// The linear predictor of new row i: P(2) + P(3) x_3 + ... + P(m) x_m.
double Location(const LdrFitState& s, const CentredLocation* centre, const Array<double>& XAnew,
                long i) {
  std::vector<double> x(static_cast<size_t>(s.m) + 1, 0.0);
  x[2] = 1;
  for (long k = 3; k <= s.m; ++k)
    x[static_cast<size_t>(k)] = XAnew(i, k - 2);
  return LdrLocation(s, centre, x);
}

}  // namespace

std::shared_ptr<const CentredLocation> LdrCentre(const LdrFitState& s) {
  // The covariance on the internal coordinates is formed only where the
  // information kept is that of the estimates in P.
  return s.cov && s.internal ? CentredLocation::Of(*s.internal) : nullptr;
}

double LdrLocation(const LdrFitState& s, const CentredLocation* centre,
                   const std::vector<double>& x) {
  if (centre) return centre->At(x);
  double mu = s.P(2);
  for (long k = 3; k <= s.m; ++k)
    mu = Add(mu, Mul(s.P(k), x[static_cast<size_t>(k)]));
  return mu;
}

double LdrVariance(const LdrFitState& s, const std::vector<double>& D, long k0) {
  if (s.cov) return Finite(s.cov->Variance(D));
  // D' V D over the parameters k0 to m: each k adds its square term, then
  // its cross terms with l > k.
  double var = 0;
  for (long k = k0; k <= s.m; ++k) {
    double dk = D[static_cast<size_t>(k)];
    var = Add(var, Mul(Pow(dk, 2), s.V(k, k)));
    for (long l = k + 1; l <= s.m; ++l)
      var = Add(var, Mul(Mul(2 * dk, D[static_cast<size_t>(l)]), s.V(k, l)));
  }
  return var;
}

namespace {

// The percentile of family f at probability p and location mu on the scale
// of the model (ln t for the log-time families, t otherwise), with its
// gradient D(1..m) (D(1) untouched for "Exponential"). On the log scale the
// percentile of a small shape or a large scale is far outside the range of a
// double while its logarithm and standard error are ordinary numbers.
double Percentile(const LdrFitState& s, Host& host, Family f, double p, double mu,
                  const Array<double>& XAnew, long i, std::vector<double>& D) {
  double p1 = s.P(1), w = 0, y = 0;
  switch (f) {
    case Family::Weibull:
    case Family::Sev:
    case Family::Exponential:
      w = Log(-Log(1 - p));
      break;
    case Family::Normal:
    case Family::Lognormal:
      w = host.NormSInv(p);
      break;
    default:
      w = Log(Div(p, 1 - p));
  }
  switch (f) {
    case Family::Weibull:
      y = Add(mu, Div(w, p1));
      D[1] = Div(-w, Pow(p1, 2));
      break;
    case Family::Exponential:
      y = Add(mu, w);
      break;
    default:
      y = Add(mu, Mul(w, p1));
      D[1] = w;
  }
  D[2] = 1;
  for (long k = 3; k <= s.m; ++k)
    D[static_cast<size_t>(k)] = XAnew(i, k - 2);
  return y;
}

}  // namespace

void LdrPercentileTable(const LdrFitState& s, Host& host, const Array<double>& Percent,
                        const Array<double>& XAnew, Array<double>& ptiletable) {
  if (!IsDimmedD(Percent) || !IsDimmedD(XAnew)) return;
  long nP = Percent.UBound(1), nX = XAnew.UBound(1);
  ptiletable = Array<double>(1, LdrTableRows(nP, nX), 1, 5);
  std::vector<double> D(static_cast<size_t>(s.m) + 1, 0.0);
  Family f = FamilyOf(s.Distribution);
  if (f == Family::None) return;  // the rows stay 0
  long k0 = f == Family::Exponential ? 2 : 1;
  bool log_scale = f == Family::Weibull || f == Family::Exponential || f == Family::Lognormal ||
                   f == Family::Loglogistic;
  BeyondDouble beyond;
  const std::shared_ptr<const CentredLocation> centre = LdrCentre(s);
  for (long i = 1; i <= nX; ++i) {
    for (long j = 1; j <= nP; ++j) {
      long r = (i - 1) * nP + j;
      double p = Percent(j) / 100;
      ptiletable(r, 1) = Percent(j);
      double mu = Location(s, centre.get(), XAnew, i);
      double y = Percentile(s, host, f, p, mu, XAnew, i, D);
      double se = Sqrt(LdrVariance(s, D, k0));
      if (log_scale) {
        // exp(ln t -/+ z se(ln t)): the delta-method bounds on the log scale.
        double t = beyond.Exp(y);
        ptiletable(r, 2) = t;
        double tse = t * se;
        if (t == MissingValue || !std::isfinite(tse))
          tse = se > 0 ? beyond.Exp(y + std::log(se)) : 0;
        ptiletable(r, 3) = tse;
        double half = Mul(s.z, se);
        ptiletable(r, 4) = beyond.Exp(y - half);
        ptiletable(r, 5) = beyond.Exp(y + half);
      } else {
        ptiletable(r, 2) = y;
        ptiletable(r, 3) = se;
        ptiletable(r, 4) = Add(y, -s.z * se);
        ptiletable(r, 5) = Add(y, s.z * se);
      }
    }
  }
  beyond.Warn("ptiletable");
}

namespace {

// The gradient of the standardised value u of t with respect to the
// parameters is f D, D(1..m) = (d1, 1, x_3, ..., x_m): the location's part
// is kept as the setting itself, whose distance from the centre of the rows
// the variance then forms exactly (f x_k less f times the centre cancels
// for a predictor far from 0). Returns u; f in `factor`.
double Standardised(const LdrFitState& s, Family f, double t, double mu, const Array<double>& XAnew,
                    long i, std::vector<double>& D, double& factor) {
  double p1 = s.P(1);
  D[2] = 1;
  for (long k = 3; k <= s.m; ++k)
    D[static_cast<size_t>(k)] = XAnew(i, k - 2);
  switch (f) {
    case Family::Weibull: {
      // u = p1 (ln t - mu): d1 = ln t - mu, the location's -p1.
      factor = -p1;
      D[1] = Div(-(Log(t) - mu), p1);
      // ln t - mu, not ln t - ln(exp(mu)): a location beyond exp's range
      // still gives its survival.
      return Div(Log(t) - mu, Div(1, p1));
    }
    case Family::Exponential: {
      factor = 1;
      D[1] = Log(t) - mu;  // formed; the fixed shape takes no part
      return Log(t) - mu;
    }
    default:
      break;
  }
  // u = (y - mu) / p1: d1 = -(y - mu) / p1^2, the location's -1 / p1.
  bool log_time = f == Family::Lognormal || f == Family::Loglogistic;
  double y = log_time ? Log(t) : t;
  factor = Div(-1, p1);
  D[1] = Div(y - mu, p1);
  return Div(y - mu, p1);
}

// The family's survival function of the standardised value, from the log
// tails (far out it is 0 or 1, not an overflow).
double Bound(Host& host, Family f, double w) {
  static constexpr LifeDist kDist[] = {
      LifeDist::None,        LifeDist::Weibull,    LifeDist::SmallestExtremeValue,
      LifeDist::Exponential, LifeDist::Normal,     LifeDist::Lognormal,
      LifeDist::Logistic,    LifeDist::Loglogistic};
  return StandardSurvival(host, kDist[static_cast<int>(f)], w);
}

}  // namespace

void LdrSurvivalTable(const LdrFitState& s, Host& host, const Array<double>& times,
                      const Array<double>& XAnew, Array<double>& timestable) {
  if (!IsDimmedD(times) || !IsDimmedD(XAnew)) return;
  long nT = times.UBound(1), nX = XAnew.UBound(1);
  timestable = Array<double>(1, LdrTableRows(nX, nT), 1, 5);
  std::vector<double> D(static_cast<size_t>(s.m) + 1, 0.0);
  Family f = FamilyOf(s.Distribution);
  if (f == Family::None) return;  // the rows stay 0
  long k0 = f == Family::Exponential ? 2 : 1;
  const std::shared_ptr<const CentredLocation> centre = LdrCentre(s);
  for (long i = 1; i <= nX; ++i) {
    for (long j = 1; j <= nT; ++j) {
      long r = (i - 1) * nT + j;
      double t = times(j);
      timestable(r, 1) = t;
      timestable(r, 2) = MissingValue;
      double mu = Location(s, centre.get(), XAnew, i);
      double factor = 1;
      double u = Standardised(s, f, t, mu, XAnew, i, D, factor);
      timestable(r, 3) = Bound(host, f, u);
      double se = Mul(std::fabs(factor), Sqrt(LdrVariance(s, D, k0)));
      double half = Mul(s.z, se);
      timestable(r, 4) = Bound(host, f, Add(u, -half));
      timestable(r, 5) = Bound(host, f, Add(u, half));
      if (timestable(r, 4) > timestable(r, 5)) {
        double lower = timestable(r, 5);
        timestable(r, 5) = timestable(r, 4);
        timestable(r, 4) = lower;
      }
    }
  }
}

long LdrTableRows(long a, long b) {
  long rows = Mul32(CheckedInt<int32_t>(a), CheckedInt<int32_t>(b));
  if (rows < 1) Raise(err::kSubscript);
  return rows;
}

}  // namespace kovex
