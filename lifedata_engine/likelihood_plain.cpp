// The seven plain distributions: one weighted log term per row. The exact
// terms keep the order of evaluation of their definitions (exp(b*ln(t/eta))
// through the logarithm, u = exp(z) before ln u), which decides both the last
// bits and which inputs fail. The censored terms are the logarithms of tails
// and interval masses formed in log space (tails.h), so that a row far in a
// tail keeps its weight in the sum; a tail that cannot be formed makes the
// sum non-finite, which fails the evaluation once at its end. A row of weight
// 0 adds nothing, but its term is still formed: one that cannot be formed
// (0 times an infinity or a NaN is a NaN) fails the sum as any other.
#include <cmath>
#include <type_traits>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "lifedata_engine/ev_rows.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/scalar.h"
#include "lifedata_engine/tails.h"

namespace kovex {
namespace {

// The value in effect of parameter k: hold(k) unless it is MissingValue.
double InEffect(Array<double>& P, Array<double>& hold, long k) {
  double h = hold(k);
  return h == MissingValue ? P(k) : h;
}

// Rows read straight from the arrays (bounds-checked).
struct ArrayRows {
  Array<double>& SA;
  Array<double>& EA;
  Array<double>& FA;
  long Total() const { return SA.UBound(1); }
  uint8_t Row(long i, double& s, double& e) const {
    s = SA(i);
    e = EA(i);
    if (s == e) return kRowExact;
    if (e == MissingValue) return kRowRight;
    if (s == MissingValue) return kRowLeft;
    return kRowInterval;
  }
  double W(long i) const { return FA(i); }
  double LnT(long, double t) const { return Log(t); }
  double LnRight(long, double t) const { return std::log(t); }
};

// Rows prepared once (PlainRows).
struct PreparedRows {
  const PlainRows& r;
  long Total() const { return r.Total(); }
  uint8_t Row(long i, double& s, double& e) const {
    if (i > r.Valid()) Raise(err::kSubscript);
    s = r.s()[i - 1];
    e = r.e()[i - 1];
    uint8_t k = r.kind()[i - 1];
    return k == kRowExactNoLog ? static_cast<uint8_t>(kRowExact) : k;
  }
  double W(long i) const { return r.w()[i - 1]; }
  double LnT(long i, double t) const {
    if (r.kind()[i - 1] == kRowExactNoLog) return Log(t);  // fails as the logarithm would
    return r.lnt()[i - 1];
  }
  // ln t of a right-censored row at t > 0.
  double LnRight(long i, double) const { return r.lnt()[i - 1]; }
};

// The part of a right-censored term that depends on the time alone, kept
// for the next row at the same time (life tests often stop many units at
// one time): the same function of the same value, so bitwise the same.
class Repeat {
 public:
  template <class F>
  double Get(double s, F&& f) {
    if (!(has_ && s == key_)) {
      val_ = f();
      key_ = s;
      has_ = true;
    }
    return val_;
  }

