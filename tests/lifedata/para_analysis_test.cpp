// yReliability.ParaAnalysis and ParaAnalysisPlot: the reported estimates and
// variances, the retry rule of the maximum-likelihood fit (through a fit that
// fails on demand), the failures, and the optional steps by their flags.
// Expected numbers from para_analysis_ref.R (survreg on R's veteran data,
// cell type "large", with the delta method to scale and shape).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/host.h"
#include "lifedata_engine/yReliability.h"
#include "server/json_bridge.h"
#include "tests/test_support.h"

namespace kovex {
namespace {

constexpr double MV = MissingValue;
constexpr double kUnset = -7;  // what the caller's scalars hold before a call

// R's veteran, cell type "large": 27 rows, the tenth censored.
Array<double> VeteranTimes() {
  return Array<double>::From({177, 162, 216, 553, 278, 12, 260, 200, 156, 182, 143, 105, 103, 250,
                              100, 52,  164, 19,  53,  15, 43,  340, 133, 111, 231, 378, 49});
}

// Every argument of one ParaAnalysis call, the scalars preset to kUnset.
struct Call {
  Array<double> SA, EA, FA, Percent, times, P, PM, PMM, Para, PlotX, PlotY, ParaEst, SurvTable,
      hold;
  Array<std::string> PMS;
  double corr = kUnset, var1 = kUnset, var2 = kUnset, var3 = kUnset, covar12 = kUnset,
         covar13 = kUnset, covar23 = kUnset;
  Variant flags[4] = {false, false, false, false};

  Call(Array<double> t, std::vector<long> censored, std::vector<double> h = {MV, MV}) {
    SA = t;
    EA = t;
    for (long k : censored)
      EA(k) = MV;
    FA = Array<double>(1, t.UBound(1));
    FA.Fill(1);
    hold = Array<double>::From(h);
  }
  void Run(yReliability& r, const std::string& dist, const std::string& estimate = "MLE",
           const std::string& pMtd = "Median rank") {
    r.ParaAnalysis(SA, EA, FA, dist, pMtd, estimate, Percent, times, P, PM, PMS, PMM, Para, corr,
                   PlotX, PlotY, ParaEst, SurvTable, hold, var1, var2, var3, covar12, covar13,
                   covar23, flags[0], flags[1], flags[2], flags[3], 0.95);
  }
};

void ExpectRel(double actual, double expected, double tol, const std::string& what) {
  if (expected == MV || expected == 0)
    EXPECT_EQ(actual, expected) << what;
  else
    EXPECT_NEAR(actual, expected, tol * std::fabs(expected)) << what;
}

class ParaAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EchoMessages(false);
    ClearMessages();
  }
  void TearDown() override {
    ClearMessages();
    EchoMessages(true);
  }
};

