// The end point of a regression fit, judged by derivatives in closed form.
#include "lifedata_engine/regression_end.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/cholesky.h"
#include "foundation/constants.h"
#include "foundation/error.h"
#include "foundation/exact_sum.h"
#include "foundation/memory_scratch.h"
#include "lifedata_engine/likelihood.h"
#include "lifedata_engine/likelihood_scaled.h"
#include "lifedata_engine/tails.h"

namespace kovex {

namespace {

// A step, in standard errors, that the fit need not take.
constexpr double kNegligibleStepInSE = 1E-3;
// The share of that step the gradient's rounding may reach.
constexpr double kRoundingShare = 1E-2;
// Newton steps from the end point, and the halvings of each.
constexpr int kNewtonSteps = 16;
constexpr int kHalvings = 20;

// The log-likelihood, its gradient and the information (minus the matrix of
// second derivatives, lower triangle, row-major n x n) by the inverse scale
// a (index 0) and the coefficients b (1 .. nc).
// `rounding` bounds the rounding of each gradient entry (that of the
// residuals, whose location is a sum of terms far larger than itself where a
// predictor lies far from 0, carried by the terms' slopes).
struct Derivatives {
  long double L = 0;
  std::vector<long double> g, I, rounding;
};

// The families judged, each a location-scale family in y (t, or ln t for
// "LDRWeibull", "LDRLognormal" and "LDRLoglogistic", whose exact rows' term
// -ln t does not depend on the parameters).
enum class EndFamily : uint8_t { ExtremeValue, Normal, Logistic };

// The terms of a row in z: the log term l and its first two derivatives.
// Exact rows add ln a (the density of y) and the constant scale terms
// beside them. Without `kValue` l is left as it is where it costs more than
// its derivatives (the information needs only those); the row is refused
// where its term could not be formed all the same.
template <bool kValue>
bool ExtremeValueTerms(uint8_t kind, double z, double& l, double& l1, double& l2) {
  const double u = std::exp(z);
  switch (kind) {
    case kRowExact:
      if (!std::isfinite(u)) return false;
      l = z - u;
      l1 = 1 - u;
      l2 = -u;
      return true;
    case kRowRight:
      if (!std::isfinite(u)) return false;
      l = l1 = l2 = -u;
      return true;
    case kRowLeft: {
      // ln(1 - e^-u); h = u / (e^u - 1) its derivative, h (1 - u - h) the
      // second.
      if (!(u > 0)) return false;  // a unit found failed where F is 0
      if (!std::isfinite(u)) {
        l = l1 = l2 = 0;
        return true;
      }
      if (kValue) l = std::log(-std::expm1(-u));  // finite for every u > 0
      double one_less_h;                          // 1 - h = (e^u - 1 - u) / (e^u - 1)
      if (u < kExtremeSeriesBelow) {
        const double em = std::expm1(u);
        one_less_h = ExtremeOneLessScore(u, em);
        l1 = u / em;
      } else {
        l1 = u * std::exp(-u) / -std::expm1(-u);
        one_less_h = 1 - l1;
      }
      l2 = l1 * (one_less_h - u);
      return true;
    }
    default:
      return false;
  }
}

// The normal hazard f(v) / S(v) and its slope h (h - v), from the tail
// itself (never 1 - F): beyond v = 37, where the tail underflows, from the
// asymptotic series of the Mills ratio, S = f / v (1 - r + 3r^2 - 15r^3 +
// 105r^4), r = 1 / v^2, which also gives h - v without cancelling.
void NormalHazard(double v, double& h, double& slope) {
  if (v < 37) {
    const double S = NormalUpper(v);
    h = S > 0 ? std::exp(NormalLogDensity(v)) / S : 0;
    slope = h * (h - v);
    return;
  }
  const double r = 1 / (v * v);
  const double series = 1 - r * (1 - 3 * r * (1 - 5 * r * (1 - 7 * r)));
  h = v / series;
  slope = h * ((1 - 3 * r * (1 - 5 * r * (1 - 7 * r))) / (v * series));
}

// Whether ln S(v) of the normal is finite: below 37 from the tail itself,
// beyond from the series, whose -v^2 / 2 leaves the double range.
bool NormalUpperFormed(double v) {
  return v < 37 || std::isfinite(v * v);
}

// The normal terms: exact ln f(z), right-censored ln S(z) (derivatives -h(z)
// and -h(z) (h(z) - z)), left-censored ln F(z) = ln S(-z) (h(-z) and
// -h(-z) (h(-z) + z)).
template <bool kValue>
bool NormalTerms(uint8_t kind, double z, double& l, double& l1, double& l2) {
  double h = 0, slope = 0;
  switch (kind) {
    case kRowExact:
      l = NormalLogDensity(z);
      l1 = -z;
      l2 = -1;
      return std::isfinite(l);
    case kRowRight:
      if (kValue) l = LogNormalUpper(z);
      NormalHazard(z, h, slope);
      l1 = -h;
      l2 = -slope;
      return kValue ? std::isfinite(l) : NormalUpperFormed(z);
    case kRowLeft:
      if (kValue) l = LogNormalLower(z);
      NormalHazard(-z, h, slope);
      l1 = h;
      l2 = -slope;
      return kValue ? std::isfinite(l) : NormalUpperFormed(-z);
    default:
      return false;
  }
}

// The logistic terms, F = 1 / (1 + e^-z) and S = 1 / (1 + e^z) each from its
// own side: exact ln f(z) (derivatives 1 - 2F and -2FS), right-censored
// ln S(z) (-F and -FS), left-censored ln F(z) (S and -FS). Each log term is
// finite for every finite z.
template <bool kValue>
bool LogisticTerms(uint8_t kind, double z, double& l, double& l1, double& l2) {
  const double F = 1 / (1 + std::exp(-z)), S = 1 / (1 + std::exp(z)), f = F * S;
  switch (kind) {
    case kRowExact:
      if (kValue) l = -std::fabs(z) - 2 * std::log1p(std::exp(-std::fabs(z)));
      l1 = S - F;
      l2 = -2 * f;
      return !kValue || std::isfinite(l);
    case kRowRight:
      if (kValue) l = LogLogisticUpper(z);
      l1 = -F;
      l2 = -f;
      return !kValue || std::isfinite(l);
    case kRowLeft:
      if (kValue) l = LogLogisticLower(z);
      l1 = S;
      l2 = -f;
      return !kValue || std::isfinite(l);
    default:
      return false;
  }
}

template <bool kValue = true>
bool RowTerms(EndFamily family, uint8_t kind, double z, double& l, double& l1, double& l2) {
  switch (family) {
    case EndFamily::Normal:
      return NormalTerms<kValue>(kind, z, l, l1, l2);
    case EndFamily::Logistic:
      return LogisticTerms<kValue>(kind, z, l, l1, l2);
    default:
      return ExtremeValueTerms<kValue>(kind, z, l, l1, l2);
  }
}

// The rows judged: each row's kind and the end its term is taken at (on the
// time scale: ln t for the log-time families), the weights (FA column 1)
// and covariates (FA columns 2 to m) read where the caller keeps them, a
// column at a time. A copy of them would double the rows a regression holds
// while its objective keeps its own.
struct EndRows {
  size_t total = 0, nc = 0;
  std::vector<uint8_t> kind;
  std::vector<double> y;
  const double* w = nullptr;
  std::vector<const double*> cov;
};

// Each row's kind and the end its term is taken at, rows 1 to `total`:
// false where a row is an interval or has an end its scale cannot take (a
// time of 0 or below on ln t).
bool ReadRowEnds(const Array<double>& SA, const Array<double>& EA, bool log_time, long total,
                 EndRows& r) {
  const size_t rows = static_cast<size_t>(total);
  GuardScratch(rows, sizeof(double) + 1);
  r.total = rows;
  r.kind.resize(rows);
  r.y.resize(rows);
  for (long i = 1; i <= total; ++i) {
    const double s = SA(i), e = EA(i);
    const uint8_t k = RowKindOf(s, e, log_time);
    if (k == kRowInterval) return false;
    double y = k == kRowLeft ? e : s;
    if (log_time && k != kRowNoTerm) {
      if (!(y > 0) || !std::isfinite(std::log(y))) return false;
      y = std::log(y);
    }
    r.kind[static_cast<size_t>(i - 1)] = k;
    r.y[static_cast<size_t>(i - 1)] = y;
  }
  return true;
}

// The rows 1 to UBound(SA) of a regression with n parameters (FA columns 1
// to n), classified as the likelihood classifies them: false where a row
// lies outside one of the arrays, is an interval, or has an end its scale
// cannot take (a time of 0 or below on ln t).
bool ReadEndRows(const Array<double>& SA, const Array<double>& EA, const Array<double>& FA,
                 bool log_time, long n, EndRows& r) {
  if (!SA.IsDimmed() || SA.Rank() != 1 || !EA.IsDimmed() || EA.Rank() != 1 || !FA.IsDimmed() ||
      FA.Rank() != 2 || FA.LBound(2) > 1 || FA.UBound(2) != n)
    return false;
  const long total = SA.UBound(1);
  if (total < 1 || SA.LBound(1) > 1 || EA.LBound(1) > 1 || EA.UBound(1) < total ||
      FA.LBound(1) > 1 || FA.UBound(1) < total)
    return false;
  r.nc = static_cast<size_t>(n - 1);
  r.w = &FA(1, 1);
  r.cov.resize(r.nc);
  for (size_t j = 0; j < r.nc; ++j)
    r.cov[j] = &FA(1, static_cast<long>(j) + 2);
  return ReadRowEnds(SA, EA, log_time, total, r);
}

// The residual rounding's share of the larger of y and the location's
// terms: the residual is formed exactly to twice the precision of a double
// (error-free products and sums) and rounded once, far within this bound of
// a sum carried in a 64-bit significand.
constexpr double kResidualRounding = LDBL_EPSILON;

// The log-likelihood at a and b, with its derivatives where asked; false
// where a term cannot be formed. Every sum over the rows is carried in
// double with its rounding beside it (CompensatedSum): at the maximum the
// gradient is a sum that cancels to far below its terms, and the
// log-likelihood's rise from one Newton step to the next is far below the
// sum itself, so neither may carry the rounding of a running total over
// 10^6 rows.
bool Evaluate(const EndRows& r, EndFamily family, double a, const std::vector<double>& b,
              bool with_derivatives, Derivatives& out) {
  const size_t nc = b.size(), n = nc + 1;
  CompensatedSum L, exact_weight;
  std::vector<CompensatedSum> g, I;
  std::vector<double> rounding;
  if (with_derivatives) {
    g.resize(n);
    I.resize(n * n);
    rounding.assign(n, 0.0);
  }
  std::vector<double> dz(n), b_high(nc), b_low(nc), xr(nc);
  for (size_t j = 0; j < nc; ++j)
    SplitHalves(b[j], b_high[j], b_low[j]);
  for (size_t k = 0; k < r.total; ++k) {
    if (r.kind[k] == kRowNoTerm) continue;
    const double w = r.w[k];
    for (size_t j = 0; j < nc; ++j)
      xr[j] = r.cov[j][k];
    // res = y - sum b_j x_j, its products and sums error-free.
    const double y = r.y[k];
    double head = y, tail = 0, size = 0;
    for (size_t j = 0; j < nc; ++j) {
      double p, p_err, s_err;
      TwoProduct(b_high[j], b_low[j], xr[j], p, p_err);
      TwoSum(head, -p, head, s_err);
      tail += s_err - p_err;
      size += std::fabs(p);
    }
    const double res = head + tail, z = res * a;
    double l = 0, l1 = 0, l2 = 0;
    if (!std::isfinite(z) || !RowTerms(family, r.kind[k], z, l, l1, l2)) return false;
    const bool exact = r.kind[k] == kRowExact;
    L.Add(w * l);
    if (exact) exact_weight.Add(w);
    if (!with_derivatives || w == 0) continue;
    // z by a and by each coefficient; z by a and b_j: -x_j.
    dz[0] = res;
    for (size_t j = 0; j < nc; ++j)
      dz[j + 1] = -a * xr[j];
    const double wl1 = w * l1, wl2 = w * l2;
    for (size_t j = 0; j < n; ++j)
      g[j].Add(wl1 * dz[j]);
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j <= i; ++j)
        I[i * n + j].Add(-wl2 * dz[i] * dz[j]);
    for (size_t j = 1; j < n; ++j)
      I[j * n].Add(wl1 * xr[j - 1]);
    // The residual's rounding, and z's by it.
    const double res_rounding =
        kResidualRounding * (std::fabs(y) + size) + DBL_EPSILON * std::fabs(res);
    rounding[0] += std::fabs(wl1) * res_rounding;
    for (size_t j = 0; j < n; ++j)
      rounding[j] +=
          std::fabs(wl2 * dz[j]) * res_rounding * a + DBL_EPSILON * std::fabs(wl1 * dz[j]);
  }
  // The exact rows' ln a (the density of y) and its derivatives.
  const long double w_exact = exact_weight.Value();
  out.L = L.Value() + w_exact * std::log(static_cast<long double>(a));
  if (with_derivatives) {
    out.g.resize(n);
    out.I.assign(n * n, 0.0L);
    out.rounding.resize(n);
    for (size_t j = 0; j < n; ++j) {
      out.g[j] = g[j].Value();
      out.rounding[j] = rounding[j];
      for (size_t i = j; i < n; ++i)
        out.I[i * n + j] = I[i * n + j].Value();
    }
    out.g[0] += w_exact / a;
    out.I[0] += w_exact / (static_cast<long double>(a) * a);
  }
  return std::isfinite(static_cast<double>(out.L));
}

// The Newton step s = I^-1 g and its length in standard errors,
// sqrt(g' I^-1 g), with the length of the gradient's rounding so measured;
// false where I is not positive definite.
bool NewtonStep(const Derivatives& d, std::vector<long double>& s, double& in_se,
                double& rounding_in_se) {
  const size_t n = d.g.size();
  std::vector<long double> factor = d.I;
  if (!CholeskyFactor(factor, n)) return false;
  s = d.g;
  in_se = std::sqrt(static_cast<double>(CholeskySubstitute(factor, s, n)));
  std::vector<long double> rounding = d.rounding;
  rounding_in_se = std::sqrt(static_cast<double>(CholeskySubstitute(factor, rounding, n)));
  for (long double v : s)
    if (!std::isfinite(static_cast<double>(v))) return false;
  return std::isfinite(in_se) && std::isfinite(rounding_in_se);
}

// Certified Newton steps from a failed fit: their limit, the floor (in
// multiples of the rounding) a step falls to where it is rounding only, and
// the quadratic falls in a row that certify.
constexpr int kCertifySteps = 8;
constexpr double kRoundingFloors = 4;
constexpr int kQuadraticFalls = 2;
// How far above the floor a quadratic fall must begin to tell it from a
// geometric one.
constexpr double kShownAboveFloor = 100;
// The distance, in standard errors, a point within reach of the floor is
// moved off to show its fall, and the inverse iterations that find the
// least curved direction.
constexpr double kProbeInSE = 1E-2;
constexpr int kInverseIterations = 30;

// The information in the caller's parameters: the scale parameter is a
// itself (Weibull) or sigma = 1 / a (da/dsigma = -a^2; the point is the
// maximum to within 1E-3 of a standard error, so the gradient's share is
// left out, as a kept one-sided end leaves out the score's).
Array<double> CallerInformation(const Derivatives& d, bool weibull, double a, long n) {
  const size_t un = static_cast<size_t>(n);
  Array<double> information(1, n, 1, n);
  for (size_t i = 0; i < un; ++i)
    for (size_t j = 0; j <= i; ++j) {
      double v = static_cast<double>(d.I[i * un + j]);
      if (!weibull) v *= (i == 0 ? -a * a : 1.0) * (j == 0 ? -a * a : 1.0);
      information(static_cast<long>(i) + 1, static_cast<long>(j) + 1) = v;
      information(static_cast<long>(j) + 1, static_cast<long>(i) + 1) = v;
    }
  return information;
}

// The information in closed form is checked against the gradient in closed
// form differenced along the inverse scale a, over this share of its
// standard error (every row's z moves with a, so a row whose second
// derivative is wrong shows in that column), and holds where they agree
// within kInformationCheck (in the metric of the information: a share of
// the column's own length). Over a tenth of a standard error the
// log-likelihood is a quadratic to far below that, and the gradient's
// rounding, at most 1E-5 of a standard error, is 1E-4 of it.
constexpr double kCheckStepInSE = 0.1;
constexpr double kInformationCheck = 1E-2;

bool InformationHolds(const EndRows& r, EndFamily family, double a, const std::vector<double>& b,
                      const Derivatives& d) {
  const size_t n = d.g.size();
  std::vector<long double> factor = d.I, unit(n, 0.0L);
  if (!CholeskyFactor(factor, n)) return false;
  unit[0] = 1;
  const double variance = static_cast<double>(CholeskySubstitute(factor, unit, n));
  double h = kCheckStepInSE * std::sqrt(variance);
  if (!(h > 0) || !std::isfinite(h)) return false;
  h = std::min(h, a / 4);
  Derivatives plus, minus;
  if (!Evaluate(r, family, a + h, b, true, plus) || !Evaluate(r, family, a - h, b, true, minus))
    return false;
  std::vector<long double> off(n);
  for (size_t i = 0; i < n; ++i)
    off[i] = d.I[i * n] + (plus.g[i] - minus.g[i]) / (2 * h);
  const long double share = CholeskySubstitute(factor, off, n) / d.I[0];
  return share <= kInformationCheck * kInformationCheck;
}

// What a judgement starts from: the family, the rows and the point (a, b).
struct EndStart {
  EndFamily family = EndFamily::ExtremeValue;
  bool weibull = false;  // the scale parameter is a itself, not 1 / a
  EndRows rows;
  double a = 0;
  std::vector<double> b;
  // The derivatives at (a, b), the Newton step and its length in standard
  // errors, and the gradient's rounding so measured.
  Derivatives d;
  std::vector<long double> s;
  double in_se = 0, rounding_in_se = 0;
};

// The start of a judgement of P (the caller's parameters of dist) on the
// rows, with the derivatives and the Newton step there; false where the
// model or the rows are not covered (another model, interval rows, rows that
// cannot be formed, a point not finite, a matrix not negative definite, a
// gradient whose rounding swamps the steps judged).
bool StartAt(const std::string& dist, const Array<double>& SA, const Array<double>& EA,
             const Array<double>& FA, const Array<double>& P, EndStart& st) {
  st.weibull = dist == "LDRWeibull";
  if (st.weibull || dist == "LDRSmallest Extreme Value")
    st.family = EndFamily::ExtremeValue;
  else if (dist == "LDRNormal" || dist == "LDRLognormal")
    st.family = EndFamily::Normal;
  else if (dist == "LDRLogistic" || dist == "LDRLoglogistic")
    st.family = EndFamily::Logistic;
  else
    return false;
  if (!P.IsDimmed() || P.Rank() != 1 || P.LBound(1) != 1) return false;
  const long n = P.UBound(1);
  if (!ReadEndRows(SA, EA, FA, LogTimeModel(dist), n, st.rows)) return false;
  const EndRows& r = st.rows;
  // On the inverse scale a: the Weibull shape, or 1 / sigma.
  const size_t nc = static_cast<size_t>(n - 1);
  GuardScratch(static_cast<size_t>(n) * static_cast<size_t>(n), 4 * sizeof(long double));
  st.a = st.weibull ? std::fabs(P(1)) : 1 / std::fabs(P(1));
  st.b.resize(nc);
  for (size_t j = 0; j < nc; ++j)
    st.b[j] = P(static_cast<long>(j) + 2);
  if (!(st.a > 0) || !std::isfinite(st.a)) return false;
  for (double v : st.b)
    if (!std::isfinite(v)) return false;
  if (!Evaluate(r, st.family, st.a, st.b, true, st.d) ||
      !NewtonStep(st.d, st.s, st.in_se, st.rounding_in_se))
    return false;
  // A judgement holds only where the gradient's rounding is far below the
  // step it judges.
  return st.rounding_in_se <= kRoundingShare * kNegligibleStepInSE;
}

// P from a and b.
void WriteBack(const EndStart& st, Array<double>& P) {
  P(1) = st.weibull ? st.a : 1 / st.a;
  for (size_t j = 0; j < st.b.size(); ++j)
    P(static_cast<long>(j) + 2) = st.b[j];
}

// The plain model's sums over the rows, each summed in double over a block
// of kPlainBlock rows and the blocks' sums added with their rounding carried
// (CompensatedSum): w l1 res, w l1, -w l2 res^2, -w l2 res, -w l2 (res =
// y - b) and the exact rows' weight. The normal family's exact rows (l1 =
// -z, l2 = -1) are summed as their moments w, w res and w res^2 instead.
constexpr size_t kPlainBlock = 64;
enum PlainSum : size_t { kGRes, kGOne, kIRes2, kIRes, kIOne, kExactWeight, kPlainSums };

template <EndFamily kFamily, bool kLogTime>
bool PlainSumsOf(const double* sa, const double* ea, const double* fa, const double* lnt,
                 size_t total, double a, double b, CompensatedSum* sums) {
  for (size_t first = 0; first < total; first += kPlainBlock) {
    const size_t last = std::min(total, first + kPlainBlock);
    double block[kPlainSums] = {};
    double m0 = 0, m1 = 0, m2 = 0;  // the normal exact rows' moments
    for (size_t k = first; k < last; ++k) {
      const double s = sa[k], e = ea[k];
      if (kFamily == EndFamily::Normal && s == e) {
        double y = s;
        if (kLogTime) {
          if (!(y > 0)) return false;
          y = lnt ? lnt[k] : std::log(y);
        }
        const double res = y - b, z = res * a;
        if (!std::isfinite(z * z)) return false;  // ln f(z) as NormalLogDensity forms it
        const double w = fa[k], wr = w * res;
        m0 += w;
        m1 += wr;
        m2 += wr * res;
        continue;
      }
      const uint8_t kind = RowKindOf(s, e, kLogTime);
      if (kind == kRowInterval) return false;
      if (kind == kRowNoTerm) continue;
      double y = kind == kRowLeft ? e : s;
      if (kLogTime) {
        if (!(y > 0)) return false;
        y = lnt && kind != kRowLeft ? lnt[k] : std::log(y);
        if (!std::isfinite(y)) return false;
      }
      const double res = y - b, z = res * a;
      double l = 0, l1 = 0, l2 = 0;
      if (!std::isfinite(z) || !RowTerms<false>(kFamily, kind, z, l, l1, l2)) return false;
      const double w = fa[k];
      if (kind == kRowExact) block[kExactWeight] += w;
      const double wl1 = w * l1, wl2 = -w * l2;
      block[kGRes] += wl1 * res;
      block[kGOne] += wl1;
      block[kIRes2] += wl2 * res * res;
      block[kIRes] += wl2 * res;
      block[kIOne] += wl2;
    }
    if (kFamily == EndFamily::Normal) {
      block[kGRes] -= a * m2;
      block[kGOne] -= a * m1;
      block[kIRes2] += m2;
      block[kIRes] += m1;
      block[kIOne] += m0;
      block[kExactWeight] += m0;
    }
    for (size_t j = 0; j < kPlainSums; ++j)
      sums[j].Add(block[j]);
  }
  return true;
}

// The derivatives of a plain model (the regression on a column of ones) at
// the inverse scale a and location b, as Evaluate forms them, in one pass
// over the caller's rows 1 to `total` (their bounds checked by the caller;
// ln t of the exact and running rows from `prepared` where it holds them):
// only the terms' slopes in z are formed, and the sums by b carry the common
// factors a and a^2 outside (d.L and d.rounding are not formed). False where
// a row is an interval, has an end its scale cannot take, or has a term that
// cannot be formed.
bool PlainDerivatives(const Array<double>& SA, const Array<double>& EA, const Array<double>& FA,
                      long total, bool log_time, const PlainRows* prepared, EndFamily family,
                      double a, double b, Derivatives& d) {
  const double *sa = &SA(1), *ea = &EA(1), *fa = &FA(1);
  const size_t rows = static_cast<size_t>(total);
  const double* lnt =
      prepared && prepared->Valid() == total && prepared->s() == sa && prepared->e() == ea
          ? prepared->lnt()
          : nullptr;
  CompensatedSum sums[kPlainSums];
  bool formed = false;
  switch (family) {
    case EndFamily::Normal:
      formed = log_time ? PlainSumsOf<EndFamily::Normal, true>(sa, ea, fa, lnt, rows, a, b, sums)
                        : PlainSumsOf<EndFamily::Normal, false>(sa, ea, fa, lnt, rows, a, b, sums);
      break;
    case EndFamily::Logistic:
      formed = log_time
                   ? PlainSumsOf<EndFamily::Logistic, true>(sa, ea, fa, lnt, rows, a, b, sums)
                   : PlainSumsOf<EndFamily::Logistic, false>(sa, ea, fa, lnt, rows, a, b, sums);
      break;
    default:
      formed = log_time
                   ? PlainSumsOf<EndFamily::ExtremeValue, true>(sa, ea, fa, lnt, rows, a, b, sums)
                   : PlainSumsOf<EndFamily::ExtremeValue, false>(sa, ea, fa, lnt, rows, a, b, sums);
  }
  if (!formed) return false;
  // z by a: res; z by b: -a. The exact rows' ln a adds w / a and w / a^2.
  const long double la = a, w_exact = sums[kExactWeight].Value();
  const long double g_one = sums[kGOne].Value();
  d.L = 0;
  d.rounding.assign(2, 0.0L);
  d.g = {sums[kGRes].Value() + w_exact / la, -la * g_one};
  d.I = {sums[kIRes2].Value() + w_exact / (la * la), 0.0L, g_one - la * sums[kIRes].Value(),
         la * la * sums[kIOne].Value()};
  for (long double v : {d.g[0], d.g[1], d.I[0], d.I[2], d.I[3]})
    if (!std::isfinite(static_cast<double>(v))) return false;
  return true;
}

}  // namespace

