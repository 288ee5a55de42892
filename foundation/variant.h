// The automation variant: empty, 16- and 32-bit integers, doubles, truth
// values, texts, error values, objects and arrays (of variants, doubles or
// texts). Used where results may be empty or mixed, and at the dispatch
// boundary; analysis code works on plain types everywhere else.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "foundation/array.h"

namespace kovex {

// Base of every object that can travel in a variant (analysis objects,
// worksheets).
class Object {
 public:
  virtual ~Object() = default;
};

// An error value, as a host answers when a function rejects its arguments.
struct ErrorValue {
  int32_t code;
  bool operator==(const ErrorValue& o) const { return code == o.code; }
};
// The host's error codes.
inline constexpr int32_t kErrDiv0 = 2007;
inline constexpr int32_t kErrValue = 2015;
inline constexpr int32_t kErrNum = 2036;
inline constexpr int32_t kErrNA = 2042;

class Variant;
using VArray = Array<Variant>;

// Value box: deep copies on copy, so a variant holding an array behaves as a value.
template <class T>
class Box {
 public:
  explicit Box(T v) : p_(std::make_unique<T>(std::move(v))) {}
  Box(const Box& o) : p_(std::make_unique<T>(*o.p_)) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& o) {
    p_ = std::make_unique<T>(*o.p_);
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  T& get() { return *p_; }
  const T& get() const { return *p_; }

 private:
  std::unique_ptr<T> p_;
};

enum class VType {
  Empty,
  Int16,
  Int32,
  Double,
  Bool,
  String,
  Error,
  Object,
  ArrayVariant,
  ArrayDouble,
  ArrayString
};

class Variant {
 public:
  Variant() = default;
  Variant(int16_t v) : v_(v) {}
  Variant(int32_t v) : v_(v) {}
  Variant(double v) : v_(v) {}
  Variant(bool v) : v_(v) {}
  Variant(const char* v) : v_(std::string(v)) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(ErrorValue v) : v_(v) {}
  Variant(std::shared_ptr<Object> v) : v_(std::move(v)) {}
  Variant(VArray v) : v_(Box<VArray>(std::move(v))) {}
  Variant(Array<double> v) : v_(Box<Array<double>>(std::move(v))) {}
  Variant(Array<std::string> v) : v_(Box<Array<std::string>>(std::move(v))) {}

  VType type() const { return static_cast<VType>(v_.index()); }
  bool IsEmpty() const { return type() == VType::Empty; }
  bool IsError() const { return type() == VType::Error; }
  bool IsArray() const { return type() >= VType::ArrayVariant; }
  bool IsNumeric() const;  // integer, double or truth value

  // Conversions with the runtime's rules: empty is 0 or "", a numeric text
  // converts, anything else fails with type mismatch (13).
  double ToDouble() const;
  std::string ToString() const;
  bool ToBool() const;
  int16_t ToInt16() const;
  int32_t ToInt32() const;
  // Arrays: any array variant converted element by element; empty gives a
  // not-dimensioned array; a scalar fails with type mismatch.
  Array<double> ToDoubleArray() const;
  Array<std::string> ToStringArray() const;
  VArray ToVariantArray() const;
  std::shared_ptr<Object> ToObject() const;

  // The rank of the array held (0 for a scalar or a not-dimensioned array),
  // read without copying it.
  int ArrayRank() const;
  // False when a double anywhere in the value (elements of arrays included)
  // is a NaN or an infinity.
  bool AllFinite() const;

  // Direct access; type mismatch when the variant holds another type.
  const ErrorValue& error() const;
  // The array held, read in place: nullptr unless the variant holds an
  // Array<E> (E double, std::string or Variant).
  template <class E>
  const Array<E>* HeldArray() const {
    auto* b = std::get_if<Box<Array<E>>>(&v_);
    return b ? &b->get() : nullptr;
  }

  bool operator==(const Variant& o) const;

 private:
  std::variant<std::monostate, int16_t, int32_t, double, bool, std::string, ErrorValue,
               std::shared_ptr<Object>, Box<VArray>, Box<Array<double>>, Box<Array<std::string>>>
      v_;
};

}  // namespace kovex
