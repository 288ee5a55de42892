// Life-data regression blocks of the likelihood ("LDR<distribution>"): FA is
// the matrix of rows (weight, covariates 2 to m) and the location of row i is
// P(2) X(i, 2) + ... + P(m) X(i, m); P(1) is the shape ("LDRWeibull") or the
// scale. Each row's log term is multiplied by its weight; the exact terms are
// log densities of the time on the model's scale.
//
// The block writes P: P(1) = |P(1)| on entry, and "LDRExponential" sets P(1) = 1
// (every row uses the scale 1). The censored terms are logarithms of tails and
// interval masses formed in log space (tails.h); a term that cannot be formed
// at the parameters (a location or an exponential that overflows) leaves the
// sum non-finite and fails the evaluation once at the end of the rows. Data
// that cannot be transformed and missing cells fail with their own error.
#include <cmath>
#include <vector>

#include "foundation/arith.h"
#include "foundation/constants.h"
#include "lifedata_engine/ev_rows.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/likelihood_scaled.h"
#include "lifedata_engine/scalar.h"
#include "lifedata_engine/tails.h"

namespace kovex {

namespace {

// The coefficients P(2) to P(m).
std::vector<double> Coefficients(Array<double>& P, long m) {
  std::vector<double> b;
  for (long j = 2; j <= m; ++j)
    b.push_back(P(j));
  return b;
}

// Visits the rows: body(L, row, kind, ys, ye, w, mu) with mu the location
// (overflow gives an infinity, which makes the sum fail). A row of weight 0
// is visited too: it adds 0, or fails where its term cannot be formed.
// `coefficients` reads P(2..m) at the first row, where the location first
// needs them.
template <class Body>
double Rows(const ScaledRows& r, Array<double>& P, Body&& body) {
  double L = 0;
  std::vector<double> b;
  size_t nc = 0;
  for (long i = 1; i <= r.total; ++i) {
    if (r.all_error) Raise(r.all_error);
    if (i > r.valid) Raise(err::kSubscript);
    if (i == 1) {
      b = Coefficients(P, r.m);
      nc = b.size();
    }
    size_t k = static_cast<size_t>(i - 1);
    if (r.error[k]) Raise(r.error[k]);
    if (r.kind[k] == kRowNoTerm) continue;
    const double* xr = r.cov.data() + k * nc;
    double mu = 0;
    for (size_t j = 0; j < nc; ++j)
      mu = mu + b[j] * xr[j];
    if (!std::isfinite(mu)) Raise(err::kOverflow);
    body(L, r.kind[k], r.ys[k], r.ye[k], r.w[k], mu, RowWidth(r, k));
  }
  return FiniteSum(L);
}

// The extreme-value families resolved for one pass over the layout of the
// rows (ev_rows.h), z = (y - mu) s, mu the row's location, and c the
// constant of the exact terms; `rest(L, kind, ys, ye, w, mu, wy)` adds a
// left-censored or interval row (wy its own width). False where there is no layout, a parameter
// is not finite or there are no rows (the rows are then summed one by one,
// which fails where a term cannot be formed).
template <class Rest>
bool OnePassAt(const ScaledRows& r, Array<double>& P, double s, double c, Rest&& rest, EvAt& at) {
  if (!r.ev || r.total < 1 || !std::isfinite(s) || !std::isfinite(c)) return false;
  const EvRows& ev = *r.ev;
  at.b = Coefficients(P, r.m);
  const size_t nc = at.b.size();
  if (nc != ev.nc) return false;
  for (double v : at.b)
    if (!std::isfinite(v)) return false;
  at.pt = {0.0, nullptr, s, c, 0.0};
  double R = 0;
  for (size_t k : ev.rest) {
    const double* xr = r.cov.data() + k * nc;
    double mu = 0;
    for (size_t j = 0; j < nc; ++j)
      mu = mu + at.b[j] * xr[j];
    rest(R, r.kind[k], r.ys[k], r.ye[k], r.w[k], mu, RowWidth(r, k));
  }
  at.rest = R;
  return true;
}

bool WeibullAt(double beta, Array<double>& P, const ScaledRows& r, EvAt& at) {
  if (!(beta > 0)) return false;
  double lninv = std::log(1 / beta);
  return OnePassAt(
      r, P, beta, -lninv,
      [&](double& R, uint8_t kind, double ys, double ye, double w, double mu, double wy) {
        AddExtremeValueRow(
            R, w, kind, ys, ye, wy, [&](double y) { return (y - mu) * beta; },
            [&](double v) { return v * beta; }, lninv);
      },
      at);
}

bool ExtremeValueAt(double sigma, Array<double>& P, const ScaledRows& r, EvAt& at) {
  if (!(sigma > 0)) return false;
  double lns = std::log(sigma);
  return OnePassAt(
      r, P, 1 / sigma, -lns,
      [&](double& R, uint8_t kind, double ys, double ye, double w, double mu, double wy) {
        AddExtremeValueRow(
            R, w, kind, ys, ye, wy, [&](double y) { return Div(y - mu, sigma); },
            [&](double v) { return v / sigma; }, lns);
      },
      at);
}

double Weibull(double beta, Array<double>& P, const ScaledRows& r) {
  int lninv_err = 0;
  double lninv = 0;
  try {
    lninv = Log(Div(1, beta));
  } catch (const Error& e) {
    lninv_err = e.number();
  }
  return Rows(r, P,
              [&](double& L, uint8_t kind, double ys, double ye, double w, double mu, double wy) {
                if (kind == kRowExact && lninv_err) Raise(lninv_err);
                AddExtremeValueRow(
                    L, w, kind, ys, ye, wy, [&](double y) { return (y - mu) * beta; },
                    [&](double v) { return v * beta; }, lninv);
              });
}

// "LDRExponential" (sigma = 1, P(1) set to 1) and "LDRSmallest Extreme Value".
double ExtremeValue(double sigma, bool exponential, Array<double>& P, const ScaledRows& r) {
  double lns = sigma > 0 ? std::log(sigma) : 0;  // reached only after z, which fails for 0
  return Rows(r, P,
              [&](double& L, uint8_t kind, double ys, double ye, double w, double mu, double wy) {
                if (exponential) P(1) = 1;
                AddExtremeValueRow(
                    L, w, kind, ys, ye, wy, [&](double y) { return Div(y - mu, sigma); },
                    [&](double v) { return v / sigma; }, lns);
              });
}

bool NormalAt(double sigma, Array<double>& P, const ScaledRows& r, EvAt& at) {
  if (!(sigma > 0)) return false;
  double c = 0.5 * std::log(2 * PiValue()) + std::log(sigma);
  return OnePassAt(
      r, P, 1 / sigma, -c,
      [&](double& R, uint8_t kind, double ys, double ye, double w, double mu, double wy) {
        R = R + w * NormalCensoredLog(kind, ys, ye, wy, mu, sigma);
      },
      at);
}

double Normal(double sigma, Array<double>& P, const ScaledRows& r) {
  double c = 0.5 * Log(2 * PiValue()) + Log(sigma);
  return Rows(r, P,
              [&](double& L, uint8_t kind, double ys, double ye, double w, double mu, double wy) {
                if (kind == kRowExact)
                  L = L + w * (-c - (ys - mu) * (ys - mu) / 2 / sigma / sigma);
                else
                  L = L + w * NormalCensoredLog(kind, ys, ye, wy, mu, sigma);
              });
}

bool LogisticAt(double sigma, Array<double>& P, const ScaledRows& r, EvAt& at) {
  if (!(sigma > 0)) return false;
  double lns = std::log(sigma);
  return OnePassAt(
      r, P, 1 / sigma, -lns,
      [&](double& R, uint8_t kind, double ys, double ye, double w, double mu, double wy) {
        AddLogisticRow(
            R, w, kind, ys, ye, wy, [&](double y) { return Div(y - mu, sigma); },
            [&](double v) { return v / sigma; }, lns);
      },
      at);
}

double Logistic(double sigma, Array<double>& P, const ScaledRows& r) {
  double lns = sigma > 0 ? std::log(sigma) : 0;
  return Rows(r, P,
              [&](double& L, uint8_t kind, double ys, double ye, double w, double mu, double wy) {
                AddLogisticRow(
                    L, w, kind, ys, ye, wy, [&](double y) { return Div(y - mu, sigma); },
                    [&](double v) { return v / sigma; }, lns);
              });
}

// The block at |P(1)| = p1 resolved for the pass.
bool FamilyAt(LikelihoodModel model, const std::string& dist, double p1, Array<double>& P,
              const ScaledRows& rows, EvAt& at) {
  using M = LikelihoodModel;
  switch (model) {
    case M::LdrWeibull:
      return WeibullAt(p1, P, rows, at);
    case M::LdrExponentialOrSev:
      return ExtremeValueAt(dist == "LDRExponential" ? 1.0 : p1, P, rows, at);
    case M::LdrNormalOrLognormal:
      return NormalAt(p1, P, rows, at);
    case M::LdrLogisticOrLoglogistic:
      return LogisticAt(p1, P, rows, at);
    default:
      return false;
  }
}

}  // namespace

bool RegressionOnePassAt(LikelihoodModel model, const std::string& dist, Array<double>& P,
                         const ScaledRows& rows, EvAt& at) {
  return FamilyAt(model, dist, std::fabs(P(1)), P, rows, at);
}

double RegressionLogLikelihood(LikelihoodModel model, const std::string& dist, Array<double>& P,
                               const ScaledRows& rows, Host& /*host*/) {
  using M = LikelihoodModel;
  P(1) = std::fabs(P(1));
  double p1 = P(1);
  // In one pass where the rows have one; else (and where that gives no
  // finite value) row by row. The exponential writes its scale 1 as the
  // row-by-row sum does once a row adds a term.
  EvAt at;
  if (FamilyAt(model, dist, p1, P, rows, at)) {
    double L = OnePassValue(*rows.ev, at);
    if (!std::isnan(L)) {
      if (dist == "LDRExponential" && rows.ev->Size() + rows.ev->rest.size() > 0) P(1) = 1;
      return L;
    }
  }
  switch (model) {
    case M::LdrWeibull:
      return Weibull(p1, P, rows);
    case M::LdrExponentialOrSev: {
      bool exponential = dist == "LDRExponential";
      return ExtremeValue(exponential ? 1.0 : p1, exponential, P, rows);
    }
    case M::LdrNormalOrLognormal:
      return Normal(p1, P, rows);
    default:
      return Logistic(p1, P, rows);
  }
}

}  // namespace kovex