// The reported estimates and variances on the veteran rows, by estimate and
// held values. The least-squares estimates come with the variances of the
// maximum-likelihood fit; an estimate text in other letter case is maximum
// likelihood.
TEST_F(ParaAnalysisTest, VeteranLargeMatchesSurvreg) {
  struct Case {
    std::string dist, estimate;
    std::vector<double> hold, P;
    double var1, var2, covar12, rest;  // rest: var3, covar13, covar23
  };
  const double v1 = 801.017696695, v2 = 0.04314187119, c12 = 1.63791251231;
  const std::vector<Case> cases = {
      {"Weibull", "MLE", {MV, MV}, {185.466369247, 1.338151568}, v1, v2, c12, MV},
      {"Weibull", "least squares", {MV, MV}, {185.466369247, 1.338151568}, v1, v2, c12, MV},
      {"Weibull", "Least squares", {MV, MV}, {188.0925424536, 1.2200991511}, v1, v2, c12, MV},
      {"Weibull", "MLE", {MV, 2}, {209.9641911, 2}, 423.8938609, 0, 0, MV},
      {"Weibull", "Least squares", {MV, 2}, {155.533111, 2}, 423.8938609, 0, 0, MV},
      {"Exponential", "MLE", {MV, MV}, {172.5}, 1144.471154, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string what =
        c.dist + " / " + c.estimate + " / hold(2) " + std::to_string(c.hold[1]);
    SCOPED_TRACE(what);
    Call k(VeteranTimes(), {10}, c.hold);
    yReliability r;
    k.Run(r, c.dist, c.estimate);
    ASSERT_EQ(k.P.UBound(1), static_cast<long>(c.P.size()));
    for (size_t i = 0; i < c.P.size(); ++i)
      ExpectRel(k.P(static_cast<long>(i) + 1), c.P[i], 1e-7, "P");
    ExpectRel(k.var1, c.var1, 1e-5, "var1");
    ExpectRel(k.var2, c.var2, 1e-5, "var2");
    ExpectRel(k.covar12, c.covar12, 1e-5, "covar12");
    EXPECT_EQ(k.var3, c.rest);
    EXPECT_EQ(k.covar13, c.rest);
    EXPECT_EQ(k.covar23, c.rest);
    // hold comes back with one element per parameter, its values kept.
    ASSERT_EQ(k.hold.UBound(1), static_cast<long>(c.P.size()));
    EXPECT_EQ(k.hold(1), MV);
    if (c.P.size() == 2) {
      EXPECT_EQ(k.hold(2), c.hold[1]);
    }
    if (c.dist == "Weibull") ExpectRel(k.corr, 0.9873424604, 1e-7, "corr");
    // The caller's rows keep their order; the optional results are untouched.
    EXPECT_TRUE(k.SA == VeteranTimes());
    EXPECT_EQ(k.EA(10), MV);
    EXPECT_EQ(k.PlotX.UBound(1), 26);
    EXPECT_FALSE(k.PM.IsDimmed() || k.PMS.IsDimmed() || k.PMM.IsDimmed() || k.Para.IsDimmed() ||
                 k.ParaEst.IsDimmed() || k.SurvTable.IsDimmed());
    EXPECT_TRUE(Messages().empty());
  }
}

// The optional steps give what their methods give at the returned estimates
// and variances, each only when its flag is exactly True (True or -1; not 1,
// not a text).
TEST_F(ParaAnalysisTest, OptionalStepsRunOnlyForTrue) {
  struct Case {
    Variant flag;
    bool runs;
  };
  const std::vector<Case> cases = {{Variant(true), true},   {Variant(int16_t(-1)), true},
                                   {Variant(-1.0), true},   {Variant(int32_t(1)), false},
                                   {Variant(1.0), false},   {Variant("True"), false},
                                   {Variant(false), false}, {Variant(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag.type() == VType::String ? c.flag.ToString() : std::to_string(c.runs));
    Call k(VeteranTimes(), {10});
    k.Percent = Array<double>::From({10, 50});
    k.times = Array<double>::From({100, 200});
    for (Variant& f : k.flags)
      f = c.flag;
    yReliability r;
    k.Run(r, "Weibull");
    if (!c.runs) {
      EXPECT_FALSE(k.PM.IsDimmed() || k.PMS.IsDimmed() || k.PMM.IsDimmed() || k.Para.IsDimmed() ||
                   k.ParaEst.IsDimmed() || k.SurvTable.IsDimmed());
      continue;
    }
    Array<double> PM, PMM, Para, ParaEst, SurvTable;
    Array<std::string> PMS;
    double p1 = k.P(1), p2 = k.P(2);
    Array<double> SA = k.SA, EA = k.EA, FA = k.FA;
    r.PercMTTF(0.95, "Weibull", k.Percent, p1, p2, k.var1, k.var2, k.covar12, PM, PMS, PMM);
    r.CalPara(SA, EA, FA, "Median rank", "Weibull", p1, p2, Para);
    r.EstPara(0.95, p1, p2, "Weibull", k.var1, k.var2, ParaEst);
    r.CalTimes(0.95, p1, p2, "Weibull", k.var1, k.var2, k.covar12, k.times, SurvTable);
    EXPECT_TRUE(k.PM == PM);
    EXPECT_TRUE(k.PMS == PMS);
    EXPECT_TRUE(k.PMM == PMM);
    EXPECT_TRUE(k.Para == Para);
    EXPECT_TRUE(k.ParaEst == ParaEst);
    EXPECT_TRUE(k.SurvTable == SurvTable);
    EXPECT_EQ(PM.UBound(1), 2);
    EXPECT_EQ(SurvTable.UBound(1), 2);
  }
}

// A fit whose attempts fail on demand. Each attempt records the vector it
// started from; a failing one moves P (as a minimisation that stopped
// somewhere would) unless told to leave it, then raises.
class FlakyFit : public yReliability {
 public:
  int failures = 0;       // attempts that fail before the real fit runs
  bool singular = false;  // every attempt fits, then leaves no inverse
  double moved_to = 1.5;  // a failing attempt leaves P times this (1: untouched)
  std::vector<std::vector<double>> starts;

 protected:
  void FitAttempt(Array<double>& SA, Array<double>& EA, Array<double>& FA, const std::string& dist,
                  Array<double>& P, Array<double>& MLO, Array<double>& FM,
                  Array<double>& hold) override {
    starts.emplace_back(P.begin(), P.end());
    if (static_cast<int>(starts.size()) <= failures) {
      for (double& p : P)
        p *= moved_to;
      Raise(err::kInvalidArgument);
    }
    yReliability::FitAttempt(SA, EA, FA, dist, P, MLO, FM, hold);
    if (singular) FM.Fill(0);  // no inverse: the variance step fails
  }
};

// One failed attempt: the second starts from 0.9 x the saved least-squares
// vector, held values applied again, and its results are reported.
TEST_F(ParaAnalysisTest, SecondAttemptStartsFromNineTenthsOfTheSavedVector) {
  Call plain(VeteranTimes(), {10}, {MV, 2});
  yReliability r;
  plain.Run(r, "Weibull");

  Call k(VeteranTimes(), {10}, {MV, 2});
  FlakyFit f;
  f.failures = 1;
  k.Run(f, "Weibull");
  ASSERT_EQ(f.starts.size(), 2u);
  EXPECT_NEAR(f.starts[0][0], 155.533111, 1e-5);
  EXPECT_EQ(f.starts[0][1], 2);
  EXPECT_DOUBLE_EQ(f.starts[1][0], 0.9 * f.starts[0][0]);
  EXPECT_EQ(f.starts[1][1], 2);  // held again, not 0.9 x 2
  EXPECT_NEAR(k.P(1), plain.P(1), 1e-6 * plain.P(1));
  EXPECT_EQ(k.P(2), 2);
  EXPECT_NEAR(k.var1, plain.var1, 1e-5 * plain.var1);
  EXPECT_TRUE(Messages().empty());
}

// Ten failed attempts: later ones start from 0.9 x where the failed one
// stopped; then one "Cannot Find solution", a normal return with 1.1 x the
// tenth attempt's vector, the optional results untouched and the variance
// cells as the attempts left them. Without a least-squares line the first
// start is 2 for every parameter; the second is the Weibull of the rows'
// centre and spread on ln t (scale exp(mean), shape 1 / standard deviation),
// the later ones 0.9 x the one before. (Before the Weibull took that start,
// every retry was 2 x 0.9^(attempt - 1): 1.8, 1.62, ...)
TEST_F(ParaAnalysisTest, TenFailuresEndInOneMessageAndANormalReturn) {
  struct Case {
    std::string name;
    bool no_line, singular;
    double moved_to;
  };
  const std::vector<Case> cases = {{"fit fails", false, false, 1.5},
                                   {"no line, fit fails in place", true, false, 1},
                                   {"no inverse", false, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Array<double> t = c.no_line ? Array<double>::From({50, 50, 50, 80}) : VeteranTimes();
    Call k(t, {c.no_line ? 4L : 10L});
    for (Variant& flag : k.flags)
      flag = true;
    FlakyFit f;
    f.failures = c.singular ? 0 : 10;
    f.singular = c.singular;
    f.moved_to = c.moved_to;
    ClearMessages();
    k.Run(f, "Weibull");
    ASSERT_EQ(f.starts.size(), 10u);
    if (c.no_line) {
      // ln 50 three times and ln 80 once.
      const double mean = (3 * std::log(50.0) + std::log(80.0)) / 4;
      const double sd = std::sqrt(
          (3 * std::pow(std::log(50.0) - mean, 2) + std::pow(std::log(80.0) - mean, 2)) / 4);
      const std::vector<double> second = {std::exp(mean), 1 / sd};
      EXPECT_EQ(f.starts[0], std::vector<double>({2, 2}));
      for (size_t a = 1; a < 10; ++a)
        for (size_t j = 0; j < 2; ++j)
          EXPECT_NEAR(f.starts[a][j], second[j] * std::pow(0.9, static_cast<double>(a - 1)),
                      1e-12 * second[j])
              << "attempt " << a + 1;
    } else if (!c.singular) {
      for (size_t a = 1; a < 10; ++a)
        for (size_t j = 0; j < 2; ++j)
          EXPECT_DOUBLE_EQ(f.starts[a][j],
                           0.9 * (a == 1 ? f.starts[0][j] : 1.5 * f.starts[a - 1][j]));
    }
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Cannot Find solution");
    if (!c.singular) {
      for (long j = 1; j <= 2; ++j) {
        EXPECT_DOUBLE_EQ(k.P(j), 1.1 * c.moved_to * f.starts[9][j - 1]);
      }
    }
    // No attempt reached the variance step, or each failed inside it.
    const double cell = c.singular ? MV : kUnset;
    for (double v : {k.var1, k.var2, k.var3, k.covar12, k.covar13, k.covar23})
      EXPECT_EQ(v, cell);
    EXPECT_FALSE(k.PM.IsDimmed() || k.Para.IsDimmed() || k.ParaEst.IsDimmed() ||
                 k.SurvTable.IsDimmed());
    EXPECT_EQ(k.hold.UBound(1), 2);
  }
}

// A held parameter comes back as held beside the message too: only the free
// ones take 1.1 x the tenth attempt's vector (the held scale was 2.2).
TEST_F(ParaAnalysisTest, TenFailuresLeaveAHeldParameterAsGiven) {
  Call k(VeteranTimes(), {10}, {MV, 2});
  FlakyFit f;
  f.failures = 10;
  ClearMessages();
  k.Run(f, "Weibull");
  ASSERT_EQ(f.starts.size(), 10u);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Cannot Find solution");
  EXPECT_DOUBLE_EQ(k.P(1), 1.1 * 1.5 * f.starts[9][0]);
  EXPECT_EQ(k.P(2), 2);  // was 2.2
}

// Every parameter held: no fit is attempted; P takes the held values (the
// least-squares estimate under "Least squares"), the variances are 0.
TEST_F(ParaAnalysisTest, EveryParameterHeldNeedsNoFit) {
  struct Case {
    std::string dist, estimate;
    std::vector<double> hold, P;
    double rest;
  };
  const std::vector<Case> cases = {
      {"Weibull", "MLE", {300, 1.2}, {300, 1.2}, MV},
      {"Lognormal", "MLE", {5, 0.8}, {5, 0.8}, MV},
      {"Exponential", "MLE", {300, 7}, {300}, 0},
      // The least-squares fit holds only the slope.
      {"Weibull", "Least squares", {300, 2}, {155.533111, 2}, MV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dist + " / " + c.estimate);
    Call k(VeteranTimes(), {10}, c.hold);
    k.flags[2] = true;
    FlakyFit f;
    k.Run(f, c.dist, c.estimate);
    EXPECT_TRUE(f.starts.empty());
    ASSERT_EQ(k.P.UBound(1), static_cast<long>(c.P.size()));
    for (size_t i = 0; i < c.P.size(); ++i)
      EXPECT_NEAR(k.P(static_cast<long>(i) + 1), c.P[i], 1e-6 * c.P[i]);
    EXPECT_EQ(k.var1, 0);
    EXPECT_EQ(k.var2, 0);
    EXPECT_EQ(k.covar12, 0);
    EXPECT_EQ(k.var3, c.rest);
    EXPECT_EQ(k.covar13, c.rest);
    EXPECT_EQ(k.covar23, c.rest);
    EXPECT_TRUE(k.ParaEst.IsDimmed());  // the optional steps still run
    EXPECT_TRUE(Messages().empty());
  }
}

// The failures of the call: what is written before each.
TEST_F(ParaAnalysisTest, FailuresAndWhatTheyLeave) {
  // No least-squares line under "Least squares": the message, then 11;
  // P, corr and the plot come from the least-squares step, nothing else.
  {
    Call k(Array<double>::From({50, 50, 50}), {});
    yReliability r;
    EXPECT_EQ(testing::ErrorOf([&] { k.Run(r, "Weibull", "Least squares"); }), 11);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Least square estimates cannot be calculated");
    ASSERT_EQ(k.P.UBound(1), 2);
    EXPECT_EQ(k.P(1), MV);
    EXPECT_EQ(k.P(2), MV);
    EXPECT_EQ(k.var1, kUnset);
    EXPECT_EQ(k.covar23, kUnset);
    EXPECT_EQ(k.hold.UBound(1), 2);
    EXPECT_TRUE(k.SA == Array<double>::From({50, 50, 50}));
  }
  ClearMessages();
  // hold without an element 2 (also for "Exponential"), or not indexed
  // from 1: 9 before anything is written.
  for (Array<double> h : {Array<double>::From({MV}), Array<double>(), Array<double>(0, 2)}) {
    for (const char* dist : {"Weibull", "Exponential"}) {
      Call k(VeteranTimes(), {10});
      k.hold = h;
      yReliability r;
      EXPECT_EQ(testing::ErrorOf([&] { k.Run(r, dist); }), 9) << dist;
      EXPECT_FALSE(k.P.IsDimmed() || k.PlotX.IsDimmed());
      EXPECT_EQ(k.corr, kUnset);
      EXPECT_TRUE(k.hold == h);
    }
  }
  EXPECT_TRUE(Messages().empty());
}

// Through the command: the JSON truth value turns a step on, the number 1
// does not; the flags may be omitted.
TEST_F(ParaAnalysisTest, CommandFlagsAreTruthValues) {
  const nlohmann::ordered_json rows = {{"SA0", {177, 162, 216, 553, 278, 12}},
                                       {"EA0", {177, 162, MV, 553, 278, 12}},
                                       {"FA0", {1, 1, 1, 1, 1, 1}},
                                       {"dist", "Weibull"},
                                       {"pMtd", "Median rank"},
                                       {"estimate", "MLE"},
                                       {"hold", {MV, MV}}};
  nlohmann::ordered_json request = rows;
  request["BEstPara"] = true;
  request["BCalPara"] = 1;
  CallOutcome out = CallJson("kovex.yReliability", "ParaAnalysis", request);
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_EQ(out.response["args"]["ParaEst"].size(), 2u);
  EXPECT_TRUE(out.response["args"]["Para"].is_null());
  out = CallJson("kovex.yReliability", "ParaAnalysis", rows);
  ASSERT_EQ(out.status, 0) << out.response.dump();
  EXPECT_TRUE(out.response["args"]["ParaEst"].is_null());
  EXPECT_EQ(out.response["args"]["P"].size(), 2u);
}

struct PlotArgs {
  Array<double> H, HX, HY, PX, PY, SX, SY, SL, SU, FX, FY, FL, FU;
  void Run(yReliability& r, Variant a, Variant b, Variant c) {
    double p1 = 185.466369247, p2 = 1.338151568, v1 = 801.017696695, v2 = 0.04314187119, v3 = MV,
           c12 = 1.63791251231, c13 = MV, c23 = MV;
    r.ParaAnalysisPlot("Weibull", p1, p2, v1, v2, v3, c12, c13, c23, H, HX, HY, PX, PY, SX, SY, SL,
                       SU, FX, FY, FL, FU, a, b, c, 0.9);
  }
  bool AnySurv() const {
    for (const Array<double>* a : {&SX, &SY, &SL, &SU, &FX, &FY, &FL, &FU})
      if (a->IsDimmed()) return true;
    return false;
  }
  bool AnyHarz() const { return HX.IsDimmed() || HY.IsDimmed() || PX.IsDimmed() || PY.IsDimmed(); }
};

// Each flag runs its curve method exactly as a direct call does; flags that
// are not True touch nothing.
TEST_F(ParaAnalysisTest, PlotCurvesByFlag) {
  yReliability r;
  PlotArgs none;
  none.Run(r, false, int32_t(1), 1.0);
  EXPECT_FALSE(none.H.IsDimmed() || none.AnySurv() || none.AnyHarz());

  PlotArgs prob;
  prob.Run(r, true, false, false);
  ASSERT_EQ(prob.H.UBound(1), 15);
  ASSERT_EQ(prob.H.UBound(2), 5);
  EXPECT_FALSE(prob.AnySurv() || prob.AnyHarz());

  PlotArgs all;
  all.Run(r, true, true, int16_t(-1));
  Array<double> H, HX, HY, PX, PY, SX, SY, SL, SU, FX, FY, FL, FU;
  const double p1 = 185.466369247, p2 = 1.338151568;
  r.ProbPlot(0.9, p1, p2, "Weibull", 801.017696695, 0.04314187119, 1.63791251231, H);
  r.SurvFailPlot(0.9, p1, p2, "Weibull", 801.017696695, 0.04314187119, 1.63791251231, SX, SY, SL,
                 SU, FX, FY, FL, FU);
  r.HarzPDFPlot(p1, p2, "Weibull", HX, HY, PX, PY);
  EXPECT_TRUE(all.H == H && prob.H == H);
  EXPECT_TRUE(all.SX == SX && all.SY == SY && all.SL == SL && all.SU == SU);
  EXPECT_TRUE(all.FX == FX && all.FY == FY && all.FL == FL && all.FU == FU);
  EXPECT_TRUE(all.HX == HX && all.HY == HY && all.PX == PX && all.PY == PY);
}

}  // namespace
}  // namespace kovex
