// The seven plain distributions: one weighted log term per row. The formulas
// keep the order of evaluation of their definitions (exp(b*ln(t/eta)) through
// the logarithm, (e/eta)^b as a power, u = exp(z) before ln u), which decides
// both the last bits and which inputs fail.
#include <cmath>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/scalar.h"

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

// Sums the weighted log terms: term(i, kind, s, e, w) gives row i's term.
template <class Rows, class Term>
double SumRows(const Rows& rows, Term&& term) {
  double L = 0;
  long n = rows.Total();
  for (long i = 1; i <= n; ++i) {
    double s, e;
    uint8_t k = rows.Row(i, s, e);
    double w = rows.W(i);
    L = Finite(L + term(i, k, s, e, w));
  }
  return L;
}

template <class Rows>
double Weibull(double eta, double beta, const Rows& rows) {
  double c = Log(beta) - beta * Log(eta);
  Repeat right;
  return SumRows(rows, [&](long i, uint8_t k, double s, double e, double w) {
    switch (k) {
      case kRowExact:
        return w * ((beta - 1) * rows.LnT(i, s) + c - Exp(beta * Log(Div(s, eta))));
      case kRowRight:
        return -w * right.Get(s, [&] { return Exp(beta * Log(Div(s, eta))); });
      case kRowLeft:
        return w * Log(1 - Exp(-Pow(Div(e, eta), beta)));
      default:
        return w * Log((1 - Exp(-Pow(Div(e, eta), beta))) - (1 - Exp(-Pow(Div(s, eta), beta))));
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
        double u = Exp(Div(s - mu, sigma));
        return w * (Log(u) - u - lns);
      }
      case kRowRight:
        return -w * right.Get(s, [&] { return Exp(Div(s - mu, sigma)); });
      case kRowLeft:
        return w * Log(1 - Exp(-Exp(Div(e - mu, sigma))));
      default:
        return w * Log((1 - Exp(-Exp(Div(e - mu, sigma)))) - (1 - Exp(-Exp(Div(s - mu, sigma)))));
    }
  });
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
        return w * Log(1 - Exp(Div(-e, theta)));
      default:
        return w * Log((1 - Exp(Div(-e, theta))) - (1 - Exp(Div(-s, theta))));
    }
  });
}

template <class Rows>
double Normal(double mu, double sigma, const Rows& rows, Host& host) {
  double c = 0.5 * Log(2 * PiValue()) + Log(sigma);
  Repeat right;
  return SumRows(rows, [&](long, uint8_t k, double s, double e, double w) {
    switch (k) {
      case kRowExact:
        return w * (-c - (s - mu) * (s - mu) / 2 / sigma / sigma);
      case kRowRight:
        return w * right.Get(s, [&] { return Log(1 - host.NormDist(s, mu, sigma, true)); });
      case kRowLeft:
        return w * Log(host.NormDist(e, mu, sigma, true));
      default: {
        double ne = host.NormDist(e, mu, sigma, true);
        return w * Log(ne - host.NormDist(s, mu, sigma, true));
      }
    }
  });
}

template <class Rows>
double Lognormal(double mu, double sigma, const Rows& rows, Host& host) {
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
        return w * right.Get(s, [&] { return Log(1 - host.LogNormDist(s, mu, sigma)); });
      case kRowLeft:
        if (e == 0) return 0.0;
        return w * Log(host.LogNormDist(e, mu, sigma));
      default: {
        double ge = e == 0 ? 0 : host.LogNormDist(e, mu, sigma);
        double gs = s == 0 ? 0 : host.LogNormDist(s, mu, sigma);
        return w * Log(ge - gs);
      }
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
        return w * (z - lns - 2 * Log(1 + Exp(z)));
      }
      case kRowRight:
        return w * right.Get(s, [&] { return Log(1 - 1 / (1 + Exp(-Div(s - mu, sigma)))); });
      case kRowLeft:
        return w * Log(1 / (1 + Exp(-Div(e - mu, sigma))));
      default:
        return w * Log(1 / (1 + Exp(-Div(e - mu, sigma))) - 1 / (1 + Exp(-Div(s - mu, sigma))));
    }
  });
}

template <class Rows>
double Loglogistic(double mu, double sigma, const Rows& rows) {
  double c = -Log(sigma);
  Repeat right;
  // H(x) = 1/(1 + exp(-z(x))), z(x) = (ln x - mu)/sigma; H(0) = 0.
  auto H = [&](double x) { return 1 / (1 + Exp(-((Log(x) - mu) / sigma))); };
  return SumRows(rows, [&](long i, uint8_t k, double s, double e, double w) {
    switch (k) {
      case kRowExact:
        if (s == 0) return 0.0;
        {
          double z = (rows.LnT(i, s) - mu) / sigma;
          return w * (c + z - 2 * Log(1 + Exp(z)));
        }
      case kRowRight:
        if (s == 0) return 0.0;
        return w * right.Get(s, [&] { return Log(1 - H(s)); });
      case kRowLeft:
        if (e == 0) return 0.0;
        return w * Log(H(e));
      default: {
        double he = e == 0 ? 0 : H(e);
        double hs = s == 0 ? 0 : H(s);
        return w * Log(he - hs);
      }
    }
  });
}

// Resolves the parameters in effect, then runs the block.
template <class Rows>
double Plain(LikelihoodModel model, Array<double>& P, Array<double>& hold, const Rows& rows,
             Host& host) {
  using M = LikelihoodModel;
  if (model == M::Exponential) {
    // The mean is read through its absolute value, as the scale parameters
    // of the other families are (a first trial step may cross 0).
    return Exponential(std::fabs(InEffect(P, hold, 1)), rows);
  }
  double p1 = InEffect(P, hold, 1);
  double p2 = std::fabs(InEffect(P, hold, 2));
  switch (model) {
    case M::Weibull:
      return Weibull(std::fabs(p1), p2, rows);
    case M::SmallestExtremeValue:
      return SmallestExtremeValue(p1, p2, rows);
    case M::Normal:
      return Normal(p1, p2, rows, host);
    case M::Logistic:
      return Logistic(p1, p2, rows);
    case M::Lognormal:
      return Lognormal(p1, p2 == 0 ? 5E-16 : p2, rows, host);
    default:
      return Loglogistic(p1, p2 == 0 ? 5E-16 : p2, rows);
  }
}

}  // namespace

double PlainLogLikelihood(LikelihoodModel model, Array<double>& P, Array<double>& SA,
                          Array<double>& EA, Array<double>& FA, Array<double>& hold, Host& host) {
  return Plain(model, P, hold, ArrayRows{SA, EA, FA}, host);
}

double PlainLogLikelihood(LikelihoodModel model, Array<double>& P, const PlainRows& rows,
                          Array<double>& hold, Host& host) {
  return Plain(model, P, hold, PreparedRows{rows}, host);
}

}  // namespace kovex
