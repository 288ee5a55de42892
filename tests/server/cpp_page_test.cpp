// docs/cpp.md shows only code that is compiled: every statement of its C++
// blocks is one of examples/consumer/main.cpp, the program CI builds and runs
// against the installed package.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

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

}  // namespace
