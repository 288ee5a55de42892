// The command's start-up, made before every other static object (the type
// library's registrations among them). The stack is grown as far as the
// command may use it, within both the stack limit and the address-space
// limit; where either leaves no room, or the stack runs out later all the
// same, the answer is the fixed one of 7 instead of a signal.
#include "cli/start_up.h"

#include <alloca.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "server/json_bridge.h"

namespace kovex::cli {

namespace {

bool g_printing = false;
std::terminate_handler g_terminate = nullptr;  // the runtime's own, for any other cause

// The fixed answer of 7, and the end of the process.
[[noreturn]] void AnswerOutOfMemory() {
  kovex::PrintOutOfMemory(stdout);
  std::fflush(stdout);
  std::_Exit(1);
}

// The last resort of a process whose memory ran out where the answer could
// not be kept whole (a value freed while memory had run out): the fixed
// answer of 7 instead of an abort, where nothing of an answer was printed yet.
[[noreturn]] void OnTerminate() {
  bool memory = false;
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
      memory = true;
    } catch (...) {
    }
  } else {
    // No exception at all: the runtime could not make the one thrown (memory
    // ran out before it set aside its emergency reserve), where a small
    // block cannot be had either.
    void* probe = std::malloc(size_t{1} << 16);
    memory = probe == nullptr;
    std::free(probe);
  }
  if (!memory) {
    if (g_terminate != nullptr) g_terminate();
    std::abort();
  }
  if (!g_printing) AnswerOutOfMemory();
  std::fflush(stdout);  // the answer begun, cut short
  std::_Exit(1);
}

// The depth of stack the command grows at start-up where the limits allow
// (the type library's registrations take about 50 KiB of it).
constexpr size_t kStackDepth = size_t{1} << 20;
// Kept free below the grown depth, for the frame that grows it.
constexpr size_t kStackMargin = size_t{32} << 10;
// The gap the kernel keeps below a growing stack (its default guard gap).
constexpr uintptr_t kGuardGap = uintptr_t{1} << 20;

// Reads a whole small file of /proc into buf (at most size - 1 bytes, ended
// by a NUL); its length, or 0. System calls only, nothing allocated.
size_t ReadProc(const char* path, char* buf, size_t size) {
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return 0;
  size_t n = 0;
  for (ssize_t got; n + 1 < size && (got = read(fd, buf + n, size - 1 - n)) > 0;)
    n += static_cast<size_t>(got);
  close(fd);
  buf[n] = '\0';
  return n;
}

// Whether the address-space limit leaves room for `bytes` more.
bool AddressSpaceRoom(size_t bytes) {
  rlimit r{};
  if (getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return true;
  char text[64];
  if (ReadProc("/proc/self/statm", text, sizeof text) == 0) return true;
  const size_t used = std::strtoull(text, nullptr, 10) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return r.rlim_cur > used && r.rlim_cur - used >= bytes;
}

// The top (highest address) of the process's stack, from its line
// "<from>-<to> ... [stack]" in /proc/self/maps; 0 where it cannot be read.
uintptr_t StackTop() {
  static char maps[1 << 16];
  const int fd = open("/proc/self/maps", O_RDONLY);
  if (fd < 0) return 0;
  uintptr_t top = 0;
  size_t held = 0;  // bytes of an unfinished line kept at the start of maps
  for (ssize_t got; top == 0 && (got = read(fd, maps + held, sizeof maps - 1 - held)) > 0;) {
    held += static_cast<size_t>(got);
    maps[held] = '\0';
    char* line = maps;
    for (char* end; top == 0 && (end = std::strchr(line, '\n')) != nullptr; line = end + 1) {
      *end = '\0';
      if (std::strstr(line, "[stack]") != nullptr) {
        const char* to = std::strchr(line, '-');
        if (to != nullptr) top = std::strtoull(to + 1, nullptr, 16);
      }
    }
    held = static_cast<size_t>(maps + held - line);
    if (held == sizeof maps - 1) held = 0;  // a line longer than the buffer: dropped
    std::memmove(maps, line, held);
  }
  close(fd);
  return top;
}

// The stack as the start-up found it: its top, the limit it may grow to
// (0 for none) and the answer printed where it runs out.
uintptr_t g_stack_top = 0;
size_t g_stack_limit = 0;
char g_stack_answer[512];
size_t g_stack_answer_size = 0;
struct sigaction g_previous_segv {};

// How far from the stack pointer a fault may lie and still be the stack
// running out: the push of a call lands just under it, a function's red zone
// and its spills within a few pages of it, and the first touch of a new
// frame just above it.
constexpr uintptr_t kNearPointer = uintptr_t{64} << 10;

// The stack pointer of the interrupted code; 0 where the machine is not one
// whose context this reads.
uintptr_t StackPointer(const void* context) {
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.sp);
#else
  (void)uc;
  return 0;
#endif
}

