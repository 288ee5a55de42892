// What the boundary adds to an answer so that a slip can be mended in one
// step: the hint of a failed call, taken from the declarations of the
// method's parameters, the nearest name to one mistyped, and names shown
// whole whatever bytes they hold.
#pragma once

#include <string>
#include <vector>

#include "foundation/variant.h"
#include "server/type_library.h"

namespace kovex {

// After a call has failed: the first declaration its arguments break, in
// words ("CLevel is a fraction between 0 and 1: 0.95 for 95 % (it was 95)"),
// or "" when they break none. Checked in turn: required parameters passed
// empty, numbers outside their declared range, arrays declared of equal rows
// that differ.
std::string DeclaredHint(const MethodInfo& m, const std::vector<Variant>& args);

// The name of the list nearest to typed: the same without regard to case,
// with the prefix added, or one edit away (a letter added, dropped, changed
// or two neighbours swapped); "" when none is that near.
std::string NearestName(const std::string& typed, const std::vector<std::string>& names,
                        const std::string& prefix = "");

// The texts of a name that is not known: the name as given (control
// characters escaped), the nearest known one, and (for a member or a
// parameter) the names to choose from.
std::string UnknownClass(const std::string& progid);
std::string UnknownMember(const ClassInfo& cls, const std::string& member);
std::string UnknownParameter(const MethodInfo& m, const std::string& name);

// A name as it may be shown in an error text: control characters (NUL
// among them) written as \u00XX, so the name stays whole and visible.
std::string ShownName(const std::string& name);

}  // namespace kovex
