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
#include <vector>

#include "foundation/host.h"
#include "hypothesis/yHTest.h"
#include "lifedata_engine/yReliability.h"
#include "server/call_hint.h"
#include "server/json_bridge.h"
#include "server/type_library.h"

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

// The parameters split at the commas outside brackets of a declaration's list.
std::vector<std::string> SplitParams(const std::string& list) {
  std::vector<std::string> out(1);
  int depth = 0;
  for (char c : list) {
    if (c == '<' || c == '(' || c == '{') ++depth;
    if (c == '>' || c == ')' || c == '}') --depth;
    if (c == ',' && depth == 0)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Where a header gives a parameter a default argument and the reference
// declares it optional, the two are the same default (cpp.md says a C++
// call that leaves it off takes the reference's).
TEST(CppPage, HeaderDefaultsAreTheReferences) {
  const std::filesystem::path root(KOVEX_SOURCE_DIR);
  int compared = 0;
  for (const kovex::ClassInfo* cls : kovex::TypeLibrary::Get().Classes()) {
    if (cls->header.empty()) continue;
    const std::string header = Read(root / cls->header);
    for (const kovex::MethodInfo& m : cls->methods) {
      const std::regex decl("\\b" + m.name + "\\(([^;]*)\\);");
      for (std::sregex_iterator d(header.begin(), header.end(), decl), end; d != end; ++d) {
        const std::vector<std::string> params = SplitParams(Plain((*d)[1].str()));
        if (params.size() != m.params.size()) continue;  // an overload without some
        for (size_t i = 0; i < params.size(); ++i) {
          const size_t eq = params[i].find('=');
          const kovex::ParamInfo& p = m.params[i];
          if (eq == std::string::npos || !p.optional) continue;
          std::string given = params[i].substr(eq + 1);
          given = std::regex_replace(given, std::regex("^ +| +$"), "");
          given = std::regex_replace(given, std::regex("^Variant\\((.*)\\)$"), "$1");
          std::string declared;
          if (p.def.type() == kovex::VType::String)
            declared = "\"" + p.def.ToString() + "\"";
          else if (p.def.type() == kovex::VType::Bool)
            declared = p.def.ToBool() ? "true" : "false";
          else
            declared = p.def.ToString();
          ++compared;
          EXPECT_EQ(given, declared) << cls->name << "." << m.name << " " << p.name;
        }
      }
    }
  }
  EXPECT_GT(compared, 10);
}

}  // namespace
