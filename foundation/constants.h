#pragma once

namespace kovex {

// The mark of a value that is not available; always compared exactly.
inline constexpr double MissingValue = 1E+99;

}  // namespace kovex