bool CertifyRegressionMaximum(const std::string& dist, const Array<double>& SA,
                              const Array<double>& EA, const Array<double>& FA, Array<double>& P,
                              Array<double>& information, int& steps) {
  steps = 0;
  EndStart st;
  if (!StartAt(dist, SA, EA, FA, P, st)) return false;
  const EndRows& r = st.rows;
  const EndFamily family = st.family;
  const long n = P.UBound(1);
  const size_t nc = static_cast<size_t>(n - 1);
  double& a = st.a;
  std::vector<double>& b = st.b;
  Derivatives& d = st.d;
  std::vector<long double>& s = st.s;
  double &in_se = st.in_se, &rounding_in_se = st.rounding_in_se;
  // The floor: a step within the gradient's rounding, or one that promises
  // a gain (half its square) within the log-likelihood's.
  auto floor_at = [&] {
    return std::max(
        kRoundingFloors * rounding_in_se,
        std::sqrt(2 * kRoundingFloors * DBL_EPSILON * std::fabs(static_cast<double>(d.L))));
  };
  // Steps are halved until the log-likelihood rises while they are far from
  // the maximum; a halved step breaks the run of quadratic falls, and a run
  // certifies only where one of its falls began well above the floor (a
  // separation's steps fall by a factor of about e^-1/2 each, which from
  // there cannot pass for a quadratic fall).
  int quadratic = 0;
  bool shown = false;
  double floor = floor_at();
  // A point already within reach of the floor shows no fall: it is moved
  // off by kProbeInSE of a standard error along the least curved direction
  // (a ridge's, or a separation's) and must fall back from there.
  if (in_se < kShownAboveFloor * floor) {
    std::vector<long double> factor = d.I, v(n, 1.0L);
    if (!CholeskyFactor(factor, static_cast<size_t>(n))) return false;
    for (int k = 0; k < kInverseIterations; ++k) {
      CholeskySubstitute(factor, v, static_cast<size_t>(n));
      long double largest = 0;
      for (long double x : v)
        largest = std::max(largest, std::fabs(x));
      if (!(largest > 0) || !std::isfinite(static_cast<double>(largest))) return false;
      for (long double& x : v)
        x /= largest;
    }
    long double curvature = 0;  // v' I v, from the lower triangle
    const size_t un = static_cast<size_t>(n);
    for (size_t i = 0; i < un; ++i)
      for (size_t j = 0; j <= i; ++j)
        curvature += (i == j ? 1 : 2) * v[i] * d.I[i * un + j] * v[j];
    if (!(curvature > 0)) return false;
    const long double t = kProbeInSE / std::sqrt(curvature);
    a += static_cast<double>(t * v[0]);
    for (size_t j = 0; j < nc; ++j)
      b[j] += static_cast<double>(t * v[j + 1]);
    if (!(a > 0) || !Evaluate(r, family, a, b, true, d) || !NewtonStep(d, s, in_se, rounding_in_se))
      return false;
    floor = floor_at();
  }
  for (int k = 0; k < kCertifySteps; ++k) {
    if (in_se <= floor && quadratic >= kQuadraticFalls && shown) break;
    bool moved = false, full = false;
    long double t = 1;
    for (int h = 0; h <= kHalvings && !moved; ++h, t /= 2) {
      const double at = a + static_cast<double>(t * s[0]);
      std::vector<double> bt(nc);
      for (size_t j = 0; j < nc; ++j)
        bt[j] = b[j] + static_cast<double>(t * s[j + 1]);
      Derivatives e;
      if (!(at > 0) || !Evaluate(r, family, at, bt, false, e)) continue;
      // Within the floor a step is rounding only, and is taken as it is.
      if (!(e.L > d.L) && !(h == 0 && in_se <= floor)) continue;
      moved = true;
      full = h == 0;
      a = at;
      b = bt;
    }
    const double before = in_se;
    if (!moved || !Evaluate(r, family, a, b, true, d) || !NewtonStep(d, s, in_se, rounding_in_se))
      return false;
    if (rounding_in_se > kRoundingShare * kNegligibleStepInSE) return false;
    ++steps;
    floor = floor_at();
    const bool falls = full && before < 1 && in_se <= std::max(before * before, floor);
    quadratic = falls ? quadratic + 1 : 0;
    shown = falls && (shown || before >= kShownAboveFloor * floor);
  }
  if (quadratic < kQuadraticFalls || !shown || in_se > floor || in_se > kNegligibleStepInSE)
    return false;
  information = InformationHolds(r, family, a, b, d) ? CallerInformation(d, st.weibull, a, n)
                                                     : Array<double>();
  WriteBack(st, P);
  return true;
}

