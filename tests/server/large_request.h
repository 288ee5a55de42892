// Large requests for the command's memory: written to a file, run through
// `kovex call` in a child process whose peak resident size wait4 reports.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace kovex::testing {

// A binary logistic request of n rows: x the constant and p standard normal
// predictors (17 significant digits each), Y a column of 0 and 1, X_nom and
// link_f "Logit"; written as it is made. Returns the size of the text.
inline size_t WriteLogisticRequest(const std::string& path, long n, int p) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::mt19937_64 gen(7);
  std::normal_distribution<double> normal;
  std::uniform_real_distribution<double> uniform;
  std::string events(static_cast<size_t>(n), '0');
  std::fputs("{\"x\": [", f);
  for (long i = 0; i < n; ++i) {
    double eta = 0;
    std::fputs(i ? ", [1" : "[1", f);
    for (int c = 0; c < p; ++c) {
      const double v = normal(gen);
      eta += (0.5 - 0.1 * c) * v;
      std::fprintf(f, ", %.17g", v);
    }
    std::fputc(']', f);
    if (uniform(gen) < 1 / (1 + std::exp(-eta))) events[static_cast<size_t>(i)] = '1';
  }
  std::fputs("], \"Y\": [", f);
  for (long i = 0; i < n; ++i)
    std::fprintf(f, i ? ", [%c]" : "[%c]", events[static_cast<size_t>(i)]);
  std::fputs("], \"X_nom\": [\"constant\"", f);
  for (int c = 1; c <= p; ++c)
    std::fprintf(f, ", \"x%d\"", c);
  std::fputs("], \"link_f\": \"Logit\"}", f);
  const long size = std::ftell(f);
  std::fclose(f);
  return size > 0 ? static_cast<size_t>(size) : 0;
}

// Runs `kovex ARGS` (a shell text, its output to out_path) in a child
// process; its exit status in status and its peak resident size in KiB
// (of the command and the shell that starts it), or -1 when it cannot run.
inline long CommandPeakKiB(const std::string& args, const std::string& out_path, int& status) {
  const std::string cmd = std::string(KOVEX_CLI) + " " + args + " > " + out_path;
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int st = 0;
  rusage usage{};
  if (wait4(pid, &st, 0, &usage) != pid) return -1;
  status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return usage.ru_maxrss;
}

}  // namespace kovex::testing
