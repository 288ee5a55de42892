// The life-data classes' declarations say truthfully which by-reference
// arguments a call changes: each case below changes an argument that the
// caller passes in, so the type library must declare it read and written.
#include <gtest/gtest.h>

#include "server/dispatch.h"
#include "server/json_bridge.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

const ParamInfo* Declared(const std::string& cls, const std::string& method,
                          const std::string& param) {
  const ClassInfo* c = TypeLibrary::Get().FindClass(cls);
  if (!c) return nullptr;
  const MethodInfo* m = c->Find(method);
  if (!m) return nullptr;
  for (const ParamInfo& p : m->params)
    if (p.name == param) return &p;
  return nullptr;
}

struct Changed {
  const char* cls;
  const char* method;
  const char* param;
  json request;
};

TEST(LifeDataDeclarations, ArgumentsACallChangesAreDeclaredReadAndWritten) {
  const double mv = 1e99;
  // Unsorted life data: two failures, one right-censored unit.
  const json sa = {30, 10, 20}, ea = {30, 10, mv}, fa = {1, 1, 1};
  const Changed cases[] = {
      // sorted in place by the start time
      {"yReliability",
       "NonParaR",
       "SA",
       {{"SA", {30, 10, 20, 15}},
        {"EA", {30, 10, mv, 15}},
        {"FA", {1, 1, 1, 1}},
        {"CLevel", 0.95}}},
      {"yReliability",
       "Para_LS",
       "SA",
       {{"SA", sa},
        {"EA", ea},
        {"FA", fa},
        {"pMtd", "Median rank"},
        {"dist", "Weibull"},
        {"holdslope", mv}}},
      {"yReliability",
       "CalPara",
       "SA",
       {{"SA", sa},
        {"EA", ea},
        {"FA", fa},
        {"pMtd", "Median rank"},
        {"dist", "Weibull"},
        {"Para1", 25},
        {"Para2", 2}}},
      // overlapping intervals replaced by one row
      {"yReliability",
       "HandleOverlap",
       "SA",
       {{"SA", {0, 50, 200}}, {"EA", {100, 150, 300}}, {"FA", {2, 3, 1}}}},
      // cut to the one parameter of the exponential
      {"yReliability",
       "ParaAnalysis",
       "hold",
       {{"SA0", sa},
        {"EA0", ea},
        {"FA0", fa},
        {"dist", "Exponential"},
        {"pMtd", "Median rank"},
        {"estimate", "Maximum likelihood"},
        {"hold", {mv, mv}}}},
      // start values in, estimates out
      {"yReliability",
       "Para_ML",
       "P",
       {{"SA", {10, 20, 30, 40}},
        {"EA", {10, 20, 30, 40}},
        {"FA", {1, 1, 1, 1}},
        {"dist", "Weibull"},
        {"P", {20, 1}},
        {"hold", {mv, mv}}}},
      // the Weibull shape text comes back in the second slot
      {"yProbability",
       "ProbPlotOutput",
       "HistPara2",
       {{"dataarrayY", {12, 25, 31, 44, 58, 70}},
        {"Distribution", "Weibull"},
        {"HistPara1", "2"},
        {"HistPara2", ""},
        {"CLevel", 0.95}}},
  };
  for (const Changed& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.param);
    CallOutcome out = CallJson(std::string("kovex.") + c.cls, c.method, c.request);
    ASSERT_EQ(out.status, 0) << out.response.dump();
    EXPECT_NE(out.response["args"][c.param], c.request[c.param]);
    const ParamInfo* p = Declared(c.cls, c.method, c.param);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->writes);
    EXPECT_FALSE(p->out);  // it is read, so it keeps the checks of an input
  }
}

}  // namespace
}  // namespace kovex
