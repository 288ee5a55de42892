// Helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/error.h"

namespace kovex::testing {

// The number of the kovex::Error that f raises, or 0 when it raises none.
template <class F>
int ErrorOf(F&& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number();
  }
  return 0;
}

// The folder of the reference data sets (tests/data).
inline std::string DataPath(const std::string& name) {
  return std::string(KOVEX_SOURCE_DIR) + "/tests/data/" + name;
}

}  // namespace kovex::testing
