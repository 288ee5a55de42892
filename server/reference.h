// The reference of the type library in readable form: the text that
// `kovex help` prints and the Markdown pages of docs/, both from the
// declarations of the registrations; and the check of option texts that adds
// a hint to a call's response.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "server/type_library.h"

namespace kovex {

// The slot of a method on its interface (from 1), counted from its dispatch id.
int MethodSlot(const ClassInfo& cls, const MethodInfo& m);

// "read", "result" or "both": whether the method reads the parameter, only
// writes it, or reads and writes it.
const char* Direction(const ParamInfo& p);

// Which calls need a required parameter that only some calls need, in
// words: those its declaration names ("where TSel holds an interaction"), or
// all but those that do not read it ("except by the attribute charts ...");
// "" for a parameter every call needs or none does.
std::string RequiredWhen(const ParamInfo& p);

// The help text of the whole library (one line per class), of one class (its
// methods with their parameters) and of one method (every declaration).
std::string HelpText();
std::string HelpText(const ClassInfo& cls);
std::string HelpText(const ClassInfo& cls, const MethodInfo& m);

// The Markdown reference: file name -> content ("index.md" and one
// "<Class>.md" per class).
std::map<std::string, std::string> ReferencePages();

// An argument holding a text that its parameter's declared texts do not
// recognise (by the parameter's matching rule).
struct UnknownText {
  std::string hint;        // ChartType "Xbar" is not one of "XBAR", "RCHART", ...
  bool fallback;           // the method falls back instead of failing
  std::string param;       // the parameter that holds the text
  std::string not_one_of;  // the hint without what the fallback does
};
std::vector<UnknownText> UnknownTexts(const MethodInfo& m, const std::vector<Variant>& args);

}  // namespace kovex
