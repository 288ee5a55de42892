/*
 * Times the attached host's statistical functions called through typed members, and TInv called by
 * name with a vector of Variant arguments, so the cost of each call path can be compared.
 */
#include <benchmark/benchmark.h>

#include "foundation/host.h"

namespace {

void BM_TypedNormSDist(benchmark::State& state) {
  auto h = kovex::AttachHost();
  double z = -3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(h->NormSDist(z));
    // z steps by 0.001 over -3 to 3 and wraps, so each call gets a new input.
    z = z > 3 ? -3 : z + 0.001;
  }
}
BENCHMARK(BM_TypedNormSDist);

void BM_TypedTInv(benchmark::State& state) {
  auto h = kovex::AttachHost();
  double p = 0.01;
  for (auto _ : state) {
    benchmark::DoNotOptimize(h->TInv(p, 12));
    p = p > 0.9 ? 0.01 : p + 0.001;
  }
}
BENCHMARK(BM_TypedTInv);

void BM_CallByName(benchmark::State& state) {
  auto h = kovex::AttachHost();
  // Same degrees of freedom as the typed TInv benchmark (12), but with a fixed probability.
  std::vector<kovex::Variant> args = {kovex::Variant(0.05), kovex::Variant(12.0)};
  for (auto _ : state)
    benchmark::DoNotOptimize(h->Call("TInv", args));
}
BENCHMARK(BM_CallByName);

}  // namespace
