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

// R's cars data: speed (mph) and stopping distance (ft) of 50 cars.
inline const std::vector<double> kSpeed = {4,  4,  7,  7,  8,  9,  10, 10, 10, 11, 11, 12, 12,
                                           12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15,
                                           16, 16, 17, 17, 17, 18, 18, 18, 18, 19, 19, 19, 20,
                                           20, 20, 20, 20, 22, 23, 24, 24, 24, 24, 25};
inline const std::vector<double> kDist = {2,  10, 4,  22, 16, 10, 18, 26, 34,  17, 28, 14, 20,
                                          24, 28, 26, 34, 34, 46, 26, 36, 60,  80, 20, 26, 54,
                                          32, 40, 32, 40, 50, 42, 56, 76, 84,  36, 46, 68, 32,
                                          48, 52, 56, 64, 66, 54, 70, 92, 93, 120, 85};

}  // namespace kovex::testing
