/*
 * Each listed class is looked up in the type library by its bare name and must expose exactly one
 * method, with the given name, dispid and parameter count. That method is then called through the
 * JSON bridge, and the named output argument is compared with the expected JSON. Each case is
 * checked to the end before the next one starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/json_bridge.h"
#include "server/type_library.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

// Each class through the automation boundary: its slot, its parameter list
// and one call with JSON in and out.
TEST(DescriptiveClasses, RegisteredAndCallableByName) {
  // result names the output argument to inspect; a null expected means only that argument's length
  // is checked.
  struct Case {
    const char* cls;
    const char* method;
    int dispid;
    size_t params;
    json request;
    const char* result;
    json expected;
  };
  const Case cases[] = {
      {"yRunTest", "RunTestOutput", 0x60030002, 2, json{{"dy", {1, 2, 3, 4, 5}}}, "RunTest",
       nullptr},
      {"yBoxCox", "BoxcoxOutput", 0x60030002, 12,
       json{
           {"dy", {4, 4, 4}}, {"dx", {"a", "b", "c"}}, {"Transform", false}, {"SpecifyLamda", "1"}},
       "Transformed", json({4.0, 4.0, 4.0})},
      {"yRandom", "RandomOutput", 0x60030002, 9,
       json{{"Distribution", "Uniform"},
            {"NumCol", "2"},
            {"NumRow", "1"},
            {"Para1", "3"},
            {"Para2", "3"},
            {"Para3", ""}},
       "RandomValue", json({{3.0, 3.0}})},
      // Partial is optional (False).
      {"yMatrix", "MatrixOutput", 0x60030000, 10, json{{"dy", {{3, 7}}}, {"dyn", {"A", "B"}}},
       "DataX", json({0.55, 0.05})},
      {"yMultiVari", "MultivariOutput", 0x60030000, 18,
       json{{"dataarrayY", {1, 3}}, {"dataarrayF1", {"a", "a"}}, {"uF1", {"a"}}, {"numfactors", 1}},
       "PlotY1", json({2.0})},
  };
  for (const Case& c : cases) {
    const ClassInfo* info = TypeLibrary::Get().FindClass(c.cls);
    ASSERT_NE(info, nullptr) << c.cls;
    ASSERT_EQ(info->methods.size(), 1u) << c.cls;
    EXPECT_EQ(info->methods[0].name, c.method);
    EXPECT_EQ(info->methods[0].dispid, c.dispid) << c.cls;
    EXPECT_EQ(info->methods[0].params.size(), c.params) << c.cls;

    // The bridge is addressed as "kovex." plus the class name, while FindClass above takes the
    // bare name.
    CallOutcome out = CallJson(std::string("kovex.") + c.cls, c.method, c.request);
    ASSERT_EQ(out.status, 0) << out.response.dump();
    // Only the yRunTest case has a null expected, since its output is 13 numeric cells.
    if (c.expected.is_null()) {
      EXPECT_EQ(out.response["args"][c.result].size(), 13u);
    } else {
      EXPECT_EQ(out.response["args"][c.result], c.expected) << c.cls;
    }
  }
}

}  // namespace
}  // namespace kovex
