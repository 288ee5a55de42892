// The same request in another unit: its measured inputs multiplied by the
// unit (to their power), and every result compared with the unit-1 result
// scaled by the power of the unit it carries (0 where it is unit-free), to
// 1e-9 of itself. A missing value (1E+99) must be missing in every unit, and
// one that is not missing in none: a perfect fit is perfect in every unit or
// in none.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/constants.h"
#include "server/json_bridge.h"

namespace kovex::testing {

using SweepJson = nlohmann::ordered_json;

// Units from 1e-12 to 1e12, with one that is no power of ten.
inline const std::vector<double>& SweepUnits() {
  static const std::vector<double> u = {1e-12, 1e-9, 1e-6, 1e-5, 1e-4, 3e-4, 1e-3,
                                        1e-2,  10,   1e3,  1e6,  1e9,  1e12};
  return u;
}

// A unit that is a power of ten: a value rounded to decimals, a bin edge or a
// tick at a round number stays where it was.
inline bool PowerOfTen(double u) {
  return std::fabs(std::log10(u) - std::round(std::log10(u))) < 1e-12;
}

// A number, the numbers of an array or object (any depth), a number given as
// text or a list of them separated by commas ("0.5, 1"), times factor; a
// missing value (1E+99) stays as it is.
inline SweepJson TimesUnit(const SweepJson& v, double factor) {
  if (factor == 1) return v;
  if (v.is_number())
    return v.get<double>() == MissingValue ? v : SweepJson(v.get<double>() * factor);
  if (v.is_array() || v.is_object()) {
    SweepJson out = v;
    for (auto& e : out)
      e = TimesUnit(e, factor);
    return out;
  }
  if (v.is_string() && !v.get<std::string>().empty()) {
    std::istringstream in(v.get<std::string>());
    std::ostringstream s;
    s.precision(17);
    std::string item;
    for (bool first = true; std::getline(in, item, ','); first = false) {
      const double x = std::stod(item);
      s << (first ? "" : ", ") << (x == MissingValue ? x : x * factor);
    }
    return s.str();
  }
  return v;
}

// An input of the request and the power of the unit it carries.
struct Scaled {
  std::string name;
  int power = 1;
  Scaled(const char* n) : name(n) {}             // NOLINT: a list of names reads better
  Scaled(std::string n) : name(std::move(n)) {}  // NOLINT
  Scaled(std::string n, int p) : name(std::move(n)), power(p) {}
};

// The request with each named input in unit u.
inline SweepJson InUnit(SweepJson request, const std::vector<Scaled>& inputs, double u) {
  for (const Scaled& in : inputs)
    request.at(in.name) = TimesUnit(request.at(in.name), std::pow(u, in.power));
  return request;
}

// The power of the unit that entry idx (1-based along each level) of the
// result `name` carries; NaN leaves the entry out of the comparison.
using UnitPower = std::function<double(const std::string& name, const std::vector<long>& idx)>;

// Powers by result: one for the whole result, or one per position of its
// innermost index (per cell of a summary, per column of a table); 0 for a
// result not named.
using PowerTable = std::map<std::string, std::vector<double>>;
inline UnitPower ByName(PowerTable table) {
  return [table = std::move(table)](const std::string& name, const std::vector<long>& idx) {
    const auto it = table.find(name);
    if (it == table.end()) return 0.0;
    const std::vector<double>& p = it->second;
    return p.size() == 1 || idx.empty() ? p[0] : p.at(static_cast<size_t>(idx.back() - 1));
  };
}

// Results rounded to a step of a fraction of their largest entry (residuals
// rounded to 10 significant digits of the response: 1e-8), by name; any other
// is compared to 1e-12 of its largest entry of the same power.
using Rounding = std::map<std::string, double>;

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
                    const std::map<double, double>& largest, double of_largest,
                    const std::string& what) {
  const std::string at = what + " " + Where(name, idx);
  if (ref.is_array()) {
    ASSERT_TRUE(got.is_array()) << at;
    ASSERT_EQ(got.size(), ref.size()) << at;
    for (size_t i = 0; i < ref.size(); ++i) {
      idx.push_back(static_cast<long>(i) + 1);
      Compare(got[i], ref[i], name, idx, u, power, largest, of_largest, what);
      idx.pop_back();
    }
  } else if (ref.is_number() && std::isnan(power(name, idx))) {
    return;
  } else if (ref.is_number() && ref.get<double>() != MissingValue) {
    ASSERT_TRUE(got.is_number()) << at;
    const double p = power(name, idx), scale = std::pow(u, p);
    const double want = ref.get<double>(), g = got.get<double>() / scale;
    // 1e-9 of the value, and of_largest of the largest entry of the same
    // power (an entry that is 0 up to rounding in unit 1 stays so).
    EXPECT_NEAR(g, want, 1e-9 * std::fabs(want) + of_largest * largest.at(p))
        << at << " unit " << u;
  } else {
    EXPECT_EQ(got, ref) << at << " unit " << u;
  }
}

}  // namespace sweep_detail

