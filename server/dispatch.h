// Typed registration of a class's methods: each C++ member function is
// wrapped in an invoker that converts the variants to the parameter types,
// calls the method and writes the by-reference arguments back (also when the
// method fails, so that what it had stored stays visible to the caller).
// Every array input reaches the method with lower bounds 1, whatever bounds
// the caller gave it, so a method may read its data from index 1 to the
// extent; its rank is checked before the call (Dispatch::Invoke).
//
//   static const bool reg = ClassBuilder<yHTest>("yHTest", true)
//       .Method("OneTOutput", &yHTest::OneTOutput, {P("dy"), P("TestMean"), ...})
//       .Register();
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/error.h"
#include "foundation/missing_mark.h"
#include "foundation/text.h"
#include "server/type_library.h"

namespace kovex {

// A parameter description: its name and, for an optional one, the default.
// An array parameter is by default an input of rank 1; say otherwise with
// P("dym").Rank(2) (or 3), P("data").AnyRank() (rank 1 or 2) or, for one
// that only receives a result, P("corr").Out(). A by-reference parameter the
// method reads and also writes is P("dy").InOut().
//
// The rest is the reference (`kovex help`, docs/): none of it changes a call.
//   P("ChartType").Doc("The chart to draw").Texts({"XBAR", "RCHART"})
//   P("CLevel").Doc("Confidence level of the intervals").Unit("fraction, 0 to 1")
//       .Empty("required")
//   P("OneTValue").Out().Doc("The test's results").Cells({"Test mean", "Confidence level", ...})
//       .Missing("1E+99")
//   P("LCL").Out().Rank(2).Rows("one per point").Cols("one per multiple of LimitPos")
// A result's Rank is what the reference shows (and the sweep checks); the
// caller's array in its place is neither checked nor rebased.
//
// What the parameter must hold, for a request that leaves it out (449) and for
// the hint of a failed call (none of it changes a call that runs):
//   P("dy").Required("holds the sample")    a request must give it; passed
//                                           empty, a failed call names it
//   P("LCLBound").MayLeaveOut()             a by-value parameter a request may
//                                           leave out: it is then passed empty
//   P("CLevel").Fraction(0.95)              a number strictly between 0 and 1
//       .Outside("the bounds equal ...")    what the method does with another
//   P("dn").AtLeast(1, "a count, 1 or more")  1 or more (P("dSigma").Positive(...): above 0)
//   P("USL").Number()                       a text read as a number (NumberList:
//                                           "1,2,3"); a failed call names one that is not
//   P("LSL").Below("USL")                   lies below the other's number
// and, after a method, ClassBuilder::SameRows({"dy", "dx"}).
struct P {
  P(const char* n) : name(n) {}
  template <class D>
  P(const char* n, D d) : name(n), optional(true), def(Variant(d)) {}
  // The reference's words are held apart from the parameter: a class's
  // registration builds its parameters in one expression, whose temporaries
  // all live on the stack at once, so a small P keeps the start-up's deepest
  // frame small.
  P(const P& o)
      : name(o.name),
        optional(o.optional),
        def(o.def),
        rank(o.rank),
        out(o.out),
        writes(o.writes),
        described_(std::make_unique<Described>(*o.described_)) {}
  P(P&&) noexcept = default;
  P& operator=(const P& o) { return *this = P(o); }
  P& operator=(P&&) noexcept = default;
  ~P() = default;
  P Rank(int r) const& { return P(*this).Rank(r); }
  P&& Rank(int r) && {
    if (r < 0 || r > 3) throw std::logic_error("rank of parameter " + name);
    rank = r;
    return std::move(*this);
  }
  P AnyRank() const& { return P(*this).AnyRank(); }
  P&& AnyRank() && { return std::move(*this).Rank(0); }
  P Out() const& { return P(*this).Out(); }
  P&& Out() && {
    out = true;
    return std::move(*this);
  }
  P InOut() const& { return P(*this).InOut(); }
  P&& InOut() && {
    writes = true;
    return std::move(*this);
  }
  P Doc(std::string text) const& { return P(*this).Doc(std::move(text)); }
  P&& Doc(std::string text) && { return std::move(*this).With(&ParamDoc::doc, std::move(text)); }
  // The option texts the method recognises; fallback: an unrecognised text
  // does not fail the call (the method answers with some other choice).
  P Texts(std::vector<std::string> texts, TextMatch match = TextMatch::Exact,
          bool fallback = false) const& {
    return P(*this).Texts(std::move(texts), match, fallback);
  }
  P&& Texts(std::vector<std::string> texts, TextMatch match = TextMatch::Exact,
            bool fallback = false) && {
    std::move(*this).With(&ParamDoc::texts, std::move(texts));
    Help().match = match;
    Help().fallback = fallback;
    return std::move(*this);
  }
  // A parameter that takes a listed text or something else: the empty text
  // (after trimming) meaning "not given", a number, or several of the texts
  // joined by a separator ("Average Moving Range>Pooled Std Dev").
  P OrEmpty() const& { return P(*this).OrEmpty(); }
  P&& OrEmpty() && { return std::move(*this).With(&ParamDoc::or_empty, true); }
  // A text the method does not recognise is no error: the method does what
  // the words say ("the p-value and bounds are left at 0"), and a call that
  // passes one succeeds with a warning that ends with them.
  // blank: what it does instead with an empty or blank text, where that
  // differs ("the ErrorCode says the limit is not provided").
  P FallsBack(std::string does, std::string blank = "") const& {
    return P(*this).FallsBack(std::move(does), std::move(blank));
  }
  P&& FallsBack(std::string does, std::string blank = "") && {
    std::move(*this).With(&ParamDoc::falls_back, std::move(does));
    Help().falls_back_blank = std::move(blank);
    Help().fallback = true;
    return std::move(*this);
  }
  // The calls that do not read the parameter ("on the attribute charts"):
  // what they pass in it is not checked against its texts.
  //   P("EstimateType").NotReadWhen("on the attribute charts",
  //                                 TextIn("ChartType", {"PCHART", "NPCHART"}))
  P NotReadWhen(std::string words, std::function<bool(const CallArgs&)> test) const& {
    return P(*this).NotReadWhen(std::move(words), std::move(test));
  }
  P&& NotReadWhen(std::string words, std::function<bool(const CallArgs&)> test) && {
    std::move(*this).With(&ParamDoc::unread, std::move(words));
    Help().unread_if = std::move(test);
    return std::move(*this);
  }
  P OrNumber() const& { return P(*this).OrNumber(); }
  P&& OrNumber() && { return std::move(*this).With(&ParamDoc::or_number, true); }
  P Joined(std::string separator) const& { return P(*this).Joined(std::move(separator)); }
  P&& Joined(std::string separator) && {
    return std::move(*this).With(&ParamDoc::joined, std::move(separator));
  }
  P Unit(std::string text) const& { return P(*this).Unit(std::move(text)); }
  P&& Unit(std::string text) && { return std::move(*this).With(&ParamDoc::unit, std::move(text)); }
  P Empty(std::string text) const& { return P(*this).Empty(std::move(text)); }
  P&& Empty(std::string text) && {
    return std::move(*this).With(&ParamDoc::empty, std::move(text));
  }
  P Cells(std::vector<std::string> cells) const& { return P(*this).Cells(std::move(cells)); }
  P&& Cells(std::vector<std::string> cells) && {
    return std::move(*this).With(&ParamDoc::cells, std::move(cells));
  }
  P Rows(std::string text) const& { return P(*this).Rows(std::move(text)); }
  P&& Rows(std::string text) && { return std::move(*this).With(&ParamDoc::rows, std::move(text)); }
  P Cols(std::string text) const& { return P(*this).Cols(std::move(text)); }
  P&& Cols(std::string text) && { return std::move(*this).With(&ParamDoc::cols, std::move(text)); }
  P Layout(std::string text) const& { return P(*this).Layout(std::move(text)); }
  P&& Layout(std::string text) && {
    return std::move(*this).With(&ParamDoc::layout, std::move(text));
  }
  P Missing(std::string text) const& { return P(*this).Missing(std::move(text)); }
  P&& Missing(std::string text) && {
    return std::move(*this).With(&ParamDoc::missing, std::move(text));
  }
  P Required(std::string holds = "") const& { return P(*this).Required(std::move(holds)); }
  P&& Required(std::string holds = "") && {
    Needs().left_out = ParamNeeds::LeftOut::Required;
    Needs().holds = std::move(holds);
    return std::move(*this);
  }
  // After Required: only the calls the test picks need the parameter
  // ("with DesignType 1"); the others may leave it out, and what they pass
  // in it is no slip. Unlike NotReadWhen, the others may still read it.
  P RequiredWhen(std::string words, std::function<bool(const CallArgs&)> test) const& {
    return P(*this).RequiredWhen(std::move(words), std::move(test));
  }
  P&& RequiredWhen(std::string words, std::function<bool(const CallArgs&)> test) && {
    Needs().required_when = std::move(words);
    Needs().required_if = std::move(test);
    return std::move(*this);
  }
  P MayLeaveOut() const& { return P(*this).MayLeaveOut(); }
  P&& MayLeaveOut() && {
    return std::move(*this).Need(&ParamNeeds::left_out, ParamNeeds::LeftOut::Empty);
  }
  // A number strictly between low and high; words name the scale.
  P Within(double low, double high, std::string words) const& {
    return P(*this).Within(low, high, std::move(words));
  }
  P&& Within(double low, double high, std::string words) && {
    Needs().ranged = true;
    Needs().low = low;
    Needs().high = high;
    Needs().range = std::move(words);
    return std::move(*this);
  }
  // A number of low or more (and below high where one is given): a count
  // (AtLeast(1, "a count, 1 or more")) or a span.
  P AtLeast(double low, std::string words,
            double high = std::numeric_limits<double>::infinity()) const& {
    return P(*this).AtLeast(low, std::move(words), high);
  }
  P&& AtLeast(double low, std::string words,
              double high = std::numeric_limits<double>::infinity()) && {
    return std::move(*this)
        .Within(low, high, std::move(words))
        .Need(&ParamNeeds::low_included, true);
  }
  // A number above low and at most high (an EWMA weight in (0, 1]).
  P AtMost(double low, double high, std::string words) const& {
    return P(*this).AtMost(low, high, std::move(words));
  }
  P&& AtMost(double low, double high, std::string words) && {
    return std::move(*this)
        .Within(low, high, std::move(words))
        .Need(&ParamNeeds::high_included, true);
  }
  // A number above 0, such as a standard deviation.
  P Positive(std::string words) const& { return P(*this).Positive(std::move(words)); }
  P&& Positive(std::string words) && {
    return std::move(*this).Within(0, std::numeric_limits<double>::infinity(), std::move(words));
  }
  // A fraction strictly between 0 and 1, such as a confidence or
  // significance level; example is a usual value (0.95).
  P Fraction(double example) const& { return P(*this).Fraction(example); }
  P&& Fraction(double example) &&;
  // After Within or Fraction, for a method that goes on with a number
  // outside the range: what it does then ("the bounds equal the estimates").
  // A call that succeeds with such a number gets a warning ending with it
  // (without: "the method went on with it as given"); a call that fails, the
  // range as its hint.
  P Outside(std::string does) const& { return P(*this).Outside(std::move(does)); }
  P&& Outside(std::string does) && {
    return std::move(*this).Need(&ParamNeeds::outside, std::move(does));
  }
  // A text the method converts to a number (blanks trimmed), or to several
  // separated by "," ("3" or "1,2,3"); the empty text keeps its own meaning.
  P Number() const& { return P(*this).Number(); }
  P&& Number() && {
    return std::move(*this).Need(&ParamNeeds::number_text, ParamNeeds::NumberText::One);
  }
  // After Number: a text the method reads as a number whatever it holds,
  // so that the empty text (or blanks) fails the conversion too.
  P NoEmptyText() const& { return P(*this).NoEmptyText(); }
  P&& NoEmptyText() && { return std::move(*this).Need(&ParamNeeds::empty_fails, true); }
  // After Number: a text the method reads untrimmed where it is given, so
  // that blanks alone fail with 13 (the method's hint names it) while ""
  // leaves it out.
  P BlanksGiven() const& { return P(*this).BlanksGiven(); }
  P&& BlanksGiven() && { return std::move(*this).Need(&ParamNeeds::blanks_given, true); }
  P NumberList() const& { return P(*this).NumberList(); }
  P&& NumberList() && {
    return std::move(*this).Need(&ParamNeeds::number_text, ParamNeeds::NumberText::List);
  }
  // A number that must lie below the number of another parameter
  // (P("LSL").Below("USL")): a call that fails with the two the other way
  // round gets a hint naming both, one that succeeds a warning.
  P Below(std::string other) const& { return P(*this).Below(std::move(other)); }
  P&& Below(std::string other) && {
    return std::move(*this).Need(&ParamNeeds::below, std::move(other));
  }

