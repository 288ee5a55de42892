#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/example_requests.h"
#include "tests/server/large_request.h"
#include "tests/test_support.h"
#include "tests/xlsx_parts.h"

namespace {

struct CliRun {
  int status;
  std::string out;
};

CliRun Shell(const std::string& cmd) {
  CliRun r{};
  r.out = kovex::testing::RunShell(cmd, r.status);
  return r;
}

CliRun Kovex(const std::string& args, const std::string& input = "") {
  return Shell(std::string("printf '%s' '") + input + "' | " + kovex::testing::CliPath() + " " +
               args);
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
  EXPECT_EQ(j["return"],
            std::filesystem::canonical(kovex::testing::CliPath()).parent_path().string());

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

namespace {

std::string TempFile(const std::string& name, const std::string& bytes) {
  auto path = std::filesystem::temp_directory_path() /
              ("kovex_cli_" + std::to_string(getpid()) + "_" + name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path.string();
}

// The response of an unreadable or failed call: exit status, a numbered
// error, printable JSON whatever bytes came in.
void ExpectError(const CliRun& r, int status, int number, const std::string& what) {
  EXPECT_EQ(r.status, status) << what << "\n" << r.out;
  nlohmann::json j;
  ASSERT_NO_THROW(j = nlohmann::json::parse(r.out)) << what;
  EXPECT_EQ(j["error"]["number"], number) << what;
}

TEST(Cli, UnreadableRequestsExitTwo) {
  std::string binary;
  unsigned x = 12345;
  for (int i = 0; i < 4096; ++i) {
    x = x * 1103515245u + 12345u;
    binary.push_back(static_cast<char>(x >> 16));
  }
  std::string deep = "{\"dy\": " + std::string(50000, '[') + std::string(50000, ']') + "}";
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"binary", binary},
      {"utf16", std::string("\xff\xfe{\0\"\0d\0y\0\"\0:\0[\0]\0}\0", 20)},
      {"latin1", "{\"dy\": [1, 2], \"x\xe9\": 1}"},
      {"deep", deep},
  };
  for (const auto& c : cases)
    ExpectError(Kovex("call kovex.yDStat DesStatOutput " + TempFile(c.name, c.bytes)), 2, 5,
                c.name);
  ExpectError(Kovex("call kovex.yDStat DesStatOutput " + TempFile("big", "{\"dy\": [1e400]}")), 2,
              6, "a number beyond a Double");
  // A class name that is not UTF-8 is reported without its raw bytes.
  CliRun name = Kovex("call \"$(printf 'kovex.y\\377\\376')\" DesStatOutput");
  ExpectError(name, 2, 429, "class name");
  EXPECT_NE(name.out.find("\xef\xbf\xbd"), std::string::npos);  // shown as U+FFFD
  // A folder is not a request file.
  ExpectError(
      Kovex("call kovex.yDStat DesStatOutput " + std::filesystem::temp_directory_path().string()),
      2, 53, "folder");
}

// Input that cannot be a request is refused at its first byte, however much
// of it would follow; a request file larger than memory allows, before it is
// read.
TEST(Cli, EndlessOrOversizedInputStopsAtOnce) {
  ExpectError(Kovex("call kovex.yDStat DesStatOutput /dev/zero"), 2, 5, "NUL bytes");
  ExpectError(
      Shell(std::string("yes | ") + kovex::testing::CliPath() + " call kovex.yDStat DesStatOutput"),
      2, 5, "a letter at the top level");
  for (const char* bytes : {"{\"dy\": [1, 2]} {}", "{\"dy\": [1, 2]}\tx", "{\"d\ty\": [1]}"})
    ExpectError(Kovex("call kovex.yDStat DesStatOutput " + TempFile("tail", bytes)), 2, 5, bytes);
  // A byte-order mark and trailing blanks are no fault.
  CliRun bom = Kovex("call kovex.yDStat DesStatOutput " +
                     TempFile("bom", "\xEF\xBB\xBF{\"dy\": [1, 2, 3]}\n\n"));
  EXPECT_EQ(bom.status, 0) << bom.out;
  auto big =
      std::filesystem::temp_directory_path() / ("kovex_cli_sparse_" + std::to_string(getpid()));
  std::filesystem::remove(big);
  std::FILE* f = std::fopen(big.c_str(), "wb");
  std::fclose(f);
  std::filesystem::resize_file(big, std::uintmax_t{1} << 40);  // sparse: takes no disk
  ExpectError(Kovex("call kovex.yDStat DesStatOutput " + big.string()), 2, 7, "1 TiB request");
  std::filesystem::remove(big);
}

TEST(Cli, WorkbookOptionIsCheckedBeforeTheCall) {
  std::string req = TempFile("dstat.json", "{\"dy\": [1, 2, 3]}");
  ExpectError(Kovex("call kovex.yDStat DesStatOutput " + req + " --xlsx ''"), 2, 75, "empty");
  auto out = std::filesystem::temp_directory_path() /
             ("kovex_cli_none_" + std::to_string(getpid()) + ".xlsx");
  std::filesystem::remove(out);
  ExpectError(Kovex("call kovex.yDStat DesStatOutput " + req + " --xlsx " + out.string()), 2, 5,
              "no worksheet");
  EXPECT_FALSE(std::filesystem::exists(out));
}

// A formula nested past what the evaluator follows is saved without a
// result, a text's control characters and U+FFFE / U+FFFF in the format's
// escapes, and every part saved is well-formed XML; a value past the file
// format's limits (a list of more items than the workbook writer holds, a NUL
// anywhere, a control character in a formula or a list) fails the save with
// 75, naming the cell and the limit, and no file is written.
TEST(Cli, WorkbookLimitsAreAnsweredNotCrashedOn) {
  std::string astral;
  for (int k = 0; k < 20000; ++k)
    astral += "\xF0\x9F\x98\x80";
  const std::string commas(127, ',');
  struct {
    const char* method;
    std::string request;
    const char* refusal;  // nullptr: saved
  } cases[] = {
      {"SuperFormat",
       R"({"selectedcells": "B2", "inputtext": "=)" + std::string(4000, '(') + "1" +
           std::string(4000, ')') + "\"}",
       nullptr},
      {"SuperFormat",
       R"({"selectedcells": "B2", "inputtext": "=)" + std::string(40000, '-') + "1\"}",
       "cell B2: a formula longer than the file format's limit of 8,192 characters"},
      {"SuperFormat", R"({"selectedcells": "B2", "inputtext": ")" + astral + "\"}",
       "cell B2: a text longer than the file format's limit of 32,767 characters"},
      {"AddListVad", R"({"tcell": "C3", "v1": ")" + std::string(300, 'x') + "\"}",
       "the list of cell C3: a list longer than the file format's limit of 255 characters"},
      // 256 empty items: 255 characters, but past the writer's item count
      // (which aborted the command).
      {"AddListVad", R"({"tcell": "C3", "v1": ")" + std::string(255, ',') + "\"}",
       "the list of cell C3: a list of more than 255 items"},
      {"AddListVad", R"({"tcell": "C3", "v1": ")" + commas + R"(", "v2": ")" + commas + "\"}",
       "the list of cell C3: a list of more than 255 items"},
      {"SuperFormat", R"({"selectedcells": "B2", "inputtext": "ab\u0000cd"})",
       "cell B2: a NUL character"},
      {"SuperFormat", R"({"selectedcells": "B2", "inputtext": "=\"ab\u0000cd\""})",
       "cell B2: a NUL character"},
      {"SuperFormat", R"({"selectedcells": "B2", "inputtext": "=1\u0000+2"})",
       "cell B2: a NUL character"},
      {"AddComment", R"({"tcell": "B2", "stext": "a\u0000b", "dwidth": 96, "dheight": 40})",
       "the comment of cell B2: a NUL character"},
      {"AddListVad", R"({"tcell": "C3", "v1": "a", "v2": "b\u0000c"})",
       "the list of cell C3: a NUL character"},
      {"SuperFormat", R"({"selectedcells": "B2", "inputtext": "=\"a\u0001\"&\"b\""})",
       "cell B2: the character U+0001, which the file format cannot hold in a formula"},
      {"SuperFormat", R"({"selectedcells": "B2", "inputtext": "=\"\uFFFE\""})",
       "cell B2: the character U+FFFE"},
      {"AddListVad", R"({"tcell": "C3", "v1": "a\u001Fb"})",
       "the list of cell C3: the character U+001F, which the file format cannot hold in a list"},
      {"SuperFormat", R"({"selectedcells": "B2", "inputtext": "a\u0001b\u000Bc\uFFFEd\uFFFF"})",
       nullptr},
      {"AddComment",
       R"({"tcell": "B2", "stext": "a\u0002b\u001Bc\uFFFEd\uFFFF", "dwidth": 96, "dheight": 40})",
       nullptr},
  };
  const auto out = std::filesystem::temp_directory_path() /
                   ("kovex_cli_limits_" + std::to_string(getpid()) + ".xlsx");
  for (const auto& c : cases) {
    std::filesystem::remove(out);
    CliRun r = Kovex(std::string("call kovex.yTemplate ") + c.method + " " +
                     TempFile("limits.json", c.request) + " --xlsx " + out.string());
    if (c.refusal == nullptr) {
      EXPECT_EQ(r.status, 0) << r.out;
      // Was EXPECT_TRUE(exists(out)): a file whose parts are not XML was
      // taken for saved.
      EXPECT_EQ(kovex::testing::IllFormedPart(out.string()), "") << c.request;
      continue;
    }
    ExpectError(r, 1, 75, c.refusal);
    EXPECT_NE(r.out.find(c.refusal), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.refusal;
  }
  std::filesystem::remove(out);
}

