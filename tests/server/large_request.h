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
#include <vector>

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

// A Z-MR chart request of n values: parts "p0", "p1", ... of 1,000 rows each
// in runs, each about its own mean; sigma by parts from average moving
// ranges of 2, limits at 3 sigma. Returns the size of the text.
inline size_t WriteZmrRequest(const std::string& path, long n) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::mt19937_64 gen(11);
  std::normal_distribution<double> normal;
  std::fputs("{\"dy\": [", f);
  for (long i = 0; i < n; ++i)
    std::fprintf(f, i ? ", %.6f" : "%.6f", 10 + (i / 1000) % 7 + normal(gen));
  std::fputs("], \"dx\": [", f);
  for (long i = 0; i < n; ++i)
    std::fprintf(f, i ? ", \"p%ld\"" : "\"p%ld\"", i / 1000);
  std::fputs(
      "], \"GroupType\": \"By parts\", \"SigmaType\": \"Average Moving Range\", "
      "\"MRLength\": 2, \"LimitPos\": \"3\"}",
      f);
  const long size = std::ftell(f);
  std::fclose(f);
  return size > 0 ? static_cast<size_t>(size) : 0;
}

// A general linear model request of n rows: factors A (4 levels) and B (3),
// a covariate X, the model A B A*B X, with fitted values and residuals.
inline size_t WriteGlmRequest(const std::string& path, long n) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::mt19937_64 gen(13);
  std::normal_distribution<double> normal;
  std::string levels(static_cast<size_t>(2 * n), '0');
  std::vector<double> x(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) {
    levels[static_cast<size_t>(2 * i)] = static_cast<char>('0' + gen() % 4);
    levels[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + gen() % 3);
    x[static_cast<size_t>(i)] = normal(gen);
  }
  std::fputs("{\"dy\": [", f);
  for (long i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    const double y =
        10 + (levels[2 * k] - '0') - 0.5 * (levels[2 * k + 1] - '0') + 0.3 * x[k] + normal(gen);
    std::fprintf(f, i ? ", [%.6f]" : "[%.6f]", y);
  }
  std::fputs("], \"df\": [", f);
  for (long i = 0; i < n; ++i)
    std::fprintf(f, i ? ", [\"a%c\", \"b%c\"]" : "[\"a%c\", \"b%c\"]",
                 levels[static_cast<size_t>(2 * i)], levels[static_cast<size_t>(2 * i + 1)]);
  std::fputs("], \"dc\": [", f);
  for (long i = 0; i < n; ++i)
    std::fprintf(f, i ? ", [%.6f]" : "[%.6f]", x[static_cast<size_t>(i)]);
  std::fputs(
      "], \"dfn\": [\"A\", \"B\"], \"dCn\": [\"X\"], \"model\": [\"A\", \"B\", \"A*B\", "
      "\"X\"], \"FNANOVA\": false, \"ResidualPlot\": true}",
      f);
  const long size = std::ftell(f);
  std::fclose(f);
  return size > 0 ? static_cast<size_t>(size) : 0;
}

// A life-data regression request of n current-status rows: each unit
// inspected once, at U(0.3, 1.7) times its median life, and found failed
// (start 1E+99, end the inspection) or still running (start the inspection,
// end 1E+99); Weibull, shape 1.5, ln eta = 5 + 0.3 x1 - 0.2 x2 (x standard
// normal), with percentiles and survival at two new settings.
inline size_t WriteCurrentStatusRequest(const std::string& path, long n) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::mt19937_64 gen(41);
  std::normal_distribution<double> normal;
  std::uniform_real_distribution<double> uniform(0, 1), at(0.3, 1.7);
  std::vector<double> inspected(static_cast<size_t>(n)), x(static_cast<size_t>(2 * n));
  std::string failed(static_cast<size_t>(n), '0');
  for (long i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    x[2 * k] = normal(gen);
    x[2 * k + 1] = normal(gen);
    const double eta = std::exp(5 + 0.3 * x[2 * k] - 0.2 * x[2 * k + 1]);
    const double t = eta * std::pow(-std::log(1 - uniform(gen)), 1 / 1.5);
    inspected[k] = at(gen) * eta * std::pow(std::log(2.0), 1 / 1.5);
    if (t <= inspected[k]) failed[k] = '1';
  }
  auto column = [&](const char* name, bool start) {
    std::fprintf(f, "%s\"%s\": [", start ? "{" : "], ", name);
    for (long i = 0; i < n; ++i) {
      const size_t k = static_cast<size_t>(i);
      const bool missing = (failed[k] == '1') == start;
      if (missing)
        std::fputs(i ? ", 1e+99" : "1e+99", f);
      else
        std::fprintf(f, i ? ", %.17g" : "%.17g", inspected[k]);
    }
  };
  column("SA", true);
  column("EA", false);
  std::fputs("], \"FA\": [", f);
  for (long i = 0; i < n; ++i)
    std::fputs(i ? ", 1" : "1", f);
  std::fputs("], \"XA\": [", f);
  for (long i = 0; i < n; ++i)
    std::fprintf(f, i ? ", [1, 1, %.17g, %.17g]" : "[1, 1, %.17g, %.17g]",
                 x[2 * static_cast<size_t>(i)], x[2 * static_cast<size_t>(i) + 1]);
  std::fputs(
      "], \"XALabel\": [\"w\", \"Intercept\", \"x1\", \"x2\"], \"CLevel\": 0.95, "
      "\"Distribution\": \"Weibull\", \"pMtd\": \"Median rank\", \"estimate\": "
      "\"Maximum likelihood\", \"Percent\": [10, 50, 90], \"times\": [100, 200], "
      "\"XAnew\": [[0, 0], [1, -1]], \"hold\": [1e+99, 1e+99]}",
      f);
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
