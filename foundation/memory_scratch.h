// The memory guard for storage held outside an `Array`: a method's own
// working storage (a `std::vector` it fills and lets go, a cross-product it
// forms) and the JSON values made of a result. Counted at its own size, as
// `GuardMemory` (foundation/memory.h) counts an array's storage.
#pragma once

#include <cstddef>

namespace kovex {

// Raises error 7 when `count` elements of `element_size` bytes cannot fit the
// memory the process can get. Small requests pass without looking.
void GuardScratch(size_t count, size_t element_size);

}  // namespace kovex
