// The location of a plain fit with its scale held (held_location.h).
#include "lifedata_engine/held_location.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/constants.h"
#include "lifedata_engine/tails.h"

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

}  // namespace

bool HeldScaleLocation(LikelihoodModel model, const Array<double>& SA, const Array<double>& EA,
                       const Array<double>& FA, double sigma, double& location,
                       double& information) {
  const bool log_time =
      model == LikelihoodModel::Lognormal || model == LikelihoodModel::Loglogistic;
  const int family = model == LikelihoodModel::SmallestExtremeValue                            ? 0
                     : model == LikelihoodModel::Normal || model == LikelihoodModel::Lognormal ? 1
                     : model == LikelihoodModel::Logistic || model == LikelihoodModel::Loglogistic
                         ? 2
                         : -1;
  if (family < 0 || !(sigma > 0) || !std::isfinite(sigma)) return false;
  if (!SA.IsDimmed() || !EA.IsDimmed() || !FA.IsDimmed() || SA.Rank() != 1 || EA.Rank() != 1 ||
      FA.Rank() != 1 || EA.LBound(1) != SA.LBound(1) || FA.LBound(1) != SA.LBound(1) ||
      EA.UBound(1) < SA.UBound(1) || FA.UBound(1) < SA.UBound(1))
    return false;
  std::vector<double> y, w;
  std::vector<char> running;
  bool exact = false;
  for (long i = SA.LBound(1); i <= SA.UBound(1); ++i) {
    const double s = SA(i), e = EA(i), wi = FA(i);
    if (wi == 0) continue;
    if (!(wi > 0) || !std::isfinite(wi) || s == MissingValue || (e != s && e != MissingValue))
      return false;
    if (log_time && !(s > 0)) return false;
    const double v = log_time ? std::log(s) : s;
    if (!std::isfinite(v)) return false;
    y.push_back(v);
    w.push_back(wi);
    running.push_back(e == MissingValue);
    exact = exact || e == s;
  }
  if (!exact) return false;
  // The score times sigma, sum w g(z), and where asked the information
  // times sigma^2, sum w g'(z) (g rises with z). The extreme-value and
  // logistic terms are near -1, 0 or 1 far from the location: each is kept
  // as that whole number plus a small part, the two summed apart, so that
  // where the whole numbers cancel (as many failures below as running units
  // above) the small parts, far below a unit in the last place of 1, still
  // give the score its sign.
  auto score = [&](double mu, double* curvature = nullptr) {
    double whole = 0, small = 0, slope = 0;
    for (size_t i = 0; i < y.size(); ++i) {
      const double z = (y[i] - mu) / sigma;
      double k = 0, g, dg;
      if (family == 0) {
        g = std::exp(z);  // running e^z; exact -1 + e^z
        if (!running[i]) {
          if (z < 0) {
            k = -1;
          } else {
            g = std::expm1(z);
          }
        }
        dg = std::exp(z);
      } else if (family == 1) {
        const double excess = running[i] ? NormalHazardExcess(z) : 0;
        g = running[i] ? z + excess : z;
        dg = running[i] ? (z + excess) * excess : 1;  // h (h - z)
      } else {
        const double F = 1 / (1 + std::exp(-z)), S = 1 / (1 + std::exp(z));
        // running F = 1 - S; exact F - S = -1 + 2F = 1 - 2S
        if (running[i]) {
          k = z < 0 ? 0 : 1;
          g = z < 0 ? F : -S;
        } else {
          k = z < 0 ? -1 : 1;
          g = z < 0 ? 2 * F : -2 * S;
        }
        dg = (running[i] ? 1 : 2) * F * S;
      }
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
