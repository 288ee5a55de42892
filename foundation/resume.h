// Error-resume steps: run one step and, if it raises a run-time error, abandon
// it (an assignment whose value failed does not take place) and go on.
#pragma once

#include <utility>

#include "foundation/error.h"

namespace kovex {

// Runs f; returns false (and swallows the error) when it raised kovex::Error.
template <class F>
bool Resume(F&& f) {
  try {
    std::forward<F>(f)();
    return true;
  } catch (const Error&) {
    return false;
  }
}

// target = f() unless f raises; then target keeps its value.
template <class T, class F>
bool ResumeAssign(T& target, F&& f) {
  try {
    target = std::forward<F>(f)();
    return true;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace kovex
