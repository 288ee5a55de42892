// Tidy numbers for charts: the classes of a histogram and the ticks of an
// axis. Both take the class width or tick step from 1, 2, 2.5, 5 or 10 times
// a power of ten and anchor the first class or tick on a multiple of it with
// the host's Ceiling; both attach to the running host at each call (error 429
// when none runs), and only for a column that is not constant.
#pragma once

#include <cstdint>

#include "foundation/array.h"

namespace kovex {

// The class midpoints of a histogram of data(1..UBound): bounds 1 to m,
// 1 <= m <= 100, increasing and equally spaced by the class width. A
// constant column, or one with no element, gives the one midpoint (max)
// (0 for no element). An undimensioned column raises error 9.
Array<double> GetHistBins(const Array<double>& data);

// The nIntervals + 1 ticks (bounds 1 to nIntervals + 1) of an axis that
// covers data(1..UBound). An undimensioned or constant column gives
// min, min + 1, ..., min + nIntervals (min = 0 without bounds). nIntervals = 0
// with a column that is not constant raises error 11; a negative nIntervals
// raises error 5.
Array<double> GetAxisScale(const Array<double>& data, int16_t nIntervals);

}  // namespace kovex
