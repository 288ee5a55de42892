// The same data in any unit: a request is called through the command with
// its measured inputs in units 1e-12 ... 1e12 (and any others a case names),
// and every number it returns must be the unit-1 number times the unit to the
// result's power (0 for a unit-free result), to 1e-9 of itself. A missing
// value (1E+99) must be missing in every unit, and one that is not missing in
// none: a perfect fit is perfect in every unit or in none.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"

namespace kovex::testing {

// The power of the unit in a result. One power for the whole result, or one
// per position of its innermost index (per cell of a summary like RegMain,
// per column of a table).
struct Powers {
  std::vector<int> p;
  // Finer than 1e-9 relative cannot be asked of a rounded output: the
  // tolerance of the result relative to its largest magnitude.
  double of_largest = 1e-12;
  Powers(int one) : p{one} {}                           // NOLINT: a table reads better
  Powers(std::initializer_list<int> each) : p(each) {}  // NOLINT
  // A result rounded to a step of `largest` times its largest magnitude.
  static Powers Rounded(int one, double largest) {
    Powers r(one);
    r.of_largest = largest;
    return r;
  }
  int At(size_t k) const { return p.size() == 1 ? p[0] : p.at(k); }
};

struct UnitCase {
  std::string progid, method;
  nlohmann::ordered_json request;
  std::map<std::string, int> inputs;      // measured inputs and their powers
  std::map<std::string, Powers> results;  // results whose power is not 0 ("return" included)
  std::vector<double> more_units = {};
};

inline const std::vector<double> kUnits = {1e-12, 1e-9, 1e-6, 1e-3, 1e3, 1e6, 1e9, 1e12};

inline void ScaleNumbers(nlohmann::ordered_json& j, double factor) {
  if (j.is_number()) {
    if (j.get<double>() != MissingValue) j = j.get<double>() * factor;
  } else if (j.is_array() || j.is_object()) {
    for (auto& e : j)
      ScaleNumbers(e, factor);
  }
}

inline double Largest(const nlohmann::ordered_json& j) {
  if (j.is_number()) {
    double v = std::fabs(j.get<double>());
    return v == MissingValue ? 0 : v;
  }
  double m = 0;
  if (j.is_array())
    for (const auto& e : j)
      m = std::max(m, Largest(e));
  return m;
}

// Compares the result at unit u with the one at unit 1; index is the
// innermost index of the number compared.
inline void CompareScaled(const nlohmann::ordered_json& at1, const nlohmann::ordered_json& at,
                          const Powers& powers, double u, double largest, size_t index,
                          const std::string& where) {
  if (at1.is_array()) {
    ASSERT_TRUE(at.is_array() && at.size() == at1.size()) << where;
    for (size_t k = 0; k < at1.size(); ++k)
      CompareScaled(at1[k], at[k], powers, u, largest, k, where + "[" + std::to_string(k) + "]");
    return;
  }
  if (!at1.is_number()) {
    EXPECT_EQ(at, at1) << where;
    return;
  }
  ASSERT_TRUE(at.is_number()) << where;
  const double one = at1.get<double>(), got = at.get<double>();
  if (one == MissingValue || got == MissingValue) {
    EXPECT_EQ(got, one) << where << " (missing in one unit only)";
    return;
  }
  const double scale = std::pow(u, powers.At(index));
  const double want = one * scale;
  const double tol = 1e-9 * std::fabs(want) + powers.of_largest * largest * scale;
  EXPECT_LE(std::fabs(got - want), tol) << where << ": " << got << " for " << want;
}

// The response of the call at unit u (the args and the return value), failing
// the test where the call fails.
inline nlohmann::ordered_json CallInUnit(const UnitCase& c, double u) {
  nlohmann::ordered_json request = c.request;
  for (const auto& [name, power] : c.inputs)
    ScaleNumbers(request.at(name), std::pow(u, power));
  CallOutcome out = CallJson(c.progid, c.method, request);
  EXPECT_EQ(out.status, 0) << c.method << " at unit " << u << ": " << out.response.dump();
  nlohmann::ordered_json r = out.response["args"];
  r["return"] = out.response["return"];
  if (out.response.contains("warnings")) r["warnings"] = out.response["warnings"];
  return r;
}

inline void ExpectSameInEveryUnit(const UnitCase& c) {
  const nlohmann::ordered_json at1 = CallInUnit(c, 1);
  std::vector<double> units = kUnits;
  units.insert(units.end(), c.more_units.begin(), c.more_units.end());
  for (double u : units) {
    SCOPED_TRACE(::testing::Message() << c.method << " at unit " << u);
    const nlohmann::ordered_json at = CallInUnit(c, u);
    for (auto it = at1.begin(); it != at1.end(); ++it) {
      const std::string& name = it.key();
      auto in = c.inputs.find(name);
      auto res = c.results.find(name);
      const Powers powers = in != c.inputs.end()     ? Powers(in->second)
                            : res != c.results.end() ? res->second
                                                     : Powers(0);
      ASSERT_TRUE(at.contains(name)) << name;
      CompareScaled(it.value(), at[name], powers, u, Largest(it.value()), 0, name);
    }
  }
}

}  // namespace kovex::testing
