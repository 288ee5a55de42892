#include "foundation/memory.h"
#include "foundation/memory_reserve.h"
#include "foundation/memory_scratch.h"

#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "foundation/error.h"

namespace kovex {

namespace {

std::atomic<size_t> g_test_limit{0};

// Below this an allocation is not worth a look at the system.
constexpr size_t kLookAbove = size_t{64} << 20;

constexpr size_t kUnknown = std::numeric_limits<size_t>::max();

size_t ReadNumber(const char* path) {
  std::ifstream in(path);
  std::string s;
  if (!(in >> s) || s == "max") return kUnknown;
  try {
    return static_cast<size_t>(std::stoull(s));
  } catch (...) {
    return kUnknown;
  }
}

size_t MemInfoAvailable() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  size_t kb;
  std::string unit;
  while (in >> key >> kb) {
    std::getline(in, unit);
    if (key == "MemAvailable:") return kb * 1024;
  }
  return kUnknown;
}

// The process's address space (what the address-space limit counts, reserved
// and untouched mappings included) or its resident memory.
size_t UsedBytes(bool address_space) {
  std::ifstream in("/proc/self/statm");
  size_t pages = 0, resident = 0;
  if (!(in >> pages >> resident)) return 0;
  return (address_space ? pages : resident) * 4096;
}

size_t RlimitRoom(int resource) {
  rlimit r{};
  if (getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return kUnknown;
  size_t used = UsedBytes(resource == RLIMIT_AS);
  return r.rlim_cur > used ? static_cast<size_t>(r.rlim_cur) - used : 0;
}

size_t CgroupRoom() {
  size_t max = ReadNumber("/sys/fs/cgroup/memory.max");
  if (max == kUnknown) return kUnknown;
  size_t cur = ReadNumber("/sys/fs/cgroup/memory.current");
  if (cur == kUnknown) return max;
  return max > cur ? max - cur : 0;
}

}  // namespace

size_t MemoryAvailable() {
  size_t room =
      std::min({MemInfoAvailable(), RlimitRoom(RLIMIT_AS), RlimitRoom(RLIMIT_DATA), CgroupRoom()});
  size_t test = g_test_limit.load();
  if (test != 0) room = std::min(room, test);
  return room;
}

namespace {

// Error 7 when `count` items of `per_item` bytes cannot fit.
void GuardBytes(size_t count, size_t per_item) {
  if (per_item != 0 && count > std::numeric_limits<size_t>::max() / per_item)
    Raise(err::kOutOfMemory);
  size_t bytes = count * per_item;
  if (bytes < kLookAbove) {
    size_t test = g_test_limit.load();
    if (test != 0 && bytes > test) Raise(err::kOutOfMemory);
    return;
  }
  if (bytes > MemoryAvailable()) Raise(err::kOutOfMemory);
}

}  // namespace

void GuardMemory(size_t count, size_t element_size) {
  // The array's own storage. Each copy the call boundary makes of it (the
  // converted argument, the variant written back) and the JSON value made
  // for a caller in process are allocations of their own, counted where they
  // are made; the command prints results element by element, holding no text.
  GuardBytes(count, element_size);
}

void GuardScratch(size_t count, size_t element_size) {
  GuardBytes(count, element_size);
}

void AdviseLargePages(void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr size_t kHuge = size_t{2} << 20;
  if (p == nullptr || bytes < 4 * kHuge) return;
  uintptr_t first = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
  uintptr_t last = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kHuge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

namespace {
std::atomic<void*> g_reserve{nullptr};
std::atomic<size_t> g_reserve_bytes{0};
}  // namespace

void HoldMemoryReserve(size_t bytes) {
  ReleaseMemoryReserve();
  void* p = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return;
  g_reserve_bytes.store(bytes);
  g_reserve.store(p);
}

void ReleaseMemoryReserve() noexcept {
  if (void* p = g_reserve.exchange(nullptr)) munmap(p, g_reserve_bytes.load());
}

void SetMemoryLimitForTesting(size_t bytes) {
  g_test_limit.store(bytes);
}

}  // namespace kovex
