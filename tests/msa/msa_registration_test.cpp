// The gage classes through the automation boundary: slots, parameters and
// one call each with JSON in and out.
#include <gtest/gtest.h>

#include <string>

#include "server/json_bridge.h"
#include "server/type_library.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

// Each case looks the class up in the type library and checks the method's dispid and parameter
// count. It then calls the method through the JSON bridge and checks one output argument.
TEST(GageClasses, RegisteredAndCallableByName) {
  struct Case {
    const char* cls;
    const char* method;
    int dispid;
    size_t params;
    json request;
    // This names the output argument to inspect. A null expected value only requires that argument
    // to be non-null.
    const char* result;
    json expected;
  };
  const json part = {"P1", "P1", "P2", "P2", "P3", "P3"};
  // GageCrossedPlotOutput's newy orders readings by operator, then part. Readings 1 to 4 at b/x,
  // a/x, b/y and a/y come out as a/x 2, b/x 1, a/y 4 and b/y 3. For AverageBias, the biases 0.5,
  // 0.5, 0, 1, 0 and 0 average 0.5 at reference 2, 0.5 at reference 4 and 0 at reference 6, each
  // repeated per row.
  const Case cases[] = {
      {"yGage", "GageCrossedOutput", 0x60030002, 9,
       json{{"dy", {1, 2, 2, 4, 5, 6, 6, 8}},
            {"dpart", {"P1", "P1", "P1", "P1", "P2", "P2", "P2", "P2"}},
            {"dop", {"A", "A", "B", "B", "A", "A", "B", "B"}},
            {"StudyV", ""},
            {"PTol", ""},
            {"AMethod", "ANOVA"},
            {"ErrorCode", ""}},
       "GCrossed_AN", nullptr},
      {"yGage", "GageCrossedPlotOutput", 0x60030003, 13,
       json{{"dy", {1, 2, 3, 4}}, {"dpart", {"b", "a", "b", "a"}}, {"dop", {"x", "x", "y", "y"}}},
       "newy", json({2.0, 1.0, 4.0, 3.0})},
      // ErrorCode is optional.
      {"yGageRun", "GageRunOutput", 0x60030000, 11,
       json{{"dy", {1, 2}},
            {"dpart", {"P", "P"}},
            {"dop", {"O", "O"}},
            {"dtrial", {"2", "1"}},
            {"HistMean", "7"}},
       "MeanY", json({7.0})},
      {"yGageLB", "GageLBOutput", 0x60030002, 7,
       json{{"dy", {2.1, 2.2, 4.0, 4.1, 5.9, 6.0}},
            {"dpart", part},
            {"dstd", {2, 2, 4, 4, 6, 6}},
            {"PVar", ""},
            {"ErrorCode", ""}},
       "Bias", nullptr},
      {"yGageLB", "GageLBPlotOutput", 0x60030003, 5,
       json{{"dy", {2.5, 2.5, 4, 5, 6, 6}}, {"dpart", part}, {"dstd", {2, 2, 4, 4, 6, 6}}},
       "AverageBias", json({0.5, 0.5, 0.5, 0.5, 0.0, 0.0})},
  };
  for (const Case& c : cases) {
    const ClassInfo* info = TypeLibrary::Get().FindClass(c.cls);
    ASSERT_NE(info, nullptr) << c.cls;
    const MethodInfo* m = nullptr;
    // The method list is searched linearly by name, and a later duplicate would win.
    for (const MethodInfo& mi : info->methods)
      if (mi.name == c.method) m = &mi;
    ASSERT_NE(m, nullptr) << c.method;
    EXPECT_EQ(m->dispid, c.dispid) << c.method;
    EXPECT_EQ(m->params.size(), c.params) << c.method;

    // The class name gets the "kovex." prefix. Status 0 means the call returned normally.
    CallOutcome out = CallJson(std::string("kovex.") + c.cls, c.method, c.request);
    ASSERT_EQ(out.status, 0) << out.response.dump();
    if (c.expected.is_null())
      EXPECT_FALSE(out.response["args"][c.result].is_null()) << c.method;
    else
      EXPECT_EQ(out.response["args"][c.result], c.expected) << c.method;
  }
}

