// Run-time errors of the library: one exception type carrying a number and a
// description. The numbers follow the classic automation run-time numbers so
// that callers can tell the failures apart.
#pragma once

#include <stdexcept>
#include <string>

namespace kovex {

namespace err {
inline constexpr int kInvalidArgument = 5;  // sqrt of a negative, log of a non-positive
inline constexpr int kOverflow = 6;         // also 0/0 and integer overflow
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscript = 9;  // index outside an array's bounds
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kObjectRequired = 424;
inline constexpr int kCannotCreateObject = 429;  // no host running / unknown class
inline constexpr int kNoSuchMember = 438;
inline constexpr int kArgumentNotOptional = 449;
inline constexpr int kHostFunction = 1004;  // a host function rejected its arguments
// The library's own numbered errors (matrix routines).
inline constexpr int kMatDimension = 5009;
inline constexpr int kMatNotSquareDet = 5011;
inline constexpr int kMatSingular = 5012;
inline constexpr int kMatNotSquareInv = 5014;
inline constexpr int kMatNotDimensioned = 5022;
}  // namespace err

class Error : public std::runtime_error {
 public:
  Error(int number, const std::string& description)
      : std::runtime_error(description), number_(number) {}
  explicit Error(int number);

  int number() const noexcept { return number_; }
  std::string description() const { return what(); }

 private:
  int number_;
};

// The standard description of a run-time error number.
std::string ErrorText(int number);

[[noreturn]] void Raise(int number);
[[noreturn]] void Raise(int number, const std::string& description);

}  // namespace kovex
