/*
 * Turns run-time error numbers into their standard descriptions and throws them as Error
 * exceptions. The constructor that takes only a number, and the Raise that takes only a number,
 * both take their text from ErrorText.
 */
#include "foundation/error.h"

namespace kovex {

std::string ErrorText(int number) {
  switch (number) {
    case err::kInvalidArgument:
      return "Invalid procedure call or argument";
    case err::kOverflow:
      return "Overflow";
    case err::kOutOfMemory:
      return "Out of memory";
    case err::kSubscript:
      return "Subscript out of range";
    case err::kDivisionByZero:
      return "Division by zero";
    case err::kTypeMismatch:
      return "Type mismatch";
    case err::kObjectRequired:
      return "Object required";
    case err::kCannotCreateObject:
      return "Can't create object";
    case err::kNoSuchMember:
      return "Object doesn't support this property or method";
    case err::kArgumentNotOptional:
      return "Argument not optional";
    case err::kHostFunction:
      return "The host function rejected its arguments";
    // Any other number, the library's own matrix error numbers included, gets the generic
    // description.
    default:
      return "Application-defined or object-defined error";
  }
}

Error::Error(int number) : Error(number, ErrorText(number)) {}

// Always throws, so control never returns to the caller.
void Raise(int number) {
  throw Error(number);
}
void Raise(int number, const std::string& description) {
  throw Error(number, description);
}

}  // namespace kovex
