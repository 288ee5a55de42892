// Data that carry no failure information have no estimate: every unit still
// running, every unit left-censored, every unit inside one interval. The
// analyses give up at once ("Cannot Find solution", a normal return, no
// fit reported), and none reports a fit whose information matrix is not
// positive definite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"
#include "server/json_bridge.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

using json = nlohmann::ordered_json;
constexpr double MV = MissingValue;

struct Kind {
  const char* name;
  json sa, ea;
};
const Kind kKinds[] = {
    {"every unit running", {5, 3, 8, 2, 7, 4}, {MV, MV, MV, MV, MV, MV}},
    {"every unit left-censored", {MV, MV, MV, MV, MV, MV}, {5, 3, 8, 2, 7, 4}},
    {"every unit inside one interval", {2, 2, 2, 2, 2, 2}, {6, 6, 6, 6, 6, 6}},
};

json ParaAnalysisRequest(const Kind& k, const std::string& dist) {
  return {{"SA0", k.sa},
          {"EA0", k.ea},
          {"FA0", {1, 2, 1, 1, 3, 1}},
          {"dist", dist},
          {"pMtd", "Median rank"},
          {"estimate", "Maximum likelihood"},
          {"hold", {MV, MV}},
          {"var1", 7},
          {"var2", 7},
          {"BCalPara", true},
          {"BEstPara", true}};
}

json AltRequest(const Kind& k) {
  return {{"SA", k.sa},
          {"EA", k.ea},
          {"FA", {1, 2, 1, 1, 3, 1}},
          {"AA", {80, 80, 80, 100, 100, 100}},
          {"CLevel", 0.95},
          {"dist", "Weibull"},
          {"pMtd", "Median rank"},
          {"estimate", "Maximum likelihood"},
          {"accf", "Arrhenius"},
          {"Percent", {10, 50}},
          {"relpercent", {10, 50}},
          {"predictT", {40}},
          {"times", {10}},
          {"hold", {MV, MV, MV}}};
}

json LdrRequest(const Kind& k, const std::string& dist) {
  json xa = json::array();
  for (int i = 0; i < 6; ++i)
    xa.push_back({1, 1, i < 3 ? 1 : 2});
  return {{"SA", k.sa},
          {"EA", k.ea},
          {"FA", {1, 1, 1, 1, 1, 1}},
          {"XA", xa},
          {"XALabel", {"Weight", "Intercept", "x"}},
          {"CLevel", 0.95},
          {"Distribution", dist},
          {"pMtd", "Median rank"},
          {"estimate", "Maximum likelihood"},
          {"hold", {MV, MV}}};
}

// Through the command's call path: one message, exit 0, no fit written.
TEST(NoEstimate, AnalysesGiveUpAtOnce) {
  struct Call {
    const char* member;
    json request;
    std::vector<const char*> unwritten;  // results no fit may write
  };
  for (const Kind& k : kKinds) {
    std::vector<Call> calls;
    for (const char* dist : {"Weibull", "Exponential", "Normal", "Lognormal", "Loglogistic"})
      calls.push_back({"ParaAnalysis", ParaAnalysisRequest(k, dist), {"Para", "ParaEst"}});
    calls.push_back({"ALTOutput", AltRequest(k), {"idvl", "regtable", "ptiletable", "RelX"}});
    for (const char* dist : {"Weibull", "Normal", "Loglogistic"})
      calls.push_back({"LDROutput", LdrRequest(k, dist), {"regtable", "SResitable"}});
    for (const Call& c : calls) {
      std::string what = std::string(k.name) + ", " + c.member + " " +
                         c.request.value("dist", c.request.value("Distribution", ""));
      CallOutcome o = CallJson("kovex.yReliability", c.member, c.request);
      ASSERT_EQ(o.status, 0) << what << " " << o.response.dump().substr(0, 300);
      EXPECT_EQ(o.response["messages"], json::array({"Cannot Find solution"})) << what;
      for (const char* name : c.unwritten)
        EXPECT_TRUE(o.response["args"][name].is_null()) << what << ": " << name << " written";
      if (std::string(c.member) == "ParaAnalysis") {
        EXPECT_EQ(o.response["args"]["var1"], 7) << what;
        EXPECT_EQ(o.response["args"]["var2"], 7) << what;
      }
    }
  }
}

// Counts the fits each analysis starts; `bad_information` makes every fit
// return an information matrix that is not positive definite.
class CountedFits : public yReliability {
 public:
  int fits = 0;
  bool bad_information = false;

 protected:
  void FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& dist,
                  Array<double>& P, Array<double>& MLO, Array<double>& FM,
                  Array<double>& hold) override {
    ++fits;
    yReliability::FitAttempt(SA, EA, FA, dist, P, MLO, FM, hold);
    if (bad_information) FM(1, 1) = -FM(1, 1);
  }
};

struct Plain {
  Array<double> SA = Array<double>::Of({5, 3, 8, 2, 7, 4}),
                EA = Array<double>::Of({5, MV, 8, 2, MV, 4}),
                FA = Array<double>::Of({1, 2, 1, 1, 3, 1});
  Array<double> Percent, times, P, PM, PMM, Para, PlotX, PlotY, ParaEst, SurvTable;
  Array<double> hold = Array<double>::Of({MV, MV});
  Array<std::string> PMS;
  double corr = 0, var1 = 7, var2 = 7, var3 = 7, covar12 = 7, covar13 = 7, covar23 = 7;
  void Run(yReliability& r) {
    ClearMessages();
    r.ParaAnalysis(SA, EA, FA, "Weibull", "Median rank", "Maximum likelihood", Percent, times, P,
                   PM, PMS, PMM, Para, corr, PlotX, PlotY, ParaEst, SurvTable, hold, var1, var2,
                   var3, covar12, covar13, covar23, Variant(true), Variant(true), Variant(true),
                   Variant(false), 0.95);
  }
};

TEST(NoEstimate, NoFitIsStartedAndNoIndefiniteFitReported) {
  EchoMessages(false);
  // No failure information: not one fit.
  Plain running;
  for (long i = 1; i <= 6; ++i)
    running.EA(i) = MV;
  CountedFits none;
  running.Run(none);
  EXPECT_EQ(none.fits, 0);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(running.var1, 7);
  // A fit whose information matrix is not positive definite is no estimate:
  // every attempt fails, and the analysis gives up as after any ten failures.
  Plain data;
  CountedFits bad;
  bad.bad_information = true;
  data.Run(bad);
  EXPECT_EQ(bad.fits, 10);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Cannot Find solution");
  EXPECT_FALSE(data.Para.IsDimmed());
  EXPECT_EQ(data.var1, MV);  // each attempt failed at the variance step
  // The same data with an honest matrix fit at once.
  Plain good;
  CountedFits fine;
  good.Run(fine);
  EXPECT_EQ(fine.fits, 1);
  EXPECT_TRUE(Messages().empty());
  EXPECT_GT(good.var1, 0);
  ClearMessages();
}

}  // namespace
}  // namespace kovex
