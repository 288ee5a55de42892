// What the boundary adds to an answer so that a slip can be mended in one
// step: the hint of a failed call, taken from the declarations of the
// method's parameters, the nearest name to one mistyped, and names shown
// whole whatever bytes they hold.
#pragma once

#include <string>
#include <vector>

#include "foundation/shown_text.h"
#include "foundation/variant.h"
#include "server/type_library.h"

namespace kovex {

// What the declarations of a method's parameters say of one call's
// arguments, taken before the call (which may write them).
class DeclaredNotes {
 public:
  DeclaredNotes(const MethodInfo& m, const std::vector<Variant>& args);
  // After the call failed with error: the first declaration its arguments
  // break that can be the cause, in words ("CLevel is a fraction between 0
  // and 1: 0.95 for 95 % (it was 95)"), or "". Checked in turn: required
  // parameters passed empty, (for error 13 only) a text read as a number
  // that holds none, numbers outside their range, numbers the wrong way round
  // (LSL above USL), and (for error 9 only, the error of a read past an
  // array's end) an array of a same-rows group shorter than the first given,
  // or else one longer. A parameter the call does not read (its unread test)
  // is passed over.
  std::string Hint(int error) const;
  // After the call succeeded: one line for each number outside its range
  // or the wrong way round (the method went on with it), ending with what
  // the method then does.
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  std::string required_, number_, empty_number_, range_, order_, rows_;
  std::vector<std::string> warnings_;
};

// The name of the list nearest to typed: the same without regard to case,
// with the prefix added, or one edit away (a letter added, dropped, changed
// or two neighbours swapped); "" when none is that near.
std::string NearestName(const std::string& typed, const std::vector<std::string>& names,
                        const std::string& prefix = "");

// The texts of a name that is not known: the name as given (quoted, what
// does not print escaped), the nearest known one, and (for a member or a
// parameter) the names to choose from.
std::string UnknownClass(const std::string& progid);
std::string UnknownMember(const ClassInfo& cls, const std::string& member);
std::string UnknownParameter(const MethodInfo& m, const std::string& name);

// The warning of a request that names one parameter with several keys
// (given in the order read, a key repeated exactly each time): the keys and
// the one whose value the call takes.
std::string NamedMoreThanOnce(const ParamInfo& p, const std::vector<std::string>& keys);

}  // namespace kovex
