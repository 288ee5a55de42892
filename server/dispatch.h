// Typed registration of a class's methods: each C++ member function is
// wrapped in an invoker that converts the variants to the parameter types,
// calls the method and writes the by-reference arguments back (also when the
// method fails, so that what it had stored stays visible to the caller).
//
//   static const bool reg = ClassBuilder<yHTest>("yHTest", true)
//       .Method("OneTOutput", &yHTest::OneTOutput, {P("dy"), P("TestMean"), ...})
//       .Register();
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/error.h"
#include "server/type_library.h"

namespace kovex {

// A parameter description: its name and, for an optional one, the default.
struct P {
  P(const char* n) : name(n) {}
  template <class D>
  P(const char* n, D d) : name(n), optional(true), def(Variant(d)) {}
  std::string name;
  bool optional = false;
  Variant def;
};

template <class T>
struct Conv;

template <>
struct Conv<double> {
  static constexpr PType type = PType::Double;
  static double From(const Variant& v) { return v.ToDouble(); }
  static Variant To(double x) { return Variant(x); }
};
template <>
struct Conv<std::string> {
  static constexpr PType type = PType::String;
  static std::string From(const Variant& v) { return v.ToString(); }
  static Variant To(const std::string& x) { return Variant(x); }
};
template <>
struct Conv<bool> {
  static constexpr PType type = PType::Bool;
  static bool From(const Variant& v) { return v.ToBool(); }
  static Variant To(bool x) { return Variant(x); }
};
template <>
struct Conv<int16_t> {
  static constexpr PType type = PType::Int16;
  static int16_t From(const Variant& v) { return v.ToInt16(); }
  static Variant To(int16_t x) { return Variant(x); }
};
template <>
struct Conv<int32_t> {
  static constexpr PType type = PType::Int32;
  static int32_t From(const Variant& v) { return v.ToInt32(); }
  static Variant To(int32_t x) { return Variant(x); }
};
template <>
struct Conv<Variant> {
  static constexpr PType type = PType::Variant;
  static Variant From(const Variant& v) { return v; }
  static Variant To(const Variant& x) { return x; }
};
template <>
struct Conv<Array<double>> {
  static constexpr PType type = PType::DoubleArray;
  static Array<double> From(const Variant& v) { return v.ToDoubleArray(); }
  static Variant To(const Array<double>& x) { return Variant(x); }
};
template <>
struct Conv<Array<std::string>> {
  static constexpr PType type = PType::StringArray;
  static Array<std::string> From(const Variant& v) { return v.ToStringArray(); }
  static Variant To(const Array<std::string>& x) { return Variant(x); }
};
template <>
struct Conv<VArray> {
  static constexpr PType type = PType::VariantArray;
  static VArray From(const Variant& v) { return v.ToVariantArray(); }
  static Variant To(const VArray& x) { return Variant(x); }
};
template <class I, PType kType>
struct IntArrayConv {
  static constexpr PType type = kType;
  static Array<I> From(const Variant& v) {
    Array<double> d = v.ToDoubleArray();
    Array<I> r;
    if (!d.IsDimmed()) return r;
    if (d.Rank() == 1)
      r.ReDim(d.LBound(1), d.UBound(1));
    else
      r.ReDim(d.LBound(1), d.UBound(1), d.LBound(2), d.UBound(2));
    for (long k = 0; k < d.size(); ++k) {
      Variant e(d.data()[k]);
      if constexpr (std::is_same_v<I, int16_t>)
        r.data()[k] = e.ToInt16();
      else
        r.data()[k] = e.ToInt32();
    }
    return r;
  }
  static Variant To(const Array<I>& x) {
    VArray r;
    if (!x.IsDimmed()) return Variant(r);
    if (x.Rank() == 1)
      r.ReDim(x.LBound(1), x.UBound(1));
    else
      r.ReDim(x.LBound(1), x.UBound(1), x.LBound(2), x.UBound(2));
    for (long k = 0; k < x.size(); ++k)
      r.data()[k] = Variant(x.data()[k]);
    return Variant(r);
  }
};
template <>
struct Conv<Array<int16_t>> : IntArrayConv<int16_t, PType::Int16Array> {};
template <>
struct Conv<Array<int32_t>> : IntArrayConv<int32_t, PType::Int32Array> {};
template <class O>
struct Conv<std::shared_ptr<O>> {
  static constexpr PType type = PType::Object;
  static std::shared_ptr<O> From(const Variant& v) {
    auto o = v.ToObject();
    if (!o) return nullptr;
    auto t = std::dynamic_pointer_cast<O>(o);
    if (!t) Raise(err::kTypeMismatch);
    return t;
  }
  static Variant To(const std::shared_ptr<O>& x) { return Variant(std::shared_ptr<Object>(x)); }
};

namespace detail {

template <class A>
constexpr bool kByRef =
    std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

template <class C, class R, class... A, size_t... I>
Variant Call(C& obj, R (C::*fn)(A...), std::vector<Variant>& args, std::index_sequence<I...>) {
  std::tuple<std::decay_t<A>...> st{Conv<std::decay_t<A>>::From(args[I])...};
  auto write_back = [&] {
    ((kByRef<A> ? (void)(args[I] = Conv<std::decay_t<A>>::To(std::get<I>(st))) : (void)0), ...);
  };
  try {
    if constexpr (std::is_void_v<R>) {
      (obj.*fn)(std::get<I>(st)...);
      write_back();
      return Variant();
    } else {
      R r = (obj.*fn)(std::get<I>(st)...);
      write_back();
      return Conv<std::decay_t<R>>::To(r);
    }
  } catch (...) {
    write_back();
    throw;
  }
}

template <class R>
constexpr PType RetType() {
  if constexpr (std::is_void_v<R>)
    return PType::Void;
  else
    return Conv<std::decay_t<R>>::type;
}

}  // namespace detail

template <class C>
class ClassBuilder {
 public:
  // attaches: the class has creation and destruction procedures (and takes
  // the host at creation); its first public method then has dispatch id
  // 0x60030002.
  ClassBuilder(std::string name, bool attaches) {
    info_.name = std::move(name);
    info_.attaches = attaches;
    next_ = kDispIdBase + (attaches ? 2 : 0);
    info_.create = [] { return std::shared_ptr<Object>(std::make_shared<C>()); };
  }

