// The command's peak memory beside the same call in process, at 10^6 rows:
// the requests whose arguments are largest (a binary logistic fit of five
// predictors, a regression with residuals, descriptive statistics). Each
// run reports, in MB, the peak resident size of `kovex call` (wait4), that
// of the call made in process through the dispatch interface with the same
// arguments as doubles, the request's text, and the bound the command keeps
// to: the in-process peak plus twice the text.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/host.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "tests/server/large_request.h"

namespace {

using kovex::Array;
using kovex::Variant;
using Inputs = std::vector<std::pair<std::string, Variant>>;

// n rows: the constant and five standard normal predictors, and a response
// (0/1 events for the logistic fit, a linear response with noise else).
Inputs Design(long n, bool events, const char* y_name, const char* x_name) {
  std::mt19937_64 gen(7);
  std::normal_distribution<double> normal;
  std::uniform_real_distribution<double> uniform;
  Array<double> x(1, n, 1, 6), y(1, n, 1, 1);
  for (long i = 1; i <= n; ++i) {
    double eta = 0;
    x(i, 1) = 1;
    for (int c = 2; c <= 6; ++c) {
      x(i, c) = normal(gen);
      eta += (0.7 - 0.1 * c) * x(i, c);
    }
    y(i, 1) = events ? (uniform(gen) < 1 / (1 + std::exp(-eta)) ? 1 : 0) : eta + normal(gen);
  }
  return {{y_name, Variant(std::move(y))}, {x_name, Variant(std::move(x))}};
}

struct Case {
  const char* progid;
  const char* method;
  std::function<Inputs(long)> inputs;
};

const Case kCases[] = {
    {"kovex.yLogistic", "Binary_regression",
     [](long n) {
       Inputs in = Design(n, true, "Y", "x");
       Array<std::string> names(1, 6);
       for (int c = 1; c <= 6; ++c)
         names(c) = "x" + std::to_string(c);
       in.emplace_back("X_nom", Variant(names));
       in.emplace_back("link_f", Variant(std::string("Logit")));
       return in;
     }},
    {"kovex.yRegression", "RegOutput",
     [](long n) {
       Inputs in = Design(n, false, "M_Y", "M_X");
       in.emplace_back("FitIntercept", Variant(true));
       in.emplace_back("CalculateResidual", Variant(true));
       return in;
     }},
    {"kovex.yDStat", "DesStatOutput",
     [](long n) {
       std::mt19937_64 gen(7);
       std::normal_distribution<double> normal(10, 2);
       Array<double> dy(1, n);
       for (long i = 1; i <= n; ++i)
         dy(i) = normal(gen);
       return Inputs{{"dy", Variant(std::move(dy))}};
     }},
};

// Runs f in a child process; the child's peak resident size in KiB, -1 when
// it fails.
long ChildPeakKiB(const std::function<bool()>& f) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) _exit(f() ? 0 : 1);
  int st = 0;
  rusage usage{};
  if (wait4(pid, &st, 0, &usage) != pid || !WIFEXITED(st) || WEXITSTATUS(st) != 0) return -1;
  return usage.ru_maxrss;
}

void BM_CommandMemory(benchmark::State& state, const Case& c) {
  // A child starts from this process's resident size: give back what
  // earlier benchmarks left.
  malloc_trim(0);
  const long n = state.range(0);
  const auto dir = std::filesystem::temp_directory_path();
  const std::string tag = std::to_string(getpid()) + "_" + c.method;
  const std::string req = (dir / ("kovex_bench_" + tag + ".json")).string();
  const std::string out = (dir / ("kovex_bench_" + tag + ".out")).string();
  // The request, written by a child so that this process stays small.
  if (ChildPeakKiB([&] {
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        for (auto& [name, value] : c.inputs(n))
          j[name] = kovex::VariantToJson(value);
        std::FILE* f = std::fopen(req.c_str(), "wb");
        const std::string text = j.dump();
        return f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
               std::fclose(f) == 0;
      }) < 0) {
    state.SkipWithError("cannot write the request");
    return;
  }
  const double text_mb = static_cast<double>(std::filesystem::file_size(req)) / (1 << 20);
  const long in_process = ChildPeakKiB([&] {
    kovex::EchoMessages(false);
    kovex::Dispatch d = kovex::Dispatch::Create(c.progid);
    const kovex::MethodInfo* m = d.cls().Find(c.method);
    std::vector<Variant> args(m->params.size());
    for (auto& [name, value] : c.inputs(n))
      for (size_t i = 0; i < m->params.size(); ++i)
        if (m->params[i].name == name) args[i] = std::move(value);
    try {
      d.Invoke(*m, args);
    } catch (const kovex::Error&) {
      return false;
    }
    return true;
  });
  long command = -1;
  for (auto _ : state) {
    int status = -1;
    command = kovex::testing::CommandPeakKiB(
        std::string("call ") + c.progid + " " + c.method + " " + req, out, status);
    if (status != 0) state.SkipWithError("the command failed");
  }
  std::filesystem::remove(req);
  std::filesystem::remove(out);
  state.counters["command_MB"] = static_cast<double>(command) / 1024;
  state.counters["in_process_MB"] = static_cast<double>(in_process) / 1024;
  state.counters["text_MB"] = text_mb;
  state.counters["bound_MB"] = static_cast<double>(in_process) / 1024 + 2 * text_mb;
}

}  // namespace

BENCHMARK_CAPTURE(BM_CommandMemory, BinaryLogistic, kCases[0])
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_CommandMemory, Regression, kCases[1])
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_CommandMemory, DescriptiveStatistics, kCases[2])
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
