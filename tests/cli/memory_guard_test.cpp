// The memory guard under an address-space limit: a call whose arrays and
// working storage fit answers, one that cannot fit answers 7 as JSON.
// Before, the additive two-way fit of 10^5 rows at 4,000 x 4,000 levels
// (which peaks at about 165 MB) was refused with 7 under every cap from
// 64 MiB to 1 GiB: its 8-byte working cells were counted as 64-byte result
// cells.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/server/large_request.h"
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

// An answer without its arguments, which are large here: read, not kept.
json WithoutArgs(const std::string& path) {
  std::ifstream in(path);
  return json::parse(
      in,
      [](int depth, json::parse_event_t event, json& parsed) {
        return !(depth == 1 && event == json::parse_event_t::key && parsed == "args");
      },
      false);
}

// Calls of 10^6 rows answer under an address-space cap 20 % above their
// peak without one; under three quarters of that peak they answer 7 as JSON.
// Before, every element of an array was counted at three times its size and
// 40 bytes more (160 bytes for a variant), so the binary fit of 10^6 x 5,
// which peaks at 544 MiB, was refused up to a cap of 1,228 MiB, the Z-MR
// chart (182 MiB) up to 236 MiB, the general linear model (372 MiB) up to
// 1,064 MiB and the current-status regression (274 MiB) up to 487 MiB.
TEST(MemoryGuard, CallsOfAMillionRowsAnswerWithRoomAndSevenBelow) {
  if (kovex::testing::UnderAddressSanitizer())
    GTEST_SKIP() << "the sanitizer reserves more address space than the limits allow";
  constexpr long kRows = 1000000;
  const struct {
    const char* call;
    std::function<size_t(const std::string&)> write;
    long peak_kib;  // the call's peak address space without a cap
    // The request cap (an eighth of the room the command finds at start)
    // refuses a text larger than that on its own: raised where it would.
    const char* option;
    bool short_of_room;  // also run under 3/4 of the peak (the quicker calls)
  } calls[] = {
      {"kovex.yLogistic Binary_regression",
       [](const std::string& f) { return kovex::testing::WriteLogisticRequest(f, kRows, 5); },
       557068, " --max-request 1G", false},
      {"kovex.yControlChart ZMROutput",
       [](const std::string& f) { return kovex::testing::WriteZmrRequest(f, kRows); }, 186164, "",
       true},
      {"kovex.yGLM GLMOutput",
       [](const std::string& f) { return kovex::testing::WriteGlmRequest(f, kRows); }, 381416, "",
       true},
      {"kovex.yReliability LDROutput",
       [](const std::string& f) { return kovex::testing::WriteCurrentStatusRequest(f, kRows); },
       280096, " --max-request 1G", false},
  };
  const auto dir = std::filesystem::temp_directory_path();
  const std::string tag = "kovex_memory_guard_" + std::to_string(getpid());
  const std::string request = (dir / (tag + ".json")).string();
  const std::string out = (dir / (tag + ".out")).string();
  for (const auto& c : calls) {
    ASSERT_GT(c.write(request), size_t{10} << 20) << c.call;
    auto run = [&](long kib) {
      int status = -1;
      kovex::testing::RunShell("ulimit -v " + std::to_string(kib) + "; " +
                                   kovex::testing::CliPath() + " call " + c.call + " " + request +
                                   c.option + " > " + out + " 2>/dev/null",
                               status);
      return status;
    };
    const std::string with_room = std::string(c.call) + " under 1.2 times its peak";
    EXPECT_EQ(run(c.peak_kib * 6 / 5), 0) << with_room;
    const json answer = WithoutArgs(out);
    ASSERT_FALSE(answer.is_discarded()) << with_room;
    EXPECT_FALSE(answer.contains("error")) << with_room;
    if (!c.short_of_room) continue;
    const std::string short_of = std::string(c.call) + " under 3/4 of its peak";
    EXPECT_NE(run(c.peak_kib * 3 / 4), 0) << short_of;
    const json refused = WithoutArgs(out);
    ASSERT_FALSE(refused.is_discarded()) << short_of;
    EXPECT_EQ(refused["error"]["number"], 7) << short_of;
  }
  std::filesystem::remove(request);
  std::filesystem::remove(out);
}

}  // namespace
