/*
 * Converts a Variant, whose value sits in the std::variant v_ under the tag type(), to a double,
 * text, boolean, 16- or 32-bit integer, array or object, and compares two Variants. Scalar
 * conversions go through the text routines (TextToNumber, NumToText, CInt, CLng), so parsing,
 * printing and rounding follow the same runtime rules everywhere. Array conversions build a new
 * array of the source's shape through ConvertArray, element by element. A type a conversion does
 * not list raises type mismatch (13).
 */
#include "foundation/variant.h"

#include <algorithm>
#include <cmath>

#include "foundation/error.h"
#include "foundation/text.h"

namespace kovex {

namespace {

// The result takes the source's dimensions through ReDimLike and is filled in flat storage order,
// so element k of one is element k of the other. A conversion that raises, such as non-numeric
// text, propagates and no partial array is returned.
template <class To, class From, class Conv>
Array<To> ConvertArray(const Array<From>& a, Conv conv) {
  Array<To> r;
  r.ReDimLike(a);
  for (long k = 0; k < a.size(); ++k)
    r.data()[k] = conv(a.data()[k]);
  return r;
}

}  // namespace

bool Variant::IsNumeric() const {
  switch (type()) {
    case VType::Int16:
    case VType::Int32:
    case VType::Double:
    case VType::Bool:
      return true;
    default:
      return false;
  }
}

double Variant::ToDouble() const {
  switch (type()) {
    case VType::Empty:
      return 0.0;
    case VType::Int16:
      return std::get<int16_t>(v_);
    case VType::Int32:
      return std::get<int32_t>(v_);
    case VType::Double:
      return std::get<double>(v_);
    case VType::Bool:
      // True maps to -1, so ToInt16 and ToInt32 of True give -1.
      return std::get<bool>(v_) ? -1.0 : 0.0;
    case VType::String:
      // Non-numeric text raises type mismatch from TextToNumber; surrounding spaces are ignored.
      return TextToNumber(std::get<std::string>(v_));
    default:
      Raise(err::kTypeMismatch);
  }
}

std::string Variant::ToString() const {
  switch (type()) {
    case VType::Empty:
      return "";
    case VType::Int16:
      return std::to_string(std::get<int16_t>(v_));
    case VType::Int32:
      return std::to_string(std::get<int32_t>(v_));
    case VType::Double:
      // Doubles use NumToText, so 1e20 appears as "1E+20".
      return NumToText(std::get<double>(v_));
    case VType::Bool:
      return std::get<bool>(v_) ? "True" : "False";
    case VType::String:
      return std::get<std::string>(v_);
    default:
      Raise(err::kTypeMismatch);
  }
}

bool Variant::ToBool() const {
  if (type() == VType::Bool) return std::get<bool>(v_);
  if (type() == VType::String) {
    // "True" or "false" in any case, with surrounding spaces, match here. Other text is parsed as
    // a number, so "abc" raises 13 and "0" gives false.
    std::string u = UCase(Trim(std::get<std::string>(v_)));
    if (u == "TRUE") return true;
    if (u == "FALSE") return false;
  }
  return ToDouble() != 0.0;
}

int16_t Variant::ToInt16() const {
  // Rounds half to even through CInt: "2.5" gives 2, and 40000 overflows with 6.
  return CInt(ToDouble());
}
int32_t Variant::ToInt32() const {
  return CLng(ToDouble());
}

Array<double> Variant::ToDoubleArray() const {
  switch (type()) {
    case VType::Empty:
      // Empty gives an empty array rather than an error.
      return {};
    case VType::ArrayDouble:
      return std::get<Box<Array<double>>>(v_).get();
    case VType::ArrayVariant:
      return ConvertArray<double>(std::get<Box<VArray>>(v_).get(),
                                  [](const Variant& v) { return v.ToDouble(); });
    case VType::ArrayString:
      return ConvertArray<double>(std::get<Box<Array<std::string>>>(v_).get(),
                                  [](const std::string& s) { return TextToNumber(s); });
    default:
      Raise(err::kTypeMismatch);
  }
}

Array<std::string> Variant::ToStringArray() const {
  switch (type()) {
    case VType::Empty:
      return {};
    case VType::ArrayString:
      return std::get<Box<Array<std::string>>>(v_).get();
    case VType::ArrayVariant:
      return ConvertArray<std::string>(std::get<Box<VArray>>(v_).get(),
                                       [](const Variant& v) { return v.ToString(); });
    case VType::ArrayDouble:
      return ConvertArray<std::string>(std::get<Box<Array<double>>>(v_).get(),
                                       [](double d) { return NumToText(d); });
    default:
      Raise(err::kTypeMismatch);
  }
}

VArray Variant::ToVariantArray() const {
  switch (type()) {
    case VType::Empty:
      return {};
    case VType::ArrayVariant:
      return std::get<Box<VArray>>(v_).get();
    case VType::ArrayDouble:
      return ConvertArray<Variant>(std::get<Box<Array<double>>>(v_).get(),
                                   [](double d) { return Variant(d); });
    case VType::ArrayString:
      return ConvertArray<Variant>(std::get<Box<Array<std::string>>>(v_).get(),
                                   [](const std::string& s) { return Variant(s); });
    default:
      Raise(err::kTypeMismatch);
  }
}

int Variant::ArrayRank() const {
  switch (type()) {
    case VType::ArrayVariant:
      return std::get<Box<VArray>>(v_).get().Rank();
    case VType::ArrayDouble:
      return std::get<Box<Array<double>>>(v_).get().Rank();
    case VType::ArrayString:
      return std::get<Box<Array<std::string>>>(v_).get().Rank();
    default:
      return 0;
  }
}

// Only doubles can fail: text, Empty, Bool and string arrays count as finite. Variant arrays
// recurse into each element, and an array with no element gives true.
bool Variant::AllFinite() const {
  switch (type()) {
    case VType::Double:
      return std::isfinite(std::get<double>(v_));
    case VType::ArrayDouble: {
      const Array<double>& a = std::get<Box<Array<double>>>(v_).get();
      return std::all_of(a.begin(), a.end(), [](double d) { return std::isfinite(d); });
    }
    case VType::ArrayVariant: {
      const VArray& a = std::get<Box<VArray>>(v_).get();
      return std::all_of(a.begin(), a.end(), [](const Variant& e) { return e.AllFinite(); });
    }
    default:
      return true;
  }
}

std::shared_ptr<Object> Variant::ToObject() const {
  if (type() == VType::Object) return std::get<std::shared_ptr<Object>>(v_);
  // Empty stands for no object and gives nullptr; every other type raises object required.
  if (type() == VType::Empty) return nullptr;
  Raise(err::kObjectRequired);
}

const ErrorValue& Variant::error() const {
  if (type() != VType::Error) Raise(err::kTypeMismatch);
  return std::get<ErrorValue>(v_);
}

bool Variant::operator==(const Variant& o) const {
  // Types must match exactly, so Int16 2 and Double 2.0 are unequal. Doubles compare with ==, so
  // NaN differs from itself and 0.0 equals -0.0; objects compare by pointer.
  if (type() != o.type()) return false;
  switch (type()) {
    case VType::Empty:
      return true;
    case VType::Int16:
      return std::get<int16_t>(v_) == std::get<int16_t>(o.v_);
    case VType::Int32:
      return std::get<int32_t>(v_) == std::get<int32_t>(o.v_);
    case VType::Double:
      return std::get<double>(v_) == std::get<double>(o.v_);
    case VType::Bool:
      return std::get<bool>(v_) == std::get<bool>(o.v_);
    case VType::String:
      return std::get<std::string>(v_) == std::get<std::string>(o.v_);
    case VType::Error:
      return std::get<ErrorValue>(v_) == std::get<ErrorValue>(o.v_);
    case VType::Object:
      return std::get<std::shared_ptr<Object>>(v_) == std::get<std::shared_ptr<Object>>(o.v_);
    case VType::ArrayVariant:
      return std::get<Box<VArray>>(v_).get() == std::get<Box<VArray>>(o.v_).get();
    case VType::ArrayDouble:
      return std::get<Box<Array<double>>>(v_).get() == std::get<Box<Array<double>>>(o.v_).get();
    case VType::ArrayString:
      return std::get<Box<Array<std::string>>>(v_).get() ==
             std::get<Box<Array<std::string>>>(o.v_).get();
  }
  // Reached only for a type the switch does not list.
  return false;
}

}  // namespace kovex
