// Conversions between numbers and text, and the rounding rules of the runtime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kovex {

// Leading and trailing blanks removed (spaces only, as the runtime's Trim).
std::string Trim(const std::string& s);
std::string UCase(const std::string& s);
std::string LCase(const std::string& s);

// Number to text: the shortest form that reads back within 15 significant
// digits; exponent form ("1E+99", "1.5E-07") below 1E-5 or from 1E+15 on.
std::string NumToText(double x);

// Text to number by the numeric-text rule: surrounding blanks are ignored, a
// decimal number with optional sign, decimal point and exponent; nothing else
// (no empty text, no trailing characters).
bool TryTextToNumber(const std::string& s, double& out);
// As above; fails with type mismatch (13) where the text is not numeric.
double TextToNumber(const std::string& s);
bool IsNumericText(const std::string& s);

// The length of a UTF-8 text in UTF-16 code units (a character outside the
// basic plane counts 2), as the runtime and the file format count it.
size_t Utf16Length(const std::string& s);

// Round half to even to the given number of decimals (the runtime's Round).
double RoundHalfEven(double x, int decimals = 0);

// Conversion to 16- and 32-bit integers: round half to even, overflow (6)
// outside the type's range.
int16_t CInt(double x);
int32_t CLng(double x);
// A 64-bit float used as an index or count.
inline long Idx(double x) {
  return CLng(x);
}

// x rounded to 15 significant digits (as a spreadsheet host stores results).
double Round15(double x);

}  // namespace kovex
