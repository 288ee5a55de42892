// Responses and designs for the tests of yRegression.
#pragma once

#include <vector>

#include "foundation/array.h"

namespace kovex::testing {

using Cols = std::vector<std::vector<double>>;

// The n x 1 response holding v.
inline Array<double> Column(const std::vector<double>& v) {
  Array<double> m(1, static_cast<long>(v.size()), 1, 1);
  for (size_t i = 0; i < v.size(); ++i)
    m(static_cast<long>(i) + 1, 1) = v[i];
  return m;
}

// A design from columns, with the constant column first when asked.
inline Array<double> Design(const Cols& cols, bool constant) {
  long n = static_cast<long>(cols.at(0).size());
  long p = static_cast<long>(cols.size()) + (constant ? 1 : 0);
  Array<double> m(1, n, 1, p);
  for (long i = 1; i <= n; ++i) {
    long j = 1;
    if (constant) m(i, j++) = 1;
    for (const auto& c : cols)
      m(i, j++) = c[static_cast<size_t>(i - 1)];
  }
  return m;
}

}  // namespace kovex::testing
