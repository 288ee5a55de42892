// Helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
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

// Runs the kovex command with the arguments (a shell text, standard error
// dropped); its standard output, and its exit status in status.
inline std::string RunKovex(const std::string& args, int& status) {
  FILE* p = popen((std::string(KOVEX_CLI) + " " + args + " 2>/dev/null").c_str(), "r");
  std::string out;
  char buf[4096];
  for (size_t n; p != nullptr && (n = fread(buf, 1, sizeof buf, p)) > 0;)
    out.append(buf, n);
  const int st = p != nullptr ? pclose(p) : -1;
  status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

}  // namespace kovex::testing
