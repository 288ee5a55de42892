// docs/cpp.md shows only code that is compiled: every statement of its C++
// blocks is one of examples/consumer/main.cpp, the program CI builds and runs
// against the installed package.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "foundation/host.h"
#include "hypothesis/yHTest.h"
#include "lifedata_engine/yReliability.h"
#include "server/call_hint.h"
#include "server/json_bridge.h"

namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Code without its comments, blanks collapsed to one.
std::string Plain(const std::string& code) {
  std::string out;
  std::istringstream lines(code);
  for (std::string line; std::getline(lines, line);)
    out += line.substr(0, line.find("//")) + " ";
  return std::regex_replace(out, std::regex("\\s+"), " ");
}

TEST(CppPage, EveryStatementIsCompiledInTheConsumer) {
  const std::filesystem::path root(KOVEX_SOURCE_DIR);
  const std::string page = Read(root / "docs" / "cpp.md");
  const std::string program = Plain(Read(root / "examples" / "consumer" / "main.cpp"));
  const std::regex block("```cpp\n([\\s\\S]*?)```");
  int statements = 0;
  for (std::sregex_iterator b(page.begin(), page.end(), block), end; b != end; ++b) {
    const std::string code = Plain((*b)[1].str());
    size_t from = 0;
    for (size_t at; (at = code.find_first_of(";{}", from)) != std::string::npos; from = at + 1) {
      std::string statement = code.substr(from, at + 1 - from);
      statement.erase(0, statement.find_first_not_of(' '));
      if (statement.size() <= 1) continue;
      ++statements;
      EXPECT_NE(program.find(statement), std::string::npos) << statement;
    }
  }
  EXPECT_GT(statements, 20);
}

// A C++ caller gets the command's hint: the declarations' words (a level
// outside its range) and the method's own (a count of 0 named by its row).
TEST(CppPage, CallHintIsTheCommandsHint) {
  kovex::EchoMessages(false);
  auto dy = kovex::Array<double>::Of({1.9, 0.8, 1.1, 0.1, -0.1});
  kovex::Array<double> result;
  std::string level;
  try {
    kovex::yHTest().OneTOutput(dy, 0, 95, "Not equals", result);
  } catch (const kovex::Error& e) {
    level = kovex::CallHint(e, "yHTest", "OneTOutput", {dy, 0.0, 95.0, "Not equals"});
  }
  const kovex::CallOutcome t = kovex::CallJson("kovex.yHTest", "OneTOutput",
                                               {{"dy", {1.9, 0.8, 1.1, 0.1, -0.1}},
                                                {"TestMean", 0},
                                                {"CLevel", 95},
                                                {"TestType", "Not equals"}});
  EXPECT_EQ(level, t.response.value("hint", "?"));
  EXPECT_NE(level.find("CLevel"), std::string::npos) << level;

  auto sa = kovex::Array<double>::Of({0, 10, 20}), ea = kovex::Array<double>::Of({10, 20, 30}),
       fa = kovex::Array<double>::Of({2, 0, 1});
  kovex::Array<double> a, b, c, hold, d1, d2, d3, d4, d5, d6, d7, d8;
  std::string count;
  try {
    kovex::yReliability().NonParaA(sa, ea, fa, 0.95, a, b, c, hold, d1, d2, d3, d4, d5, d6, d7, d8);
  } catch (const kovex::Error& e) {
    count = kovex::CallHint(e, "kovex.yReliability", "NonParaA", {sa, ea, fa, 0.95});
  }
  const kovex::CallOutcome r = kovex::CallJson(
      "kovex.yReliability", "NonParaA",
      {{"SA", {0, 10, 20}}, {"EA", {10, 20, 30}}, {"FA", {2, 0, 1}}, {"CLevel", 0.95}});
  EXPECT_EQ(count, r.response.value("hint", "?"));
  EXPECT_NE(count.find("FA row 2 is 0"), std::string::npos) << count;
}

}  // namespace
