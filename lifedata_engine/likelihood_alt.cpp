// Accelerated-life blocks of the likelihood ("<distribution>|<relationship>"):
// the location is b0 + b1 x, x the transformed stress of the row; P = (shape
// or scale, b0, b1). FA is the stress column (every row weighs 1) or the
// matrix of rows (weight, stress), whose log terms are multiplied by their
// weight. The exact terms are log densities of the time on the model's scale
// (ln t for the log-time families).
//
// The Weibull, Normal and Lognormal families evaluate each row's term under
// error-resume: a term that cannot be formed (u = exp(z) and the location
// included) adds nothing. The other families fail with the term's error.
// Data that cannot be transformed fail the evaluation in every family
// (likelihood_scaled.h).
#include <cmath>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/likelihood_scaled.h"
#include "lifedata_engine/scalar.h"

namespace kovex {

namespace {

double InEffect(Array<double>& P, Array<double>& hold, long k) {
  double h = hold(k);
  return h == MissingValue ? P(k) : h;
}

template <class Body>
double Rows(const ScaledRows& r, Body&& body) {
  double L = 0;
  for (long i = 1; i <= r.total; ++i) {
    if (r.all_error) Raise(r.all_error);
    if (i > r.valid) Raise(err::kSubscript);
    size_t k = static_cast<size_t>(i - 1);
    if (r.error[k]) Raise(r.error[k]);
    if (r.kind[k] == kRowNoTerm) continue;
    body(L, r.w.empty() ? 1.0 : r.w[k], r.kind[k], r.ys[k], r.ye[k], r.x[k]);
  }
  return L;
}

// Weibull family: z = (y - b0 - b1 x) * beta.
double Weibull(double beta, double b0, double b1, const ScaledRows& r) {
  // ln(1/beta) of the exact term; beta = 0 makes every exact term fail.
  int lninv_err = 0;
  double lninv = 0;
  try {
    lninv = Log(Div(1, beta));
  } catch (const Error& e) {
    lninv_err = e.number();
  }
  return Rows(r, [&](double& L, double w, uint8_t kind, double ys, double ye, double x) {
    auto z = [&](double y) { return ((y - b0) - b1 * x) * beta; };
    AddRow<true>(L, [&] {
      switch (kind) {
        case kRowExact: {
          double u = Exp(z(ys));
          if (lninv_err) Raise(lninv_err);
          if (w != 1) return L + w * ((Log(u) - u) - lninv);
          return ((L + Log(u)) - u) - lninv;
        }
        case kRowRight:
          return L - w * Exp(z(ys));
        case kRowLeft:
          return L + w * Log(1 - Exp(-Exp(z(ye))));
        default:
          return L + w * Log((1 - Exp(-Exp(z(ye)))) - (1 - Exp(-Exp(z(ys)))));
      }
    });
  });
}

// Exponential and smallest extreme value families: z = (y - b0 - b1 x)/sigma.
double ExtremeValue(double sigma, double b0, double b1, const ScaledRows& r) {
  double lns = sigma > 0 ? std::log(sigma) : 0;  // reached only after z, which fails for 0
  return Rows(r, [&](double& L, double w, uint8_t kind, double ys, double ye, double x) {
    auto z = [&](double y) { return Div((y - b0) - b1 * x, sigma); };
    AddRow<false>(L, [&] {
      switch (kind) {
        case kRowExact: {
          double u = Exp(z(ys));
          if (w != 1) return L + w * ((Log(u) - u) - lns);
          return ((L + Log(u)) - u) - lns;
        }
        case kRowRight:
          return L - w * Exp(z(ys));
        case kRowLeft:
          return L + w * Log(1 - Exp(-Exp(z(ye))));
        default:
          return L + w * Log((1 - Exp(-Exp(z(ye)))) - (1 - Exp(-Exp(z(ys)))));
      }
    });
  });
}

// Logistic and loglogistic families.
double Logistic(double sigma, double b0, double b1, const ScaledRows& r) {
  double lns = sigma > 0 ? std::log(sigma) : 0;
  return Rows(r, [&](double& L, double w, uint8_t kind, double ys, double ye, double x) {
    auto z = [&](double y) { return Div((y - b0) - b1 * x, sigma); };
    AddRow<false>(L, [&] {
      switch (kind) {
        case kRowExact: {
          double zs = z(ys);
          if (w != 1) return L + w * ((-zs - lns) - 2 * Log(1 + Exp(-zs)));
          return ((L - zs) - lns) - 2 * Log(1 + Exp(-zs));
        }
        case kRowRight:
          return L + w * Log(1 - 1 / (1 + Exp(-z(ys))));
        case kRowLeft:
          return L + w * Log(1 / (1 + Exp(-z(ye))));
        default:
          return L + w * Log(1 / (1 + Exp(-z(ye))) - 1 / (1 + Exp(-z(ys))));
      }
    });
  });
}

// Normal and lognormal families.
double Normal(double sigma, double b0, double b1, const ScaledRows& r) {
  double c = 0.5 * Log(2 * PiValue()) + Log(sigma);
  return Rows(r, [&](double& L, double w, uint8_t kind, double ys, double ye, double x) {
    AddRow<true>(L, [&] {
      double mu = Finite(b0 + b1 * x);
      switch (kind) {
        case kRowExact: {
          double d = (ys - b0) - b1 * x;
          if (w != 1) return L + w * (-c - d * d / 2 / sigma / sigma);
          return (L - c) - d * d / 2 / sigma / sigma;
        }
        default:
          return L + w * NormalCensoredLog(kind, ys, ye, mu, sigma);
      }
    });
  });
}

}  // namespace

double AcceleratedLogLikelihood(LikelihoodModel model, Array<double>& P, const ScaledRows& rows,
                                Array<double>& hold, [[maybe_unused]] Host& host) {
  using M = LikelihoodModel;
  double p1 = std::fabs(InEffect(P, hold, 1));
  double b0 = InEffect(P, hold, 2);
  double b1 = InEffect(P, hold, 3);
  switch (model) {
    case M::AltWeibull:
      return Weibull(p1, b0, b1, rows);
    case M::AltExponentialOrSev:
      return ExtremeValue(p1, b0, b1, rows);
    case M::AltLogisticOrLoglogistic:
      return Logistic(p1, b0, b1, rows);
    default:
      return Normal(p1, b0, b1, rows);
  }
}

}  // namespace kovex