// Every result of `got` (the "args" of a response in unit u) against `ref`
// (the same in unit 1); 1E+99, texts and Booleans compared exactly.
inline void ExpectScaled(const SweepJson& got, const SweepJson& ref, double u,
                         const UnitPower& power, const std::string& what,
                         const Rounding& rounded = {}) {
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    std::vector<long> idx;
    std::map<double, double> largest;
    sweep_detail::Largest(it.value(), it.key(), idx, power, largest);
    ASSERT_TRUE(got.contains(it.key())) << what << " " << it.key();
    const auto r = rounded.find(it.key());
    sweep_detail::Compare(got[it.key()], it.value(), it.key(), idx, u, power, largest,
                          r == rounded.end() ? 1e-12 : r->second, what);
  }
}

// A call swept through the units: its measured inputs (echoed with their
// power) and the powers of its results ("return" included).
struct UnitCase {
  std::string progid, method;
  SweepJson request;
  std::vector<Scaled> inputs;
  PowerTable results;
  Rounding rounded = {};
};

// The response of the call at unit u (the args, the return value and any
// warnings), failing the test where the call fails.
inline SweepJson CallInUnit(const UnitCase& c, double u) {
  CallOutcome out = CallJson(c.progid, c.method, InUnit(c.request, c.inputs, u));
  EXPECT_EQ(out.status, 0) << c.method << " at unit " << u << ": " << out.response.dump();
  SweepJson r = out.response["args"];
  r["return"] = out.response["return"];
  if (out.response.contains("warnings")) r["warnings"] = out.response["warnings"];
  return r;
}

// Column col (1-based) of a matrix input given as rows, every entry x made
// x * unit + offset: a predictor or a response in another unit and origin.
inline SweepJson MovedColumn(SweepJson rows, size_t col, double unit, double offset) {
  for (auto& row : rows)
    row.at(col - 1) = row.at(col - 1).get<double>() * unit + offset;
  return rows;
}

// A result carried exactly from the unit-1 result (want) against the one
// computed on the moved data (got): within tol of want, or of scale where
// the carried value is a small difference of larger terms (an intercept
// moved by slope x offset).
inline void ExpectCarried(double got, double want, double tol, double scale,
                          const std::string& what) {
  if (want == MissingValue || got == MissingValue) {
    EXPECT_EQ(got, want) << what;
    return;
  }
  EXPECT_NEAR(got, want, tol * std::max(std::fabs(want), scale)) << what;
}

inline void ExpectSameInEveryUnit(const UnitCase& c) {
  PowerTable powers = c.results;
  for (const Scaled& in : c.inputs)
    powers[in.name] = {static_cast<double>(in.power)};
  const UnitPower power = ByName(std::move(powers));
  const SweepJson at1 = CallInUnit(c, 1);
  for (double u : SweepUnits())
    ExpectScaled(CallInUnit(c, u), at1, u, power, c.method, c.rounded);
}

}  // namespace kovex::testing
