// The type library and class registry of the automation boundary: for every
// class its ProgID, interface name, whether it attaches to the host, and its
// methods in slot order with dispatch ids and parameter descriptions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/option_text.h"
#include "foundation/variant.h"

namespace kovex {

enum class PType {
  Void,
  Double,
  String,
  Bool,
  Int16,
  Int32,
  Variant,
  Object,
  DoubleArray,
  StringArray,
  VariantArray,
  Int16Array,
  Int32Array,
};
const char* PTypeName(PType t);

// How a parameter that takes option texts compares what the caller passed
// with the texts it recognises: TextMatch (foundation/option_text.h).
const char* TextMatchName(TextMatch m);

struct ParamInfo;

// The arguments of one call as the boundary holds them, looked up by the
// name of their parameter (case ignored); nullptr for a name the method
// does not have.
struct CallArgs {
  const std::vector<ParamInfo>& params;
  const std::vector<Variant>& values;
  const Variant* Find(const std::string& name) const;
};

// What the reference says of a parameter; none of it changes a call.
struct ParamDoc {
  std::string doc;                 // its meaning, in one line
  std::vector<std::string> texts;  // the option texts it recognises, in the order to show them
  TextMatch match = TextMatch::Exact;
  bool fallback = false;  // an unrecognised text does not fail the call: the method falls back
  std::string unit;       // unit or scale ("fraction, 0 to 1", "percent", "hours", ...)
  std::string empty;      // what happens when it is left empty (omitted, "" or not dimensioned)
  std::vector<std::string> cells;  // a result array: what each cell holds, in order
  std::string rows, cols;          // a 2-D array: what its rows and its columns are
  std::string layout;              // any other shape of a result, in words
  std::string missing;             // the value a result cell takes when it is not computed
  // Besides the texts: the empty text (after trimming) means "not given", a
  // number is taken as a number, several texts may be joined by this separator.
  bool or_empty = false;
  bool or_number = false;
  std::string joined;
  // What the method does with a text it does not recognise (fallback), in
  // words: a warning ends with them ("the p-value and bounds are left at 0").
  std::string falls_back;
  std::string falls_back_blank;  // the same for an empty or blank text, where it differs
  // The calls that do not read the parameter, in words and as a test on the
  // call's arguments; whatever text such a call passes is not checked.
  std::string unread;
  std::function<bool(const CallArgs&)> unread_if;
};

// What a parameter must hold for the method to work; the hints of a failed
// call and the 449 of a request that leaves parameters out come from these.
struct ParamNeeds {
  // Whether a request may leave the parameter out. ByKind: a by-value
  // number, text or Boolean must be given, anything else is passed empty.
  enum class LeftOut { ByKind, Required, Empty };
  LeftOut left_out = LeftOut::ByKind;
  std::string holds;  // a required parameter: what it holds (named when it is passed empty)
  // A parameter required only by some calls (the others may leave it out,
  // though they may read it): those calls in words and as a test.
  std::string required_when;
  std::function<bool(const CallArgs&)> required_if;
  // A number (or a text holding one) the method can use lies strictly
  // between low and high (or is low itself, where low_included; high may be
  // infinite); range names the scale ("a fraction between 0 and 1: 0.95 for 95 %").
  bool ranged = false;
  double low = 0, high = 0;
  bool low_included = false, high_included = false;
  std::string range;
  // A method that goes on with a number outside the range: what it then
  // does, in words ("the bounds equal the estimates"). Such a call gets a
  // warning instead of a hint; "" where the method fails there.
  std::string outside;
  // A text (or a variant holding one) the method reads as a number, or as
  // numbers separated by "," (List); a failed call whose text is none gets
  // a hint naming it.
  enum class NumberText { No, One, List };
  NumberText number_text = NumberText::No;
  bool empty_fails = false;   // the empty text is no number either (no "not given")
  bool blanks_given = false;  // blanks alone are given (not trimmed) and fail with 13
  // The parameter whose number this one must lie below (LSL below USL).
  std::string below;
};

struct ParamInfo {
  std::string name;
  PType type = PType::Variant;
  bool byref = false;
  bool optional = false;
  Variant def;  // the declared default of an optional parameter
  // Array parameters: the rank the method reads (1 to 3; 0: rank 1 or 2), and whether
  // the parameter only receives a result (then what the caller passes in is
  // neither checked nor rebased).
  int rank = 1;
  bool out = false;
  bool writes = false;  // a by-reference parameter the method reads and also writes
  ParamDoc help;
  ParamNeeds needs;