 private:
  bool has_ = false;
  double key_ = 0, val_ = 0;
};

// The width on the z scale of an interval row (s, e], formed from the
// difference of its ends (exact where they are close) for the mass of a
// narrow interval (tails.h): (e - s)/sigma on the time scale, and
// k ln(e/s) = k ln(1 + (e - s)/s) on ln t, k the factor of ln t in z.
struct Width {
  double s, e, sigma;
  double operator()() const { return (e - s) / sigma; }
};
// ln(1 + x) of a narrow row's x = (e - s)/s below 5E-4 by its series to x^5
// (the next term is below 1E-17 of the sum), a fifth of log1p's cost.
struct LogWidth {
  double s, e, k;
  double operator()() const {
    double x = (e - s) / s;
    if (!(x < 5E-4)) return k * std::log1p(x);
    return k * (x * (1 - x * (0.5 - x * (1.0 / 3 - x * (0.25 - x * 0.2)))));
  }
};

// Sums the weighted log terms: term(i, kind, s, e, w) gives row i's term.
// The sum is tested once: a term that could not be formed (ln 0, the
// logarithm of a negative difference) leaves it -infinity or NaN (5), one
// that overflowed +infinity (6). A weighted term of a row of weight 0 is 0,
// or NaN where the term itself could not be formed.
template <class Rows, class Term>
double SumRows(const Rows& rows, Term&& term) {
  double L = 0;
  long n = rows.Total();
  for (long i = 1; i <= n; ++i) {
    double s, e;
    uint8_t k = rows.Row(i, s, e);
    L += term(i, k, s, e, rows.W(i));
  }
  return FiniteSum(L);
}

// ln(x/eta) of a censored end of the Weibull: an end at 0 is -infinity (its
// cumulative hazard is 0); a negative end fails as the power of a negative
// base would (a whole shape aside, for which the row's mass is not defined).
inline double WeibullLogTime(double x, double eta) {
  if (x < 0) Raise(err::kInvalidArgument);
  return x == 0 ? -INFINITY : std::log(Div(x, eta));
}

// ln(t/eta) of an exact or right-censored row is taken as ln t - ln eta, as
// in the one pass: t/eta of a time near the smallest double underflows to 0,
// whose logarithm does not exist. A time of 0 or below fails as the
// logarithm would.
template <class Rows>
double Weibull(double eta, double beta, const Rows& rows) {
  double lneta = Log(eta);
  double c = Log(beta) - beta * lneta;
  Repeat right;
  return SumRows(rows, [&](long i, uint8_t k, double s, double e, double w) {
    switch (k) {
      case kRowExact: {
        double lt = rows.LnT(i, s);
        return w * ((beta - 1) * lt + c - Exp(beta * (lt - lneta)));
      }
      case kRowRight:
        return -w * right.Get(s, [&] {
          double ls = s > 0 ? rows.LnRight(i, s) : Log(s);
          return Exp(beta * (ls - lneta));
        });
      case kRowLeft:
        return w * LogExtremeLower(beta * WeibullLogTime(e, eta));
      default:
        return w * LogExtremeInterval(beta * WeibullLogTime(s, eta), beta * WeibullLogTime(e, eta),
                                      LogWidth{s, e, beta});
    }
  });
}

template <class Rows>
double SmallestExtremeValue(double mu, double sigma, const Rows& rows) {
  // ln sigma is reached only after z = (x - mu)/sigma has been formed, which
  // fails for sigma = 0; so it is taken once for a positive sigma.
  double lns = sigma > 0 ? std::log(sigma) : 0;
  Repeat right;
  return SumRows(rows, [&](long, uint8_t k, double s, double e, double w) {
    switch (k) {
      case kRowExact: {
        // ln f = z - e^z - ln sigma: a failure thousands of scales below the
        // location (e^z of 0) is formed.
        const double z = Div(s - mu, sigma);
        return w * (z - Exp(z) - lns);
      }
      case kRowRight:
        return -w * right.Get(s, [&] { return Exp(Div(s - mu, sigma)); });
      case kRowLeft:
        return w * LogExtremeLower(Div(e - mu, sigma));
      default:
        return w * LogExtremeInterval(Div(s - mu, sigma), Div(e - mu, sigma), Width{s, e, sigma});
    }
  });
}

// ln(x/theta) of a censored end of the exponential (its cumulative hazard
// x/theta on the extreme-value scale); an end at 0 is -infinity, a negative
// end has no logarithm (NaN, which fails the sum).
inline double ExponentialLogTime(double x, double theta) {
  double u = Div(x, theta);
  return u == 0 ? -INFINITY : std::log(u);
}

template <class Rows>
double Exponential(double theta, const Rows& rows) {
  return SumRows(rows, [&](long, uint8_t k, double s, double e, double w) {
    switch (k) {
      case kRowExact:
        return w * (-Log(theta) - Div(s, theta));
      case kRowRight:
        return Div(-w * s, theta);
      case kRowLeft:
        return w * LogExtremeLower(ExponentialLogTime(e, theta));
      default:
        // From a time below 0 the mass is e^(-s/theta) - e^(-e/theta), still
        // formed (no logarithm of s): a row of weight 0 there adds nothing.
        if (s < 0) return w * (Div(-s, theta) + Log(-std::expm1(-Div(e - s, theta))));
        return w * LogExtremeInterval(ExponentialLogTime(s, theta), ExponentialLogTime(e, theta),
                                      LogWidth{s, e, 1});
    }
  });
}

template <class Rows>
double Normal(double mu, double sigma, const Rows& rows) {
  double c = 0.5 * Log(2 * PiValue()) + Log(sigma);
  Repeat right;
  return SumRows(rows, [&](long, uint8_t k, double s, double e, double w) {
    switch (k) {
      case kRowExact:
        return w * (-c - (s - mu) * (s - mu) / 2 / sigma / sigma);
      case kRowRight:
        return w * right.Get(s, [&] { return LogNormalUpper((s - mu) / sigma); });
      case kRowLeft:
        return w * LogNormalLower((e - mu) / sigma);
      default:
        return w * LogNormalInterval((s - mu) / sigma, (e - mu) / sigma, Width{s, e, sigma});
    }
  });
}

// z = (ln x - mu)/sigma of a censored end of a log-time family: an end at 0
// is -infinity (the distribution function 0 there); a negative time has no
// logarithm and fails with `error` (the lognormal as the host's distribution
// function rejects it, the loglogistic as the logarithm).
inline double LogTimeZ(double x, double mu, double sigma, int error) {
  if (x < 0) Raise(error);
  return x == 0 ? -INFINITY : (std::log(x) - mu) / sigma;
}

// The same for the start of right-censored row i, ln t read from the rows.
template <class Rows>
double RightLogTimeZ(const Rows& rows, long i, double x, double mu, double sigma, int error) {
  if (x > 0) return (rows.LnRight(i, x) - mu) / sigma;
  return LogTimeZ(x, mu, sigma, error);
}

template <class Rows>
double Lognormal(double mu, double sigma, const Rows& rows) {
  double c = 0.5 * Log(2 * PiValue()) + Log(sigma);
  Repeat right;
  return SumRows(rows, [&](long i, uint8_t k, double s, double e, double w) {
    switch (k) {
      case kRowExact:
        if (s == 0) return 0.0;
        {
          double lt = rows.LnT(i, s);
          return w * (-c - lt - (lt - mu) * (lt - mu) / 2 / sigma / sigma);
        }
      case kRowRight:
        if (s == 0) return 0.0;
        return w * right.Get(s, [&] {
          return LogNormalUpper(RightLogTimeZ(rows, i, s, mu, sigma, err::kHostFunction));
        });
      case kRowLeft:
        if (e == 0) return 0.0;
        return w * LogNormalLower(LogTimeZ(e, mu, sigma, err::kHostFunction));
      default:
        return w * LogNormalInterval(LogTimeZ(s, mu, sigma, err::kHostFunction),
                                     LogTimeZ(e, mu, sigma, err::kHostFunction),
                                     LogWidth{s, e, 1 / sigma});
    }
  });
}

template <class Rows>
double Logistic(double mu, double sigma, const Rows& rows) {
  double lns = sigma > 0 ? std::log(sigma) : 0;  // reached only after z, as above
  Repeat right;
  return SumRows(rows, [&](long, uint8_t k, double s, double e, double w) {
    switch (k) {
      case kRowExact: {
        double z = Div(s - mu, sigma);
        return w * (z - lns - 2 * Softplus(z));
      }
      case kRowRight:
        return w * right.Get(s, [&] { return LogLogisticUpper(Div(s - mu, sigma)); });
      case kRowLeft:
        return w * LogLogisticLower(Div(e - mu, sigma));
      default:
        return w * LogLogisticInterval(Div(s - mu, sigma), Div(e - mu, sigma), Width{s, e, sigma});
    }
  });
}

template <class Rows>
double Loglogistic(double mu, double sigma, const Rows& rows) {
  double c = -Log(sigma);
  Repeat right;
  return SumRows(rows, [&](long i, uint8_t k, double s, double e, double w) {
    switch (k) {
      case kRowExact:
        if (s == 0) return 0.0;
        {
          double z = (rows.LnT(i, s) - mu) / sigma;
          return w * (c + z - 2 * Softplus(z));
        }
      case kRowRight:
        if (s == 0) return 0.0;
        return w * right.Get(s, [&] {
          return LogLogisticUpper(RightLogTimeZ(rows, i, s, mu, sigma, err::kInvalidArgument));
        });
      case kRowLeft:
        if (e == 0) return 0.0;
        return w * LogLogisticLower(LogTimeZ(e, mu, sigma, err::kInvalidArgument));
      default:
        return w * LogLogisticInterval(LogTimeZ(s, mu, sigma, err::kInvalidArgument),
                                       LogTimeZ(e, mu, sigma, err::kInvalidArgument),
                                       LogWidth{s, e, 1 / sigma});
    }
  });
}

// The weighted terms of the rows outside the pass (left-censored and
// interval rows): term(left, s, e) of each, a row of weight 0 formed and
// weighted as in the row-by-row sum.
template <class Term>
double RestSum(const PlainRows& rows, Term&& term) {
  double R = 0;
  for (size_t i : rows.Ev()->rest)
    R += rows.w()[i] * term(rows.kind()[i] == kRowLeft, rows.s()[i], rows.e()[i]);
  return R;
}

// The Weibull and smallest extreme value blocks in one pass over the layout
// of the prepared rows (ev_rows.h): the same terms, ln(t/eta) taken as
// ln t - ln eta and ln u of the exact rows as z itself. Where the rows have no
// layout, a parameter is out of range or the sum is not finite, the rows are
// summed one by one instead, which fails where a term cannot be formed.
bool WeibullAt(double eta, double beta, const PlainRows& rows, EvAt& at) {
  if (!rows.Ev() || !(eta > 0 && beta > 0 && std::isfinite(eta) && std::isfinite(beta)))
    return false;
  at.pt = {std::log(eta), nullptr, beta, std::log(beta), 1.0};
  at.rest = RestSum(rows, [&](bool left, double s, double e) {
    return left ? LogExtremeLower(beta * WeibullLogTime(e, eta))
                : LogExtremeInterval(beta * WeibullLogTime(s, eta), beta * WeibullLogTime(e, eta),
                                     LogWidth{s, e, beta});
  });
  return true;
}

bool SmallestExtremeValueAt(double mu, double sigma, const PlainRows& rows, EvAt& at) {
  if (!rows.Ev() || !(sigma > 0 && std::isfinite(sigma) && std::isfinite(mu))) return false;
  at.pt = {mu, nullptr, 1 / sigma, -std::log(sigma), 0.0};
  at.rest = RestSum(rows, [&](bool left, double s, double e) {
    return left ? LogExtremeLower(Div(e - mu, sigma))
                : LogExtremeInterval(Div(s - mu, sigma), Div(e - mu, sigma), Width{s, e, sigma});
  });
  return true;
}

// The normal and lognormal blocks resolved for the pass: exact terms
// -c - j ln t - z^2/2, right-censored ones ln(1 - Phi(z)).
bool NormalFamilyAt(double mu, double sigma, bool log_time, const PlainRows& rows, EvAt& at) {
  if (!rows.Ev() || !(sigma > 0 && std::isfinite(sigma) && std::isfinite(mu))) return false;
  double c = 0.5 * std::log(2 * PiValue()) + std::log(sigma);
  at.pt = {mu, nullptr, 1 / sigma, -c, log_time ? 1.0 : 0.0};
  auto z = [&](double x) {
    return log_time ? LogTimeZ(x, mu, sigma, err::kHostFunction) : (x - mu) / sigma;
  };
  at.rest = RestSum(rows, [&](bool left, double s, double e) {
    if (!left)
      return log_time ? LogNormalInterval(z(s), z(e), LogWidth{s, e, 1 / sigma})
                      : LogNormalInterval(z(s), z(e), Width{s, e, sigma});
    return log_time && e == 0 ? 0.0 : LogNormalLower(z(e));
  });
  return true;
}

// The logistic and loglogistic blocks resolved for the pass: exact terms
// z + c - 2 ln(1 + e^z), right-censored ones -ln(1 + e^z).
bool LogisticFamilyAt(double mu, double sigma, bool log_time, const PlainRows& rows, EvAt& at) {
  if (!rows.Ev() || !(sigma > 0 && std::isfinite(sigma) && std::isfinite(mu))) return false;
  at.pt = {mu, nullptr, 1 / sigma, -std::log(sigma), 0.0};
  auto z = [&](double x) {
    return log_time ? LogTimeZ(x, mu, sigma, err::kInvalidArgument) : Div(x - mu, sigma);
  };
  at.rest = RestSum(rows, [&](bool left, double s, double e) {
    if (!left)
      return log_time ? LogLogisticInterval(z(s), z(e), LogWidth{s, e, 1 / sigma})
                      : LogLogisticInterval(z(s), z(e), Width{s, e, sigma});
    return log_time && e == 0 ? 0.0 : LogLogisticLower(z(e));
  });
  return true;
}

// The block of `model` at the parameters in effect p1, p2 (p2 >= 0) resolved
// for the pass; false where the rows are summed one by one.
bool PassAt(LikelihoodModel model, double p1, double p2, const PlainRows& rows, EvAt& at) {
  using M = LikelihoodModel;
  switch (model) {
    case M::Weibull:
      return WeibullAt(std::fabs(p1), p2, rows, at);
    case M::SmallestExtremeValue:
      return SmallestExtremeValueAt(p1, p2, rows, at);
    case M::Normal:
      return NormalFamilyAt(p1, p2, false, rows, at);
    case M::Lognormal:
      return NormalFamilyAt(p1, p2 == 0 ? 5E-16 : p2, true, rows, at);
    case M::Logistic:
      return LogisticFamilyAt(p1, p2, false, rows, at);
    case M::Loglogistic:
      return LogisticFamilyAt(p1, p2 == 0 ? 5E-16 : p2, true, rows, at);
    default:
      return false;
  }
}

// Resolves the parameters in effect, then runs the block.
template <class Rows>
double Plain(LikelihoodModel model, Array<double>& P, Array<double>& hold, const Rows& rows,
             Host&) {
  using M = LikelihoodModel;
  if (model == M::Exponential) {
    // The mean is read through its absolute value, as the scale parameters
    // of the other families are (a first trial step may cross 0).
    return Exponential(std::fabs(InEffect(P, hold, 1)), rows);
  }
  double p1 = InEffect(P, hold, 1);
  double p2 = std::fabs(InEffect(P, hold, 2));
  // In one pass where the prepared rows have one; else (and where that gives
  // no finite value) row by row.
  if constexpr (std::is_same_v<Rows, PreparedRows>) {
    EvAt at;
    if (PassAt(model, p1, p2, rows.r, at)) {
      double L = OnePassValue(*rows.r.Ev(), at);
      if (!std::isnan(L)) return L;
    }
  }
  switch (model) {
    case M::Weibull:
      return Weibull(std::fabs(p1), p2, rows);
    case M::SmallestExtremeValue:
      return SmallestExtremeValue(p1, p2, rows);
    case M::Normal:
      return Normal(p1, p2, rows);
    case M::Logistic:
      return Logistic(p1, p2, rows);
    case M::Lognormal:
      return Lognormal(p1, p2 == 0 ? 5E-16 : p2, rows);
    default:
      return Loglogistic(p1, p2 == 0 ? 5E-16 : p2, rows);
  }
}

}  // namespace

bool PlainOnePassAt(LikelihoodModel model, Array<double>& P, Array<double>& hold,
                    const PlainRows& rows, EvAt& at) {
  using M = LikelihoodModel;
  if (!IsPlainModel(model) || model == M::Exponential) return false;
  double p1 = InEffect(P, hold, 1);
  double p2 = std::fabs(InEffect(P, hold, 2));
  return PassAt(model, p1, p2, rows, at);
}

double PlainLogLikelihood(LikelihoodModel model, Array<double>& P, Array<double>& SA,
                          Array<double>& EA, Array<double>& FA, Array<double>& hold, Host& host) {
  // A direct call sums the rows one by one, as it reads them: laying out the
  // pass would cost more than the one evaluation it serves.
  return Plain(model, P, hold, ArrayRows{SA, EA, FA}, host);
}

double PlainLogLikelihood(LikelihoodModel model, Array<double>& P, const PlainRows& rows,
                          Array<double>& hold, Host& host) {
  return Plain(model, P, hold, PreparedRows{rows}, host);
}

}  // namespace kovex
