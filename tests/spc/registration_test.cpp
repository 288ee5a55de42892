/*
 * Checks that yControlChart and yControlTest are registered in the type library with their methods
 * in order, their dispids and their parameter counts. It then calls one method of each class by
 * name through CallJson and reads back the returned arguments.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/json_bridge.h"
#include "server/type_library.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

// Neither class attaches to the host, so their ids start at 0x60030000.
TEST(ControlChartClasses, RegisteredAndCallableByName) {
  const ClassInfo* chart = TypeLibrary::Get().FindClass("yControlChart");
  ASSERT_NE(chart, nullptr);
  EXPECT_FALSE(chart->attaches);
  ASSERT_EQ(chart->methods.size(), 3u);
  const struct {
    const char* name;
    int dispid;
    size_t params;
  } slots[] = {{"ControlChartOutput", 0x60030000, 31},
               {"ZoneChartOutput", 0x60030001, 22},
               {"ZMROutput", 0x60030002, 21}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(chart->methods[i].name, slots[i].name);
    EXPECT_EQ(chart->methods[i].dispid, slots[i].dispid);
    EXPECT_EQ(chart->methods[i].params.size(), slots[i].params);
  }
  const ClassInfo* test = TypeLibrary::Get().FindClass("yControlTest");
  ASSERT_NE(test, nullptr);
  ASSERT_EQ(test->methods.size(), 1u);
  // The ids start over for each class, so CCTest also has 0x60030000.
  EXPECT_EQ(test->methods[0].dispid, 0x60030000);

  // The optional texts may be left out, and the results of an earlier call
  // (tables for the limits) may come back in.
  CallOutcome out = CallJson("kovex.yControlChart", "ControlChartOutput",
                             json{{"ChartType", "CChart"},
                                  {"dy", {3, 5}},
                                  {"dx", {"", ""}},
                                  {"dp", {"", ""}},
                                  {"LCL", {{0.0}, {0.0}}},
                                  {"LimitPos", "1"},
                                  {"LCLBound", ""},
                                  {"UCLBound", ""},
                                  {"EstimateType", ""},
                                  {"kvar1", "1"},
                                  {"kvar2", ""},
                                  {"kvar3", ""},
                                  {"kvar4", ""},
                                  {"kvar5", ""},
                                  {"kvar6", ""},
                                  {"kvar7", ""},
                                  {"kvar8", ""}});
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_EQ(out.response["args"]["UCL"], json({{6.0}, {6.0}}));
  EXPECT_EQ(out.response["args"]["FailedTest"], json({"", ""}));

  // Point 2 at 4 is beyond 3 sigma (#1#) and, with point 1, ends a two-point run above the centre
  // (#2#); 0.5 lies inside both tests.
  out = CallJson("kovex.yControlTest", "CCTest",
                 json{{"CCL", {0, 0}},
                      {"LCL", {-1, -1}},
                      {"UCL", {1, 1}},
                      {"plotdata", {0.5, 4}},
                      {"dp", {"0", "0"}},
                      {"kvar1s", "3"},
                      {"kvar2s", "2"},
                      {"kvar3s", ""},
                      {"kvar4s", ""},
                      {"kvar5s", ""},
                      {"kvar6s", ""},
                      {"kvar7s", ""},
                      {"kvar8s", ""}});
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_EQ(out.response["args"]["FailedTest"], json({"", "#1##2#"}));
}

}  // namespace
}  // namespace kovex
