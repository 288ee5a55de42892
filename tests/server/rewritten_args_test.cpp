// Arguments that a method rewrites in place, or only writes, must be declared
// so in the type library: a by-reference argument declared as a plain input
// tells the caller (and the reference) that it comes back as passed.
// Each case is a call that changes the named arguments.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/json_bridge.h"
#include "server/type_library.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

const ParamInfo* FindParam(const std::string& cls, const std::string& method,
                           const std::string& name) {
  const ClassInfo* c = TypeLibrary::Get().FindClass(cls);
  const MethodInfo* m = c ? c->Find(method) : nullptr;
  if (m == nullptr) return nullptr;
  for (const ParamInfo& p : m->params)
    if (p.name == name) return &p;
  return nullptr;
}

struct Rewrite {
  const char* cls;
  const char* method;
  json request;
  std::vector<const char*> changed;  // arguments the call hands back changed
};

// The 2^3 design with C = AB (factor 3, design 1): AB, AC, BC alias C, B, A.
json AliasRequest() {
  return {{"Factor", 3},           {"Design", 1},
          {"Replicate", 1},        {"Block", 1},
          {"AnalyseBlock", false}, {"TSel", {"A", "B", "C", "AB", "AC", "BC", "ABC"}}};
}

// A blocked 12-run Plackett-Burman experiment on two factors without centre
// points: Block (true) becomes the replicate count, AnalyseCenter and Center
// are cleared, TSel keeps its terms.
json PlackettBurmanRequest() {
  json dy = json::array(), dx = json::array(), dc = json::array(), db = json::array();
  const int a[12] = {1, 1, -1, 1, 1, 1, -1, -1, -1, 1, -1, -1};
  for (int r = 0; r < 24; ++r) {
    const int i = r % 12;
    dy.push_back({10.0 + a[i] * 2 + a[(i + 1) % 12] + 0.1 * (r % 5)});
    dx.push_back({a[i] > 0 ? "1" : "-1", a[(i + 1) % 12] > 0 ? "1" : "-1"});
    dc.push_back(1);
    db.push_back(r < 12 ? 1 : 2);
  }
  return {{"dy", dy},
          {"dx", dx},
          {"dc", dc},
          {"db", db},
          {"TSel", {"A", "B"}},
          {"FName", {"A", "B"}},
          {"FType", {"Numeric", "Numeric"}},
          {"FLow", {"-1", "-1"}},
          {"FHigh", {"1", "1"}},
          {"DesignType", 2},
          {"Factor", 2},
          {"Design", 1},
          {"Center", 2},
          {"Replicate", 2},
          {"Block", true},
          {"AnalyseBlock", true},
          {"AnalyseCenter", true}};
}

TEST(RewrittenArguments, AreDeclaredAsWritten) {
  const std::vector<Rewrite> cases = {
      {"yRegression",
       "RegressionCheck",
       {{"M_X", {{1, 2, 1}, {1, 2, 2}, {1, 2, 3}, {1, 2, 4}}},
        {"M_Xname", {"Constant", "A", "B"}},
        {"FitIntercept", true}},
       {"M_X", "M_Xname"}},
      {"yDOEAnalyse", "RemoveAlias", AliasRequest(), {"TSel"}},
      {"yDOEAnalyse",
       "DOEAnaOutput",
       PlackettBurmanRequest(),
       {"Block", "Center", "AnalyseCenter"}},
      {"yGLM",
       "GLMOutput",
       {{"dy", {{1}, {3}, {2}, {5}, {4}, {7}}},
        {"dc", {{1}, {2}, {3}, {4}, {5}, {6}}},
        {"dyn", "y"},
        {"dCn", {"x"}},
        {"FNANOVA", false},
        {"ErrorCode", ""},
        {"model", {"x"}},
        {"DS", 0},
        {"r2", 0},
        {"R2a", 0}},
       {"DS", "r2", "R2a"}},
  };
  for (const Rewrite& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + "." + c.method);
    CallOutcome out = CallJson("kovex." + std::string(c.cls), c.method, c.request);
    ASSERT_EQ(out.status, 0) << out.response.dump();
    for (const char* name : c.changed) {
      SCOPED_TRACE(name);
      EXPECT_NE(out.response["args"][name], c.request[name]) << "the call did not rewrite it";
      const ParamInfo* p = FindParam(c.cls, c.method, name);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(p->writes || p->out) << "changed by the call but declared as read only";
    }
  }
}

}  // namespace
}  // namespace kovex
