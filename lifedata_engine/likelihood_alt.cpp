// Accelerated-life blocks of the likelihood ("<distribution>|<relationship>"):
// the location is b0 + b1 x, x the transformed stress of the row; P = (shape
// or scale, b0, b1). FA is the stress column (every row weighs 1) or the
// matrix of rows (weight, stress), whose log terms are multiplied by their
// weight. The exact terms are log densities of the time on the model's scale
// (ln t for the log-time families).
//
// The censored terms are logarithms of tails and interval masses formed in log
// space (tails.h). A term that cannot be formed at the parameters (an
// exponential that overflows, a location that is not finite) leaves the sum
// non-finite, and the evaluation fails once at the end of the rows; no term
// is left out. Data that cannot be transformed fail the evaluation with their
// own error (likelihood_scaled.h).
#include <cmath>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "lifedata_engine/ev_rows.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/likelihood_scaled.h"
#include "lifedata_engine/scalar.h"
#include "lifedata_engine/tails.h"

namespace kovex {

namespace {

double InEffect(Array<double>& P, Array<double>& hold, long k) {
  double h = hold(k);
  return h == MissingValue ? P(k) : h;
}

// Visits the rows with a term; a location b0 + b1 x that overflows fails the
// evaluation (every term of its row would be meaningless).
template <class Body>
double Rows(const ScaledRows& r, double b0, double b1, Body&& body) {
  double L = 0;
  for (long i = 1; i <= r.total; ++i) {
    if (r.all_error) Raise(r.all_error);
    if (i > r.valid) Raise(err::kSubscript);
    size_t k = static_cast<size_t>(i - 1);
    if (r.error[k]) Raise(r.error[k]);
    if (r.kind[k] == kRowNoTerm) continue;
    if (!std::isfinite(b0 + b1 * r.x[k])) Raise(err::kOverflow);
    body(L, r.w.empty() ? 1.0 : r.w[k], r.kind[k], r.ys[k], r.ye[k], r.x[k], RowWidth(r, k));
  }
  return FiniteSum(L);
}

// The extreme-value families resolved for one pass over the layout of the
// rows (ev_rows.h), z = (y - (b0 + b1 x)) s and c the constant of the exact
// terms; `rest(L, w, kind, ys, ye, x, wy)` adds a left-censored or interval
// row (wy its own width).
// False where there is no layout or a parameter is not finite (the rows are
// then summed one by one, which fails where a term cannot be formed).
template <class Rest>
bool OnePassAt(const ScaledRows& r, double b0, double b1, double s, double c, Rest&& rest,
               EvAt& at) {
  if (!r.ev || !std::isfinite(b0) || !std::isfinite(b1) || !std::isfinite(s) || !std::isfinite(c))
    return false;
  at.b.assign(1, b1);
  at.pt = {b0, nullptr, s, c, 0.0};
  double R = 0;
  for (size_t k : r.ev->rest)
    rest(R, r.w.empty() ? 1.0 : r.w[k], r.kind[k], r.ys[k], r.ye[k], r.x[k], RowWidth(r, k));
  at.rest = R;
  return true;
}

bool WeibullAt(double beta, double b0, double b1, const ScaledRows& r, EvAt& at) {
  if (!(beta > 0)) return false;
  double lninv = std::log(1 / beta);
  return OnePassAt(
      r, b0, b1, beta, -lninv,
      [&](double& R, double w, uint8_t kind, double ys, double ye, double x, double wy) {
        AddExtremeValueRow(
            R, w, kind, ys, ye, wy, [&](double y) { return ((y - b0) - b1 * x) * beta; },
            [&](double v) { return v * beta; }, lninv);
      },
      at);
}

bool ExtremeValueAt(double sigma, double b0, double b1, const ScaledRows& r, EvAt& at) {
  if (!(sigma > 0)) return false;
  double lns = std::log(sigma);
  return OnePassAt(
      r, b0, b1, 1 / sigma, -lns,
      [&](double& R, double w, uint8_t kind, double ys, double ye, double x, double wy) {
        AddExtremeValueRow(
            R, w, kind, ys, ye, wy, [&](double y) { return Div((y - b0) - b1 * x, sigma); },
            [&](double v) { return v / sigma; }, lns);
      },
      at);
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
  return Rows(r, b0, b1,
              [&](double& L, double w, uint8_t kind, double ys, double ye, double x, double wy) {
                if (kind == kRowExact && lninv_err) Raise(lninv_err);
                AddExtremeValueRow(
                    L, w, kind, ys, ye, wy, [&](double y) { return ((y - b0) - b1 * x) * beta; },
                    [&](double v) { return v * beta; }, lninv);
              });
}

// Exponential and smallest extreme value families: z = (y - b0 - b1 x)/sigma.
double ExtremeValue(double sigma, double b0, double b1, const ScaledRows& r) {
  double lns = sigma > 0 ? std::log(sigma) : 0;  // reached only after z, which fails for 0
  return Rows(r, b0, b1,
              [&](double& L, double w, uint8_t kind, double ys, double ye, double x, double wy) {
                AddExtremeValueRow(
                    L, w, kind, ys, ye, wy, [&](double y) { return Div((y - b0) - b1 * x, sigma); },
                    [&](double v) { return v / sigma; }, lns);
              });
}

// Logistic and loglogistic families.
bool LogisticAt(double sigma, double b0, double b1, const ScaledRows& r, EvAt& at) {
  if (!(sigma > 0)) return false;
  double lns = std::log(sigma);
  return OnePassAt(
      r, b0, b1, 1 / sigma, -lns,
      [&](double& R, double w, uint8_t kind, double ys, double ye, double x, double wy) {
        AddLogisticRow(
            R, w, kind, ys, ye, wy, [&](double y) { return Div((y - b0) - b1 * x, sigma); },
            [&](double v) { return v / sigma; }, lns);
      },
      at);
}

double Logistic(double sigma, double b0, double b1, const ScaledRows& r) {
  double lns = sigma > 0 ? std::log(sigma) : 0;
  return Rows(r, b0, b1,
              [&](double& L, double w, uint8_t kind, double ys, double ye, double x, double wy) {
                AddLogisticRow(
                    L, w, kind, ys, ye, wy, [&](double y) { return Div((y - b0) - b1 * x, sigma); },
                    [&](double v) { return v / sigma; }, lns);
              });
}

// Normal and lognormal families.
bool NormalAt(double sigma, double b0, double b1, const ScaledRows& r, EvAt& at) {
  if (!(sigma > 0)) return false;
  double c = 0.5 * std::log(2 * PiValue()) + std::log(sigma);
  return OnePassAt(
      r, b0, b1, 1 / sigma, -c,
      [&](double& R, double w, uint8_t kind, double ys, double ye, double x, double wy) {
        R = R + w * NormalCensoredLog(kind, ys, ye, wy, b0 + b1 * x, sigma);
      },
      at);
}

double Normal(double sigma, double b0, double b1, const ScaledRows& r) {
  double c = 0.5 * Log(2 * PiValue()) + Log(sigma);
  return Rows(r, b0, b1,
              [&](double& L, double w, uint8_t kind, double ys, double ye, double x, double wy) {
                if (kind == kRowExact) {
                  double d = (ys - b0) - b1 * x;
                  if (w != 1) {
                    L = L + w * (-c - d * d / 2 / sigma / sigma);
                  } else {
                    L = (L - c) - d * d / 2 / sigma / sigma;
                  }
                  return;
                }
                double mu = b0 + b1 * x;
                L = L + w * NormalCensoredLog(kind, ys, ye, wy, mu, sigma);
              });
}

// The block at the parameters in effect resolved for the pass.
bool FamilyAt(LikelihoodModel model, double p1, double b0, double b1, const ScaledRows& rows,
              EvAt& at) {
  using M = LikelihoodModel;
  switch (model) {
    case M::AltWeibull:
      return WeibullAt(p1, b0, b1, rows, at);
    case M::AltExponentialOrSev:
      return ExtremeValueAt(p1, b0, b1, rows, at);
    case M::AltLogisticOrLoglogistic:
      return LogisticAt(p1, b0, b1, rows, at);
    default:
      return NormalAt(p1, b0, b1, rows, at);
  }
}

}  // namespace

bool AcceleratedOnePassAt(LikelihoodModel model, Array<double>& P, Array<double>& hold,
                          const ScaledRows& rows, EvAt& at) {
  if (!IsAcceleratedModel(model)) return false;
  double p1 = std::fabs(InEffect(P, hold, 1));
  double b0 = InEffect(P, hold, 2);
  double b1 = InEffect(P, hold, 3);
  return FamilyAt(model, p1, b0, b1, rows, at);
}

double AcceleratedLogLikelihood(LikelihoodModel model, Array<double>& P, const ScaledRows& rows,
                                Array<double>& hold, [[maybe_unused]] Host& host) {
  using M = LikelihoodModel;
  double p1 = std::fabs(InEffect(P, hold, 1));
  double b0 = InEffect(P, hold, 2);
  double b1 = InEffect(P, hold, 3);
  // In one pass where the rows have one; else (and where that gives no
  // finite value) row by row.
  EvAt at;
  if (FamilyAt(model, p1, b0, b1, rows, at)) {
    double L = OnePassValue(*rows.ev, at);
    if (!std::isnan(L)) return L;
  }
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
