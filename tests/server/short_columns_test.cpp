// A column that holds one entry per row of another (the declarations' "same
// rows"), given one row short: every marked method either fails with 9 and a
// hint that names both counts, or answers as listed below, where its rule
// reads the short column only as far as it goes or reports the layout first.
// Given one row more: the method answers as with the rows matched, or fails
// with 9 and the hint naming the longer column and both counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "foundation/host.h"
#include "server/json_bridge.h"
#include "server/type_library.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

using testing::LoadExample;

struct Request {
  std::string cls, method, from;
  json args;
};

// Every example request, and one of our own for each marked method that has
// no example (taken from the data of a neighbour's example).
std::vector<Request> Requests() {
  std::vector<Request> all;
  for (testing::ExampleRequest& x : testing::ExampleRequests())
    all.push_back({x.cls, x.method, x.file, std::move(x.request)});
  const json two = LoadExample("yANOVA2.TwoANOVAOutput.warpbreaks.json");
  const json fact = LoadExample("yFactorial.MainEffectsOutput.filtration.json");
  const json aml = LoadExample("yReliability.ParaAnalysis.aml.json");
  const json rows = {{"SA", aml["SA0"]}, {"EA", aml["EA0"]}, {"FA", aml["FA0"]}};
  auto with = [](json base, const json& more) {
    base.update(more);
    return base;
  };
  all.push_back({"yANOM",
                 "ANOM2Output",
                 "warpbreaks",
                 {{"dy", two["dy"]}, {"dx1", two["dx1"]}, {"dx2", two["dx2"]}, {"alpha", 0.05}}});
  all.push_back({"yFactorial", "InteractionsOutput", "filtration", fact});
  all.push_back({"yFactorial", "CubeOutput", "filtration", fact});
  all.push_back({"yReliability", "Para_ML", "aml",
                 with(rows, {{"dist", "Weibull"}, {"P", {4.0, 1.0}}, {"hold", {1E+99, 1E+99}}})});
  all.push_back({"yReliability", "Para_LS", "aml",
                 with(rows, {{"pMtd", "Kaplan-Meier"},
                             {"dist", "Weibull"},
                             {"P", {0.0, 0.0}},
                             {"holdslope", 1E+99}})});
  all.push_back(
      {"yReliability", "CalPara", "aml",
       with(rows,
            {{"pMtd", "Kaplan-Meier"}, {"dist", "Weibull"}, {"Para1", 60.3}, {"Para2", 1.03}})});
  all.push_back({"yHTest",
                 "GOFOutput",
                 "counts",
                 {{"dyy", {"a", "b", "c", "a", "b"}}, {"dff", {3, 4, 5, 6, 7}}}});
  return all;
}

// The calls that answer otherwise, by method and short column: the error
// number they fail with, or 0 and the ErrorCode they return normally with
// ("" when they compute).
struct Otherwise {
  int number;
  std::string error_code;
};
const std::map<std::pair<std::string, std::string>, Otherwise> kOtherwise = {
    // The layout test comes first and counts the short column's rows.
    {{"GageAAAOutput", "dpart"}, {0, "Unbalanced design"}},
    {{"GageAAAOutput", "dop"}, {0, "Unbalanced design"}},
    {{"GageCrossedOutput", "dpart"}, {0, "Design must be balanced and with replicates"}},
    {{"GageCrossedOutput", "dop"}, {0, "Design must be balanced and with replicates"}},
    {{"GageRunOutput", "dpart"}, {0, "Design unbalanced"}},
    {{"GageRunOutput", "dop"}, {0, "Design unbalanced"}},
    // ANOM2Output dx1, dx2 were {0, ""} (the analysis of variance it runs
    // first refused the layout: no result, no word); they now fail with 9
    // and the hint.
    // DOEAnaOutput dx was {5009, ""} (the fit of dy on a shorter model
    // matrix failed in the matrix product); dy and dx are now compared
    // first: 9 and the hint. The blocks are not analysed, so the block
    // column is not read.
    {{"DOEAnaOutput", "db"}, {0, ""}},
    // Steps that fail are skipped: no estimates (Para_LS); it never fails.
    // CalPara EA, FA were {0, ""} (a summary over the short column); they
    // now fail with 9 and the hint.
    {{"Para_LS", "EA"}, {0, ""}},
    {{"Para_LS", "FA"}, {0, ""}},
};

