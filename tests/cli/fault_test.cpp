// How the command's start-up ends each fault, on a program that shares it
// (tests/cli/fault_probe.cpp): only a stack that ran out answers 7; a stray
// address and a signal sent by a process end as they would without it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/test_support.h"

namespace {

struct Ending {
  int signal = 0;   // the signal that ended the probe, else 0
  int status = -1;  // its exit status where it exited
  std::string out, err;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the probe beside the command under a stack limit of stack_kib (soft
// and hard, so that the start-up cannot raise it) and no core file.
Ending RunProbe(const std::string& fault, rlim_t stack_kib) {
  const std::string probe =
      (std::filesystem::path(kovex::testing::CliPath()).parent_path() / "kovex_fault_probe")
          .string();
  const auto dir = std::filesystem::temp_directory_path();
  const std::string stem = "kovex_fault_" + std::to_string(getpid()) + "_" + fault;
  const auto out = dir / (stem + ".out"), err = dir / (stem + ".err");
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit stack{stack_kib << 10, stack_kib << 10}, core{0, 0};
    setrlimit(RLIMIT_STACK, &stack);
    setrlimit(RLIMIT_CORE, &core);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0 || dup2(o, STDOUT_FILENO) < 0 || dup2(e, STDERR_FILENO) < 0) _exit(126);
    execl(probe.c_str(), probe.c_str(), fault.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  Ending end;
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return end;
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  if (WIFEXITED(status)) end.status = WEXITSTATUS(status);
  end.out = ReadFile(out);
  end.err = ReadFile(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return end;
}

TEST(FaultHandler, OnlyAStackThatRanOutAnswersSeven) {
  const bool sanitized = kovex::testing::UnderAddressSanitizer();
  const struct {
    const char* fault;
    rlim_t stack_kib;
    bool seven;
  } cases[] = {
      {"recursion", 8192, true},
      {"recursion", 256, true},
      {"large-frame", 8192, true},
      // Before, a fault anywhere from the stack's top down to 1 MiB under its
      // limit answered 7, and a SIGSEGV sent by a process was let go, the
      // probe going on to exit 0.
      {"wild-read", 8192, false},
      {"null-write", 8192, false},
      {"kill", 8192, false},
      {"raise", 8192, false},
      {"sigqueue", 8192, false},
  };
  for (const auto& c : cases) {
    const Ending end = RunProbe(c.fault, c.stack_kib);
    const std::string what = std::string(c.fault) + " under a stack limit of " +
                             std::to_string(c.stack_kib) + " KiB\n" + end.out + end.err;
    ASSERT_NE(end.status, 127) << what;
    ASSERT_NE(end.status, 3) << what;  // the probe could not make its fault
    EXPECT_EQ(end.out.find("survived"), std::string::npos) << what;
    const nlohmann::json j = nlohmann::json::parse(end.out, nullptr, false);
    const bool seven = !j.is_discarded() && j.is_object() && j.contains("error") &&
                       j["error"].value("number", 0) == 7;
    if (c.seven) {
      EXPECT_TRUE(seven) << what;
      EXPECT_EQ(end.status, 1) << what;
      EXPECT_NE(end.out.find("the stack ran out"), std::string::npos) << what;
      continue;
    }
    EXPECT_FALSE(seven) << what;
    // Under the sanitizers their own report ends the process.
    const bool reported = sanitized && end.status > 0 &&
                          (end.err.find("Sanitizer") != std::string::npos ||
                           end.err.find("runtime error") != std::string::npos);
    EXPECT_TRUE(end.signal == SIGSEGV || reported) << what;
  }
}

}  // namespace
