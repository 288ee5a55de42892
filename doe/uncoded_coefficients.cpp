#include "doe/uncoded_coefficients.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kovex {

std::optional<SettingScale> ExactSettingScale(const std::vector<double>& v, const int8_t* coded,
                                              long stride) {
  const double* low = nullptr;
  const double* high = nullptr;
  bool centre_runs = false;
  for (size_t i = 0; i < v.size(); ++i) {
    const int c = coded[i * static_cast<size_t>(stride)];
    const double*& at = c > 0 ? high : low;
    if (c == 0) {
      centre_runs = true;
    } else if (!at) {
      at = &v[i];
    } else if (v[i] != *at) {
      return std::nullopt;
    }
  }
  if (!low || !high || *low == *high) return std::nullopt;
  const double lo = *low, hi = *high;
  SettingScale s{0.5 * (lo + hi), 0.5 * (hi - lo)};
  if (!std::isfinite(s.centre) || !std::isfinite(s.half)) return std::nullopt;
  if (centre_runs) {
    // The midpoint only where lo + hi is exact (its rounding, as in a
    // two-sum, is 0); a run coded 0 must sit on it.
    const double sum = lo + hi, back = sum - hi;
    if ((lo - back) + (hi - (sum - back)) != 0) return std::nullopt;
    for (size_t i = 0; i < v.size(); ++i)
      if (coded[i * static_cast<size_t>(stride)] == 0 && v[i] != s.centre) return std::nullopt;
  }
  return s;
}

bool ExpandCodedCoefficients(const std::vector<double>& coef,
                             const std::vector<std::vector<long>>& factors,
                             const std::vector<char>& is_term,
                             const std::vector<SettingScale>& scale, std::vector<double>& out) {
  const size_t p = coef.size();
  // The model's terms by their sets of factors.
  std::map<std::vector<long>, size_t> column;
  std::vector<std::vector<long>> sets(p);
  for (size_t j = 0; j < p; ++j) {
    if (!is_term[j]) continue;
    std::vector<long> set = factors[j];
    std::sort(set.begin(), set.end());
    if (set.empty() || std::adjacent_find(set.begin(), set.end()) != set.end()) return false;
    for (long f : set)
      if (f < 0 || static_cast<size_t>(f) >= scale.size()) return false;
    if (!column.emplace(set, j).second) return false;
    sets[j] = std::move(set);
  }
  // A term T of coefficient b adds, for every part S of its factors,
  // b x prod over T less S of (-centre / half) x prod over S of (1 / half)
  // to the coefficient of S (the constant for the empty part).
  std::vector<double> u(p, 0.0);
  for (size_t j = 0; j < p; ++j)
    if (!is_term[j]) u[j] = coef[j];
  for (size_t j = 0; j < p; ++j) {
    if (!is_term[j]) continue;
    const std::vector<long>& set = sets[j];
    const size_t t = set.size();
    if (t >= 31) return false;
    for (unsigned long part = 0; part < (1UL << t); ++part) {
      double a = coef[j];
      std::vector<long> sub;
      for (size_t f = 0; f < t; ++f) {
        const SettingScale& s = scale[static_cast<size_t>(set[f])];
        if (part >> f & 1) {
          sub.push_back(set[f]);
          a /= s.half;
        } else {
          a *= -s.centre / s.half;
        }
      }
      size_t target = 0;
      if (!sub.empty()) {
        const auto it = column.find(sub);
        if (it == column.end()) return false;
        target = it->second;
      }
      u[target] += a;
    }
  }
  for (double x : u)
    if (!std::isfinite(x)) return false;
  out = std::move(u);
  return true;
}

}  // namespace kovex