RegressionEnd JudgeRegressionEnd(const std::string& dist, const Array<double>& SA,
                                 const Array<double>& EA, const Array<double>& FA, Array<double>& P,
                                 Array<double>& information, const RegressionAgreement* agrees) {
  EndStart st;
  if (!StartAt(dist, SA, EA, FA, P, st)) return RegressionEnd::NotCovered;
  const EndRows& r = st.rows;
  const EndFamily family = st.family;
  const long n = P.UBound(1);
  const size_t nc = static_cast<size_t>(n - 1);
  double& a = st.a;
  std::vector<double>& b = st.b;
  Derivatives& d = st.d;
  std::vector<long double>& s = st.s;
  double &in_se = st.in_se, &rounding_in_se = st.rounding_in_se;
  // Newton steps, each halved until the log-likelihood rises.
  bool at_top = in_se <= kNegligibleStepInSE;
  const bool moved_any = !at_top;
  for (int k = 0; k < kNewtonSteps && !at_top; ++k) {
    bool moved = false;
    long double t = 1;
    for (int h = 0; h <= kHalvings && !moved; ++h, t /= 2) {
      const double at = a + static_cast<double>(t * s[0]);
      std::vector<double> bt(nc);
      for (size_t j = 0; j < nc; ++j)
        bt[j] = b[j] + static_cast<double>(t * s[j + 1]);
      Derivatives e;
      if (!(at > 0) || !Evaluate(r, family, at, bt, false, e) || !(e.L > d.L)) continue;
      moved = true;
      a = at;
      b = bt;
    }
    if (!moved || !Evaluate(r, family, a, b, true, d) || !NewtonStep(d, s, in_se, rounding_in_se))
      return RegressionEnd::Short;
    at_top = in_se <= kNegligibleStepInSE;
  }
  if (!at_top) return RegressionEnd::Short;
  information = CallerInformation(d, st.weibull, a, n);
  const bool vouched = !moved_any && agrees && (*agrees)(information);
  if (!vouched && !InformationHolds(r, family, a, b, d)) information = Array<double>();
  if (!moved_any) return RegressionEnd::AtMaximum;
  WriteBack(st, P);
  return RegressionEnd::Moved;
}