  template <class R, class... A>
  ClassBuilder& Method(const std::string& name, R (C::*fn)(A...), std::vector<P> params = {},
                       MemberKind kind = MemberKind::Method) {
    if (params.size() != sizeof...(A)) throw std::logic_error("parameter list of " + name);
    MethodInfo m;
    m.name = name;
    m.dispid = next_++;
    m.kind = kind;
    m.ret = detail::RetType<R>();
    PType types[] = {Conv<std::decay_t<A>>::type..., PType::Void};
    bool byref[] = {detail::kByRef<A>..., false};
    for (size_t i = 0; i < params.size(); ++i) {
      ParamInfo p;
      p.name = params[i].name;
      p.type = types[i];
      p.byref = byref[i];
      p.optional = params[i].optional;
      p.def = params[i].def;
      m.params.push_back(std::move(p));
    }
    m.invoke = [fn](Object& o, std::vector<Variant>& args) {
      return detail::Call(static_cast<C&>(o), fn, args, std::index_sequence_for<A...>{});
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  // Procedures that take dispatch ids without being on the interface
  // (private procedures declared between public ones).
  ClassBuilder& Skip(int count) {
    next_ += count;
    return *this;
  }

  bool Register() { return TypeLibrary::Get().Add(std::move(info_)); }

 private:
  ClassInfo info_;
  int32_t next_;
};

}  // namespace kovex
