/*
 * Converts between numbers and text and applies the runtime's rounding and integer conversions,
 * raising runtime errors through Raise. NumToText looks for the fewest significant digits, up to
 * 15, that read back as the same double, then lays them out in plain or exponent form.
 * TryTextToNumber checks the whole trimmed text by hand before handing it to strtod, and
 * TextToNumber and IsNumericText wrap it.
 */
#include "foundation/text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "foundation/error.h"

namespace kovex {

// Only the space character is stripped, so tabs and line breaks stay; text of spaces alone gives
// the empty string.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

std::string UCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string LCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::string NumToText(double x) {
  // Catches -0 as well, since -0.0 == 0.0, so no signed zero is printed.
  if (x == 0.0) return "0";
  if (!std::isfinite(x)) return std::isnan(x) ? "NaN" : (x > 0 ? "Infinity" : "-Infinity");
  char buf[64];
  // Shortest representation with at most 15 significant digits.
  int digits = 1;
  // Tries 1 to 15 significant digits and keeps the first that strtod reads back as x. For 0.1 it
  // stops at one digit, "1e-01". For 1/3 no width round-trips, so the loop ends with digits at 16
  // and the 15-digit form is printed below.
  for (; digits <= 15; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, x);
    if (std::strtod(buf, nullptr) == x) break;
  }
  if (digits > 15) {
    digits = 15;
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, x);
  }
  // buf is d.ddde[+-]XX: split mantissa digits and exponent.
  std::string s(buf);
  size_t epos = s.find('e');
  int exp10 = std::atoi(s.c_str() + epos + 1);
  std::string mant = s.substr(0, epos);
  bool neg = mant[0] == '-';
  if (neg) mant.erase(0, 1);
  std::string ds;
  for (char c : mant)
    if (c != '.') ds += c;
  while (ds.size() > 1 && ds.back() == '0')
    ds.pop_back();
  std::string out;
  // Layout examples: 1.5e-7 gives ds "15" and exp10 -7, hence "1.5E-07"; 1200 gives ds "12" and
  // exp10 3, padded to "1200"; 0.00123 gives exp10 -3, hence "0.00123".
  if (exp10 >= 15 || exp10 < -5) {
    out = ds.substr(0, 1);
    if (ds.size() > 1) out += "." + ds.substr(1);
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
    out += eb;
  } else if (exp10 >= 0) {
    if (static_cast<int>(ds.size()) <= exp10 + 1) {
      out = ds + std::string(static_cast<size_t>(exp10 + 1) - ds.size(), '0');
    } else {
      out = ds.substr(0, static_cast<size_t>(exp10 + 1)) + "." + ds.substr(exp10 + 1);
    }
  } else {
    out = "0." + std::string(static_cast<size_t>(-exp10 - 1), '0') + ds;
  }
  return neg ? "-" + out : out;
}

bool TryTextToNumber(const std::string& s, double& out) {
  std::string t = Trim(s);
  size_t i = 0, n = t.size();
  if (n == 0) return false;
  if (t[i] == '+' || t[i] == '-') ++i;
  size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(t[i])))
    ++i, ++digits;
  if (i < n && t[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i])))
      ++i, ++digits;
  }
  if (digits == 0) return false;
  // D is accepted as an exponent marker beside E and is turned into E before strtod. ".5" and "5."
  // pass; a lone sign or point fails.
  if (i < n && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    size_t ed = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i])))
      ++i, ++ed;
    if (ed == 0) return false;
  }
  if (i != n) return false;
  for (char& c : t)
    if (c == 'd' || c == 'D') c = 'E';
  errno = 0;
  double v = std::strtod(t.c_str(), nullptr);
  // Text beyond the float range, such as 1E999, is rejected rather than read as infinity.
  if (!std::isfinite(v)) return false;
  out = v == 0.0 ? 0.0 : v;  // "-0" reads as 0
  return true;
}

double TextToNumber(const std::string& s) {
  double v;
  if (!TryTextToNumber(s, v)) Raise(err::kTypeMismatch);
  return v;
}

bool IsNumericText(const std::string& s) {
  double v;
  return TryTextToNumber(s, v);
}

double RoundHalfEven(double x, int decimals) {
  if (!std::isfinite(x)) Raise(err::kOverflow);
  if (decimals == 0) return std::nearbyint(x);
  double scale = std::pow(10.0, decimals);
  double y = x * scale;
  if (!std::isfinite(y)) return x;  // already more precise than asked
  double r = std::nearbyint(y);
  return r / scale;
}

int16_t CInt(double x) {
  if (!std::isfinite(x)) Raise(err::kOverflow);
  double r = std::nearbyint(x);
  // The range test follows rounding: 32767.5 rounds to the even 32768 and overflows, while
  // -32768.5 rounds to -32768 and fits.
  if (r < -32768.0 || r > 32767.0) Raise(err::kOverflow);
  return static_cast<int16_t>(r);
}

int32_t CLng(double x) {
  if (!std::isfinite(x)) Raise(err::kOverflow);
  double r = std::nearbyint(x);
  if (r < -2147483648.0 || r > 2147483647.0) Raise(err::kOverflow);
  return static_cast<int32_t>(r);
}

double Round15(double x) {
  if (x == 0.0 || !std::isfinite(x)) return x;
  char buf[40];
  // %.14e prints 15 significant digits, so 0.1 + 0.2, stored as 0.30000000000000004, reads back as
  // 0.3.
  std::snprintf(buf, sizeof buf, "%.14e", x);
  return std::strtod(buf, nullptr);
}

size_t Utf16Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    n += (c & 0xC0) != 0x80 ? (c >= 0xF0 ? 2 : 1) : 0;
  return n;
}

}  // namespace kovex
