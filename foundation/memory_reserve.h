// Address space held back for the answer of a call that runs out of memory:
// the command holds it while it reads the request and runs the call, and lets
// it go once memory has run out, so that the error can still be built and
// printed. The block is reserved, never touched: it costs no memory, only
// room under an address-space limit.
#pragma once

#include <cstddef>

namespace kovex {

// Holds a block of the size (replacing one held before); a block the system
// refuses is simply not held.
void HoldMemoryReserve(size_t bytes);
// Lets the reserve go (nothing when none is held); allocates nothing.
void ReleaseMemoryReserve() noexcept;

}  // namespace kovex
