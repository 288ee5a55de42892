// The graph classes through the type library and the JSON boundary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/json_bridge.h"
#include "server/type_library.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;

// Each graph class must be found in the type library with its attaches flag and its methods in
// slot order, whose dispatch ids rise by one from the first id.
TEST(PlotClasses, AreRegisteredInSlotOrder) {
  struct Case {
    const char* cls;
    bool attaches;
    std::vector<std::string> methods;
    int first_id;
  } cases[] = {
      {"yHistogram", true, {"HistogramOutput"}, 0x60030002},
      {"yBoxplot", false, {"BoxplotOutput"}, 0x60030000},
      {"yDotplot", false, {"DotplotOutput"}, 0x60030000},
      {"yNormality", true, {"NormTestOutput", "NormTestPlotOutput"}, 0x60030002},
  };
  for (const Case& c : cases) {
    const ClassInfo* info = TypeLibrary::Get().FindClass(c.cls);
    ASSERT_NE(info, nullptr) << c.cls;
    EXPECT_EQ(info->attaches, c.attaches) << c.cls;
    ASSERT_EQ(info->methods.size(), c.methods.size()) << c.cls;
    for (size_t i = 0; i < c.methods.size(); ++i) {
      EXPECT_EQ(info->methods[i].name, c.methods[i]) << c.cls;
      EXPECT_EQ(info->methods[i].dispid, c.first_id + static_cast<int>(i)) << c.cls;
    }
  }
}

TEST(PlotClasses, CallThroughJson) {
  // Arguments go in by name as JSON; the outputs come back under args by their parameter names,
  // here the midpoints chosen for ten values and their counts.
  CallOutcome out = CallJson("kovex.yHistogram", "HistogramOutput",
                             json{{"dy", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}});
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_EQ(out.response["args"]["GI"], json({2, 4, 6, 8, 10}));
  EXPECT_EQ(out.response["args"]["Frequency"], json({2, 2, 2, 2, 2}));

  out = CallJson("kovex.yBoxplot", "BoxplotOutput",
                 json{{"dy", {1, 2, 3, 4}}, {"dx", {"a", "a", "b", "b"}}});
  ASSERT_EQ(out.status, 0) << out.response.dump();
  // BoxOX comes back as null for this data, while the group labels are listed.
  EXPECT_TRUE(out.response["args"]["BoxOX"].is_null());
  EXPECT_EQ(out.response["args"]["BoxLX"], json({"a", "b"}));

  out = CallJson("kovex.yNormality", "NormTestOutput", json{{"dataarray", {3, 3, 3}}});
  // A failing method returns status 1, with its error number under error.
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.response["error"]["number"], 1004);
}

}  // namespace
}  // namespace kovex
