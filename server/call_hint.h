// The hint of a failed call for a C++ program that calls a class directly:
// the same words the kovex command puts under "hint".
#pragma once

#include <string>
#include <vector>

#include "foundation/error.h"
#include "foundation/variant.h"

namespace kovex {

struct UnknownText;

// The value the method itself named at fault (FaultHint(e)), then what the
// reference's declarations of the method's parameters say of the arguments
// it was called with (a level outside its range, a required array passed
// empty, numbers the wrong way round, ...); "" where neither says anything.
// cls is the class ("yHTest") or its ProgID, args the call's arguments in
// order (those left off the end are not looked at). The declarations come from
// the class registry: a program linked with the static library kovex::kovex
// has them only where it links the whole archive (see docs/cpp.md), one
// linked with kovex::shared always.
std::string CallHint(const Error& e, const std::string& cls, const std::string& method,
                     const std::vector<Variant>& args);

// A failed call's hint from its parts, in the command's order: each text not
// recognised (without what the method does when it falls back on it, where
// the method's own words name that parameter), the value the method named at
// fault, the declarations' words; the empty ones left out, the others joined
// by "; ".
std::string ErrorHint(const std::vector<UnknownText>& unknown, const std::string& fault,
                      const std::string& declared);

}  // namespace kovex