// A saved workbook reads back as the call wrote it: a carriage return in a
// formula or a list (which XML readers read as a line feed where it stands
// raw), and a text or comment of the limit's 32,767 characters however many
// of them the file carries as escapes (7 characters each).
TEST(Cli, WorkbookReadsBackAsWritten) {
  using kovex::testing::Saved;
  std::string literals;  // 32,767 characters
  for (int k = 0; k < 4681; ++k)
    literals += "_x0041_";
  struct {
    const char* method;
    nlohmann::json request;
    Saved what;
    const char* cell;
    std::string read;
  } cases[] = {
      {"SuperFormat",
       {{"selectedcells", "B2"}, {"inputtext", "=\"a\rb\""}},
       Saved::Formula,
       "B2",
       "\"a\rb\""},
      {"AddListVad",
       {{"tcell", "C3"}, {"v1", "a\rb"}, {"v2", "c"}},
       Saved::List,
       "C3",
       "\"a\rb,c\""},
      {"SuperFormat",
       {{"selectedcells", "B2"}, {"inputtext", literals}},
       Saved::Text,
       "B2",
       literals},
      {"AddComment",
       {{"tcell", "B2"}, {"stext", std::string(32767, '\x01')}, {"dwidth", 96}, {"dheight", 40}},
       Saved::Comment,
       "B2",
       std::string(32767, '\x01')},
  };
  const auto out = std::filesystem::temp_directory_path() /
                   ("kovex_cli_readback_" + std::to_string(getpid()) + ".xlsx");
  for (const auto& c : cases) {
    std::filesystem::remove(out);
    CliRun r = Kovex(std::string("call kovex.yTemplate ") + c.method + " " +
                     TempFile("readback.json", c.request.dump()) + " --xlsx " + out.string());
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 500);
    EXPECT_EQ(kovex::testing::IllFormedPart(out.string()), "") << c.method;
    EXPECT_EQ(kovex::testing::ReadBack(kovex::testing::WorkbookParts(out.string()), c.what, c.cell),
              c.read)
        << c.method;
  }
  std::filesystem::remove(out);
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

