// Attribute agreement with the standard, kappa and Kendall statistics on
// 10^5 rows: 1,000 parts x 10 appraisers x 10 trials, 5 ordered ratings.
// The data are those of bench/aaa_bench.R.
#include <benchmark/benchmark.h>

#include <string>

#include "msa/yAAA.h"

namespace {

using kovex::Array;

struct Ratings {
  Array<std::string> y, part, op, std;
};

// Row j (0-based) of trial s, appraiser a, part p, in that nesting: the
// standard of part p is p mod 5 + 1, the rating moves one grade down or up
// on about one row in seven each.
Ratings MakeRatings(long parts, long apps, long trials) {
  const long n = parts * apps * trials;
  Ratings d{Array<std::string>(1, n), Array<std::string>(1, n), Array<std::string>(1, n),
            Array<std::string>(1, n)};
  long j = 0;
  for (long s = 0; s < trials; ++s)
    for (long a = 0; a < apps; ++a)
      for (long p = 0; p < parts; ++p, ++j) {
        const long standard = p % 5 + 1, noise = (j * 7919 + 13) % 7;
        long r = standard + (noise == 0 ? -1 : noise == 1 ? 1 : 0);
        r = r < 1 ? 1 : r > 5 ? 5 : r;
        d.y(j + 1) = std::to_string(r);
        d.part(j + 1) = "part-" + std::to_string(p);
        d.op(j + 1) = "app-" + std::to_string(a);
        d.std(j + 1) = std::to_string(standard);
      }
  return d;
}

void BM_GageAAA(benchmark::State& state) {
  Ratings d = MakeRatings(state.range(0), state.range(1), state.range(2));
  kovex::yAAA o;
  Array<double> wa, ws, ba, bl, ak, sk, bak, blk, aw, sw, baw, blw;
  Array<std::string> apps, resp;
  bool withTrial = false, okKendall = false, okKappa = false;
  std::string err;
  for (auto _ : state) {
    o.GageAAAOutput(d.y, d.part, d.op, d.std, true, withTrial, wa, ws, ba, bl, apps, resp, true, ak,
                    sk, bak, blk, true, aw, sw, baw, blw, okKendall, okKappa, err);
    benchmark::DoNotOptimize(blw);
  }
  if (!err.empty() || !okKappa || !okKendall) state.SkipWithError("the study did not complete");
}
BENCHMARK(BM_GageAAA)->Args({1000, 10, 10})->Unit(benchmark::kMillisecond);

}  // namespace
