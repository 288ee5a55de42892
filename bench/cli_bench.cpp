// The command's own cost at 10^6 rows: reading the request, building the
// arguments, calling DesStatOutput and printing the response, beside what
// the JSON parser alone needs to read the same text; and the reading of
// objects with many keys.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "foundation/host.h"
#include "server/json_bridge.h"

namespace {

std::string Request(long n) {
  std::mt19937_64 gen(7);
  std::normal_distribution<double> d(10.0, 2.0);
  std::string text = "{\"dy\": [";
  for (long i = 0; i < n; ++i) {
    if (i) text += ", ";
    text += std::to_string(d(gen));
  }
  return text + "]}";
}

void BM_ParseOnly(benchmark::State& state) {
  const std::string text = Request(state.range(0));
  for (auto _ : state) {
    auto j = nlohmann::ordered_json::parse(text);
    benchmark::DoNotOptimize(j.size());
  }
}

void BM_CallDesStat(benchmark::State& state) {
  const std::string text = Request(state.range(0));
  kovex::EchoMessages(false);
  for (auto _ : state) {
    kovex::CallOutcome out =
        kovex::CallJson("kovex.yDStat", "DesStatOutput", kovex::ParseRequest(text));
    std::string printed = kovex::DumpResponse(out.response);
    benchmark::DoNotOptimize(printed.size());
  }
}

// An object of n distinct keys, the request itself (refused with 448) or
// the one element of the array argument (refused with 13): read in time
// linear in n.
std::string ManyKeys(long n, bool in_array) {
  std::string text = in_array ? "{\"dy\": [{" : "{";
  for (long i = 0; i < n; ++i)
    text += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
  return text + (in_array ? "}]}" : "}");
}

void BM_ManyKeys(benchmark::State& state, bool in_array) {
  const std::string text = ManyKeys(state.range(0), in_array);
  kovex::EchoMessages(false);
  for (auto _ : state) {
    kovex::CallOutcome out =
        kovex::CallJson("kovex.yDStat", "DesStatOutput", kovex::ParseRequest(text));
    if (out.response["error"]["number"] != (in_array ? 13 : 448))
      state.SkipWithError("not refused as expected");
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK_CAPTURE(BM_ManyKeys, Request, false)
    ->RangeMultiplier(4)
    ->Range(10000, 640000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_ManyKeys, InArray, true)
    ->RangeMultiplier(4)
    ->Range(10000, 640000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ParseOnly)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallDesStat)->Arg(1000000)->Unit(benchmark::kMillisecond);