// Columns of odd shapes end in a clean numbered error, never a read outside
// an array.
TEST(GageClasses, OddShapesFailCleanly) {
  // Each case below breaks the four-row shape in one column: a null column, a column that is too
  // long, an empty column, a trial, reference or part column of the wrong length, or a part column
  // shorter than the others.
  const json p4 = {"P1", "P1", "P2", "P2"}, o4 = {"A", "A", "A", "A"};
  struct Case {
    const char* cls;
    const char* method;
    json request;
    int error;
  };
  const Case cases[] = {
      {"yGage", "GageCrossedOutput",
       json{{"dy", nullptr},
            {"dpart", p4},
            {"dop", o4},
            {"StudyV", ""},
            {"PTol", ""},
            {"AMethod", "ANOVA"},
            {"ErrorCode", ""}},
       9},
      {"yGage", "GageCrossedPlotOutput", json{{"dy", {1, 2, 3, 4, 5}}, {"dpart", p4}, {"dop", o4}},
       9},
      {"yGage", "GageCrossedPlotOutput",
       json{{"dy", {1, 2}}, {"dpart", json::array()}, {"dop", o4}}, 9},
      {"yGageRun", "GageRunOutput",
       json{{"dy", {1, 2, 3, 4}},
            {"dpart", p4},
            {"dop", o4},
            {"dtrial", {"1", "2", "1"}},
            {"HistMean", ""}},
       9},
      {"yGageLB", "GageLBOutput",
       json{{"dy", {1, 2, 3, 4, 5, 6}},
            {"dpart", {"a", "a", "b", "b", "c", "c"}},
            {"dstd", {1, 1, 2, 2, 3}},
            {"PVar", ""},
            {"ErrorCode", ""}},
       9},
      {"yGageLB", "GageLBPlotOutput",
       json{{"dy", {1, 2, 3}}, {"dpart", {"a", "b"}}, {"dstd", {1, 2, 3}}}, 9},
  };
  // A shape failure must give status 1 with error number 9 in the response, not a normal return.
  for (const Case& c : cases) {
    CallOutcome out = CallJson(std::string("kovex.") + c.cls, c.method, c.request);
    ASSERT_EQ(out.status, 1) << c.method << " " << out.response.dump();
    EXPECT_EQ(out.response["error"]["number"], c.error) << c.method;
  }
}

// This returns null when the class, the method or the parameter is absent, so each test asserts
// before dereferencing.
const ParamInfo* FindParam(const char* cls, const char* method, const char* param) {
  const ClassInfo* info = TypeLibrary::Get().FindClass(cls);
  const MethodInfo* m = info ? info->Find(method) : nullptr;
  if (!m) return nullptr;
  for (const ParamInfo& p : m->params)
    if (p.name == param) return &p;
  return nullptr;
}