// A method that reseeds itself from the clock still repeats under a seed.
TEST(Cli, SeedHoldsAgainstAMethodsOwnReseeding) {
  const std::string request =
      R"({"Distribution": "Normal", "NumCol": "4", "NumRow": "5", "Para1": "0", "Para2": "1", "Para3": ""})";
  auto table = [&](const std::string& args) {
    CliRun r = Kovex("call kovex.yRandom RandomOutput " + args, request);
    EXPECT_EQ(r.status, 0) << r.out;
    return nlohmann::json::parse(r.out)["args"]["RandomValue"];
  };
  const auto seeded = table("--seed 5");
  ASSERT_EQ(seeded.size(), 5u);
  EXPECT_EQ(table("--seed 5"), seeded);
  EXPECT_NE(table("--seed 6"), seeded);
  EXPECT_NE(table(""), table(""));
}

namespace {

// The request text is capped: 512 MiB or an eighth of the memory the process
// can get by default, --max-request BYTES (K, M, G for KiB, MiB, GiB) sets
// the cap; a request beyond it is refused with 7 whether read from a file or
// a pipe, and a value that is no byte count is a usage error.
TEST(Cli, RequestCapAndItsOption) {
  const std::string req = "{\"dy\": [" + std::string(200, ' ') + "1, 2, 3]}";
  const std::string file = TempFile("capped.json", req);
  const std::string call = "call kovex.yDStat DesStatOutput ";
  const std::string size = std::to_string(req.size()), less = std::to_string(req.size() - 1);
  for (const std::string& cap : {std::string("100"), less}) {
    ExpectError(Kovex(call + file + " --max-request " + cap), 2, 7, cap);
    ExpectError(Kovex(call + "--max-request " + cap, req), 2, 7, cap);
  }
  for (const std::string& cap :
       {size, std::string("1K"), std::string("1k"), std::string("2M"), std::string("1G")}) {
    EXPECT_EQ(Kovex(call + file + " --max-request " + cap).status, 0) << cap;
    EXPECT_EQ(Kovex(call + "--max-request " + cap, req).status, 0) << cap;
  }
  for (const char* bad :
       {"0", "-5", "x", "1T", "1KB", "''", "99999999999999999999", "17179869184G"})
    EXPECT_EQ(Kovex(call + file + " --max-request " + bad).status, 2) << bad;
  CliRun text = Kovex(call + file + " --max-request 100");
  EXPECT_NE(text.out.find("--max-request"), std::string::npos);
  EXPECT_NE(Kovex("--help").out.find("--max-request BYTES"), std::string::npos);
}

// An endless request stops at the cap, the command's memory staying within
// a quarter above it (the peak resident size of the command and its pipe).
TEST(Cli, EndlessRequestStopsAtTheCap) {
  const auto out = std::filesystem::temp_directory_path() /
                   ("kovex_cli_endless_" + std::to_string(getpid()) + ".json");
  const std::string cmd = std::string("(echo '{\"dy\": ['; yes 1,) | ") +
                          kovex::testing::CliPath() +
                          " call kovex.yDStat DesStatOutput --max-request 64M > " + out.string();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ExpectError({WIFEXITED(status) ? WEXITSTATUS(status) : -1, text}, 2, 7, "endless");
  if (!kovex::testing::UnderAddressSanitizer()) {  // the sanitizer holds freed blocks back
    EXPECT_LT(usage.ru_maxrss, 80 * 1024) << "peak resident KiB";
  }
  std::filesystem::remove(out);
}

// Under address-space limits a large request is answered as JSON with 7:
// refused by the cap, or failing while it is decoded (the cap raised),
// never ending the process. Under 300,000 KiB it fits (about 237 MiB at its
// peak) and answers; before, its 6.3 million values were counted at 64 bytes
// each and refused with 7 while the argument was built.
TEST(Cli, LargeRequestUnderAddressSpaceLimits) {
  if (kovex::testing::UnderAddressSanitizer())
    GTEST_SKIP() << "the sanitizer reserves more address space than the limits allow";
  std::string req = "{\"dy\":[";
  for (int i = 0; i < 6 * 1024 * 1024; ++i)
    req += "1.5,";
  req.back() = ']';
  req += "}";
  const std::string file = TempFile("large.json", req);
  req.clear();
  const struct {
    const char *limit, *option;
  } cases[] = {{"150000", ""}, {"150000", " --max-request 1G"}};
  const std::string call =
      kovex::testing::CliPath() + std::string(" call kovex.yDStat DesStatOutput ") + file;
  for (const auto& c : cases)
    ExpectError(Shell(std::string("ulimit -v ") + c.limit + "; " + call + c.option), 2, 7,
                std::string(c.limit) + c.option);
  EXPECT_EQ(Shell("ulimit -v 300000; " + call + " > /dev/null").status, 0);
  std::filesystem::remove(file);
}

// Under address-space limits from 20 to 30 MiB a call that runs out of
// memory answers 7 as JSON, never with a signal: a template saving its
// workbook (whose sheet holds the memory the answer needs when the method
// fails), a life-data analysis whose request, fit and answer run out in
// turn as the limit rises, and the effects chart of 20,000 terms (the
// example's terms over and over), swept in steps of 128 KiB from where the
// command starts to past where it no longer notices the limit. Before, a
// result handed over as memory ran out kept bounds for elements it did not
// hold, and printing it ended in SIGSEGV (between 24,608 and 25,376 KiB);
// and while the type library was built at start-up (17 to 20 MiB), a stack
// that could not grow under the limit ended in SIGSEGV, memory running out
// before the command's own handler was installed in SIGABRT.
TEST(Cli, CallsShortOfMemoryAnswerSeven) {
  if (kovex::testing::UnderAddressSanitizer())
    GTEST_SKIP() << "the sanitizer reserves more address space than the limits allow";
  const std::string pairwise = TempFile("pairwise.json", "{\"NP\": 200}");
  std::string times, ends, counts;
  unsigned x = 7;
  for (int i = 1; i <= 60000; ++i) {
    x = x * 1103515245u + 12345u;
    const std::string t = std::to_string(1 + (x >> 16) % 300);
    const char* sep = i > 1 ? "," : "";
    times += sep + t;
    ends += sep + (i % 4 == 0 ? std::string("1e+99") : t);
    counts += std::string(sep) + "1";
  }
  const std::string life = TempFile(
      "life.json", "{\"SA0\": [" + times + "], \"EA0\": [" + ends + "], \"FA0\": [" + counts +
                       "], \"dist\": \"Weibull\", \"pMtd\": \"Kaplan-Meier\", \"estimate\": "
                       "\"Maximum likelihood\", \"Percent\": [10, 50, 90], \"times\": [12, 24], "
                       "\"hold\": [1e+99, 1e+99], \"BPercMTTF\": true, \"BCalPara\": true, "
                       "\"BEstPara\": true, \"BCalTimes\": true, \"CLevel\": 0.95}");
  const std::string xlsx = TempFile("short.xlsx", "");
  std::string terms, effects, t_values;
  {
    const nlohmann::ordered_json ex =
        kovex::testing::LoadExample("yDOEAnalyse.DOEAnaEPOutput.filtration.json");
    const size_t k = ex["Terms"].size();
    for (size_t i = 0; i < 20000; ++i) {
      const char* sep = i > 0 ? "," : "";
      terms += sep + ex["Terms"][i % k].dump();
      effects += sep + ex["Ceffect"][i % k].dump();
      t_values += sep + ex["CtStat"][i % k].dump();
    }
  }
  const std::string effects_request =
      TempFile("effects.json", "{\"alpha\": 0.05, \"Terms\": [" + terms + "], \"Ceffect\": [" +
                                   effects + "], \"CtStat\": [" + t_values + "], \"DoFR\": 5}");
  const struct {
    const char* name;
    std::string args;
    int from, step, to;  // KiB
    bool fits;           // some of the limits leave room for the call
  } calls[] = {
      {"drawPairwise", "kovex.yTemplate drawPairwise " + pairwise + " --xlsx " + xlsx, 20480, 256,
       30720, false},
      {"ParaAnalysis", "kovex.yReliability ParaAnalysis " + life + " --max-request 8M", 20480, 512,
       30720, true},
      // Uncapped, the effects chart peaks at about 26,000 KiB of address space;
      // below about 17,400 KiB the loader cannot start the command.
      {"DOEAnaEPOutput", "kovex.yDOEAnalyse DOEAnaEPOutput " + effects_request, 16384, 128, 28160,
       true},
  };
  for (const auto& c : calls) {
    int sevens = 0, done = 0;
    bool started = false;
    for (int kib = c.from; kib <= c.to; kib += c.step) {
      std::filesystem::remove(xlsx);
      const std::string what = std::string(c.name) + " under " + std::to_string(kib) + " KiB";
      CliRun r = Shell("ulimit -v " + std::to_string(kib) + "; " + kovex::testing::CliPath() +
                       " call " + c.args + " 2>/dev/null");
      // (the shell reports a signal as 128 + its number)
      ASSERT_TRUE(r.status >= 0 && r.status < 128) << what << ": ended by a signal";
      // The loader's 127 below the start-up floor, where no command runs.
      if (!started && r.status == 127 && r.out.empty()) continue;
      started = true;
      nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << what << "\n" << r.out;
      if (r.status == 0) {
        EXPECT_FALSE(j.contains("error")) << what;
        ++done;
      } else {
        EXPECT_EQ(j["error"]["number"], 7) << what << "\n" << r.out;
        EXPECT_FALSE(std::filesystem::exists(xlsx)) << what;
        ++sevens;
      }
    }
    EXPECT_GT(sevens, 0) << c.name;
    EXPECT_EQ(done > 0, c.fits) << c.name;
  }
  for (const std::string& f : {pairwise, life, xlsx, effects_request})
    std::filesystem::remove(f);
}

}  // namespace

