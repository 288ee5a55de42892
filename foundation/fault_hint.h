// The hint of a failure whose cause a method can name: the value at fault
// and what it should be ("dy row 8 is 0; the observations must be
// positive"). The method raises the run-time error as usual; the hint is
// kept beside it for the caller (the command adds it to the failed call's
// "hint").
#pragma once

#include <string>

namespace kovex {

// Raises the error of the number with its standard description, keeping
// the hint for the caller.
[[noreturn]] void RaiseWithHint(int number, const std::string& hint);
// The hint kept with the last error raised this way, when that error had
// this number; "" otherwise.
std::string FaultHint(int number);
void ClearFaultHint();

}  // namespace kovex