bool PlainInformation(LikelihoodModel model, const Array<double>& SA, const Array<double>& EA,
                      const Array<double>& FA, const Array<double>& hold, const Array<double>& P,
                      Array<double>& information, const RegressionAgreement* agrees,
                      const PlainRows* prepared) {
  using M = LikelihoodModel;
  const bool exponential = model == M::Exponential, weibull = model == M::Weibull;
  // The location on ln t (Weibull, Exponential) is the log of the caller's
  // scale; a is the shape there (1 for the Exponential), 1 / sigma elsewhere.
  const bool log_scale = weibull || exponential;
  EndFamily family = EndFamily::ExtremeValue;
  if (model == M::Normal || model == M::Lognormal)
    family = EndFamily::Normal;
  else if (model == M::Logistic || model == M::Loglogistic)
    family = EndFamily::Logistic;
  else if (!log_scale && model != M::SmallestExtremeValue)
    return false;
  const long n = exponential ? 1 : 2;
  if (!P.IsDimmed() || P.Rank() != 1 || P.LBound(1) != 1 || P.UBound(1) != n) return false;
  auto held = [&](long k) {
    return hold.IsDimmed() && hold.Rank() == 1 && hold.LBound(1) <= k && k <= hold.UBound(1) &&
           hold(k) != MissingValue;
  };
  if (held(1) && (exponential || held(2))) return false;
  if (!SA.IsDimmed() || SA.Rank() != 1 || !EA.IsDimmed() || EA.Rank() != 1 || !FA.IsDimmed() ||
      FA.Rank() != 1)
    return false;
  const long total = SA.UBound(1);
  if (total < 1 || SA.LBound(1) > 1 || EA.LBound(1) > 1 || EA.UBound(1) < total ||
      FA.LBound(1) > 1 || FA.UBound(1) < total)
    return false;
  // The likelihood reads a scale or shape (and the Weibull scale) at its size.
  const double p1 = held(1) ? hold(1) : P(1);
  const double p2 = exponential ? 1 : std::fabs(held(2) ? hold(2) : P(2));
  const double b = log_scale ? std::log(std::fabs(p1)) : p1;
  const double a = exponential || weibull ? p2 : 1 / p2;
  if (!std::isfinite(b) || !(a > 0) || !std::isfinite(a)) return false;
  const bool log_time = log_scale || model == M::Lognormal || model == M::Loglogistic;
  Derivatives d;
  if (!PlainDerivatives(SA, EA, FA, total, log_time, prepared, family, a, b, d)) return false;
  // The observed information in the caller's parameters at P, the
  // gradient's share included: the point is reported with it, whether or
  // not it is the maximum to the last digit.
  const long double Iaa = d.I[0], Iab = d.I[2], Ibb = d.I[3], ga = d.g[0], gb = d.g[1];
  Array<double> local(1, n, 1, n);
  if (log_scale) {
    // b = ln eta: d2b/deta2 = -1 / eta^2.
    const long double eta = std::fabs(p1);
    local(1, 1) = static_cast<double>((Ibb + gb) / (eta * eta));
    if (n == 2) {
      local(1, 2) = local(2, 1) = static_cast<double>(Iab / eta);
      local(2, 2) = static_cast<double>(Iaa);
    }
  } else {
    // a = 1 / sigma: da/dsigma = -a^2, d2a/dsigma2 = 2 a^3.
    const long double a2 = static_cast<long double>(a) * a;
    local(1, 1) = static_cast<double>(Ibb);
    local(1, 2) = local(2, 1) = static_cast<double>(-a2 * Iab);
    local(2, 2) = static_cast<double>(a2 * a2 * Iaa - 2 * a2 * a * ga);
  }
  for (long i = 1; i <= n; ++i)
    for (long j = 1; j <= n; ++j) {
      if (held(i) || held(j)) local(i, j) = 0;
      if (!std::isfinite(local(i, j))) return false;
    }
  // A scale given with its sign dropped: the matrix of the signed point.
  auto flipped = [&](long k) { return (k == 2 || log_scale) && P(k) < 0; };
  for (long i = 1; i <= n; ++i)
    for (long j = 1; j <= n; ++j)
      if (flipped(i) != flipped(j)) local(i, j) = -local(i, j);
  // A wrong term of a row shows where both parameters are free (the matrix
  // is then positive definite): against the caller's matrix at P where it
  // vouches for this one, else against the gradient differenced along a
  // (two more passes over the rows, on the plain model as the regression on
  // a column of ones).
  const bool vouched = n == 2 && agrees && local(1, 1) > 0 && local(2, 2) > 0 &&
                       local(1, 1) * local(2, 2) > local(1, 2) * local(1, 2) && (*agrees)(local);
  if (n == 2 && !held(1) && !held(2) && !vouched) {
    EndRows r;
    GuardScratch(static_cast<size_t>(total), sizeof(double));
    const std::vector<double> ones(static_cast<size_t>(total), 1.0);
    r.nc = 1;
    r.w = &FA(1);
    r.cov.assign(1, ones.data());
    if (!ReadRowEnds(SA, EA, log_time, total, r) ||
        !InformationHolds(r, family, a, std::vector<double>{b}, d))
      return false;
  }
  information = local;
  return true;
}

}  // namespace kovex