namespace {

// The 10^6-row binary logistic request (five predictors, about 112 MB of
// text) peaks through the command at no more than the fit needs in process
// (about 350 MB) plus twice its text: the request's text and its arguments
// are not held in copies beside the method.
TEST(Cli, LargeLogisticRequestMemory) {
  if (kovex::testing::UnderAddressSanitizer())
    GTEST_SKIP() << "the sanitizer holds freed blocks back";
  const auto dir = std::filesystem::temp_directory_path();
  const std::string req =
      (dir / ("kovex_cli_" + std::to_string(getpid()) + "_logit.json")).string();
  const std::string out = (dir / ("kovex_cli_" + std::to_string(getpid()) + "_logit.out")).string();
  const size_t size = kovex::testing::WriteLogisticRequest(req, 1000000, 5);
  ASSERT_GT(size, size_t{100} << 20);
  int status = -1;
  const long peak =
      kovex::testing::CommandPeakKiB("call kovex.yLogistic Binary_regression " + req, out, status);
  std::filesystem::remove(req);
  EXPECT_EQ(status, 0);
  std::ifstream in(out);
  nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
  std::filesystem::remove(out);
  ASSERT_TRUE(r.contains("args"));
  EXPECT_EQ(r["args"]["leverage"].size(), 1000000u);
  EXPECT_NEAR(r["args"]["regtable"][1][0].get<double>(), 0.5, 0.01);
  // 1,063 MB before the arguments were handed to the method instead of
  // copied there.
  EXPECT_LT(peak, 650 * 1024) << "peak resident KiB";
}

}  // namespace