  bool IsArray() const { return type >= PType::DoubleArray; }
  // A parameter a request must give: it has no empty value the method can
  // work with (results and optional parameters never are).
  bool Required() const {
    if (out || optional) return false;
    if (needs.left_out != ParamNeeds::LeftOut::ByKind)
      return needs.left_out == ParamNeeds::LeftOut::Required;
    return !byref && (type == PType::Double || type == PType::String || type == PType::Bool ||
                      type == PType::Int16 || type == PType::Int32);
  }
  // An array the method reads: its rank is checked and it reaches the
  // method with lower bounds 1.
  bool IsArrayInput() const { return IsArray() && !out; }
};

enum class MemberKind { Method, PropertyPut };

// Calls the method on an object with one variant per parameter; by-reference
// arguments are written back into args, also when the method fails. Array
// inputs reach the method with lower bounds 1 and go back to the caller with
// the caller's bounds when the method leaves their shape alone; no NaN or
// infinity is written back (the call then fails with 6). With take, the
// variants passed by value are moved to the method (left empty) instead of
// copied.
using Invoker = std::function<Variant(Object& obj, std::vector<Variant>& args, bool take)>;

struct MethodInfo {
  std::string name;
  int32_t dispid = 0;
  MemberKind kind = MemberKind::Method;
  std::vector<ParamInfo> params;
  PType ret = PType::Void;
  Invoker invoke;
  std::string summary;  // what the method computes, in a sentence or two
  std::string returns;  // what its return value holds, where it returns one
  // Groups of array parameters that hold one entry per row: each group's
  // arrays must have as many rows as one another.
  std::vector<std::vector<std::string>> same_rows;
  // The parameters holding measurements, where a 1E+99 is warned of.
  std::vector<std::string> measures;
};

struct ClassInfo {
  std::string name;       // yHTest
  bool attaches = false;  // takes the host at creation (has creation/destruction procedures)
  std::vector<MethodInfo> methods;  // slot order
  std::function<std::shared_ptr<Object>()> create;
  std::string summary;  // what the class is for
  std::string header;   // the header a C++ caller includes ("hypothesis/yHTest.h")

  std::string progid() const { return "kovex." + name; }
  std::string iface() const { return "_" + name; }
  const MethodInfo* Find(const std::string& member) const;  // case-insensitive
  const MethodInfo* Find(int32_t dispid) const;
};

inline constexpr int32_t kDispIdBase = 0x60030000;

class TypeLibrary {
 public:
  static TypeLibrary& Get();
  // Adds a class (at static initialisation); returns true for use in initialisers.
  bool Add(ClassInfo info);
  // Every class of the library, by name.
  std::vector<const ClassInfo*> Classes() const;
  const ClassInfo* FindClass(const std::string& name) const;

  // The in-process registry: which ProgIDs can be created.
  void RegisterAll();
  void UnregisterAll();
  bool IsRegistered(const std::string& progid) const;
  // The class of a registered ProgID (case-insensitive); nullptr when unknown.
  const ClassInfo* FindProgId(const std::string& progid) const;

 private:
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  bool registered_ = true;
};

// A live automation object: created by ProgID, called by name or dispatch id.
class Dispatch {
 public:
  // Fails with 429 for an unknown or unregistered ProgID, or with the
  // creation's own error (429 when an attaching class finds no host).
  static Dispatch Create(const std::string& progid);
  // An object of a class description, registered or not (tests build
  // classes of their own).
  static Dispatch Create(const ClassInfo& cls);

  const ClassInfo& cls() const { return *cls_; }
  Object& object() { return *obj_; }
  // Calls a member: omitted trailing optional arguments take their defaults;
  // a missing required argument fails with 449, an unknown member with 438,
  // an array input of the wrong rank with 9 before the method runs. Any
  // exception the method lets out arrives as an Error (7 for memory and
  // length errors).
  Variant Invoke(const std::string& member, std::vector<Variant>& args);
  Variant Invoke(int32_t dispid, std::vector<Variant>& args);
  Variant Invoke(const MethodInfo& m, std::vector<Variant>& args);
  // The same for a caller that does not read its arguments passed by value
  // again: those holding variants are handed to the method instead of
  // copied, and are left empty.
  Variant InvokeTaking(const MethodInfo& m, std::vector<Variant>& args);

 private:
  Variant Call(const MethodInfo& m, std::vector<Variant>& args, bool take);

  const ClassInfo* cls_ = nullptr;
  std::shared_ptr<Object> obj_;
};

// Number of automation objects alive (for the can-unload entry point).
long LiveObjects();

}  // namespace kovex
