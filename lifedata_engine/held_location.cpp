// The location of a plain fit with its scale held (held_location.h).
#include "lifedata_engine/held_location.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "foundation/constants.h"
#include "lifedata_engine/tails.h"
#include "lifedata_engine/vexp.h"

namespace kovex {

namespace {

// The bracket reaches this many scales beyond the rows.
constexpr double kBracketScales = 64;
// From here on the normal hazard comes from the continued fraction of the
// Mills ratio (ln phi - ln(1 - Phi) cancels there), with this many terms.
constexpr double kFarNormal = 8;
constexpr int kFractionTerms = 40;

// The normal hazard h(z) = phi / (1 - Phi) less z (h - z cancels far out,
// where h = z + 1 / (z + 2 / (z + 3 / ...))).
double NormalHazardExcess(double z) {
  if (z <= kFarNormal)
    return std::exp(-0.5 * z * z - 0.91893853320467274178 - LogNormalUpper(z)) - z;
  double f = z;
  for (int k = kFractionTerms; k >= 2; --k)
    f = z + k / f;
  return 1 / f;
}

// 0 extreme value, 1 normal, 2 logistic (on t or ln t); -1 another model.
int FamilyOf(LikelihoodModel model) {
  using M = LikelihoodModel;
  if (model == M::SmallestExtremeValue) return 0;
  if (model == M::Normal || model == M::Lognormal) return 1;
  if (model == M::Logistic || model == M::Loglogistic) return 2;
  return -1;
}

// One row's term of the score times sigma, k + g (g rises with z), and of
// its slope times sigma^2, dg. The extreme-value and logistic terms are near
// -1, 0 or 1 far from the location: each is kept as that whole number k
// plus a small part g, so that a sum can keep the two apart.
inline void RowScore(int family, bool running, double z, double& k, double& g, double& dg) {
  k = 0;
  if (family == 0) {
    g = std::exp(z);  // running e^z; exact -1 + e^z
    if (!running) {
      if (z < 0) {
        k = -1;
      } else {
        g = std::expm1(z);
      }
    }
    dg = std::exp(z);
  } else if (family == 1) {
    const double excess = running ? NormalHazardExcess(z) : 0;
    g = running ? z + excess : z;
    dg = running ? (z + excess) * excess : 1;  // h (h - z)
  } else {
    const double F = 1 / (1 + std::exp(-z)), S = 1 / (1 + std::exp(z));
    // running F = 1 - S; exact F - S = -1 + 2F = 1 - 2S
    if (running) {
      k = z < 0 ? 0 : 1;
      g = z < 0 ? F : -S;
    } else {
      k = z < 0 ? -1 : 1;
      g = z < 0 ? 2 * F : -2 * S;
    }
    dg = (running ? 1 : 2) * F * S;
  }
}

// Row i of the caller's arrays: 0 a row of weight 0, 1 a row the root is
// sought on (v its time on the model's scale, running whether the unit is
// still running), -1 one it is not (a row neither exact nor running, one not
// above 0 on ln t, a negative weight).
inline int ReadRow(double s, double e, double w, bool log_time, double& v, bool& running) {
  if (w == 0) return 0;
  if (!(w > 0) || !std::isfinite(w) || s == MissingValue || (e != s && e != MissingValue))
    return -1;
  if (log_time && !(s > 0)) return -1;
  v = log_time ? std::log(s) : s;
  if (!std::isfinite(v)) return -1;
  running = e == MissingValue;
  return 1;
}

// Whether the point reached stands (held_location.h): one pass over the
// rows at it, the Newton step measured in standard errors of the
// information there, sum(w g) / sqrt(sum(w dg)), with a bound on the
// rounding of the sum and of its terms added to it. The rows are not
// checked here: where one is not a row the root is sought on, the root is
// not taken either, and a term that cannot be formed leaves the sum not
// finite (the root is then sought, and decides). The rows go in blocks
// through the vector routines (vexp.h); the halving's own terms (RowScore)
// are not changed by it.
template <int kFamily>
bool PointStandsOf(bool log_time, const double* s, const double* e, const double* f, long rows,
                   double sigma, const HeldScalePoint& at) {
  constexpr long kBlock = 256;
  double y[kBlock], z[kBlock], a[kBlock], b[kBlock], w[kBlock];
  double score = 0, size = 0, slope = 0;
  const double per_scale = 1 / sigma;
  for (long first = 0; first < rows; first += kBlock) {
    const long m = std::min(rows - first, kBlock);
    const double* t = s + first;
    if (log_time) {
      LogArray(t, y, static_cast<size_t>(m));
      t = y;
    }
    const double *end = e + first, *weight = f + first;
    if (kFamily == 0) {
      // e^z for every row: g = e^z running, -1 + e^z exact; dg = e^z.
      for (long i = 0; i < m; ++i)
        z[i] = (t[i] - at.location) * per_scale;
      ExpArray(z, a, static_cast<size_t>(m));
      for (long i = 0; i < m; ++i) {
        const double term = end[i] == MissingValue ? a[i] : a[i] - 1;
        score += weight[i] * term;
        size += weight[i] * (std::fabs(term) + 1);
        slope += weight[i] * a[i];
      }
    } else if (kFamily == 1) {
      // Exact rows g = z, dg = 1; running ones the hazard h = phi / (1 -
      // Phi), dg = h (h - z), up to kFarNormal from e^(-z^2/2) and
      // erfc(z / sqrt 2) (the running rows gathered apart), beyond from the
      // continued fraction.
      long r = 0;
      for (long i = 0; i < m; ++i) {
        const double zi = (t[i] - at.location) * per_scale;
        if (end[i] != MissingValue) {
          score += weight[i] * zi;
          size += weight[i] * (std::fabs(zi) + 1);
          slope += weight[i];
          continue;
        }
        a[r] = -0.5 * zi * zi;
        b[r] = zi * 0.70710678118654752440;
        z[r] = zi;
        w[r++] = weight[i];
      }
      ExpArray(a, a, static_cast<size_t>(r));
      ErfcArray(b, b, static_cast<size_t>(r));
      for (long i = 0; i < r; ++i) {
        const double excess = z[i] <= kFarNormal ? a[i] * 0.79788456080286535588 / b[i] - z[i]
                                                 : NormalHazardExcess(z[i]);
        const double term = z[i] + excess;
        score += w[i] * term;
        size += w[i] * (std::fabs(term) + std::fabs(z[i]) + 1);
        slope += w[i] * term * excess;
      }
    } else {
      // F = 1 / (1 + e^-z), S = 1 - F from u = e^-|z|: running g = F,
      // exact g = 2F - 1; dg = F S (twice that exact).
      for (long i = 0; i < m; ++i) {
        z[i] = (t[i] - at.location) * per_scale;
        a[i] = -std::fabs(z[i]);
      }
      ExpArray(a, a, static_cast<size_t>(m));
      for (long i = 0; i < m; ++i) {
        const double u = a[i], near = 1 / (1 + u), far = u / (1 + u);
        const double F = z[i] < 0 ? far : near, S = z[i] < 0 ? near : far;
        const bool running = end[i] == MissingValue;
        const double term = running ? F : F - S;
        score += weight[i] * term;
        size += weight[i] * (std::fabs(term) + 1);
        slope += weight[i] * (running ? 1 : 2) * F * S;
      }
    }
  }
  const double information = slope / sigma / sigma;
  const double rounding = static_cast<double>(rows) * DBL_EPSILON * size;
  return information > 0 && std::isfinite(information) && std::isfinite(score) &&
         std::isfinite(rounding) && std::fabs(score) + rounding <= at.within * std::sqrt(slope) &&
         std::fabs(at.information - information) <= at.share * information;
}

bool PointStands(int family, bool log_time, const double* s, const double* e, const double* f,
                 long rows, double sigma, const HeldScalePoint& at) {
  if (!(at.information > 0) || !std::isfinite(at.information)) return false;
  if (family == 0) return PointStandsOf<0>(log_time, s, e, f, rows, sigma, at);
  if (family == 1) return PointStandsOf<1>(log_time, s, e, f, rows, sigma, at);
  return PointStandsOf<2>(log_time, s, e, f, rows, sigma, at);
}

}  // namespace

bool HeldScaleLocation(LikelihoodModel model, const Array<double>& SA, const Array<double>& EA,
                       const Array<double>& FA, double sigma, double& location, double& information,
                       const HeldScalePoint* reached) {
  const bool log_time =
      model == LikelihoodModel::Lognormal || model == LikelihoodModel::Loglogistic;
  const int family = FamilyOf(model);
  if (family < 0 || !(sigma > 0) || !std::isfinite(sigma)) return false;
  if (!SA.IsDimmed() || !EA.IsDimmed() || !FA.IsDimmed() || SA.Rank() != 1 || EA.Rank() != 1 ||
      FA.Rank() != 1 || EA.LBound(1) != SA.LBound(1) || FA.LBound(1) != SA.LBound(1) ||
      EA.UBound(1) < SA.UBound(1) || FA.UBound(1) < SA.UBound(1))
    return false;
  const long rows = SA.UBound(1) - SA.LBound(1) + 1;
  if (reached && rows > 0 &&
      PointStands(family, log_time, SA.data(), EA.data(), FA.data(), rows, sigma, *reached))
    return false;
  std::vector<double> y, w;
  std::vector<char> running;
  bool exact = false;
  for (long i = SA.LBound(1); i <= SA.UBound(1); ++i) {
    double v;
    bool run;
    const int row = ReadRow(SA(i), EA(i), FA(i), log_time, v, run);
    if (row < 0) return false;
    if (row == 0) continue;
    y.push_back(v);
    w.push_back(FA(i));
    running.push_back(run);
    exact = exact || !run;
  }
  if (!exact) return false;
  // The score times sigma, sum w g(z), and where asked the information
  // times sigma^2, sum w g'(z), the whole numbers and the small parts of
  // the terms summed apart, so that where the whole numbers cancel (as many
  // failures below as running units above) the small parts, far below a
  // unit in the last place of 1, still give the score its sign.
  auto score = [&](double mu, double* curvature = nullptr) {
    double whole = 0, small = 0, slope = 0;
    for (size_t i = 0; i < y.size(); ++i) {
      double k, g, dg;
      RowScore(family, running[i], (y[i] - mu) / sigma, k, g, dg);
      whole += w[i] * k;
      small += w[i] * g;
      slope += w[i] * dg;
    }
    if (curvature) *curvature = slope;
    return whole + small;
  };
  const auto [low, high] = std::minmax_element(y.begin(), y.end());
  double lo = *low - kBracketScales * sigma, hi = *high + kBracketScales * sigma;
  if (!(score(lo) > 0) || !(score(hi) < 0)) return false;
  for (;;) {
    const double mid = lo + (hi - lo) / 2;
    if (!(mid > lo && mid < hi)) break;
    const double s = score(mid);
    if (s == 0) {
      lo = hi = mid;
      break;
    }
    (s > 0 ? lo : hi) = mid;
  }
  location = lo + (hi - lo) / 2;
  double curvature = 0;
  score(location, &curvature);
  information = curvature / sigma / sigma;
  return std::isfinite(location) && information > 0 && std::isfinite(information);
}

}  // namespace kovex
