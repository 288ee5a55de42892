// The hint of a failure whose cause a method can name: the value at fault
// and what it should be ("dy row 8 is 0; the observations must all be
// positive"). The method raises the run-time error as usual; the hint is
// kept beside the error for the caller (the command adds it to the failed
// call's "hint").
#pragma once

#include <string>

namespace kovex {

class Error;

// Raises the error of the number with its standard description, keeping
// the hint for the caller.
[[noreturn]] void RaiseWithHint(int number, const std::string& hint);
// Raises the error caught as e again, its number and its own description
// (a matrix routine's text, a host function's words), with the hint.
[[noreturn]] void RaiseWithHint(const Error& e, const std::string& hint);
// The hint kept with the error caught as e, where it was raised by
// RaiseWithHint (the last one raised so on this thread); "" for any other.
std::string FaultHint(const Error& e);
// Lets go of the kept error and its hint.
void ClearFaultHint();

}  // namespace kovex
