// The internal coordinates of the accelerated-life and regression fits.
#include "lifedata_engine/fit_coordinates.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "lifedata_engine/likelihood_scaled.h"

namespace kovex {

namespace {

// Below this share of its own length, a column's part orthogonal to the
// columns before it counts as none: the design is (nearly) collinear.
constexpr double kCollinear = 1E-7;

// A start's scale within this factor of the rows' spread about its location
// is kept as it is (SpreadStarts).
constexpr double kSpreadFactor = 4;

// A scale (or shape) on the rows within this factor of 1 is a coordinate of
// order 1 as it is.
constexpr double kOwnMagnitude = 1000;

bool Held(const Array<double>& hold, long i) {
  return hold.IsDimmed() && hold.Rank() == 1 && hold.LBound(1) <= i && i <= hold.UBound(1) &&
         hold(i) != MissingValue;
}

// Whether row k adds a term.
bool Adds(const ScaledRows& r, size_t k) {
  return r.kind[k] != kRowNoTerm && (r.w.empty() || r.w[k] != 0);
}

// A censored end farther than this many times the spread of the rows with
// two finite ends from their centre makes them the time scale's origin and
// unit (TimeScale).
constexpr double kFarEnd = 16;

// The origin and unit of the time scale: the mean and standard deviation of
// the ends the rows use (the unit 1 on the log scale or where they do not
// spread). Where a censored end lies far out beside the rows with two finite
// ends (a unit found failed at an inspection long after the others'
// failures), the mean of all ends would sit far from those rows and take
// their scatter off in the rounding of y - y0: the origin and unit are then
// theirs. False where an end is not finite.
bool TimeScale(const ScaledRows& r, bool translate, double& y0, double& u) {
  double sum = 0, count = 0;
  auto visit = [&](auto&& f) {
    for (size_t k = 0; k < r.kind.size(); ++k) {
      if (!Adds(r, k)) continue;
      uint8_t kind = r.kind[k];
      if (kind != kRowLeft) f(r.ys[k]);
      if (kind == kRowLeft || kind == kRowInterval) f(r.ye[k]);
    }
  };
  bool finite = true;
  visit([&](double y) {
    finite = finite && std::isfinite(y);
    sum += y;
    count += 1;
  });
  if (!finite || count == 0) return false;
  double mean = sum / count;
  y0 = translate ? mean : 0;
  double ss = 0;
  visit([&](double y) { ss += (y - y0) * (y - y0); });
  if (translate) {
    // The rows with two finite ends: their centre and spread.
    double csum = 0, ccount = 0;
    auto core = [&](auto&& f) {
      for (size_t k = 0; k < r.kind.size(); ++k) {
        if (!Adds(r, k)) continue;
        uint8_t kind = r.kind[k];
        if (kind == kRowRight || kind == kRowLeft) continue;
        f(r.ys[k]);
        if (kind == kRowInterval) f(r.ye[k]);
      }
    };
    core([&](double y) {
      csum += y;
      ccount += 1;
    });
    if (ccount > 0) {
      const double c0 = csum / ccount;
      double css = 0;
      core([&](double y) { css += (y - c0) * (y - c0); });
      const double spread = std::sqrt(css / ccount);
      double far = 0;
      visit([&](double y) { far = std::max(far, std::fabs(y - c0)); });
      if (spread > 0 && std::isfinite(spread) && far > kFarEnd * spread) {
        y0 = c0;
        ss = css;
        count = ccount;
      }
    }
  }
  u = 1;
  if (!r.log_time) {
    double sd = std::sqrt(ss / count);
    if (sd > 0 && std::isfinite(sd) && std::isfinite(1 / sd)) u = sd;
  }
  return true;
}

// R (p x p upper triangular, row-major) with R'R the mean square matrix of
// the centred columns x(i, q) - mean(q) over the rows that add a term, so
// that Z = X_c R^-1 has orthogonal columns of unit mean square. False where a
// column is (nearly) dependent on those before it. Accumulated in one pass
// over the rows; the design's condition is well inside what the squares
// keep (a column beyond kCollinear counts as dependent).
template <class X>
bool Triangle(size_t p, const std::vector<size_t>& rows, const std::vector<double>& mean, X&& x,
              std::vector<double>& R) {
  std::vector<double> G(p * p, 0.0), d(p);
  for (size_t i : rows) {
    for (size_t q = 0; q < p; ++q)
      d[q] = x(i, q) - mean[q];
    for (size_t q = 0; q < p; ++q)
      for (size_t c = q; c < p; ++c)
        G[q * p + c] += d[q] * d[c];
  }
  const double N = static_cast<double>(rows.size());
  R.assign(p * p, 0.0);
  for (size_t q = 0; q < p; ++q) {
    for (size_t c = q; c < p; ++c) {
      double t = G[q * p + c] / N;
      for (size_t e = 0; e < q; ++e)
        t -= R[e * p + q] * R[e * p + c];
      if (c == q) {
        double len = std::sqrt(G[q * p + q] / N);
        if (!(len > 0) || !std::isfinite(len) || !(t > 0)) return false;
        double rest = std::sqrt(t);
        if (!(rest > kCollinear * len)) return false;
        R[q * p + q] = rest;
      } else {
        R[q * p + c] = t / R[q * p + q];
      }
    }
  }
  return true;
}

}  // namespace

void FitCoordinates::ToInternal(Array<double>& P) const {
  if (!Active()) return;
  std::vector<double> x(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i)
    x[static_cast<size_t>(i)] = P(i + 1);
  for (long i = 0; i < n; ++i) {
    double v = a[static_cast<size_t>(i)];
    for (long j = 0; j < n; ++j)
      v += J[static_cast<size_t>(i * n + j)] * x[static_cast<size_t>(j)];
    P(i + 1) = v;
  }
}

Array<double> FitCoordinates::RowParameters(const Array<double>& phi) const {
  Array<double> theta = phi;
  for (long i = 1; i <= n; ++i) {
    size_t q = static_cast<size_t>(i - 1);
    if (off[q] != 0 || s[q] != 1) theta(i) = s[q] * (phi(i) - off[q]);
  }
  return theta;
}

void FitCoordinates::FromInternal(Array<double>& P, const Array<double>& caller) const {
  if (!Active()) return;
  Array<double> theta = RowParameters(P);
  // P(1) = u theta(1); the coefficients of the orthogonalised columns by
  // back substitution in R b = theta / u; the intercept last.
  P(1) = uscale * theta(1);
  const size_t p = free.size();
  std::vector<double> b(p);
  for (size_t a2 = p; a2-- > 0;) {
    double t = theta(free[a2]) * u;
    for (size_t c = a2 + 1; c < p; ++c)
      t -= R[a2 * p + c] * b[c];
    b[a2] = t / R[a2 * p + a2];
  }
  for (size_t q = 0; q < p; ++q)
    P(free[q]) = b[q];
  if (k > 0) {
    double t = theta(k) * u + y0;
    for (size_t q = 0; q < p; ++q)
      t -= mean[q] * b[q];
    P(k) = t / v;
  }
  for (long i : held)
    P(i) = caller(i);
}

void FitCoordinates::InformationFromInternal(Array<double>& FM) const {
  if (!Active()) return;
  const size_t m = static_cast<size_t>(n);
  std::vector<double> F(m * m), T(m * m, 0.0);
  for (size_t i = 0; i < m; ++i)
    for (size_t j = 0; j < m; ++j)
      F[i * m + j] = FM(static_cast<long>(i) + 1, static_cast<long>(j) + 1);
  // T = FM_phi J, then J' T.
  for (size_t i = 0; i < m; ++i)
    for (size_t q = 0; q < m; ++q) {
      double f = F[i * m + q];
      if (f == 0) continue;
      for (size_t j = 0; j < m; ++j)
        T[i * m + j] += f * J[q * m + j];
    }
  for (size_t i = 0; i < m; ++i)
    for (size_t j = 0; j < m; ++j) {
      double v2 = 0;
      for (size_t q = 0; q < m; ++q)
        v2 += J[q * m + i] * T[q * m + j];
      FM(static_cast<long>(i) + 1, static_cast<long>(j) + 1) = v2;
    }
}

std::vector<double> FitCoordinates::GradientToInternal(const std::vector<double>& g) const {
  // theta = A P + b: the gradient in theta solves A' t = g. A's row 1 is
  // P(1) / uscale, the intercept's row (v P(k) + mean' P_free) / u and the
  // coefficients' rows R P_free / u: t(k) = u g(k) / v, and R' t_free =
  // u (g_free - mean g(k) / v) by forward substitution. Then phi:
  // theta = s (phi - off).
  std::vector<double> t = g;
  if (!Active()) return t;
  t[1] = uscale * g[1];
  double gk = 0;
  if (k > 0) {
    gk = g[static_cast<size_t>(k)] / v;
    t[static_cast<size_t>(k)] = u * gk;
  }
  const size_t p = free.size();
  std::vector<double> w(p);
  for (size_t c = 0; c < p; ++c) {
    double r = u * (g[static_cast<size_t>(free[c])] - mean[c] * gk);
    for (size_t q = 0; q < c; ++q)
      r -= R[q * p + c] * w[q];
    w[c] = r / R[c * p + c];
  }
  for (size_t c = 0; c < p; ++c)
    t[static_cast<size_t>(free[c])] = w[c];
  for (long i = 1; i <= n; ++i)
    t[static_cast<size_t>(i)] *= s[static_cast<size_t>(i - 1)];
  return t;
}

std::shared_ptr<const InternalCovariance> InternalCovariance::Factor(
    const InternalInformation& info, const std::vector<char>& take) {
  const FitCoordinates& fc = info.coords;
  if (!fc.Active() || !info.FM.IsDimmed() || info.FM.Rank() != 2 || info.FM.UBound(1) != fc.n)
    return nullptr;
  auto out = std::make_shared<InternalCovariance>();
  out->coords_ = fc;
  out->sign_ = info.sign;
  out->sign_.resize(static_cast<size_t>(fc.n) + 1, 1.0);
  for (long k = 1; k <= fc.n; ++k)
    if (take[static_cast<size_t>(k)]) out->idx_.push_back(k);
  const size_t m = out->idx_.size();
  std::vector<double>& L = out->L_;
  L.assign(m * m, 0.0);
  for (size_t j = 0; j < m; ++j) {
    double d = info.FM(out->idx_[j], out->idx_[j]);
    for (size_t q = 0; q < j; ++q)
      d -= L[j * m + q] * L[j * m + q];
    if (!(d > 0) || !std::isfinite(d)) return nullptr;
    L[j * m + j] = std::sqrt(d);
    for (size_t i = j + 1; i < m; ++i) {
      double v = info.FM(out->idx_[i], out->idx_[j]);
      for (size_t q = 0; q < j; ++q)
        v -= L[i * m + q] * L[j * m + q];
      L[i * m + j] = v / L[j * m + j];
    }
  }
  return out;
}

double InternalCovariance::Variance(const std::vector<double>& g) const {
  // The gradient at the signed point the fit reached, carried to phi; the
  // variance g' FM^-1 g = |L^-1 g|^2, a sum of squares.
  std::vector<double> signed_g(static_cast<size_t>(coords_.n) + 1, 0.0);
  for (long k : idx_)
    signed_g[static_cast<size_t>(k)] = g[static_cast<size_t>(k)] * sign_[static_cast<size_t>(k)];
  const std::vector<double> h = coords_.GradientToInternal(signed_g);
  const size_t m = idx_.size();
  std::vector<double> y(m);
  double var = 0;
  for (size_t i = 0; i < m; ++i) {
    double r = h[static_cast<size_t>(idx_[i])];
    for (size_t q = 0; q < i; ++q)
      r -= L_[i * m + q] * y[q];
    y[i] = r / L_[i * m + i];
    var += y[i] * y[i];
  }
  return var;
}

bool FitCoordinates::DataStart(Array<double>& theta) const {
  if (!Active() || k == 0) return false;
  bool differs = false;
  for (long j : location) {
    bool is_held = false;
    for (long h : held)
      is_held = is_held || h == j;
    if (is_held || theta(j) == 0) continue;
    theta(j) = 0;
    differs = true;
  }
  return differs;
}

std::vector<char> FitCoordinates::SpreadStarts(const ScaledRows& r,
                                               const std::vector<Array<double>*>& thetas) const {
  const size_t k = thetas.size();
  std::vector<char> changed(k, 0);
  if (!Active() || scale_kind == 2) return changed;
  for (long h : held)
    if (h == 1) return changed;
  const bool regression = r.m > 0;
  const size_t nc = regression ? static_cast<size_t>(r.m - 1) : 2;
  // The location's coefficients of each start (an accelerated-life row: 1
  // and x), one pass over the rows for all of them.
  std::vector<double> b(k * nc), ss(k, 0.0);
  for (size_t t = 0; t < k; ++t)
    for (size_t c = 0; c < nc; ++c)
      b[t * nc + c] = (*thetas[t])(static_cast<long>(c) + 2);
  // A start whose location is 0 on every row (the data's own) needs no sum.
  std::vector<char> zero(k, 1);
  for (size_t t = 0; t < k; ++t)
    for (size_t c = 0; c < nc; ++c)
      zero[t] = zero[t] && b[t * nc + c] == 0;
  const double* cov = regression ? r.cov.data() : nullptr;
  double count = 0;
  for (size_t i = 0; i < r.kind.size(); ++i) {
    if (!Adds(r, i)) continue;
    const uint8_t kind = r.kind[i];
    double y = kind == kRowLeft       ? r.ye[i]
               : kind == kRowInterval ? 0.5 * (r.ys[i] + r.ye[i])
                                      : r.ys[i];
    for (size_t t = 0; t < k; ++t) {
      const double* bt = b.data() + t * nc;
      double mu = 0;
      if (zero[t]) {
      } else if (regression) {
        const double* row = cov + i * nc;
        for (size_t c = 0; c < nc; ++c)
          mu += bt[c] * row[c];
      } else {
        mu = bt[0] + bt[1] * r.x[i];
      }
      ss[t] += (y - mu) * (y - mu);
    }
    count += 1;
  }
  if (count == 0) return changed;
  for (size_t t = 0; t < k; ++t) {
    Array<double>& theta = *thetas[t];
    const double spread = std::sqrt(ss[t] / count);
    if (!(spread > 0) || !std::isfinite(spread) || !std::isfinite(1 / spread)) continue;
    // A start whose scale is already of the spread's size gains nothing.
    const double at = scale_kind == 1 ? 1 / std::fabs(theta(1)) : std::fabs(theta(1));
    if (at >= spread / kSpreadFactor && at <= spread * kSpreadFactor) continue;
    theta(1) = scale_kind == 1 ? 1 / spread : spread;
    changed[t] = 1;
  }
  return changed;
}

std::vector<double> FitCoordinates::StepMagnitudes(const Array<double>& phi) const {
  std::vector<double> m(static_cast<size_t>(n) + 1, 1.0);
  for (long i = 1; i <= n; ++i) {
    double v = std::fabs(phi(i));
    m[static_cast<size_t>(i)] = v > 0 && std::isfinite(v) ? v : 1.0;
  }
  double scale = scale_kind == 2 ? sigma : RowScale(phi);
  double natural = scale / sigma;
  if (!(natural > 0) || !std::isfinite(natural)) natural = 1;
  for (long j : location)
    m[static_cast<size_t>(j)] = natural;
  return m;
}

double FitCoordinates::CallerShare(const Array<double>& phi, const std::vector<double>& d) const {
  if (!Active()) return 0;
  Array<double> from = phi, to = phi;
  for (long i = 1; i <= n; ++i)
    to(i) = phi(i) + d[static_cast<size_t>(i)];
  FromInternal(from, from);
  FromInternal(to, to);
  double p1 = std::fabs(from(1));
  double scale = scale_kind == 2 ? 1 : scale_kind == 1 ? 1 / p1 : p1;
  double share = 0;
  for (long i = 1; i <= n; ++i) {
    double natural = i == 1 ? p1 : scale;
    if (!(natural > 0) || !std::isfinite(natural)) natural = 1;
    share = std::max(share, std::fabs(to(i) - from(i)) / natural);
  }
  return share;
}

void FitCoordinates::SetOrigin(const Array<double>* theta) {
  const size_t m = static_cast<size_t>(n);
  s.assign(m, 1.0);
  off.assign(m, 0.0);
  if (theta) {
    // The scale (or shape) in units of the start's where it is far from 1
    // on the rows (a scale of a millionth of the times' spread, a shape of a
    // million), so that every coordinate is of order 1 whatever the unit of
    // time; a scale of the order of the spread keeps its own magnitude.
    if (scale_kind != 2) {
      const double start = scale_kind == 1 ? 1 / sigma : sigma;
      if (start < 1 / kOwnMagnitude || start > kOwnMagnitude) s[0] = start;
    }
    for (long j : location) {
      size_t q = static_cast<size_t>(j - 1);
      s[q] = sigma;
      off[q] = kFitOffset - (*theta)(j) / sigma;
    }
  }
  J.assign(m * m, 0.0);
  a.assign(m, 0.0);
  for (size_t i = 0; i < m; ++i) {
    for (size_t j = 0; j < m; ++j)
      J[i * m + j] = A[i * m + j] / s[i];
    a[i] = b[i] / s[i] + off[i];
  }
}

double FitCoordinates::RowScale(const Array<double>& phi) const {
  if (!Active() || scale_kind == 2) return 0;
  double p1 = std::fabs(s[0] * (phi(1) - off[0]));
  double scale = scale_kind == 1 ? 1 / p1 : p1;
  return scale > 0 && std::isfinite(scale) && std::isfinite(1 / scale) ? scale : 0;
}

bool FitCoordinates::Remeasure(Array<double>& phi, double factor) {
  // A held scale stays where the coordinates were measured from.
  for (long h : held)
    if (h == 1) return false;
  const double scale = RowScale(phi);
  if (!(scale > 0) || (scale <= factor * sigma && sigma <= factor * scale)) return false;
  for (long i = 1; i <= n; ++i)
    if (!std::isfinite(phi(i))) return false;
  Array<double> theta = RowParameters(phi);
  sigma = scale;
  SetOrigin(&theta);
  for (long i = 1; i <= n; ++i) {
    size_t q = static_cast<size_t>(i - 1);
    phi(i) = theta(i) / s[q] + off[q];
  }
  return true;
}

std::shared_ptr<const ScaledRows> InternalRows(std::shared_ptr<const ScaledRows>& rows_in,
                                               LikelihoodModel model, const std::string& dist,
                                               const Array<double>& P, const Array<double>& hold,
                                               FitCoordinates& fc, Array<double>& hold_rows) {
  fc = FitCoordinates{};
  if (!rows_in) return nullptr;
  const ScaledRows& r = *rows_in;
  const bool regression = IsRegressionModel(model);
  if (!regression && !IsAcceleratedModel(model)) return nullptr;
  if (r.all_error || r.valid < 1 || r.valid != r.total || !P.IsDimmed() || P.Rank() != 1 ||
      P.LBound(1) != 1)
    return nullptr;
  for (int e : r.error)
    if (e) return nullptr;
  const long n = P.UBound(1);
  const size_t N = static_cast<size_t>(r.valid);
  std::vector<size_t> rows;
  for (size_t i = 0; i < N; ++i)
    if (Adds(r, i)) rows.push_back(i);
  if (rows.empty()) return nullptr;
  for (long i = 1; i <= n; ++i)
    if (!std::isfinite(P(i))) return nullptr;

  // The columns of the location: (intercept index k, value v) and the others.
  long k = 0;
  double v = 1;
  std::vector<long> free;
  const size_t nc = regression ? static_cast<size_t>(r.m - 1) : 1;
  if (regression) {
    const long m = r.m;
    if (m < 2 || n < m) return nullptr;
    for (long j = 2; j <= m; ++j) {
      const size_t col = static_cast<size_t>(j - 2);
      const double c0 = r.cov[col];
      bool constant = k == 0 && c0 != 0 && std::isfinite(c0);
      for (size_t i = 1; i < N && constant; ++i)
        constant = r.cov[i * nc + col] == c0;
      if (constant) {
        k = j;
        v = c0;
      } else {
        free.push_back(j);
      }
    }
  } else {
    if (n < 3) return nullptr;
    k = 2;
    free.push_back(3);
  }
  const size_t p = free.size();
  // x(i, q): the predictor of free[q] on row i.
  auto x = [&](size_t i, size_t q) {
    return regression ? r.cov[i * nc + static_cast<size_t>(free[q] - 2)] : r.x[i];
  };
  const bool apart = !regression && (Held(hold, 2) || Held(hold, 3));
  // Centre (where there is an intercept to take the means), orthogonalise.
  std::vector<double> mean(p, 0.0);
  for (size_t i : rows)
    for (size_t q = 0; q < p; ++q)
      mean[q] += x(i, q);
  for (size_t q = 0; q < p; ++q) {
    mean[q] /= static_cast<double>(rows.size());
    if (!std::isfinite(mean[q])) return nullptr;
    if (k == 0 || apart) mean[q] = 0;
  }
  std::vector<double> R;
  if (!Triangle(p, rows, mean, x, R)) return nullptr;

  double y0 = 0, u = 1;
  if (!TimeScale(r, k > 0, y0, u)) return nullptr;

  // The rows: ends (y - y0) / u, the predictors Z = X_c R^-1 (from each
  // row's own values, so that the layout of the pass, transformed alike,
  // holds bitwise the same).
  std::vector<double> zbuf(p);
  auto to_z = [&](auto&& get, auto&& set) {
    for (size_t q = 0; q < p; ++q) {
      double t = get(free[q]) - mean[q];
      for (size_t c = 0; c < q; ++c)
        t -= R[c * p + q] * zbuf[c];
      zbuf[q] = t / R[q * p + q];
    }
    for (size_t q = 0; q < p; ++q)
      set(free[q], zbuf[q]);
    if (k > 0) set(k, 1.0);
  };
  // The rows are rewritten in place where the caller holds the only
  // reference (a fit's own rows), else on a copy.
  std::shared_ptr<ScaledRows> out = rows_in.use_count() == 1
                                        ? std::const_pointer_cast<ScaledRows>(rows_in)
                                        : std::make_shared<ScaledRows>(r);
  ScaledRows& w = *out;
  for (size_t i = 0; i < N; ++i) {
    uint8_t kind = w.kind[i];
    if (kind == kRowNoTerm) continue;
    if (kind != kRowLeft) w.ys[i] = (w.ys[i] - y0) / u;
    if (kind == kRowLeft || kind == kRowInterval || kind == kRowExact) w.ye[i] = (w.ye[i] - y0) / u;
    if (kind == kRowInterval) w.width[i] /= u;
  }
  for (size_t i = 0; i < N; ++i) {
    if (regression) {
      double* row = w.cov.data() + i * nc;
      to_z([&](long j) { return row[j - 2]; }, [&](long j, double z) { row[j - 2] = z; });
    } else {
      double& xi = w.x[i];
      to_z([&](long) { return xi; },
           [&](long j, double z) {
             if (j == 3) xi = z;
           });
    }
  }
  if (w.ev) {
    std::shared_ptr<EvRows> ev = w.ev.use_count() == 1 ? std::const_pointer_cast<EvRows>(w.ev)
                                                       : std::make_shared<EvRows>(*w.ev);
    const size_t E = ev->Size();
    for (double& y : ev->y)
      y = (y - y0) / u;
    double* xs = ev->x.data();
    for (size_t e = 0; e < E; ++e) {
      if (regression) {
        to_z([&](long j) { return xs[static_cast<size_t>(j - 2) * E + e]; },
             [&](long j, double z) { xs[static_cast<size_t>(j - 2) * E + e] = z; });
      } else {
        to_z([&](long) { return xs[e]; },
             [&](long j, double z) {
               if (j == 3) xs[e] = z;
             });
      }
    }
    w.ev = std::move(ev);
  }
  rows_in = nullptr;

  // The row-level map theta = A P + b.
  const size_t m = static_cast<size_t>(n);
  std::vector<double> A(m * m, 0.0), b(m, 0.0);
  for (size_t i = 0; i < m; ++i)
    A[i * m + i] = 1;
  const double uscale = r.log_time ? 1 : u;
  A[0] = 1 / uscale;
  if (k > 0) {
    size_t kk = static_cast<size_t>(k - 1);
    A[kk * m + kk] = v / u;
    for (size_t q = 0; q < p; ++q)
      A[kk * m + static_cast<size_t>(free[q] - 1)] = mean[q] / u;
    b[kk] = -y0 / u;
  }
  for (size_t q = 0; q < p; ++q) {
    size_t row = static_cast<size_t>(free[q] - 1);
    for (size_t c = 0; c < p; ++c)
      A[row * m + static_cast<size_t>(free[c] - 1)] = c >= q ? R[q * p + c] / u : 0;
  }
  // The natural scale of the location coefficients: the start's scale.
  const double p1 = Held(hold, 1) && !regression ? hold(1) : P(1);
  double sigma = std::fabs(p1) / uscale;
  if (model == LikelihoodModel::LdrWeibull || model == LikelihoodModel::AltWeibull)
    sigma = 1 / std::fabs(p1);
  if (dist == "LDRExponential" || dist.rfind("Exponential|", 0) == 0) sigma = 1;
  fc.scale_kind = dist == "LDRExponential" || dist.rfind("Exponential|", 0) == 0 ? 2
                  : model == LikelihoodModel::LdrWeibull || model == LikelihoodModel::AltWeibull
                      ? 1
                      : 0;
  if (!(sigma > 0) || !std::isfinite(sigma) || !std::isfinite(1 / sigma)) sigma = 1;
  std::vector<long> location = free;
  if (k > 0) location.push_back(k);

  fc.n = n;
  fc.k = k;
  fc.v = v;
  fc.y0 = y0;
  fc.u = u;
  fc.uscale = uscale;
  if (uscale != 1) {
    double exact = 0;
    for (size_t i : rows)
      if (r.kind[i] == kRowExact) exact += r.w.empty() ? 1.0 : r.w[i];
    fc.loglik_shift = exact * std::log(uscale);
  }
  fc.free = free;
  fc.mean = mean;
  fc.R = R;
  fc.A = A;
  fc.b = b;
  fc.sigma = sigma;
  fc.location = location;
  fc.SetOrigin(nullptr);  // until the start is chosen: phi = theta
  // Held values on the row level (the map keeps each held parameter apart).
  if (!regression && hold.IsDimmed()) {
    for (long i = 1; i <= 3; ++i) {
      if (!Held(hold, i)) continue;
      size_t q = static_cast<size_t>(i - 1);
      hold_rows(i) = A[q * m + q] * hold(i) + b[q];
      fc.held.push_back(i);
    }
  }
  return out;
}

bool InternalInformation::At(const Array<double>& Q) const {
  if (!P.IsDimmed() || !Q.IsDimmed() || P.Rank() != 1 || Q.Rank() != 1 ||
      P.LBound(1) != Q.LBound(1) || P.UBound(1) != Q.UBound(1))
    return false;
  for (long k = P.LBound(1); k <= P.UBound(1); ++k)
    if (!(P(k) == Q(k))) return false;
  return true;
}

}  // namespace kovex
