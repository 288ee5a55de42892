// The memory guard under an address-space limit: a call whose working storage
// fits answers, one that cannot fit answers 7 as JSON. Before, the additive
// two-way fit of 10^5 rows at 4,000 x 4,000 levels (which peaks at about
// 165 MB) was refused with 7 under every cap from 64 MiB to 1 GiB: its
// 8-byte working cells were counted as 64-byte result cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using json = nlohmann::json;

TEST(MemoryGuard, ManyLevelTwoWayFitAnswersWhereItFitsAndSevenWhereNot) {
  if (kovex::testing::UnderAddressSanitizer())
    GTEST_SKIP() << "the sanitizer reserves more address space than the limits allow";
  constexpr long kRows = 100000, kLevels = 4000;
  std::vector<long> a(kRows), b(kRows);
  std::vector<double> y(kRows);
  uint64_t s = 2;
  auto next = [&s] {
    s = s * 6364136223846793005u + 1442695040888963407u;
    return s >> 33;
  };
  json request = {{"Additive", true}};
  for (long i = 0; i < kRows; ++i) {
    a[i] = static_cast<long>(next() % kLevels);
    b[i] = static_cast<long>(next() % kLevels);
    // About 100 with six decimals, as a reading is kept.
    y[i] = 100 + static_cast<double>(static_cast<long>(next() % 4000001) - 2000000) / 1e6;
    request["dy"].push_back(y[i]);
    request["dx1"].push_back("a" + std::to_string(a[i]));
    request["dx2"].push_back("b" + std::to_string(b[i]));
  }
  const std::string file =
      (std::filesystem::temp_directory_path() / "kovex_memory_guard_levels.json").string();
  std::ofstream(file) << request.dump();
  request = nullptr;

  auto run = [&](int kib, int& status) {
    return json::parse(kovex::testing::RunShell(
                           "ulimit -v " + std::to_string(kib) + "; " + kovex::testing::CliPath() +
                               " call kovex.yANOVA2 TwoANOVAResOutput " + file + " 2>/dev/null",
                           status),
                       nullptr, false);
  };

  // 512 MiB: the answer, whose residuals sum to 0 over every level of each
  // factor (far within the spread of the data, 4).
  int status = -1;
  const json fit = run(524288, status);
  ASSERT_FALSE(fit.is_discarded());
  ASSERT_EQ(status, 0) << fit.dump().substr(0, 300);
  const json& residual = fit["args"]["Residual"];
  ASSERT_EQ(residual.size(), static_cast<size_t>(kRows));
  for (const std::vector<long>* level : {&a, &b}) {
    std::vector<double> sum(kLevels, 0);
    for (long i = 0; i < kRows; ++i)
      sum[(*level)[i]] += residual[i].get<double>();
    for (long g = 0; g < kLevels; ++g)
      ASSERT_LE(std::fabs(sum[g]), 4e-9)
          << (level == &a ? "factor 1" : "factor 2") << ", level " << g;
  }

  // 128 MiB holds the request but not the fit's normal equations: 7 as JSON.
  const json refused = run(131072, status);
  ASSERT_FALSE(refused.is_discarded());
  EXPECT_EQ(status, 1);
  EXPECT_EQ(refused["error"]["number"], 7);
  std::filesystem::remove(file);
}

}  // namespace
