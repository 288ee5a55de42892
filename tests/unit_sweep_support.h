// The same request in another unit: its measurement arguments multiplied by
// the unit, and every result compared with the unit-1 result scaled by the
// power of the unit it carries (0 where it is unit-free).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/constants.h"

namespace kovex::testing {

using SweepJson = nlohmann::ordered_json;

// Units from 1e-12 to 1e12, with one that is no power of ten.
inline const std::vector<double>& SweepUnits() {
  static const std::vector<double> u = {1e-12, 1e-9, 1e-6, 1e-5, 1e-4, 3e-4, 1e-3,
                                        1e-2,  10,   1e3,  1e6,  1e9,  1e12};
  return u;
}

// A number, an array of numbers (any depth) or a number given as text, times u.
inline SweepJson TimesUnit(const SweepJson& v, double u) {
  if (v.is_number()) return v.get<double>() * u;
  if (v.is_array()) {
    SweepJson out = SweepJson::array();
    for (const SweepJson& e : v)
      out.push_back(TimesUnit(e, u));
    return out;
  }
  if (v.is_string() && !v.get<std::string>().empty()) {
    // A number, or a list of numbers separated by commas ("0.5, 1").
    std::istringstream in(v.get<std::string>());
    std::ostringstream s;
    s.precision(17);
    std::string item;
    for (bool first = true; std::getline(in, item, ','); first = false)
      s << (first ? "" : ", ") << std::stod(item) * u;
    return s.str();
  }
  return v;
}

// The request with each named argument in unit u.
inline SweepJson InUnit(SweepJson request, const std::vector<std::string>& names, double u) {
  for (const std::string& n : names)
    request[n] = TimesUnit(request[n], u);
  return request;
}

// The power of the unit that entry idx (1-based along each level) of the
// result `name` carries; NaN leaves the entry out of the comparison.
using UnitPower = std::function<double(const std::string& name, const std::vector<long>& idx)>;

namespace sweep_detail {

inline void Largest(const SweepJson& v, const std::string& name, std::vector<long>& idx,
                    const UnitPower& power, std::map<double, double>& largest) {
  if (v.is_array()) {
    for (size_t i = 0; i < v.size(); ++i) {
      idx.push_back(static_cast<long>(i) + 1);
      Largest(v[i], name, idx, power, largest);
      idx.pop_back();
    }
  } else if (v.is_number() && v.get<double>() != MissingValue && !std::isnan(power(name, idx))) {
    double& m = largest[power(name, idx)];
    m = std::max(m, std::fabs(v.get<double>()));
  }
}

inline std::string Where(const std::string& name, const std::vector<long>& idx) {
  std::string s = name;
  for (long i : idx)
    s += "[" + std::to_string(i) + "]";
  return s;
}

inline void Compare(const SweepJson& got, const SweepJson& ref, const std::string& name,
                    std::vector<long>& idx, double u, const UnitPower& power,
                    const std::map<double, double>& largest, const std::string& what) {
  const std::string at = what + " " + Where(name, idx);
  if (ref.is_array()) {
    ASSERT_TRUE(got.is_array()) << at;
    ASSERT_EQ(got.size(), ref.size()) << at;
    for (size_t i = 0; i < ref.size(); ++i) {
      idx.push_back(static_cast<long>(i) + 1);
      Compare(got[i], ref[i], name, idx, u, power, largest, what);
      idx.pop_back();
    }
  } else if (ref.is_number() && std::isnan(power(name, idx))) {
    return;
  } else if (ref.is_number() && ref.get<double>() != MissingValue) {
    ASSERT_TRUE(got.is_number()) << at;
    const double p = power(name, idx), scale = std::pow(u, p);
    const double want = ref.get<double>(), g = got.get<double>() / scale;
    // 1e-9 of the value, and of the largest entry of the same power (an
    // entry that is 0 up to rounding in unit 1 stays so).
    EXPECT_NEAR(g, want, 1e-9 * std::fabs(want) + 1e-12 * largest.at(p)) << at << " unit " << u;
  } else {
    EXPECT_EQ(got, ref) << at << " unit " << u;
  }
}

}  // namespace sweep_detail

// Every result of `got` (the "args" of a response in unit u) against `ref`
// (the same in unit 1); 1E+99, texts and Booleans compared exactly.
inline void ExpectScaled(const SweepJson& got, const SweepJson& ref, double u,
                         const UnitPower& power, const std::string& what) {
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    std::vector<long> idx;
    std::map<double, double> largest;
    sweep_detail::Largest(it.value(), it.key(), idx, power, largest);
    ASSERT_TRUE(got.contains(it.key())) << what << " " << it.key();
    sweep_detail::Compare(got[it.key()], it.value(), it.key(), idx, u, power, largest, what);
  }
}

}  // namespace kovex::testing
