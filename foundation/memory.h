// The memory guard: a result that cannot fit the memory the process can get
// fails with error 7 before it is allocated, instead of dragging the machine
// into swap or being killed part-way.
#pragma once

#include <cstddef>

namespace kovex {

// Bytes the process can still obtain: the least of the memory the system has
// available, the room left under the process's address-space and data limits,
// and the room left in its control group.
size_t MemoryAvailable();

// Raises error 7 when `count` elements of `element_size` bytes, together with
// the copies the call boundary makes of them and the text the command prints
// for them, cannot fit the memory the process can get. Small requests pass
// without looking.
void GuardMemory(size_t count, size_t element_size);

// For tests: pretend the process can get no more than `bytes` (0: no pretence).
void SetMemoryLimitForTesting(size_t bytes);

}  // namespace kovex
