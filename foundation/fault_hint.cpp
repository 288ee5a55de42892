#include "foundation/fault_hint.h"

#include <exception>

#include "foundation/error.h"

namespace kovex {

namespace {

// The error is held here, so that its object (and so its address, which
// tells it from any other error) lives as long as the hint.
struct Kept {
  std::exception_ptr error;
  const Error* address = nullptr;
  std::string hint;
};

Kept& Last() {
  thread_local Kept kept;
  return kept;
}

}  // namespace

void RaiseWithHint(int number, const std::string& hint) {
  Kept& k = Last();
  k.error = std::make_exception_ptr(Error(number));
  k.hint = hint;
  try {
    std::rethrow_exception(k.error);
  } catch (const Error& e) {
    k.address = &e;
    throw;
  }
}

std::string FaultHint(const Error& e) {
  return &e == Last().address ? Last().hint : std::string();
}

void ClearFaultHint() {
  Last() = Kept();
}

}  // namespace kovex