// A by-reference scalar that a call hands back changed is declared a result
// (only written) or read-and-written, never read only: a failed check's
// ErrorCode, the kappa flag, and WithTrial, which is read as well.
TEST(GageClasses, ScalarsTheCallChangesAreDeclaredWritten) {
  const json two = {"P1", "P1", "P2", "P2"}, ops = {"A", "B", "A", "B"};
  // Two appraisers rate two parts twice, rows by appraiser, trial, part.
  const json aaa = {{"dy", {"G", "G", "G", "NG", "G", "G", "G", "G"}},
                    {"dpart", {"1", "2", "1", "2", "1", "2", "1", "2"}},
                    {"dop", {"A", "A", "A", "A", "B", "B", "B", "B"}},
                    {"dstd", {"G", "G", "G", "G", "G", "G", "G", "G"}},
                    {"WithStd", true},
                    {"WithTrial", false},
                    {"ShowKappaKendall", true},
                    {"IsOrdered", false},
                    {"SuccessKappa", false},
                    {"ErrorCode", ""}};
  struct Case {
    const char* cls;
    const char* method;
    const char* param;
    json request;
    // This is the value the argument must have in the response after the call.
    json after;
  };
  const Case cases[] = {
      {"yAAA", "GageAAAOutput", "WithTrial", aaa, true},
      {"yAAA", "GageAAAOutput", "SuccessKappa", aaa, true},
      {"yGage", "GageCrossedOutput", "ErrorCode",
       json{{"dy", {1, 2, 3, 4}},
            {"dpart", two},
            {"dop", ops},
            {"StudyV", ""},
            {"PTol", ""},
            {"AMethod", "ANOVA"},
            {"ErrorCode", ""}},
       "Design must be balanced and with replicates"},
      {"yGageRun", "GageRunOutput", "ErrorCode",
       json{{"dy", {1, 2, 3}},
            {"dpart", {"P1", "P1", "P2"}},
            {"dop", {"A", "A", "A"}},
            {"dtrial", {"1", "2", "1"}},
            {"HistMean", ""},
            {"ErrorCode", ""}},
       "Design unbalanced"},
      {"yGageLB", "GageLBOutput", "ErrorCode",
       json{{"dy", {1, 2, 3, 4}},
            {"dpart", two},
            {"dstd", {1, 1, 2, 2}},
            {"PVar", ""},
            {"ErrorCode", ""}},
       "Must have at least 3 parts"},
      {"yGageAtt", "GageAttributeOutput", "ErrorCode",
       json{{"dpart", {"1"}},
            {"dstd", {1}},
            {"dy", {0}},
            {"dtrial", {20}},
            {"Tolerance_Type", " "},
            {"Tolerance", 1},
            {"Method", "AIAG method"},
            {"ErrorCode", ""}},
       "Tolerance limit not provided"},
  };
  // Failed checks still return status 0 and report through ErrorCode, so the changed value must
  // appear among the returned args. The parameter must then be declared out or writes.
  for (const Case& c : cases) {
    CallOutcome out = CallJson(std::string("kovex.") + c.cls, c.method, c.request);
    ASSERT_EQ(out.status, 0) << c.method << " " << out.response.dump();
    EXPECT_EQ(out.response["args"][c.param], c.after) << c.cls << " " << c.param;
    const ParamInfo* p = FindParam(c.cls, c.method, c.param);
    ASSERT_NE(p, nullptr) << c.param;
    EXPECT_TRUE(p->out || p->writes) << c.cls << " " << c.param << " is declared read only";
  }

  // WithTrial is also read: passed true for a one-trial study, it makes the
  // within-appraiser table count every part as agreeing, so it is not a mere
  // result.
  json one = aaa;
  // This is a one-trial study: each appraiser rates parts 1 and 2 once.
  one["dy"] = {"G", "NG", "G", "G"};
  one["dpart"] = {"1", "2", "1", "2"};
  one["dop"] = {"A", "A", "B", "B"};
  one["dstd"] = {"G", "G", "G", "G"};
  json forced = one;
  forced["WithTrial"] = true;
  CallOutcome plain = CallJson("kovex.yAAA", "GageAAAOutput", one);
  CallOutcome with = CallJson("kovex.yAAA", "GageAAAOutput", forced);
  ASSERT_EQ(plain.status, 0) << plain.response.dump();
  ASSERT_EQ(with.status, 0) << with.response.dump();
  // With WithTrial false the cell is 0. Forced true, the within-appraiser table counts both parts
  // as agreeing, which gives 2.
  EXPECT_EQ(plain.response["args"]["WithinApp"][0][1], 0.0);
  EXPECT_EQ(with.response["args"]["WithinApp"][0][1], 2.0);
  const ParamInfo* p = FindParam("yAAA", "GageAAAOutput", "WithTrial");
  ASSERT_NE(p, nullptr);
  // WithTrial is declared written, because the call changes it, but not out, because its input
  // value is read.
  EXPECT_TRUE(p->writes && !p->out);
}

}  // namespace
}  // namespace kovex
