// Error-resume steps: run one step and, if it raises a run-time error, abandon
// it (an assignment whose value failed does not take place) and go on. Out of
// memory (7) is not resumed: the memory guard's refusal ends the call.
#pragma once

#include <utility>

#include "foundation/error.h"

namespace kovex {

// Runs f; returns false (and swallows the error) when it raised kovex::Error
// other than 7.
template <class F>
bool Resume(F&& f) {
  try {
    std::forward<F>(f)();
    return true;
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;  // memory that cannot be had ends the call
    return false;
  }
}

// target = f() unless f raises; then target keeps its value.
template <class T, class F>
bool ResumeAssign(T& target, F&& f) {
  try {
    target = std::forward<F>(f)();
    return true;
  } catch (const Error& e) {
    if (e.number() == err::kOutOfMemory) throw;  // memory that cannot be had ends the call
    return false;
  }
}

}  // namespace kovex
