// PRESS of the design analysis from the fit's own residuals, in any unit and
// offset of the response. Expected numbers: doe_press_exact.py (rational
// arithmetic on the stored responses).
#include <gtest/gtest.h>

#include <string>

#include "server/json_bridge.h"
#include "tests/example_requests.h"

namespace kovex {
namespace {

// The filtration example with the response y * scale + offset. At 1e-6 and
// + 1000 (10 significant digits) PRESS was 1.30880000430513e-9, 3.3e-9 off:
// formed from y less the fitted values, which are rounded at the response's
// size.
TEST(DOEAnalysisPRESS, FromTheFitsOwnResiduals) {
  struct Case {
    double scale, offset, press;
  };
  const Case cases[] = {
      {1, 0, 1308.8}, {1e-6, 0, 1.3088e-09}, {1e-6, 1000, 1.30879999993956e-09}, {1, 1e9, 1308.8}};
  for (const Case& c : cases) {
    nlohmann::ordered_json r = testing::LoadExample("yDOEAnalyse.DOEAnaOutput.filtration.json");
    for (auto& row : r["dy"])
      row[0] = row[0].get<double>() * c.scale + c.offset;
    const CallOutcome out = CallJson("kovex.yDOEAnalyse", "DOEAnaOutput", r);
    ASSERT_EQ(out.status, 0) << out.response.dump().substr(0, 1000);
    const std::string what = std::to_string(c.scale) + " " + std::to_string(c.offset);
    EXPECT_NEAR(out.response["args"]["DOEothers"][3].get<double>(), c.press, 1e-11 * c.press)
        << what;
  }
}

}  // namespace
}  // namespace kovex
