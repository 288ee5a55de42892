// The memory guard: a result that cannot fit the memory the process can get
// fails with error 7 before it is allocated, instead of dragging the machine
// into swap or being killed part-way.
#pragma once

#include <cstddef>
#include <vector>

namespace kovex {

// Bytes the process can still obtain: the least of the memory the system has
// available, the room left under the process's address-space and data limits,
// and the room left in its control group.
size_t MemoryAvailable();

// Raises error 7 when an array's storage, `count` elements of
// `element_size` bytes, cannot fit the memory the process can get. Every
// allocation of an `Array` (a copy included) is counted so, at the moment it
// is made. Small requests pass without looking.
void GuardMemory(size_t count, size_t element_size);

// Asks the system to back a large block (8 MB and more, not yet touched)
// with huge pages where it can: a fresh result of millions of elements then
// costs a few hundred page faults instead of thousands. Nothing changes in
// what the block holds; a smaller block, or a system without them, is left
// as it is.
void AdviseLargePages(void* p, size_t bytes);

// Reserves room for n elements in an empty vector, advised as above.
template <class T>
void ReserveLarge(std::vector<T>& v, size_t n) {
  v.reserve(n);
  AdviseLargePages(v.data(), n * sizeof(T));
}

// For tests: pretend the process can get no more than `bytes` (0: no pretence).
void SetMemoryLimitForTesting(size_t bytes);

}  // namespace kovex
