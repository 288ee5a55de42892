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
double Location(const LdrFitState& s, const Array<double>& XAnew, long i) {
  double mu = s.P(2);
  for (long k = 3; k <= s.m; ++k)
    mu = Add(mu, Mul(s.P(k), XAnew(i, k - 2)));
  return mu;
}

}  // namespace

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
  for (long i = 1; i <= nX; ++i) {
    for (long j = 1; j <= nP; ++j) {
      long r = (i - 1) * nP + j;
      double p = Percent(j) / 100;
      ptiletable(r, 1) = Percent(j);
      double mu = Location(s, XAnew, i);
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

// The gradient D(1..m) of the standardised value u of t with respect to the
// parameters; returns u.
double Standardised(const LdrFitState& s, Family f, double t, double mu, const Array<double>& XAnew,
                    long i, std::vector<double>& D) {
  double p1 = s.P(1);
  switch (f) {
    case Family::Weibull: {
      D[1] = Log(t) - mu;
      D[2] = -p1;
      for (long k = 3; k <= s.m; ++k)
        D[static_cast<size_t>(k)] = Mul(-p1, XAnew(i, k - 2));
      // ln t - mu, not ln t - ln(exp(mu)): a location beyond exp's range
      // still gives its survival.
      return Div(Log(t) - mu, Div(1, p1));
    }
    case Family::Exponential: {
      D[1] = Log(t) - mu;  // formed; the fixed shape takes no part
      D[2] = 1;
      for (long k = 3; k <= s.m; ++k)
        D[static_cast<size_t>(k)] = XAnew(i, k - 2);
      return Log(t) - mu;
    }
    default:
      break;
  }
  bool log_time = f == Family::Lognormal || f == Family::Loglogistic;
  double y = log_time ? Log(t) : t;
  D[1] = Div(-(y - mu), Pow(p1, 2));
  D[2] = Div(-1, p1);
  for (long k = 3; k <= s.m; ++k)
    D[static_cast<size_t>(k)] = Div(-XAnew(i, k - 2), p1);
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
  for (long i = 1; i <= nX; ++i) {
    for (long j = 1; j <= nT; ++j) {
      long r = (i - 1) * nT + j;
      double t = times(j);
      timestable(r, 1) = t;
      timestable(r, 2) = MissingValue;
      double mu = Location(s, XAnew, i);
      double u = Standardised(s, f, t, mu, XAnew, i, D);
      timestable(r, 3) = Bound(host, f, u);
      double se = Sqrt(LdrVariance(s, D, k0));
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
