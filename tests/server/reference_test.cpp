// The reference as the command prints it: `kovex help`, `kovex classes` with
// the declarations, and the checked-in Markdown pages of docs/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// Checks the reference the command prints against what the tests expect. `help` and `--help` must
// list the library; `help` with a class shows its signature, and with a method its option texts
// and parameter docs. `classes` must give JSON carrying each parameter's direction, rank, doc and
// texts. An unknown class or method ends with status 2. `docs` writes the pages into a temporary
// directory, and each page must match the one in docs/ byte for byte.
struct CliOut {
  int status;
  std::string out;
};

CliOut Kovex(const std::string& args) {
  CliOut r;
  r.out = kovex::testing::RunKovex(args, r.status);
  return r;
}

std::string Read(const fs::path& file) {
  // Binary mode keeps line endings untranslated, so the page comparison below is byte-exact.
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Reference, HelpPrintsTheLibraryAClassAndAMethod) {
  // Both spellings must succeed and name the control chart class.
  for (const char* args : {"help", "--help"}) {
    CliOut r = Kovex(args);
    EXPECT_EQ(r.status, 0) << args;
    EXPECT_NE(r.out.find("kovex.yControlChart"), std::string::npos) << args;
  }
  CliOut cls = Kovex("help kovex.yControlChart");
  EXPECT_EQ(cls.status, 0);
  EXPECT_NE(cls.out.find("ControlChartOutput(ChartType, dy, dx, dp,"), std::string::npos);

  CliOut m = Kovex("help kovex.yControlChart ControlChartOutput");
  EXPECT_EQ(m.status, 0);
  for (const char* text : {"\"XBAR\"", "\"RCHART\"", "\"PChart\"", "\"IMRRS3\"", "compared exactly",
                           "LCL (Double array, 2-D; result, by reference)"})
    EXPECT_NE(m.out.find(text), std::string::npos) << text;

  CliOut one = Kovex("help kovex.yHTest OneTOutput");
  for (const char* text : {"The sample", "10. p-value", "Not computed: 0"})
    EXPECT_NE(one.out.find(text), std::string::npos) << text;

  // An unknown class and an unknown method of a known class both end with status 2.
  EXPECT_EQ(Kovex("help kovex.yNothing").status, 2);
  EXPECT_EQ(Kovex("help kovex.yHTest Nothing").status, 2);
}

TEST(Reference, ClassesShowsDirectionRankAndTexts) {
  CliOut r = Kovex("classes kovex.yHTest");
  ASSERT_EQ(r.status, 0);
  auto c = nlohmann::json::parse(r.out);
  EXPECT_EQ(c["progid"], "kovex.yHTest");
  // OneTOutput is expected second in the method list; the ASSERT stops the test if that order
  // changes.
  const auto& onet = c["methods"][1];
  ASSERT_EQ(onet["name"], "OneTOutput");
  EXPECT_FALSE(onet["summary"].get<std::string>().empty());
  const auto& dy = onet["params"][0];
  EXPECT_EQ(dy["direction"], "read");
  EXPECT_EQ(dy["rank"], 1);
  EXPECT_EQ(dy["doc"], "The sample");
  const auto& type = onet["params"][3];
  EXPECT_EQ(type["texts"]["values"][0], "Not equals");
  EXPECT_EQ(type["texts"]["match"], "exact");
  EXPECT_EQ(type["texts"]["fallback"], true);
  EXPECT_EQ(onet["params"][4]["direction"], "result");
  // The result parameter declares 10 cells, in line with the "10. p-value" line the help prints.
  EXPECT_EQ(onet["params"][4]["cells"].size(), 10u);

  auto all = nlohmann::json::parse(Kovex("classes").out);
  // The regtable checks run only when a yLogistic entry is found; with none, nothing here is
  // asserted.
  for (const auto& cl : all["classes"])
    if (cl["class"] == "yLogistic") {
      const auto& regtable = cl["methods"][0]["params"][4];
      EXPECT_EQ(regtable["name"], "regtable");
      EXPECT_EQ(regtable["direction"], "result");
      EXPECT_EQ(regtable["rank"], 2);
    }
  EXPECT_EQ(Kovex("classes kovex.yNothing").status, 2);
}

TEST(Reference, CheckedInPagesAreCurrent) {
  const fs::path tmp =
      fs::temp_directory_path() / ("kovex_reference_test_" + std::to_string(getpid()));
  fs::remove_all(tmp);
  ASSERT_EQ(Kovex("docs " + tmp.string()).status, 0);
  const fs::path docs = fs::path(KOVEX_SOURCE_DIR) / "docs";
  const char* how = "docs/ is stale: regenerate it with `./build/kovex docs docs` and commit it";
  size_t pages = 0;
  // Only generated pages are walked, so a page missing from docs/ fails the comparison unless the
  // generated page is empty.
  for (const auto& e : fs::directory_iterator(tmp)) {
    ++pages;
    EXPECT_EQ(Read(e.path()), Read(docs / e.path().filename()))
        << e.path().filename() << ": " << how;
  }
  // More than 30 pages guards against a generator that writes almost nothing and so passes
  // trivially.
  EXPECT_GT(pages, 30u);
  // A page written by hand (cpp.md) stays when the generated index links it.
  const std::string index = Read(tmp / "index.md");
  // The reverse check is that every file in docs/ is either generated or linked from the generated
  // index as "](name)".
  for (const auto& e : fs::directory_iterator(docs)) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(fs::exists(tmp / name) || index.find("](" + name + ")") != std::string::npos)
        << name << " is no page of the reference: " << how;
  }
  EXPECT_TRUE(fs::exists(docs / "cpp.md")) << "the index links cpp.md";
  fs::remove_all(tmp);
}

}  // namespace
