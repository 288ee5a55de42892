#include "foundation/fault_hint.h"

#include "foundation/error.h"

namespace kovex {

namespace {

struct Kept {
  int number = 0;
  std::string hint;
};

Kept& Last() {
  thread_local Kept kept;
  return kept;
}

}  // namespace

void RaiseWithHint(int number, const std::string& hint) {
  Last() = {number, hint};
  Raise(number);
}

std::string FaultHint(int number) {
  return Last().number == number ? Last().hint : std::string();
}

void ClearFaultHint() {
  Last() = {};
}

}  // namespace kovex
