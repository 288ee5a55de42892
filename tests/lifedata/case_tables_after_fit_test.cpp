// Accelerated-life fits on current-status rows whose scale on ln t is in the
// hundreds or thousands: the model values and lines, the residual analyses
// and the relation plot after a fit at the maximum. The request kept under
// tests/data/cases/life (its README gives the reference) and copies of it in
// every family.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "server/json_bridge.h"
#include "tests/call_outcome.h"
#include "tests/case_requests.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
using testing::ReadCase;
using testing::WarningList;

constexpr double kMiss = 1e99;
constexpr const char* kFile = "alt-loglogistic-current-status-tables-after-fit.ALTOutput.json";

// Every result after the fit is written, and no step after it failed
// (an answer of the command or of a call).
template <class J>
void ExpectEveryTable(int status, const J& answer, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(status, 0) << answer.dump().substr(0, 300);
  const J& a = answer["args"];
  for (const char* table :
       {"regtable", "ptiletable", "timestable", "modelf", "LineXYm", "SResitable", "CSResitable",
        "PlotX_RS", "PlotY_RS", "PlotHVLU_RS", "PlotX_RCS", "PlotY_RCS", "PlotHVLU_RCS", "RelX",
        "RelA", "RelACIL", "RelACIU"})
    EXPECT_TRUE(a[table].is_array() && !a[table].empty()) << table;
  for (const std::string& w : WarningList(answer))
    EXPECT_EQ(w.find("failed with error"), std::string::npos) << w;
}

// Loglogistic, Arrhenius, inspections 2e-5 apart relative: the fit is at its
// maximum (scale 111.45 on ln t), then the lines failed with 6 on e^y of the
// far percentiles, the call ended in "Cannot Find solution" and nothing
// after the model values was written. Now the lines past a double are
// 1E+99 with one warning, as in the Weibull copy, and every table follows.
TEST(CaseTablesAfterFit, LoglogisticLinesBeyondADoubleKeepTheLaterTables) {
  const testing::CaseAnswer c = testing::RunCase("kovex.yReliability", "life", kFile);
  ExpectEveryTable(c.status, c.answer, kFile);
  const nlohmann::json& a = c.answer["args"];
  EXPECT_EQ(c.answer["messages"], nlohmann::json::array());
  EXPECT_NEAR(a["regtable"][0][0].get<double>(), 111.4519, 1e-4);
  bool warned = false;
  for (const std::string& w : WarningList(c.answer))
    warned =
        warned || w.rfind("modelf and LineXYm: 4 cell(s) beyond the range of a double", 0) == 0;
  EXPECT_TRUE(warned) << testing::WarningLines(c.answer);

  // Four lines (three levels and the new stress 50), 15 percentiles each,
  // rising; only the 99.9th lies beyond a double.
  const nlohmann::json& line = a["LineXYm"];
  ASSERT_EQ(line[2].size(), 60u);
  for (size_t i = 0; i < 4; ++i)
    for (size_t k = 0; k < 15; ++k) {
      const double q = line[2][i * 15 + k].get<double>();
      if (k == 14) {
        EXPECT_EQ(q, kMiss);
        continue;
      }
      EXPECT_TRUE(std::isfinite(q) && q >= 0 && q < 1e300) << i << ", " << k;
      if (k > 0) {
        EXPECT_GE(q, line[2][i * 15 + k - 1].get<double>()) << i << ", " << k;
      }
    }
  // The new stress's line at 10 % and 50 % is the percentile table's.
  const nlohmann::json& pt = a["ptiletable"];
  EXPECT_NEAR(line[2][45 + 3].get<double>(), pt[0][2].get<double>(),
              1e-12 * pt[0][2].get<double>());
  EXPECT_NEAR(line[2][45 + 7].get<double>(), pt[1][2].get<double>(),
              1e-12 * pt[1][2].get<double>());
}

// The same rows in every family, and as Lognormal with the second
// inspection at 60 °C 5e-6 apart (scale 2258 on ln t; the lines failed with
// 1004 in the host's LogInv): every table is written.
TEST(CaseTablesAfterFit, EveryFamilyWritesEveryTable) {
  for (const char* dist : {"Weibull", "Exponential", "Lognormal", "Loglogistic", "Normal",
                           "Logistic", "Smallest Extreme Value"}) {
    json request = ReadCase("life", kFile);
    request["dist"] = dist;
    const CallOutcome o = CallJson("kovex.yReliability", "ALTOutput", request);
    ExpectEveryTable(o.status, o.response, dist);
  }
  json request = ReadCase("life", kFile);
  request["dist"] = "Lognormal";
  for (auto& e : request["EA"])
    if (e.get<double>() == 4000.08) e = 4000.02;
  const CallOutcome o = CallJson("kovex.yReliability", "ALTOutput", request);
  ExpectEveryTable(o.status, o.response, "Lognormal, 4000 and 4000.02");
  EXPECT_GT(o.response["args"]["regtable"][0][0].get<double>(), 1000);
}

}  // namespace
}  // namespace kovex
