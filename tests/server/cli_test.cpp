#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

struct CliRun {
  int status;
  std::string out;
};

CliRun Kovex(const std::string& args, const std::string& input = "") {
  std::string cmd = std::string("printf '%s' '") + input + "' | " + KOVEX_CLI + " " + args;
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
    out.append(buf.data(), n);
  int st = pclose(p);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

TEST(Cli, ClassesListsTheTypeLibrary) {
  CliRun r = Kovex("classes");
  ASSERT_EQ(r.status, 0);
  auto j = nlohmann::json::parse(r.out);
  bool found = false;
  for (const auto& c : j["classes"])
    if (c["progid"] == "kovex.yPath") {
      found = true;
      EXPECT_EQ(c["interface"], "_yPath");
      EXPECT_EQ(c["methods"][0]["name"], "AppPath");
      EXPECT_EQ(c["methods"][0]["dispid"], "0x60030000");
    }
  EXPECT_TRUE(found);
}

TEST(Cli, CallReturnsJsonAndStatus) {
  CliRun ok = Kovex("call kovex.yPath AppPath");
  ASSERT_EQ(ok.status, 0) << ok.out;
  auto j = nlohmann::json::parse(ok.out);
  EXPECT_EQ(j["return"], std::filesystem::canonical(KOVEX_CLI).parent_path().string());

  CliRun unknown = Kovex("call kovex.yNothing CliRun");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_TRUE(nlohmann::json::parse(unknown.out)["error"]["number"].is_number());

  CliRun member = Kovex("call kovex.yPath Nothing");
  EXPECT_EQ(member.status, 2);

  CliRun bad = Kovex("call kovex.yPath AppPath", "{\"unclosed");
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(nlohmann::json::parse(bad.out).contains("error"));

  CliRun usage = Kovex("frobnicate");
  EXPECT_EQ(usage.status, 2);
}

}  // namespace

TEST(Cli, SeedMakesARandomisedRunOrderReproducible) {
  const std::string request =
      R"({"Factor": 5, "Design": 3, "Replicate": 1, "Block": 1, "Center": 0,)"
      R"( "Randomize": true, "FType": ["Numeric", "Numeric", "Numeric", "Numeric", "Numeric"],)"
      R"( "FLow": ["", "", "", "", ""], "FHigh": ["", "", "", "", ""],)"
      R"( "FName": ["A", "B", "C", "D", "E"]})";
  auto order = [&](const std::string& args) {
    CliRun r = Kovex("call kovex.yDOEGenerate DOEGenOutput " + args, request);
    EXPECT_EQ(r.status, 0) << r.out;
    auto m = nlohmann::json::parse(r.out)["args"]["DOE_M"];
    std::vector<std::string> std_order;
    for (const auto& row : m)
      std_order.push_back(row[0]);
    return std_order;
  };
  auto seeded = order("--seed 42");
  ASSERT_EQ(seeded.size(), 32u);
  EXPECT_EQ(order("--seed 42"), seeded);
  EXPECT_NE(order("--seed 43"), seeded);
  // Without a seed each call starts from the clock.
  EXPECT_NE(order(""), order(""));
  EXPECT_EQ(Kovex("call kovex.yPath AppPath --seed x").status, 2);
}