TEST(ShortColumns, FailWithTheRowsHintOrAnswerAsListed) {
  EchoMessages(false);
  std::set<std::string> marked, called;
  size_t cases = 0;
  for (const ClassInfo* c : TypeLibrary::Get().Classes())
    for (const MethodInfo& m : c->methods)
      if (!m.same_rows.empty()) marked.insert(c->name + "." + m.name);
  for (const Request& r : Requests()) {
    const ClassInfo* cls = TypeLibrary::Get().FindClass(r.cls);
    ASSERT_NE(cls, nullptr) << r.cls;
    const MethodInfo* m = cls->Find(r.method);
    ASSERT_NE(m, nullptr) << r.method;
    if (m->same_rows.empty()) continue;
    const std::string what = r.method + " (" + r.from + ")";
    CallOutcome whole = CallJson("kovex." + r.cls, r.method, r.args);
    ASSERT_EQ(whole.status, 0) << what << "\n" << whole.response.dump();
    called.insert(r.cls + "." + r.method);
    for (const std::vector<std::string>& group : m->same_rows) {
      const std::string& first = group.front();
      if (!r.args.contains(first) || !r.args[first].is_array()) continue;
      const size_t n = r.args[first].size();
      for (size_t i = 1; i < group.size(); ++i) {
        const std::string& col = group[i];
        if (!r.args.contains(col) || r.args[col].size() != n) continue;
        json args = r.args;
        args[col].erase(args[col].size() - 1);
        CallOutcome out = CallJson("kovex." + r.cls, r.method, args);
        const std::string where = what + ", " + col + " one row short\n" + out.response.dump();
        auto listed = kOtherwise.find({r.method, col});
        ++cases;
        if (listed != kOtherwise.end() && listed->second.number != 0) {
          EXPECT_EQ(out.response["error"].value("number", 0), listed->second.number) << where;
          continue;
        }
        if (listed != kOtherwise.end()) {
          EXPECT_EQ(out.status, 0) << where;
          EXPECT_EQ(out.response["args"].value("ErrorCode", ""), listed->second.error_code)
              << where;
          continue;
        }
        EXPECT_EQ(out.status, 1) << where;
        EXPECT_EQ(out.response["error"].value("number", 0), 9) << where;
        const std::string hint =
            col + " has " + std::to_string(n - 1) + " rows, " + first + " " + std::to_string(n);
        EXPECT_NE(out.response.value("hint", "").find(hint), std::string::npos)
            << where << "\nexpected the hint " << hint;
      }
    }
  }
  EXPECT_GT(cases, 60u);
  // Every marked method is swept (a new one needs an example or a request
  // above).
  for (const std::string& name : marked)
    EXPECT_TRUE(called.count(name)) << name << " has no request";
}

// The calls that answer otherwise with a column one row longer: the
// results that differ from those of the matched rows, as their rules say.
const std::map<std::pair<std::string, std::string>, std::set<std::string>> kLongerOtherwise = {
    // The layout test counts the label columns' rows and reports them.
    {{"GageAAAOutput", "dpart"}, {"*"}},
    {{"GageAAAOutput", "dop"}, {"*"}},
    {{"GageCrossedOutput", "dpart"}, {"*"}},
    {{"GageCrossedOutput", "dop"}, {"*"}},
    {{"GageRunOutput", "dpart"}, {"*"}},
    {{"GageRunOutput", "dop"}, {"*"}},
    // The regrouped labels run to the end of their own column.
    {{"GageCrossedPlotOutput", "dpart"}, {"newpart"}},
    {{"GageCrossedPlotOutput", "dop"}, {"newop"}},
    // Responses beyond the design: the rows are the design's (its own tests).
    {{"MainEffectsOutput", "dy"}, {"*"}},
    {{"InteractionsOutput", "dy"}, {"*"}},
};

TEST(LongColumns, AnswerAsWithTheRowsMatchedOrFailWithTheRowsHint) {
  EchoMessages(false);
  size_t cases = 0, failed = 0;
  for (const Request& r : Requests()) {
    const MethodInfo* m = TypeLibrary::Get().FindClass(r.cls)->Find(r.method);
    if (m->same_rows.empty()) continue;
    const CallOutcome whole = CallJson("kovex." + r.cls, r.method, r.args);
    for (const std::vector<std::string>& group : m->same_rows) {
      const std::string& first = group.front();
      if (!r.args.contains(first) || !r.args[first].is_array()) continue;
      const size_t n = r.args[first].size();
      for (size_t i = 1; i < group.size(); ++i) {
        const std::string& col = group[i];
        if (!r.args.contains(col) || r.args[col].size() != n || n == 0) continue;
        json args = r.args;
        args[col].push_back(args[col][0]);
        CallOutcome out = CallJson("kovex." + r.cls, r.method, args);
        const std::string where =
            r.method + " (" + r.from + "), " + col + " one row more\n" + out.response.dump();
        ++cases;
        if (out.status != 0) {
          ++failed;
          EXPECT_EQ(out.response["error"].value("number", 0), 9) << where;
          const std::string hint =
              col + " has " + std::to_string(n + 1) + " rows, " + first + " " + std::to_string(n);
          EXPECT_NE(out.response.value("hint", "").find(hint), std::string::npos)
              << where << "\nexpected the hint " << hint;
          continue;
        }
        auto listed = kLongerOtherwise.find({r.method, col});
        if (listed != kLongerOtherwise.end() && listed->second.count("*")) continue;
        for (const auto& [name, value] : whole.response["args"].items()) {
          if (name == col || (listed != kLongerOtherwise.end() && listed->second.count(name)))
            continue;
          EXPECT_EQ(out.response["args"][name], value) << where << "\n" << name << " differs";
        }
      }
    }
  }
  EXPECT_GT(cases, 60u);
  EXPECT_GT(failed, 0u);
}

}  // namespace
}  // namespace kovex
