// Plackett-Burman sign matrices of 12 to 48 runs: cyclic designs from their
// generating rows, the 28-run design from its three 9 x 9 blocks, and the
// 40-run design folded over from the 20-run one.
#pragma once

#include <cstdint>

#include "foundation/array.h"

namespace kovex {

// Whether a Plackett-Burman design of `run` runs is built: 12, 16, 20, 24, 28,
// 32, 36, 40, 44 or 48.
bool IsPBRunSize(int run);

// The sign matrix (1 to run, 1 to factor) of the `run`-run design, its last
// row all -1. Requires a run size above and 1 <= factor <= run - 1
// (invalid argument, 5, otherwise).
Array<int16_t> BuildPBDesign(int factor, int run);

}  // namespace kovex