  std::string name;
  bool optional = false;
  Variant def;
  int rank = 1;
  bool out = false;
  bool writes = false;
  ParamDoc& Help() { return described_->help; }
  const ParamDoc& Help() const { return described_->help; }
  ParamNeeds& Needs() { return described_->needs; }
  const ParamNeeds& Needs() const { return described_->needs; }

 private:
  struct Described {
    ParamDoc help;
    ParamNeeds needs;
  };
  std::unique_ptr<Described> described_ = std::make_unique<Described>();

  // Sets one field of the reference's words, or of what the parameter must
  // hold.
  template <class F, class V>
  P&& With(F ParamDoc::*field, V value) && {
    Help().*field = std::move(value);
    return std::move(*this);
  }
  template <class F, class V>
  P&& Need(F ParamNeeds::*field, V value) && {
    Needs().*field = std::move(value);
    return std::move(*this);
  }
};

inline P&& P::Fraction(double example) && {
  char words[96];
  std::snprintf(words, sizeof words, "a fraction between 0 and 1: %g for %g %%", example,
                example * 100);
  return std::move(*this).Within(0, 1, words);
}

// A test for NotReadWhen: the text of another parameter, trimmed and compared
// without regard to case, is one of these.
inline std::function<bool(const CallArgs&)> TextIn(std::string name,
                                                   std::vector<std::string> texts) {
  return [name = std::move(name), texts = std::move(texts)](const CallArgs& a) {
    const Variant* v = a.Find(name);
    if (v == nullptr || v->type() != VType::String) return false;
    const std::string got = UCase(Trim(v->ToString()));
    for (const std::string& t : texts)
      if (UCase(t) == got) return true;
    return false;
  };
}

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
    r.ReDimLike(d);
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
    r.ReDimLike(x);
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

template <class T>
struct IsArray : std::false_type {};
template <class E>
struct IsArray<Array<E>> : std::true_type {};

// What the invoker of a method knows of its parameters.
struct CallSite {
  std::string method;
  std::vector<std::string> names;
  std::vector<bool> rebase;  // array inputs: handed over with lower bounds 1
  // The measurements the method reads (ClassBuilder::Measures): a 1E+99 in
  // them is named in one warning per call.
  std::vector<bool> measures;
  bool any_measures = false;
};

// The lower bounds an array input came with, while the method sees it from 1.
struct Rebased {
  bool done = false;
  int rank = 0;
  long lb[3] = {1, 1, 1}, n[3] = {0, 0, 0};
};

// Calls f on the array a variant holds, typed as it is held; false for a
// variant that holds no array.
template <class F>
bool OnHeldArray(const Variant& v, F f) {
  switch (v.type()) {
    case VType::ArrayDouble:
      f(v.ToDoubleArray());
      return true;
    case VType::ArrayString:
      f(v.ToStringArray());
      return true;
    case VType::ArrayVariant:
      f(v.ToVariantArray());
      return true;
    default:
      return false;
  }
}

// Whether the array a variant holds (if any) has every lower bound 1, read
// in place.
inline bool HeldFromOne(const Variant& v) {
  auto ones = [](const auto* a) {
    if (a == nullptr || !a->IsDimmed()) return true;
    for (int d = 1; d <= a->Rank(); ++d)
      if (a->LBound(d) != 1) return false;
    return true;
  };
  return ones(v.HeldArray<double>()) && ones(v.HeldArray<std::string>()) &&
         ones(v.HeldArray<Variant>());
}

template <class E>
bool RebaseArray(Array<E>& a, Rebased& r) {
  if (!a.IsDimmed()) return false;
  Rebased was{true, a.Rank()};
  bool ones = true;
  for (int d = 0; d < was.rank; ++d) {
    was.lb[d] = a.LBound(d + 1);
    was.n[d] = a.Extent(d + 1);
    ones = ones && was.lb[d] == 1;
  }
  if (ones) return false;
  r = was;
  a.SetLBounds(1, 1, 1);
  return true;
}

// An array input, also one held in a variant, reaches the method with lower
// bounds 1.
template <class T>
void Rebase(T& a, bool wanted, Rebased& r) {
  if (!wanted) return;
  if constexpr (IsArray<T>::value) {
    RebaseArray(a, r);
  } else if constexpr (std::is_same_v<T, Variant>) {
    if (HeldFromOne(a)) return;  // nothing to rebase: no copy
    OnHeldArray(a, [&](auto held) {
      if (RebaseArray(held, r)) a = Variant(std::move(held));
    });
  }
}

// The value a by-reference argument goes back with: an array input the
// method only read goes back as the caller passed it (with the caller's
// bounds); one it changed goes back as the method left it.
template <class E>
bool SameShapeFromOne(const Array<E>& a, const Rebased& r) {
  bool same = r.done && a.Rank() == r.rank;
  for (int d = 0; same && d < r.rank; ++d)
    same = a.LBound(d + 1) == 1 && a.Extent(d + 1) == r.n[d];
  return same;
}

// The value is handed over (moved where the variant can take it): a call
// writes its arguments back once.
template <class T>
Variant Returned(T& value, const Rebased& r, const Variant& passed) {
  if constexpr (IsArray<T>::value) {
    if (SameShapeFromOne(value, r)) {
      value.SetLBounds(r.lb[0], r.lb[1], r.lb[2]);
      Variant v = Conv<T>::To(value);
      if (v == passed) return v;
      // Passed in another element type (numbers for an Integer array): the
      // caller's own array when the method left its converted values alone.
      if (v.type() != passed.type() && v == Conv<T>::To(Conv<T>::From(passed))) return passed;
      value.SetLBounds(1, 1, 1);
    }
    if constexpr (std::is_constructible_v<Variant, T&&>) return Variant(std::move(value));
  } else if constexpr (std::is_same_v<T, Variant>) {
    Variant back;
    if (r.done)  // only a rebased array goes back with the caller's bounds
      OnHeldArray(value, [&](auto held) {
        if (!SameShapeFromOne(held, r)) return;
        held.SetLBounds(r.lb[0], r.lb[1], r.lb[2]);
        Variant v(std::move(held));
        if (v == passed) back = std::move(v);
      });
    if (!back.IsEmpty()) return back;
    return std::move(value);
  }
  return Conv<T>::To(value);
}

[[noreturn]] inline void NotFinite(const CallSite& site, const std::string& what) {
  throw Error(err::kOverflow,
              "Overflow: " + site.method + " would return a number that is not finite in " + what);
}

// The value of a parameter from its argument. With take, a variant passed by
// value is moved out of the argument (left empty) instead of copied.
template <class A>
std::decay_t<A> ArgumentValue(Variant& arg, bool take) {
  if constexpr (std::is_same_v<A, Variant>) {
    if (take) {
      Variant v = std::move(arg);
      arg = Variant();
      return v;
    }
  }
  return Conv<std::decay_t<A>>::From(arg);
}

// A parameter taken by value gets the converted value moved into it; a
// reference parameter refers to it.
template <class A, class T>
decltype(auto) Handed(T& value) {
  if constexpr (std::is_reference_v<A>)
    return (value);
  else
    return std::move(value);
}

template <class C, class R, class... A, size_t... I>
Variant Call(C& obj, R (C::*fn)(A...), const CallSite& site, std::vector<Variant>& args, bool take,
             std::index_sequence<I...>) {
  (void)take;  // a method without parameters takes nothing
  std::tuple<std::decay_t<A>...> st{ArgumentValue<A>(args[I], take)...};
  Rebased rebased[sizeof...(A) + 1];
  (Rebase(std::get<I>(st), site.rebase[I], rebased[I]), ...);
  if (site.any_measures) {
    MissingMarks marks;
    ((site.measures[I] ? marks.Look(site.names[I], std::get<I>(st)) : void()), ...);
    marks.Warn();
  }
  // A by-reference argument goes back to the caller unless it holds a number
  // that is not finite; then the caller keeps what it passed.
  std::string bad;
  auto put = [&](auto& value, Variant& arg, const Rebased& r, const std::string& name) {
    Variant v = Returned(value, r, arg);
    if (v.AllFinite())
      arg = std::move(v);
    else if (bad.empty())
      bad = name;
  };
  bool written = false;
  auto write_back = [&] {
    if (written) return;  // values are moved out: once only
    written = true;
    ((kByRef<A> ? put(std::get<I>(st), args[I], rebased[I], site.names[I]) : (void)0), ...);
  };
  try {
    if constexpr (std::is_void_v<R>) {
      (obj.*fn)(Handed<A>(std::get<I>(st))...);
      write_back();
      if (!bad.empty()) NotFinite(site, bad);
      return Variant();
    } else {
      R r = (obj.*fn)(Handed<A>(std::get<I>(st))...);
      write_back();
      if (!bad.empty()) NotFinite(site, bad);
      Variant ret = Conv<std::decay_t<R>>::To(r);
      if (!ret.AllFinite()) NotFinite(site, "its return value");
      return ret;
    }
  } catch (const Error&) {
    if (bad.empty()) write_back();
    throw;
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
    auto site = std::make_shared<detail::CallSite>();
    site->method = name;
    for (size_t i = 0; i < params.size(); ++i) {
      ParamInfo p;
      p.name = std::move(params[i].name);
      p.type = types[i];
      p.byref = byref[i];
      p.optional = params[i].optional;
      p.def = std::move(params[i].def);
      p.rank = params[i].rank;
      p.out = params[i].out;
      p.writes = params[i].writes;
      p.help = std::move(params[i].Help());
      p.needs = std::move(params[i].Needs());
      site->names.push_back(p.name);
      site->rebase.push_back(p.IsArrayInput() || (p.type == PType::Variant && !p.out));
      site->measures.push_back(false);
      m.params.push_back(std::move(p));
    }
    m.invoke = [fn, site](Object& o, std::vector<Variant>& args, bool take) {
      return detail::Call(static_cast<C&>(o), fn, *site, args, take,
                          std::index_sequence_for<A...>{});
    };
    info_.methods.push_back(std::move(m));
    site_ = site;
    return *this;
  }

  // The parameters of the method added last that hold measurements (data
  // columns it computes with): a 1E+99 in them, the mark results use for a
  // missing value, is read as that number, and the call says so in one
  // warning naming the first column and row that hold it. Not for a
  // parameter where 1E+99 has a meaning of its own (a life-data end still
  // running, a point not plotted, a parameter left free).
  ClassBuilder& Measures(std::vector<std::string> names) {
    if (info_.methods.empty() || names.empty())
      throw std::logic_error("measurements before a method of " + info_.name);
    MethodInfo& m = info_.methods.back();
    for (const std::string& n : names) {
      size_t i = 0;
      while (i < m.params.size() &&
             !(m.params[i].name == n && !m.params[i].out &&
               (m.params[i].type == PType::DoubleArray || m.params[i].type == PType::Variant ||
                m.params[i].type == PType::VariantArray)))
        ++i;
      if (i == m.params.size()) throw std::logic_error("measurements: no numeric input " + n);
      site_->measures[i] = true;
      m.measures.push_back(n);
    }
    site_->any_measures = true;
    return *this;
  }

  // The reference text of the method added last, and of the class.
  ClassBuilder& Summary(std::string text) {
    if (info_.methods.empty()) throw std::logic_error("summary before a method of " + info_.name);
    info_.methods.back().summary = std::move(text);
    return *this;
  }
  ClassBuilder& Returns(std::string text) {
    if (info_.methods.empty())
      throw std::logic_error("return text before a method of " + info_.name);
    info_.methods.back().returns = std::move(text);
    return *this;
  }
  // Array parameters of the method added last that hold one entry per row,
  // so they must have as many rows as one another (a failed call names the
  // first that differs).
  ClassBuilder& SameRows(std::vector<std::string> names) {
    if (info_.methods.empty() || names.size() < 2)
      throw std::logic_error("equal rows before a method of " + info_.name);
    for (const std::string& n : names) {
      bool found = false;
      for (const ParamInfo& p : info_.methods.back().params)
        found = found || (p.name == n && p.IsArrayInput());
      if (!found) throw std::logic_error("equal rows: no array input " + n);
    }
    info_.methods.back().same_rows.push_back(std::move(names));
    return *this;
  }
  ClassBuilder& About(std::string text) {
    info_.summary = std::move(text);
    return *this;
  }
  // The header a C++ caller includes for the class ("hypothesis/yHTest.h").
  ClassBuilder& Header(std::string path) {
    info_.header = std::move(path);
    return *this;
  }

  // Procedures that take dispatch ids without being on the interface
  // (private procedures declared between public ones).
  ClassBuilder& Skip(int count) {
    next_ += count;
    return *this;
  }

  bool Register() { return TypeLibrary::Get().Add(std::move(info_)); }
  // The class as declared, without registering it (for tests of the checks
  // that the declarations get).
  ClassInfo Build() const { return info_; }

 private:
  ClassInfo info_;
  int32_t next_;
  std::shared_ptr<detail::CallSite> site_;  // of the method added last
};

}  // namespace kovex
