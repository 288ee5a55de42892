// The memory guard for a method's own working storage (a `std::vector` it
// fills and lets go, a cross-product it forms): such storage is neither
// copied at the call boundary nor printed, so it is counted at its own size,
// where `GuardMemory` (foundation/memory.h) counts each element of an `Array`
// with the copies and the text a result costs.
#pragma once

#include <cstddef>

namespace kovex {

// Raises error 7 when `count` elements of `element_size` bytes cannot fit the
// memory the process can get. Small requests pass without looking.
void GuardScratch(size_t count, size_t element_size);

}  // namespace kovex
