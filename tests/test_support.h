// Helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/error.h"

namespace kovex::testing {

// The number of the kovex::Error that f raises, or 0 when it raises none.
template <class F>
int ErrorOf(F&& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number();
  }
  return 0;
}

// The command and the shared library the tests run: this build's own, unless
// KOVEX_TEST_CLI or KOVEX_TEST_SHARED_LIB names another (CI compiles the test
// objects once and links them into both its optimised and its sanitizer
// build, pointing these at the latter's command and library).
inline const char* CliPath() {
  const char* p = std::getenv("KOVEX_TEST_CLI");
  return p != nullptr && *p != '\0' ? p : KOVEX_CLI;
}
inline const char* SharedLibPath() {
  const char* p = std::getenv("KOVEX_TEST_SHARED_LIB");
  return p != nullptr && *p != '\0' ? p : KOVEX_SHARED_LIB;
}

// Whether this process runs under AddressSanitizer: the tests' objects may be
// built without it and linked against an instrumented library, so this is
// asked of the running process, not of the compiler.
inline bool UnderAddressSanitizer() {
  return dlsym(RTLD_DEFAULT, "__asan_init") != nullptr;
}

// The folder of the reference data sets (tests/data).
inline std::string DataPath(const std::string& name) {
  std::string path = KOVEX_SOURCE_DIR;
  path += "/tests/data/";
  path += name;
  return path;
}

// The rows of a CSV file of numbers under tests/data, its header line skipped.
inline std::vector<std::vector<double>> ReadCsvRows(const std::string& name) {
  std::ifstream in(DataPath(name));
  std::string line;
  std::getline(in, line);
  std::vector<std::vector<double>> rows;
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string cell;
    std::vector<double> row;
    while (std::getline(ss, cell, ','))
      row.push_back(std::stod(cell));
    rows.push_back(std::move(row));
  }
  return rows;
}

// Runs a shell command; its standard output, and in status its exit status
// (the shell's: 128 + n for a signal n; -1 where it did not exit).
inline std::string RunShell(const std::string& cmd, int& status) {
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  for (size_t n; p != nullptr && (n = fread(buf, 1, sizeof buf, p)) > 0;)
    out.append(buf, n);
  const int st = p != nullptr ? pclose(p) : -1;
  status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

// Runs the kovex command with the arguments (a shell text, standard error
// dropped); its standard output, and its exit status in status.
inline std::string RunKovex(const std::string& args, int& status) {
  return RunShell(std::string(CliPath()) + " " + args + " 2>/dev/null", status);
}

}  // namespace kovex::testing