// Whether a fault is the stack running out: one the processor raised (not a
// signal sent by a process), at the interrupted code's stack pointer or just
// under it; or, on the main thread, above the pointer within the stack's
// reach, where a frame larger than the room left moved the pointer past the
// end and touched the memory in between. A stray address anywhere else, the
// part of the reach below the limit among them, is no such fault.
bool StackRanOut(const siginfo_t* info, const void* context) {
  if (info->si_code != SEGV_MAPERR && info->si_code != SEGV_ACCERR) return false;
  const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
  const uintptr_t sp = StackPointer(context);
  if (sp == 0) return false;
  if (at < sp) return sp - at <= kNearPointer;
  if (at - sp <= kNearPointer) return true;
  return gettid() == getpid() && at < g_stack_top && g_stack_top - at <= g_stack_limit + kGuardGap;
}

// A stack that ran out answers the fixed 7 where nothing of an answer was
// printed. Every other fault, and a signal sent by a process, ends as it
// would have without this handler: the action before it is put back, and a
// fault strikes again when the interrupted code resumes (the sanitizer's
// report, or the default end by the signal) while a sent signal is sent
// once more.
void OnFault(int signal, siginfo_t* info, void* context) {
  if (!g_printing && StackRanOut(info, context)) {
    for (size_t done = 0; done < g_stack_answer_size;) {
      const ssize_t n = write(STDOUT_FILENO, g_stack_answer + done, g_stack_answer_size - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(1);
  }
  sigaction(signal, &g_previous_segv, nullptr);
  if (info->si_code <= 0) raise(signal);  // sent: pending until this handler returns
}

// Handles SIGSEGV on a stack of its own, so that a stack that ran out can
// still be answered.
void InstallFaultNet() {
  static char alternate[size_t{64} << 10];
  stack_t ss{};
  ss.ss_sp = alternate;
  ss.ss_size = sizeof alternate;
  if (sigaltstack(&ss, nullptr) != 0) return;
  struct sigaction sa {};
  sa.sa_sigaction = OnFault;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGSEGV, &sa, &g_previous_segv);
}

// The answer of 7 for a stack that runs out under a limit of `limit` bytes.
void PrepareStackAnswer(size_t limit) {
  const int n = std::snprintf(
      g_stack_answer, sizeof g_stack_answer,
      "{\n  \"error\": {\n    \"number\": 7,\n    \"description\": \"Out of memory\"\n  },\n"
      "  \"hint\": \"the stack ran out: the stack limit (ulimit -s) is %zu KiB; raise it (8192 "
      "KiB is the usual default)\"\n}\n",
      limit >> 10);
  g_stack_answer_size = n > 0 ? static_cast<size_t>(n) : 0;
}

// Reaches down `depth` bytes once, so that the stack holds that depth from
// the start: under an address-space limit a stack that has to grow later,
// once the heap has taken the room, would end in SIGSEGV.
[[gnu::noinline]] void GrowStack(size_t depth) {
  volatile char* block = static_cast<volatile char*>(alloca(depth));
  block[0] = 0;
}

// The stack limit raised to what the command may use where only the soft
// limit stands in the way; the limit then in force (0 for none).
size_t StackLimit(size_t used) {
  rlimit r{};
  if (getrlimit(RLIMIT_STACK, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return 0;
  const rlim_t wanted = used + kStackDepth + kStackMargin;
  if (r.rlim_cur < wanted && r.rlim_max > r.rlim_cur) {
    rlimit raised = r;
    raised.rlim_cur = r.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(wanted, r.rlim_max);
    if (setrlimit(RLIMIT_STACK, &raised) == 0) r = raised;
  }
  return static_cast<size_t>(r.rlim_cur);
}

struct BeforeAll {
  BeforeAll() {
    g_terminate = std::set_terminate(OnTerminate);
    volatile char here = 0;
    const uintptr_t sp = reinterpret_cast<uintptr_t>(&here);
    g_stack_top = StackTop();
    const size_t used = g_stack_top > sp ? g_stack_top - sp : 0;
    const size_t limit = StackLimit(used);
    size_t depth = kStackDepth;
    if (limit != 0 && g_stack_top == 0) {
      depth = std::min(depth, limit / 2);  // what the start used is not known
    } else if (limit != 0) {
      g_stack_limit = limit;
      PrepareStackAnswer(limit);
      InstallFaultNet();
      depth = limit > used + kStackMargin ? std::min(depth, limit - used - kStackMargin) : 0;
    }
    if (!AddressSpaceRoom(depth + (size_t{64} << 10))) AnswerOutOfMemory();
    if (depth > 0) GrowStack(depth);
  }
};
__attribute__((init_priority(101))) BeforeAll g_before_all;

}  // namespace

void AnswerStarted() {
  g_printing = true;
}

bool Answering() {
  return g_printing;
}

}  // namespace kovex::cli
