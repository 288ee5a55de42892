// A program with the command's start-up (cli/start_up.cpp) that makes one
// fault of its choice, so that the tests see how each one ends:
//   recursion    calls itself until the stack runs out
//   large-frame  takes a frame larger than the room left and touches it
//                above its stack pointer, beyond the stack limit
//   wild-read    reads an address in the gap under the stack limit from a
//                shallow stack
//   null-write   writes to address 0
//   kill, raise, sigqueue
//                sends itself SIGSEGV that way
// It prints "survived" and exits 0 where the fault let it go on.
#include <alloca.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

volatile int g_never = -1;
void* volatile g_null = nullptr;

[[gnu::noinline]] int Recurse(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth == g_never) return 0;
  return Recurse(depth + 1) + frame[0];
}

// The top of the main stack from /proc/self/maps; 0 where it is not found.
uintptr_t StackTop() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("[stack]") != std::string::npos)
      return std::strtoull(line.c_str() + line.find('-') + 1, nullptr, 16);
  return 0;
}

size_t StackLimit() {
  rlimit r{};
  getrlimit(RLIMIT_STACK, &r);
  return r.rlim_cur == RLIM_INFINITY ? 0 : static_cast<size_t>(r.rlim_cur);
}

// An address `below` bytes under the lowest the stack may grow to, checked to
// be unmapped (else the probe cannot make its fault: it says so and exits 3).
uintptr_t UnderTheLimit(uintptr_t below) {
  const uintptr_t top = StackTop();
  const size_t limit = StackLimit();
  if (top == 0 || limit == 0 || top < limit + below + 4096) {
    std::puts("no stack limit to reach under");
    std::exit(3);
  }
  const uintptr_t at = (top - limit - below) & ~uintptr_t{4095};
  unsigned char resident = 0;
  if (mincore(reinterpret_cast<void*>(at), 4096, &resident) == 0) {
    std::puts("the address under the stack limit is mapped");
    std::exit(3);
  }
  return at;
}

[[gnu::noinline]] void LargeFrame() {
  const uintptr_t target = UnderTheLimit(size_t{256} << 10);
  volatile char here = 0;
  const uintptr_t sp = reinterpret_cast<uintptr_t>(&here);
  // The frame reaches 512 KiB under the target, which it then writes: the
  // stack pointer lies far below the fault.
  const size_t size = sp - target + (size_t{512} << 10);
  char* frame = static_cast<char*>(alloca(size));
  asm volatile("" : : "r"(frame) : "memory");
  *reinterpret_cast<volatile char*>(frame + (target - reinterpret_cast<uintptr_t>(frame))) = 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string fault = argv[1];
  if (fault == "recursion") {
    std::printf("%d\n", Recurse(0));
  } else if (fault == "large-frame") {
    LargeFrame();
  } else if (fault == "wild-read") {
    std::printf("%d\n", *reinterpret_cast<volatile char*>(UnderTheLimit(size_t{512} << 10)));
  } else if (fault == "null-write") {
    *static_cast<volatile int*>(g_null) = 1;
  } else if (fault == "kill") {
    kill(getpid(), SIGSEGV);
  } else if (fault == "raise") {
    raise(SIGSEGV);
  } else if (fault == "sigqueue") {
    sigqueue(getpid(), SIGSEGV, sigval{});
  } else {
    return 2;
  }
  std::puts("survived");
  return 0;
}
