// The hint of a failure whose cause a method can name: the value at fault
// and what it should be ("dy row 8 is 0; the observations must all be
// positive"). The method raises the run-time error as usual; the hint is
// kept beside the error for the caller (the command adds it to the failed
// call's "hint").
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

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

// Fails with overflow (6), the hint "<what> is <count>, more than the 32767 a
// 16-bit count holds; <instead>" ("below the -32768" for a count under it).
[[noreturn]] void RaiseBeyond16Bits(const std::string& what, long long count, const char* instead);

// A count the caller gives as a number (a numeric text read): rounded half to
// even to a signed 16-bit count as CInt rounds it; beyond that range the
// failure above, with the number shown as given.
int16_t Count16Of(double value, const std::string& what, const char* instead);

// A count the method holds as a 16-bit number: returned as it is within the
// range, beyond it the failure above. `what` is a text, or a function giving
// it (called only then).
template <class What>
int16_t Count16(long long count, What&& what, const char* instead) {
  if (count > INT16_MAX || count < INT16_MIN) {
    if constexpr (std::is_invocable_v<What>)
      RaiseBeyond16Bits(what(), count, instead);
    else
      RaiseBeyond16Bits(what, count, instead);
  }
  return static_cast<int16_t>(count);
}

}  // namespace kovex
